/*
 * Checks the script engine for formulas: the functions and constants it offers, the texts of
 * results and failures, the syntax check, "[Field]" references, one formula run over many rows,
 * and the encoded frames for requests and results. Programs given to run() are evaluated in one
 * shared engine, so what a test sets on that engine has to be put back. Field values reach a
 * formula through a decoder or, in the column tests, as the arguments of a packed row.
 */
#include "FieldFakes.h"

#include "fields/ColumnTypes.h"
#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"
#include "fields/KvtScripter.h"
#include "fields/ScriptColumnEvaluator.h"
#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptFormula.h"
#include "fields/ScriptWorkerProtocol.h"

#include <QHash>
#include <gtest/gtest.h>

#include <cmath>

using namespace ScriptEngine;
using kvt::test::CMapConfig;

namespace {

CKvtScripter &engine() { return CKvtScripter::instance(); }

QString run(const QString &program, IConfig *config = nullptr) {
    return scriptResultText(engine().evaluateProgram(program, config), engine());
}

class CMapDecoder : public IKvtScriptFieldsDecoderIf {
public:
    // A field without an entry decodes to an empty string, so a test fills in just the fields its
    // formula names.
    QString decode(int field) override { return values.value(field); }
    IConfig *getConfig() override { return config; }
    QHash<int, QString> values;
    IConfig *config = nullptr;
};

int fieldOf(const char *name) { return fieldIdFromReference(QString::fromLatin1(name)); }

}  // namespace

TEST(ScriptCatalogue, ListsInOrderWithNames) {
    const auto names = [](const FunctionList &list) {
        QStringList result;
        for (const auto &f : list)
            result << f->name();
        return result.join(QLatin1Char(','));
    };
    // The order is part of what is checked, since the lines below reach functions by index: 13 in
    // the conversion list is Asc.
    EXPECT_EQ(names(engine().conversionFunctions),
              "CDate,DateValue,Day,Hex,Hour,Minute,Month,ProjDurConv,ProjDateConv,Second,Str,Weekday,Year,Asc,Chr,"
              "CBool,DateSerial,TimeSerial,DateTimeSerial,Val");
    EXPECT_EQ(names(engine().generalFunctions),
              "eval,isInfinite,isNaN,Number,parseFloat,parseInt,String,isNumeric,IIf,isNull");
    EXPECT_EQ(engine().mathFunctions.size(), 18u);
    EXPECT_EQ(engine().mathFunctions[13]->name(), "random()");
    EXPECT_EQ(engine().mathFunctions[0]->syntax, "Math.abs( x )");
    EXPECT_EQ(engine().mathFunctions[0]->caption, "abs( x )");
    EXPECT_TRUE(engine().dateTimeFunctions.empty() && engine().applicationFunctions.empty() &&
                engine().textFunctions.empty());
    // Asc is written in script and shows its source; CDate has an empty definition.
    EXPECT_EQ(engine().conversionFunctions[13]->definition(), "function Asc( str )\n{\nreturn str.charCodeAt(0);\n}");
    EXPECT_EQ(engine().conversionFunctions[0]->definition(), "");
}

TEST(ScriptEngineTest, ConstantsAndScriptFunctions) {
    // DateSerial counts months from 0 as JavaScript does, whereas Month gives 1 for the same
    // January. Weekday gives 7 for 4 January 2026, a Sunday. isNumeric accepts "1.2.3", so it does
    // not prove that a text is one valid number. Val has to return a number, or adding 1 would
    // give "121".
    const std::pair<const char *, const char *> cases[] = {
        {"pjSeconds", "1"},        {"pjElapsedYears", "14"},   {"pjHoursEstimated", "205"},
        {"pjDateDefault", "0"},    {"pjDate_ddd_dd", "19"},    {"pjDate_mmm_dd_yyy", "7"},
        {"Asc('A')", "65"},        {"Chr(66)", "B"},           {"CBool('')", "false"},
        {"IIf(1, 'a', 'b')", "a"}, {"isNull(null)", "true"},   {"isNumeric('1.2.3')", "true"},
        {"isNumeric('1a')", "false"}, {"Val('12') + 1", "13"}, {"Hex(255)", "ff"},
        {"Hex('x')", ""},          {"Math.max(1, 4, 2)", "4"}, {"", ""},
        {"DateSerial(2026, 0, 1).getMonth()", "0"},
        {"Day(DateSerial(2026, 0, 31))", "31"}, {"Month(DateSerial(2026, 0, 31))", "1"},
        {"Year(DateSerial(2026, 0, 31))", "2026"}, {"Weekday(DateSerial(2026, 0, 4))", "7"},
        {"Hour(DateTimeSerial(2026, 0, 1, 13, 14, 15))", "13"},
        {"Minute(DateTimeSerial(2026, 0, 1, 13, 14, 15))", "14"},
        {"Second(DateTimeSerial(2026, 0, 1, 13, 14, 15))", "15"},
        {"CDate('no date')", "false"}, {"CDate(5)", "false"}, {"Day(1, 2)", ""},
        {"ProjDurConv('abc', pjHours)", ""}, {"ProjDateConv(DateSerial(2026, 0, 1))", ""},
    };
    // Bad input raises no failure in these cases: CDate answers false, and Hex, Day and
    // ProjDurConv give an empty text.
    for (const auto &[program, expected] : cases)
        EXPECT_EQ(run(QString::fromLatin1(program)), QString::fromLatin1(expected)) << program;
}

TEST(ScriptEngineTest, DurationAndDateConversions) {
    // Durations are in seconds: 28800 is 8 hours. The estimated unit adds a question mark, and the
    // unknown unit 99 falls back to what the call without a unit gives.
    EXPECT_EQ(run("ProjDurConv(28800, pjHours)"), "8 Hr(s)");
    EXPECT_EQ(run("ProjDurConv(28800, pjHoursEstimated)"), "8 Hr(s)?");
    EXPECT_EQ(run("ProjDurConv(28800, 99)"), run("ProjDurConv(28800)"));
    CMapConfig config;
    config.values.insert("date_time_format", "yyyy-MM-dd");
    EXPECT_EQ(run("ProjDateConv(DateSerial(2026, 0, 2))", &config), "2026-01-02");
    EXPECT_EQ(run("ProjDateConv(DateSerial(2026, 0, 2), pjDate_mm_dd_yyyy)", &config), "01.02.2026");
    // Date format codes run from 0 to 19. Unlike an unknown duration unit, 20 and -1 have no
    // fallback and give an empty text.
    EXPECT_EQ(run("ProjDateConv(DateSerial(2026, 0, 2), 20)", &config), "");
    EXPECT_EQ(run("ProjDateConv(DateSerial(2026, 0, 2), -1)", &config), "");
    EXPECT_EQ(run("DateValue('2026-03-04')", &config), "2026-03-04");
}

TEST(ScriptEngineTest, FailuresShowAsTexts) {
    EXPECT_TRUE(run("noSuchName + 1").startsWith("#ReferenceError"));
    EXPECT_EQ(run("throw 5"), "#5");
    // An Error object counts as a failure even when it is returned. A thrown value shows its own
    // text after the #, and ERROR takes its place when that text is empty.
    EXPECT_EQ(run("new Error('returned, not thrown')"), "#ERROR");
    EXPECT_EQ(run("throw ''"), "#ERROR");
    EXPECT_EQ(run("1 +").left(1), "#");
    // An empty program is a success with an empty text, so it shows nothing rather than a failure.
    EXPECT_FALSE(isScriptFailure(engine().evaluateProgram("", nullptr), engine()));
}

TEST(ScriptEngineTest, FormulasCannotChangeEachOther) {
    EXPECT_TRUE(run("pjHours = 1").startsWith("#"));
    EXPECT_TRUE(run("Asc = function() { return 0; }").startsWith("#"));
    // The program swallows its own error, so its result says nothing. Asc, which calls charCodeAt,
    // shows below whether the built-in was changed.
    run("try { String.prototype.charCodeAt = function() { return 0; } } catch (e) {}");
    // Neither a variable of the program nor one used inside a called function may stay behind as a
    // global; the two typeof lines look for both.
    run("var leaked = 3; isNumeric('12')");
    EXPECT_EQ(run("Asc('A')"), "65");
    EXPECT_EQ(run("pjHours"), "5");
    EXPECT_EQ(run("typeof leaked"), "undefined");
    EXPECT_EQ(run("typeof i"), "undefined");
}

TEST(ScriptEngineTest, RunawayFormulaIsInterrupted) {
    // The short limit ends the endless loop quickly. It is raised again because later tests use
    // the same engine, and 1 + 1 shows that the engine still works after an interruption.
    engine().setTimeLimit(std::chrono::milliseconds(100));
    EXPECT_TRUE(run("while(true){}").startsWith("#"));
    engine().setTimeLimit(std::chrono::milliseconds(2000));
    EXPECT_EQ(run("1 + 1"), "2");
}

TEST(ScriptEngineTest, SyntaxCheck) {
    EXPECT_EQ(engine().checkSyntax("1 + 2").state, CScriptSyntaxCheckResult::Valid);
    const CScriptSyntaxCheckResult bad = engine().checkSyntax("a = 1;\nb = (2 +* 3)");
    EXPECT_EQ(bad.state, CScriptSyntaxCheckResult::Error);
    // Line and column count from 1: in "b = (2 +* 3)" the star is the ninth character.
    EXPECT_EQ(bad.errorLineNumber, 2);
    EXPECT_EQ(bad.errorColumnNumber, 9);  // the "*"
    EXPECT_FALSE(bad.errorMessage.isEmpty());
    // Text that merely stops too early is Intermediate, which tells an unfinished formula from a
    // wrong one.
    EXPECT_EQ(engine().checkSyntax("a = (1 +\n 2 + 3  ").state, CScriptSyntaxCheckResult::Intermediate);
    // A text that would close a wrapping function never runs.
    engine().checkSyntax("}); globalThis.hacked = 1; (function(){");
    EXPECT_EQ(run("typeof hacked"), "undefined");
}

TEST(ScriptFormulaTest, FieldReferences) {
    // The inner brackets are the reference, at position 1 counted from 0. The outer pair is left
    // as a JavaScript array of one element, whose text is that element.
    CScriptFormula formula("[[Name]]");
    ASSERT_EQ(formula.fieldRefs().size(), 1);
    EXPECT_EQ(formula.fieldRefs()[0].text, "[Name]");
    EXPECT_EQ(formula.fieldRefs()[0].position, 1);
    CMapDecoder decoder;
    decoder.values.insert(fieldOf("Name"), "Build");
    EXPECT_EQ(formula.evaluate(&decoder).text, "Build");

    CScriptFormula unknown("[NoSuchField] + 1");
    // An unknown name is no reference and stays in the script, where NoSuchField is an undefined
    // variable; hence the failure text.
    EXPECT_TRUE(unknown.fieldRefs().isEmpty());
    EXPECT_TRUE(unknown.evaluate(&decoder).text.startsWith("#"));

    CScriptFormula duration("[Duration] / 3600");
    decoder.values.insert(fieldOf("Duration"), "28800");
    EXPECT_EQ(duration.evaluate(&decoder).text, "8");
}

TEST(ScriptFormulaTest, FieldValuesAreData) {
    CMapDecoder decoder;
    // Each of these would end or alter a quoted literal if pasted into the program as it stands;
    // the result has to be the same text, unchanged.
    const QString hostile[] = {"\"); alert(1); (\"", "\"quoted\"", "back\\slash", "line\nbreak", "a\" + \"b"};
    for (const QString &name : hostile) {
        decoder.values.insert(fieldOf("Name"), name);
        EXPECT_EQ(CScriptFormula("[Name]").evaluate(&decoder).text, name) << name.toStdString();
    }
    decoder.values.insert(fieldOf("Duration"), "1; globalThis.x = 1");
    // A value that is no number comes through a number field as text and is not run as code.
    EXPECT_EQ(CScriptFormula("[Duration]").evaluate(&decoder).text, "1; globalThis.x = 1");
    // Leading zeros are read as decimal: 08 doubled is 16 and -007.5 doubled is -15. As script
    // source, 00.5 would not even parse.
    for (const auto &[value, expected] : {std::pair{"08", "16"}, {"-007.5", "-15"}, {"00.5", "1"}, {"0", "0"}}) {
        decoder.values.insert(fieldOf("Duration"), value);
        EXPECT_EQ(CScriptFormula("[Duration] * 2").evaluate(&decoder).text, expected) << value;
    }
    decoder.values.insert(fieldOf("Milestone"), "1");
    // The strict comparison shows that the "1" of this field arrives as a boolean and not as a
    // number or text.
    EXPECT_EQ(CScriptFormula("[Milestone] === true").evaluate(&decoder).text, "true");
}

TEST(ScriptFormulaTest, SyntaxCheckWithSampleValues) {
    EXPECT_EQ(CScriptFormula("[Name] + [Duration] * 2").checkSyntax(nullptr).state, CScriptSyntaxCheckResult::Valid);
    // A choice field's sample is empty: the value is undefined, the program stays whole.
    EXPECT_EQ(CScriptFormula("[Fixed Cost Accrual] == 1").checkSyntax(nullptr).state, CScriptSyntaxCheckResult::Valid);
    EXPECT_EQ(CScriptFormula("[Name] +").checkSyntax(nullptr).state, CScriptSyntaxCheckResult::Intermediate);
    // The sample values follow the kind of field: a text, a number and a boolean.
    CFakeDecoder fake(nullptr);
    EXPECT_EQ(fake.decode(fieldOf("Name")), "fake");
    EXPECT_EQ(fake.decode(fieldOf("Cost")), "1.1");
    EXPECT_EQ(fake.decode(fieldOf("Milestone")), "true");
}

TEST(ScriptEngineTest, EveryConstant) {
    const char *const units[] = {"Seconds", "ElapsedSeconds", "Minutes", "ElapsedMinutes", "Hours",
                                 "ElapsedHours", "Days", "ElapsedDays", "Weeks", "ElapsedWeeks",
                                 "Months", "ElapsedMonths", "Years", "ElapsedYears"};
    // Each unit has two constants, its code and that code plus 200: Hours is 5 and HoursEstimated
    // is 205. Codes start at 1, the array at 0.
    for (int code = 1; code <= 14; ++code) {
        const QString unit = QStringLiteral("pj") + QLatin1String(units[code - 1]);
        EXPECT_EQ(run(unit), QString::number(code)) << unit.toStdString();
        EXPECT_EQ(run(unit + "Estimated"), QString::number(code + 200)) << unit.toStdString();
    }
    const char *const formats[] = {
        "pjDateDefault", "pjDate_mm_dd_yy_hh_mmAM", "pjDate_mm_dd_yy", "pjDate_mm_dd_yyyy",
        "pjDate_mmmm_dd_yyyy_hh_mmAM", "pjDate_mmmm_dd_yyyy", "pjDate_mmm_dd_hh_mmAM", "pjDate_mmm_dd_yyy",
        "pjDate_mmmm_dd", "pjDate_mmm_dd", "pjDate_ddd_mm_dd_yy_hh_mmAM", "pjDate_ddd_mm_dd_yy",
        "pjDate_ddd_mmm_dd_yyy", "pjDate_ddd_hh_mmAM", "pjDate_mm_dd", "pjDate_dd", "pjDate_hh_mmAM",
        "pjDate_ddd_mmm_dd", "pjDate_ddd_mm_dd", "pjDate_ddd_dd"};
    // Here the index is the code itself, so the order of the array has to match the codes.
    for (int code = 0; code < 20; ++code)
        EXPECT_EQ(run(QLatin1String(formats[code])), QString::number(code)) << formats[code];
}

TEST(ScriptEngineTest, MoreNativesAndCatalogueExtras) {
    // Hex drops the fraction, 255.9 giving ff, and accepts numeric text. One argument too many
    // makes ProjDurConv give an empty text instead of ignoring the extra.
    const std::pair<const char *, const char *> cases[] = {
        {"CDate('2026-03-04T10:20:30') instanceof Date", "true"},
        {"Year(CDate('2026-03-04T10:20:30'))", "2026"},
        {"Minute(CDate('2026-03-04T10:20:30'))", "20"},
        {"CDate()", "false"},
        {"Hex(255.9)", "ff"},
        {"Hex('255')", "ff"},
        {"Hour(TimeSerial(13, 14, 15))", "13"},
        {"Month('no date')", ""},
        {"Str(12.5)", "12.5"},
        {"isInfinite(1 / 0)", "true"},
        {"isInfinite(-Infinity)", "true"},
        {"isInfinite(1e300)", "false"},
        {"ProjDurConv(28800, pjHours, 1)", ""},
    };
    for (const auto &[program, expected] : cases)
        EXPECT_EQ(run(QString::fromLatin1(program)), QString::fromLatin1(expected)) << program;
    // Without a configuration DateValue writes Qt's text date.
    EXPECT_EQ(run("DateValue('2026-03-04T10:20:30')"),
              QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)).toString(Qt::TextDate));

    // The first body has an unclosed parenthesis and the second is empty; registering either has
    // to return false.
    CKvtScriptEcma262Function broken("Broken( x )", "Broken( x )", "", "return (x;");
    EXPECT_FALSE(engine().registerScriptFunction(broken));
    CKvtScriptEcma262Function empty("Empty( x )", "Empty( x )", "", "");
    EXPECT_FALSE(engine().registerScriptFunction(empty));
}

namespace {

// A request for the formula with each of the names (as "[A]") as one argument, in order.
CScriptEvaluateRequest columnRequest(const QString &text, const QStringList &names) {
    CScriptEvaluateRequest request;
    request.text = text;
    request.values = CScriptRowValues(int(names.size()));
    // The index of a bracketed name in the list becomes its argument number: "[A] + [B]" gives A
    // at 0 and B at 6, both 3 long. A name used twice gives two references to one argument, and a
    // name not in the list stays as script. Each opening bracket needs its closing one.
    for (qsizetype at = text.indexOf('['); at >= 0; at = text.indexOf('[', at + 1)) {
        const qsizetype close = text.indexOf(']', at);
        const int argument = int(names.indexOf(text.mid(at + 1, close - at - 1)));
        if (argument >= 0)
            request.references.append({int(at), int(close - at + 1), argument});
    }
    return request;
}

}  // namespace

// A compiled formula runs over rows in chunks with its values packed by kind; every kind of
// value and of result comes out as the formula gave it, in row order, across chunks.
TEST(ScriptColumnTest, EveryKindOfValueAndResult) {
    CKvtScriptEngine engine;
    CScriptColumnEvaluator evaluator(engine);
    // The value of A picks the outcome: an Error object, a thrown TypeError, undefined, or a text
    // with the type and value of both arguments. The type is written out because 1 and "1" would
    // otherwise look alike.
    CScriptEvaluateRequest request = columnRequest(
        "[A] === 'error' ? new Error('x') : [A] === 'throw' ? null.x : [A] === 'none' ? undefined : "
        "typeof [A] + ':' + [A] + '|' + typeof [B] + ':' + [B]",
        {"A", "B"});
    const QString odd = QString::fromUtf8("a\"b\\c\n\u2028\U0001F600'");
    // An empty string and an empty QVariant have to stay apart: the first arrives as a string, the
    // second as undefined, the same as a value missing from the row.
    const std::vector<std::pair<QVariantList, CScriptResult>> cases = {
        {{28800.0, true}, {CScriptResult::Value, "number:28800|boolean:true"}},
        {{-0.5, false}, {CScriptResult::Value, "number:-0.5|boolean:false"}},
        {{odd, QString()}, {CScriptResult::Value, "string:" + odd + "|string:"}},
        {{QString(), QVariant()}, {CScriptResult::Value, "string:|undefined:undefined"}},
        {{1e300}, {CScriptResult::Value, "number:1e+300|undefined:undefined"}},  // a missing value
        {{QString("error"), 1.0}, {CScriptResult::Failure, "#ERROR"}},
        {{QString("throw"), 1.0}, {CScriptResult::Failure, "#TypeError"}},
        {{QString("none"), 1.0}, {CScriptResult::Undefined, ""}},
    };
    for (int repeat = 0; repeat < 100; ++repeat) {  // 800 rows: more than one chunk
        for (const auto &[row, expected] : cases)
            request.values.appendRow(row);
    }
    std::vector<CScriptResult> results;
    evaluator.evaluate(request, [&](const CScriptResult &result) { results.push_back(result); });
    ASSERT_EQ(results.size(), request.rows());
    for (std::size_t row = 0; row < results.size(); ++row) {
        // Results carry no row number here, so the order of the callbacks alone ties each to its
        // case: with eight cases, row 9 belongs to case 1.
        const CScriptResult &expected = cases[row % cases.size()].second;
        EXPECT_EQ(results[row].kind, expected.kind) << row;
        const QString &text = results[row].text;
        // Texts are compared by their start, because a failure goes on with the script engine's
        // own message. An empty expectation is tested apart, since every string starts with an
        // empty one.
        EXPECT_TRUE(expected.text.isEmpty() ? text.isEmpty() : text.startsWith(expected.text)) << row << " " << text.toStdString();
    }
}

// What the program and the worker send each other reads back whole; a frame cut short or with a
// byte too many is refused.
TEST(ScriptWorkerProtocolTest, FramesReadBackAndCutFramesAreRefused) {
    CScriptEvaluateRequest request = columnRequest("[A] + [B]", {"A", "B"});
    request.hasConfig = true;
    request.dateTimeFormat = "dd.MM.yyyy";
    const std::vector<QVariantList> rows = {{QString("not sent"), 2.0},
                                            {1.5, QString::fromUtf8("t\u00e9xt\U0001F600")},
                                            {true, QVariant()},
                                            {QString(), -0.0}};
    for (const QVariantList &row : rows)
        request.values.appendRow(row);
    // Encoding starts at row 1 and takes 3 rows.
    const QByteArray frame = encodeEvaluateRequest(request, 1, 3);  // the texts of row 0 stay out
    CScriptEvaluateRequest read;
    ASSERT_TRUE(decodeEvaluateRequest(frame, read));
    EXPECT_EQ(read.text, request.text);
    ASSERT_EQ(read.references.size(), 2);
    EXPECT_EQ(read.references[1].position, request.references[1].position);
    EXPECT_EQ(read.references[1].argument, 1);
    EXPECT_TRUE(read.hasConfig);
    EXPECT_EQ(read.dateTimeFormat, request.dateTimeFormat);
    ASSERT_EQ(read.rows(), 3u);
    // The texts of the rows are kept joined together. Empty ones add nothing, so the one non-empty
    // text sent is all that remains.
    EXPECT_EQ(read.values.texts(), QString::fromUtf8("t\u00e9xt\U0001F600"));
    for (std::size_t row = 0; row < read.rows(); ++row) {
        for (int argument = 0; argument < 2; ++argument) {
            const QVariant &sent = rows[row + 1][argument];
            const QVariant got = read.values.value(row, argument);
            // Types are compared too, because QVariant can find values of different numeric types
            // equal. The frame began at row 1, hence the shift by one in rows.
            EXPECT_EQ(got.typeId(), sent.typeId()) << row;
            EXPECT_EQ(got, sent) << row;
        }
    }
    // The comparison above takes -0.0 and 0.0 as equal, so the sign bit is checked by itself.
    EXPECT_TRUE(std::signbit(read.values.value(2, 1).toDouble()));

    const std::vector<CScriptResult> results = {{CScriptResult::Value, "v\U0001F600"}, {CScriptResult::Undefined, ""},
                                                CScriptResult::overBudget()};
    const QByteArray answer = encodeResults(results);
    std::vector<CScriptResult> back;
    ASSERT_TRUE(decodeResults(answer, back));
    ASSERT_EQ(back.size(), results.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        // An undefined result has an empty text, as an empty value would, so the kind has to be
        // compared as well as the text.
        EXPECT_EQ(back[i].kind, results[i].kind);
        EXPECT_EQ(back[i].text, results[i].text);
    }

    for (const QByteArray &whole : {frame, answer}) {
        const bool isRequest = &whole == &frame;
        for (qsizetype size = 0; size < whole.size(); ++size) {
            CScriptEvaluateRequest cutRequest;
            std::vector<CScriptResult> cutResults;
            EXPECT_FALSE(isRequest ? decodeEvaluateRequest(whole.left(size), cutRequest)
                                   : decodeResults(whole.left(size), cutResults))
                << size;
        }
        CScriptEvaluateRequest longRequest;
        std::vector<CScriptResult> longResults;
        EXPECT_FALSE(isRequest ? decodeEvaluateRequest(whole + 'x', longRequest) : decodeResults(whole + 'x', longResults));
    }
}
