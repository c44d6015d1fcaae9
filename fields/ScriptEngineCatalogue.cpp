// The function catalogue of the formula engine, in the order the formula dialog shows it.
#include "fields/ScriptEngine.h"

#include <QCoreApplication>

namespace ScriptEngine {
namespace {

// One row of the tables below, from which fillCatalogue() makes one list entry. A null body only
// describes something scripts can already call; a body is also registered with the engine as
// script source. The body uses the parameter names of the signature, as Chr( charcode ) does in
// String.fromCharCode(charcode), so a parameter has to be renamed in both.
struct CatalogueEntry {
    const char *signature;
    // English source text of the help. QT_TRANSLATE_NOOP only marks the literal for the
    // translation tools, because static data cannot wait for a translator; fillCatalogue() does
    // the lookup. The text is also the lookup key, so rewording it here loses its existing
    // translations.
    const char *help;
    const char *body;  // null for a function the engine already has
};

// Date readers without a body, such as Day and Year, are answered by CKvtScriptNatives::call(),
// which picks the function by name, so a new name is needed there too. Rows with a body are plain
// script: Asc( "A" ) gives 65, Chr( 65 ) gives "A", and Asc of an empty text gives NaN, since
// charCodeAt(0) finds no character.
const CatalogueEntry kConversion[] = {
    {"CDate( expr )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Coerces an expression to data type Date"), nullptr},
    {"DateValue( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Date)"), nullptr},
    {"Day( date )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) specifying a whole number between 1 and 31, inclusive, representing the day of the month"), nullptr},
    {"Hex( number )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a String representing the hexadecimal value of a number"), nullptr},
    {"Hour( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) specifying a whole number between 0 and 23, inclusive, representing the hour of the day"), nullptr},
    {"Minute( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) specifying a whole number between 0 and 59, inclusive, representing the minute of the hour"), nullptr},
    {"Month( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) specifying a whole number between 1 and 12, inclusive, representing the month of the year"), nullptr},
    {"ProjDurConv( expression, durationunits )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Converts an expression to a duration value in the specified units"), nullptr},
    {"ProjDateConv( expression, dateformat )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Converts a value to a date"), nullptr},
    {"Second( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) specifying a whole number between 0 and 59, inclusive, representing the second of the minute"), nullptr},
    {"Str( number )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (String) representation of a number"), nullptr},
    {"Weekday( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) containing a whole number representing the day of the week"), nullptr},
    {"Year( dateTime )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Integer) containing a whole number representing the year"), nullptr},
    {"Asc( str )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns an integer representing the character code that corresponds to the first letter in a string"), "return str.charCodeAt(0);"},
    {"Chr( charcode )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a String containing the character associated with the specified character code"), "return String.fromCharCode(charcode);"},
    {"CBool( expr )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Coerces an expression to data type Boolean"), "return !!expr;"},
    {"DateSerial( year, month, day )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Date for a specified year, month, and day"), "return new Date( year, month, day );"},
    {"TimeSerial( hour, minute, second )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Variant (Date) containing the time for a specific hour, minute, and second"),
     "var dt = new Date;\ndt.setHours( hour );\ndt.setMinutes( minute );\ndt.setSeconds( second );\nreturn dt;"},
    {"DateTimeSerial( year, month, day, hour, minute, second )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Date for a specified year, month, and day"),
     "return new Date( year, month, day, hour, minute, second, 0 );"},
    {"Val( str )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the numbers contained in a string as a numeric value of appropriate type"), "return new Number( str );"},
};

// The loop counter is local: a catalogue function leaves nothing behind in the global object.
const char kIsNumericBody[] =
    "var ValidChars = \"0123456789.\";\n"
    "var IsNumber = true;\n"
    "var Char;\n"
    "for (var i = 0; i < expr.length && IsNumber == true; i++)\n"
    "{\n"
    "Char = expr.charAt(i);\n"
    "if (ValidChars.indexOf(Char) == -1)\n"
    "{\n"
    "IsNumber = false;\n"
    "}\n"
    "}\n"
    "return IsNumber;";

// IIf is an ordinary function, so both parts are evaluated before it is called: IIf( n != 0, f( n
// ), 0 ) still runs f( n ) for n = 0, and an exception there fails the whole call, unlike with the
// ?: operator. isNull compares with ==, so undefined counts as null too, while 0, false and an
// empty text do not.
const CatalogueEntry kGeneral[] = {
    {"eval( str )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Evaluates a string and executes it as if it was script code"), nullptr},
    {"isInfinite( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Determines whether a value is a finite, legal number"), nullptr},
    {"isNaN( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Determines whether a value is an illegal number"), nullptr},
    {"Number( objVal )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Converts an object's value to a number"), nullptr},
    {"parseFloat( str )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Parses a string and returns a floating point number"), nullptr},
    {"parseInt( str )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Parses a string and returns an integer"), nullptr},
    {"String( objVal )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Converts an object's value to a string"), nullptr},
    {"isNumeric( expr )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Boolean value indicating whether an expression can be evaluated as a number"), kIsNumericBody},
    {"IIf( expr, truepart, falsepart )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns one of two parts, depending on the evaluation of an expression"), "return expr ? truepart : falsepart;"},
    {"isNull( what )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a Boolean value that indicates whether an expression contains no valid data (null)"), "return what == null;"},
};

// Members of the script Math object, listed by bare name. A row given a body here would not get
// the Math. prefix, because the pattern is applied only to rows without one. Math.round takes
// halves upward: 2.5 gives 3 and -2.5 gives -2.
const CatalogueEntry kMath[] = {
    {"abs( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the absolute value of x"), nullptr},
    {"acos( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the arccosine of x, in radians"), nullptr},
    {"asin( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the arcsine of x, in radians"), nullptr},
    {"atan( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the arctangent of x as a numeric value between -PI/2 and PI/2 radians"), nullptr},
    {"atan2( x, y )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the arctangent of the quotient of its arguments"), nullptr},
    {"ceil( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns x, rounded upwards to the nearest integer"), nullptr},
    {"cos( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the cosine of x (x is in radians)"), nullptr},
    {"exp( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the value of Ex"), nullptr},
    {"floor( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns x, rounded downwards to the nearest integer"), nullptr},
    {"log( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the natural logarithm (base E) of x"), nullptr},
    {"max( x, y, z, ..., n )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the number with the highest value"), nullptr},
    {"min( x, y, z, ..., n )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the number with the lowest value"), nullptr},
    {"pow( x, y )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the value of x to the power of y"), nullptr},
    {"random()", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns a random number between 0 and 1"), nullptr},
    {"round( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Rounds x to the nearest integer"), nullptr},
    {"sin( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the sine of x (x is in radians)"), nullptr},
    {"sqrt( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the square root of x"), nullptr},
    {"tan( x )", QT_TRANSLATE_NOOP("CKvtScriptEngine", "Returns the tangent of an angle"), nullptr},
};

}  // namespace

// Builds the lists from the tables, keeping the row order. A row with a body is also defined in
// the engine on the way, so the call changes what formulas can use. applicationFunctions and
// textFunctions are not touched here.
void CKvtScriptEngine::fillCatalogue() {
    // The entries come in as a reference to the array itself, because the loop needs its length
    // and a plain pointer would lose it. The pattern turns a signature into the text a formula has
    // to contain.
    const auto fill = [this](FunctionList &list, const auto &entries, const QString &syntaxPattern) {
        // Starting empty keeps a repeated call from doubling the entries. The list owns its
        // functions, so pointers taken from it earlier become invalid here.
        list.clear();
        for (const CatalogueEntry &entry : entries) {
            const QString signature = QLatin1String(entry.signature);
            // The context has to equal the one in QT_TRANSLATE_NOOP, or the lookup falls back to
            // the English text.
            const QString help = QCoreApplication::translate("CKvtScriptEngine", entry.help);
            if (!entry.body) {
                // For "abs( x )" and "Math.%1" the syntax becomes "Math.abs( x )", while the
                // signature stays "abs( x )".
                list.push_back(std::make_unique<CKvtScriptFunction>(syntaxPattern.arg(signature), signature, help));
                continue;
            }
            // The signature is passed twice and the pattern left out, since a registered function
            // is called by its bare name.
            auto function = std::make_unique<CKvtScriptEcma262Function>(signature, signature, help,
                                                                        QString::fromLatin1(entry.body));
            // Registration comes before the move, which leaves function empty. An entry whose
            // definition does not compile is destroyed with the pointer, so the dialog does not
            // offer a function that formulas could not call.
            if (registerScriptFunction(*function))
                list.push_back(std::move(function));
        }
    };
    fill(conversionFunctions, kConversion, QStringLiteral("%1"));
    // No table feeds this list; Day, DateSerial and the other date functions are in the conversion
    // list.
    dateTimeFunctions.clear();
    fill(generalFunctions, kGeneral, QStringLiteral("%1"));
    fill(mathFunctions, kMath, QStringLiteral("Math.%1"));
}

}  // namespace ScriptEngine
