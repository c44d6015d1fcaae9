/*
 * Sets up one QJSEngine for formulas and runs them under a time limit. The constructor fills the
 * global object with constants, native wrappers and extras, freezes it and then builds two script
 * runners: run and evaluateProgram go through the one for a single call, runRows through the one
 * for many rows. Script errors come back as a kind and a text, which resultOf maps to a result,
 * while a run that is cut off sets m_overBudget. The free functions at the end turn script values
 * into text, integers and dates, with currentConfig supplying the date pattern.
 */
#include "fields/ScriptEngine.h"

#include "fields/ScriptEngineNatives.h"
#include "fields/ScriptEngineWatchdog.h"
#include "fields/ScriptRowValues.h"
#include "storage/IConfig.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>

namespace ScriptEngine {
namespace {

// The position is the code less one: Days is the seventh entry, so pjDays is 7 and pjDaysEstimated
// 207. Moving an entry changes what existing formulas get.
const char *const kDurationUnits[] = {"Seconds", "ElapsedSeconds", "Minutes", "ElapsedMinutes", "Hours",
                                      "ElapsedHours", "Days", "ElapsedDays", "Weeks", "ElapsedWeeks",
                                      "Months", "ElapsedMonths", "Years", "ElapsedYears"};
// Here the position is the code itself, from 0: pjDate_mm_dd_yyyy is 3.
const char *const kDateFormats[] = {
    "pjDateDefault",           "pjDate_mm_dd_yy_hh_mmAM", "pjDate_mm_dd_yy",         "pjDate_mm_dd_yyyy",
    "pjDate_mmmm_dd_yyyy_hh_mmAM", "pjDate_mmmm_dd_yyyy", "pjDate_mmm_dd_hh_mmAM",   "pjDate_mmm_dd_yyy",
    "pjDate_mmmm_dd",          "pjDate_mmm_dd",           "pjDate_ddd_mm_dd_yy_hh_mmAM", "pjDate_ddd_mm_dd_yy",
    "pjDate_ddd_mmm_dd_yyy",   "pjDate_ddd_hh_mmAM",      "pjDate_mm_dd",            "pjDate_dd",
    "pjDate_hh_mmAM",          "pjDate_ddd_mmm_dd",       "pjDate_ddd_mm_dd",        "pjDate_ddd_dd"};

struct NativeSpec {
    const char *name;
    // The number of declared parameters, 0 or 1, as it indexes the two entries of params in
    // defineNatives; further arguments still arrive through the arguments object.
    int length;
};
const NativeSpec kNatives[] = {{"CDate", 1},       {"DateValue", 1},   {"Day", 1},     {"Hex", 1},
                               {"Hour", 1},        {"Minute", 1},      {"Second", 1},  {"Month", 1},
                               {"ProjDurConv", 0}, {"ProjDateConv", 0}, {"Weekday", 0}, {"Year", 0}};

// Freezes every object reachable from the roots through properties, accessors and prototypes.
const char kLockDown[] = R"((function(roots) {
  var seen = new Set();
  var stack = roots.slice();
  while (stack.length > 0) {
    var o = stack.pop();
    if (o === null || (typeof o !== "object" && typeof o !== "function") || seen.has(o))
      continue;
    seen.add(o);
    var keys = Reflect.ownKeys(o);
    for (var k = 0; k < keys.length; ++k) {
      var d = Reflect.getOwnPropertyDescriptor(o, keys[k]);
      if (!d)
        continue;
      if ("value" in d)
        stack.push(d.value);
      else
        stack.push(d.get, d.set);
    }
    stack.push(Object.getPrototypeOf(o));
    Object.freeze(o);
  }
}))";

// Objects whose prototypes the global object does not reach: iterators, generators, async
// functions. One that this engine cannot build is left out.
const char *const kHiddenRoots[] = {
    "[][Symbol.iterator]()", "new Map()[Symbol.iterator]()", "new Set()[Symbol.iterator]()",
    "''[Symbol.iterator]()", "/a/g[Symbol.matchAll]('a')", "(function*() {})", "(function*() {})()",
    "(async function() {})", "(async function() {})()", "(async function*() {})", "(async function*() {})()",
    "(function() { return arguments; })()"};

// The catalogue lists "Str( number )" and "isInfinite( x )" as if the engine had them; it has
// not, so they are defined here: the number's text, and whether the value is an infinity.
const char kCatalogueExtras[] =
    "function Str(number) { return String(number); }\n"
    "function isInfinite(x) { return x === Infinity || x === -Infinity; }";

// Runs a function with arguments, or a program as a statement list in strict code and its own
// scope, and answers [kind, text, value]: kind 0 a value and its text, 1 undefined, 2 thrown. The
// program is checked as a whole before it runs inside a block (so that functions it declares see
// each other); its text could not close the block early.
const char kRunner[] = R"((function(f$, args$, formula$) {
  "use strict";
  try {
    var v$;
    if (f$) {
      v$ = f$.apply(undefined, args$);
    } else {
      Function(formula$);
      v$ = eval("{\n" + formula$ + "\n}");
    }
    return v$ === undefined ? [1, "", v$] : [0, String(v$), v$];
  } catch (e) {
    try { return [2, String(e), e]; } catch (f) { return [2, "", e]; }
  }
}))";

// Runs a function once per row and answers [kinds, texts]: kinds an ArrayBuffer of a byte a row
// (0 a value, 1 undefined, 2 thrown, 3 an error object returned), texts an array of the rows'
// texts. The arguments come packed as CScriptRowValues keeps them: a tag a value (0 undefined,
// 1 a number, 2 a boolean, 3 a text), the numbers, and the texts in one string with where each
// value's text starts (and where the last one ends).
// A row makes no object of its own unless the formula does, or an argument or the result is a
// new text, so a column gives the collector little to do.
const char kRowsRunner[] = R"((function(f$, count$, width$, tags$, numbers$, texts$, offsets$) {
  "use strict";
  tags$ = new Uint8Array(tags$);
  numbers$ = new Float64Array(numbers$);
  offsets$ = new Int32Array(offsets$);
  var kinds$ = new Uint8Array(count$);
  var out$ = new Array(count$);
  var toString$ = Object.prototype.toString;
  var substring$ = String.prototype.substring;
  var args$ = new Array(width$);
  for (var i$ = 0, j$ = 0; i$ < count$; ++i$) {
    for (var k$ = 0; k$ < width$; ++k$, ++j$) {
      var t$ = tags$[j$];
      args$[k$] = t$ === 1 ? numbers$[j$] : t$ === 2 ? numbers$[j$] !== 0 :
                  t$ === 3 ? substring$.call(texts$, offsets$[j$], offsets$[j$ + 1]) : undefined;
    }
    var s$ = "";
    try {
      var v$ = f$.apply(undefined, args$);
      if (v$ === undefined) {
        kinds$[i$] = 1;
      } else {
        var object$ = v$ !== null && (typeof v$ === "object" || typeof v$ === "function");
        kinds$[i$] = object$ && toString$.call(v$) === "[object Error]" ? 3 : 0;
        s$ = String(v$);
      }
    } catch (e) {
      kinds$[i$] = 2;
      try { s$ = String(e); } catch (f) { s$ = ""; }
    }
    out$[i$] = s$;
  }
  return [kinds$.buffer, out$];
}))";

}  // namespace

QString configDateTimeFormat(IConfig *config) {
    const QString fallback = QStringLiteral("dd.MM.yyyy h:mm:ss");
    return config ? config->GetProperty(QStringLiteral("date_time_format"), fallback).toString() : fallback;
}

// The order matters: constants, natives and extras have to be in place before lockDown, because a
// frozen global object takes no new properties. The runners are kept in members and need no place
// on it, so they can follow.
CKvtScriptEngine::CKvtScriptEngine()
    : m_engine(std::make_unique<QJSEngine>()), m_natives(std::make_unique<CKvtScriptNatives>(*this)) {
    m_watchdog = std::make_unique<CKvtScriptWatchdog>(*m_engine);
    m_functionCtor = m_engine->globalObject().property(QStringLiteral("Function"));
    defineConstants();
    defineNatives();
    m_engine->evaluate(QString::fromLatin1(kCatalogueExtras));
    fillCatalogue();
    lockDown();
    m_runner = m_engine->evaluate(QString::fromLatin1(kRunner));
    m_rowsRunner = m_engine->evaluate(QString::fromLatin1(kRowsRunner));
}

CKvtScriptEngine::~CKvtScriptEngine() {
    // The watchdog was built on m_engine, so it is taken down while that engine still exists.
    m_watchdog.reset();
    for (FunctionList *list : {&conversionFunctions, &dateTimeFunctions, &generalFunctions, &mathFunctions,
                               &applicationFunctions, &textFunctions})
        list->clear();
}

void CKvtScriptEngine::defineConstants() {
    QJSValue global = m_engine->globalObject();
    for (int code = 1; code <= 14; ++code) {
        const QString unit = QStringLiteral("pj") + QLatin1String(kDurationUnits[code - 1]);
        global.setProperty(unit, code);
        global.setProperty(unit + QStringLiteral("Estimated"), code + 200);
    }
    for (int code = 0; code < int(std::size(kDateFormats)); ++code)
        global.setProperty(QLatin1String(kDateFormats[code]), code);
}

void CKvtScriptEngine::defineNatives() {
    QJSValue global = m_engine->globalObject();
    const QJSValue natives = m_engine->newQObject(m_natives.get());
    // m_natives is owned by a unique_ptr. A parentless object handed to newQObject would otherwise
    // belong to the script engine, whose collector could delete it a second time.
    QJSEngine::setObjectOwnership(m_natives.get(), QJSEngine::CppOwnership);
    static const char *const params[] = {"", "a"};
    for (const NativeSpec &spec : kNatives) {
        const QString name = QLatin1String(spec.name);
        // Builds a closure over the native object, for example function Hex(a) { return
        // n.call("Hex", arguments); }. The formula sees a function with its own name and length,
        // and the native object receives that name with the arguments.
        const QString factory = QStringLiteral("(function(n) { return function %1(%2) { return n.call(\"%1\", arguments); }; })")
                                    .arg(name, QLatin1String(params[spec.length]));
        global.setProperty(name, m_engine->evaluate(factory).call({natives}));
    }
}

// Collects the global object and the hidden roots in one script array and hands it to kLockDown.
// Formulas share this engine, so a built-in changed by one would otherwise be seen by the next.
void CKvtScriptEngine::lockDown() {
    QJSValue roots = m_engine->newArray();
    quint32 count = 0;
    roots.setProperty(count++, m_engine->globalObject());
    for (const char *source : kHiddenRoots) {
        const QJSValue root = m_engine->evaluate(QString::fromLatin1(source));
        if (!root.isError())
            roots.setProperty(count++, root);
    }
    m_engine->evaluate(QString::fromLatin1(kLockDown)).call({roots});
}

void CKvtScriptEngine::setHardStop(std::chrono::milliseconds grace, int exitCode) {
    m_watchdog->setHardStop(grace, exitCode);
}

bool CKvtScriptEngine::registerScriptFunction(const CKvtScriptEcma262Function &function) {
    const QString definition = function.definition();
    if (function.name().isEmpty() || definition.isEmpty())
        return false;
    if (checkSyntax(definition).state != CScriptSyntaxCheckResult::Valid)
        return false;
    m_engine->evaluate(definition, QString(), 1);
    return true;
}

// Common path of run and evaluateProgram: one call of kRunner under the time limit. Errors thrown
// by the formula come back inside the record, so an error in place of the record means the call
// was cut off.
QJSValue CKvtScriptEngine::callRunner(const QJSValueList &arguments) {
    QJSValue record;
    bool fired = false;
    {
        CKvtScriptWatchdog::Armed armed(*m_watchdog, m_timeLimit);
        record = m_runner.call(arguments);
        fired = armed.fired();
    }
    // An interrupted QJSEngine stays so until the flag is cleared; left set, it would abort the
    // next call too. The clearing follows the end of the armed scope.
    m_engine->setInterrupted(false);
    m_overBudget = fired || record.isError();  // the runner cannot catch an interruption
    return record;
}

// currentConfig stays set afterwards, and scriptValueToDateTime reads it when a result is
// converted, so config has to outlive that use.
QJSValue CKvtScriptEngine::evaluateProgram(const QString &program, IConfig *config) {
    currentConfig = config;
    const QJSValue record = callRunner({QJSValue(QJSValue::NullValue), QJSValue(), QJSValue(program)});
    if (m_overBudget) {
        m_hasException = true;
        m_exception = QJSValue(QCoreApplication::translate("CKvtScriptEngine", "The formula ran too long"));
        return record;
    }
    m_hasException = record.property(0).toInt() == 2;
    const QJSValue value = record.property(2);
    m_exception = m_hasException ? value : QJSValue();
    return value;
}

// Runs either form: a callable function with its arguments, or else the program text. Unlike
// evaluateProgram it reports through its result and clears the stored exception.
CScriptResult CKvtScriptEngine::run(const QJSValue &function, const QJSValueList &arguments, const QString &program) {
    QJSValue args = m_engine->newArray(quint32(arguments.size()));
    for (int i = 0; i < arguments.size(); ++i)
        args.setProperty(quint32(i), arguments.at(i));
    const QJSValue record = callRunner({function.isCallable() ? function : QJSValue(QJSValue::NullValue), args,
                                        QJSValue(program)});
    m_hasException = false;
    m_exception = QJSValue();
    if (m_overBudget) {
        m_engine->collectGarbage();  // what it left behind is not the next formula's cost
        return CScriptResult::overBudget();
    }
    const int kind = record.property(0).toInt();
    // An Error object that was returned rather than thrown arrives as kind 0; making it 3 here
    // matches what kRowsRunner does, so a row reads the same by both routes.
    return resultOf(kind == 0 && record.property(2).isError() ? 3 : kind, record.property(1).toString());
}

CScriptResult CKvtScriptEngine::resultOf(int kind, const QString &text) {
    if (text.size() > maxResultLength())
        return CScriptResult::overBudget();
    if (kind == 1)
        return {CScriptResult::Undefined, {}};
    if (kind == 2 || kind == 3) {
        // A thrown "TypeError: x" shows as "#TypeError: x"; a returned Error object drops its text
        // and shows the translated #ERROR, as does a throw with no text.
        const QString shown = kind == 2 ? text : QString();
        return {CScriptResult::Failure, shown.isEmpty() ? QCoreApplication::translate("CKvtScriptEngine", "#ERROR")
                                                        : QLatin1Char('#') + shown};
    }
    return {CScriptResult::Value, text};
}

// Returns true only with one result appended per row; on false, results is as it was, and the
// caller can run the same rows singly.
bool CKvtScriptEngine::runRows(const QJSValue &function, const CScriptRowValues &values, std::size_t first,
                               std::size_t count, std::vector<CScriptResult> &results) {
    // The packing has to fit kRowsRunner: for 3 rows of 2 values it reads 6 tags, 6 numbers and 7
    // text offsets, since each text ends where the next begins. The texts go in as one whole
    // string, so the offsets count from its start.
    const QJSValueList call = {function,
                               QJSValue(uint(count)),
                               QJSValue(values.width()),
                               m_engine->toScriptValue(values.tags(first, count).toByteArray()),
                               m_engine->toScriptValue(values.numbers(first, count).toByteArray()),
                               QJSValue(values.texts()),
                               m_engine->toScriptValue(values.textStarts(first, count))};
    QJSValue out;
    bool fired = false;
    {
        CKvtScriptWatchdog::Armed armed(*m_watchdog, m_timeLimit);
        out = m_rowsRunner.call(call);
        fired = armed.fired();
    }
    m_engine->setInterrupted(false);
    m_overBudget = fired || out.isError();
    if (m_overBudget) {
        m_engine->collectGarbage();
        return false;
    }
    const QByteArray kinds = out.property(0).toVariant().toByteArray();
    const QStringList texts = m_engine->fromScriptValue<QStringList>(out.property(1));
    if (std::size_t(kinds.size()) != count || std::size_t(texts.size()) != count)
        return false;
    for (std::size_t row = 0; row < count; ++row)
        results.push_back(resultOf(kinds.at(qsizetype(row)), texts.at(qsizetype(row))));
    return true;
}

// Evaluating a function expression creates the function without running its body. A syntax error
// is an ordinary answer here, so m_overBudget follows the watchdog alone and the caller tests
// isCallable().
QJSValue CKvtScriptEngine::compileFunction(const QString &source) {
    QJSValue function;
    bool fired = false;
    {
        CKvtScriptWatchdog::Armed armed(*m_watchdog, m_timeLimit);
        function = m_engine->evaluate(source);
        fired = armed.fired();
    }
    m_engine->setInterrupted(false);
    m_overBudget = fired;
    return function;
}

CScriptSyntaxCheckResult CKvtScriptEngine::checkSyntax(const QString &text) {
    CScriptSyntaxCheckResult result;
    CKvtScriptWatchdog::Armed armed(*m_watchdog, m_timeLimit);  // compiling may not be stopped
    const QJSValue compiled = m_functionCtor.callAsConstructor({QJSValue(text)});
    if (!compiled.isError())
        return result;
    result.state = CScriptSyntaxCheckResult::Error;
    result.errorMessage = compiled.toString();
    // The position: parse the text once more with the engine interrupted, so nothing can run.
    QStringList trace;
    m_engine->setInterrupted(true);
    m_engine->evaluate(text, QString(), 1, &trace);
    m_engine->setInterrupted(false);
    static const QRegularExpression position(QStringLiteral(":(\\d+):(-?\\d+)"));
    const QRegularExpressionMatch match = position.match(trace.value(0));
    if (!match.hasMatch())
        return result;
    result.errorLineNumber = match.captured(1).toInt();
    result.errorColumnNumber = qMax(1, match.captured(2).toInt());
    qsizetype offset = 0;
    for (int line = 1; line < result.errorLineNumber && offset >= 0; ++line) {
        offset = text.indexOf(QLatin1Char('\n'), offset);
        if (offset >= 0)
            ++offset;
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // An error at or past the end of the trimmed text means that the text may just be unfinished.
    // For "1 +", where end is 3, column 4 gives 3 and so Intermediate, while column 2 gives 1 and
    // stays an Error.
    if (offset < 0 || offset + result.errorColumnNumber - 1 >= end)
        result.state = CScriptSyntaxCheckResult::Intermediate;
    return result;
}

// Both tests are needed: a formula can return an Error object without throwing, and it can throw a
// value that is no Error.
bool isScriptFailure(const QJSValue &value, const CKvtScriptEngine &engine) {
    return value.isError() || engine.hasUncaughtException();
}

// Uses the same marks as resultOf: "#" and the text for a thrown value, #ERROR for a returned
// Error object or an empty text. An undefined value gives an empty text, while null gives "null".
QString scriptResultText(const QJSValue &value, const CKvtScriptEngine &engine) {
    if (isScriptFailure(value, engine)) {
        const QString text = engine.hasUncaughtException() ? engine.uncaughtException().toString() : QString();
        return text.isEmpty() ? QCoreApplication::translate("CKvtScriptEngine", "#ERROR") : QLatin1Char('#') + text;
    }
    return value.isUndefined() ? QString() : value.toString();
}

// Numbers lose their fraction, 3.7 giving 3, whereas the text "3.7" is refused because a string
// must be a whole decimal integer. Booleans are refused. result counts only when true comes back.
bool scriptValueToInt(const QJSValue &value, int &result) {
    if (value.isNumber()) {
        const double number = value.toNumber();
        // The bounds lie one past int's limits because the cast cuts toward zero: 2147483647.9
        // still fits as 2147483647. NaN and infinities are turned away first, as casting them is
        // undefined.
        if (!std::isfinite(number) || number >= 2147483648.0 || number <= -2147483649.0)
            return false;
        result = static_cast<int>(number);
        return true;
    }
    bool ok = false;
    if (value.isString())
        result = value.toString().toInt(&ok, 10);
    else if (value.isVariant()) {
        const QVariant variant = value.toVariant();
        result = variant.toInt(&ok);
        if (!ok && variant.canConvert<QString>())
            result = variant.toString().toInt(&ok, 10);
    }
    return ok;
}

bool scriptValueToDateTime(const QJSValue &value, const CKvtScriptEngine &engine, QDateTime &result) {
    const auto fromSeconds = [](double seconds) {
        // The seconds are cut to whole ones and reduced to 32 unsigned bits, so 90.9 counts as 90
        // and -1 as 4294967295.
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<quint32>(static_cast<qint64>(seconds))));
    };
    if (value.isDate())
        result = value.toDateTime();
    else if (value.isString())
        result = parseDateTimeText(value.toString(), engine.currentConfig);
    else if (value.isNumber())
        result = fromSeconds(value.toNumber());
    else if (value.isVariant()) {
        const QVariant variant = value.toVariant();
        bool ok = false;
        const uint seconds = variant.toUInt(&ok);
        // The order settles a variant that could be read in several ways: a valid date wins, then
        // unsigned seconds, then text.
        if (variant.canConvert<QDateTime>() && variant.toDateTime().isValid())
            result = variant.toDateTime();
        else if (ok)
            result = fromSeconds(seconds);
        else
            result = parseDateTimeText(variant.toString(), engine.currentConfig);
    } else
        return false;
    return result.isValid();
}

// Tries fixed formats before locale ones, the system locale before the application's default, and
// the configured pattern last; the first valid reading stands, so the order decides for ambiguous
// day and month.
QDateTime parseDateTimeText(const QString &text, IConfig *config) {
    if (text.isEmpty())
        return {};
    QDateTime result = QDateTime::fromString(text, Qt::TextDate);
    if (!result.isValid())
        result = QDateTime::fromString(text, Qt::ISODate);
    for (const QLocale &locale : {QLocale::system(), QLocale()}) {
        for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
            if (!result.isValid())
                result = locale.toDateTime(text, format);
    }
    if (!result.isValid() && config) {
        const QString pattern = configDateTimeFormat(config);
        if (!pattern.isEmpty())
            result = QDateTime::fromString(text, pattern);
    }
    return result;
}

}  // namespace ScriptEngine
