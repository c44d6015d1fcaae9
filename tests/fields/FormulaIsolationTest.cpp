// Formulas from a document can neither crash nor hold up the program nor change what another
// formula computes: each hostile formula runs over a whole column of a document with 1,000 tasks,
// ends with "#Error" (or a harmless value), and an ordinary formula still gives its values after
// it. The program's own memory stays small whatever the formulas allocate.
#include "FieldFakes.h"

#include "fields/ScriptFormula.h"
#include "fields/ScriptWorkerClient.h"
#include "fields/UserColumnTaskDataHandler.h"

#include <gtest/gtest.h>


#include <sys/resource.h>

using kvt::test::CFieldTask;
using ScriptEngine::CScriptResult;

namespace {

constexpr int kTasks = 1000;

long maxResidentKb(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

class FormulaIsolationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kTasks; ++i) {
            auto task = std::make_unique<CFieldTask>();
            task->name = QStringLiteral("Task %1").arg(i);
            task->duration = Duration(28800 + 60 * i);
            task->totalSlack = Duration(i % 2 ? -3600 : 7200);
            task->cost = 10.5 * i;
            handlers.push_back(std::make_unique<CUserColumnTaskDataHandler>(nullptr, task.get()));
            tasks.push_back(std::move(task));
        }
    }
    void TearDown() override {
        handlers.clear();
        tasks.clear();
    }

    std::vector<CScriptResult> column(const QString &formula) {
        std::vector<IKvtScriptFieldsDecoderIf *> objects;
        for (const auto &handler : handlers)
            objects.push_back(handler.get());
        return CScriptFormula(formula).evaluateAll(objects);
    }

    // The ordinary formula's values for every task.
    void expectOrdinaryColumn() {
        const std::vector<CScriptResult> results = column("[Duration] - [Total Slack] + [...[1, 2, 3]].length");
        for (int i = 0; i < kTasks; ++i)
            ASSERT_EQ(results[i].text, QString::number(28800 + 60 * i - (i % 2 ? -3600 : 7200) + 3)) << i << " " << results[i].text.toStdString();
    }

    std::vector<std::unique_ptr<CFieldTask>> tasks;
    std::vector<std::unique_ptr<CUserColumnTaskDataHandler>> handlers;
};

}  // namespace

TEST_F(FormulaIsolationTest, NegativeValuesAndFunctionsCallingEachOther) {
    const std::vector<CScriptResult> slack = column("[Duration]-[Total Slack]");
    EXPECT_EQ(slack[1].text, "32460");  // 28860 - -3600, not a syntax error
    EXPECT_EQ(column("-[Total Slack]")[1].text, "3600");
    EXPECT_EQ(column("[Total Slack]--1")[1].text.left(1), "#");  // a decrement of a value, as typed
    EXPECT_EQ(column("function a(n) { return b(n) * 2; } function b(n) { return n + 1; } a([Total Slack])")[1].text,
              "-7198");
    EXPECT_EQ(column("var d = [Duration] / 3600; if (d > 8) 'long'; else 'short'")[0].text, "short");
    EXPECT_EQ(column("{}")[0].kind, CScriptResult::Undefined);
    EXPECT_EQ(column("({a: [Name]}).a")[7].text, "Task 7");
}

TEST_F(FormulaIsolationTest, HostileFormulasEndWithinBudgetAndChangeNothing) {
    const QString deep = QString(5000, QLatin1Char('(')) + "1" + QString(5000, QLatin1Char(')'));
    QStringList operators;
    for (int i = 0; i < 10000; ++i)
        operators << QStringLiteral("[Duration]");
    const QString hostile[] = {
        "new Array(4294967295).fill(0).length",
        "new Array(1e8).fill(0)",
        "'x'.repeat(1 << 29)",
        "new ArrayBuffer(2 ** 31)",
        "var s = 'xxxxxxxxxxxxxxxx'; for (var i = 0; i < 27; i++) s += s; s.indexOf('y')",
        "while (true) {}",
        "(function f(n) { return f(n + 1); })(0)",
        "(function f(n) { return 1 + f(n + 1); })(0)",
        "Array.prototype[Symbol.iterator] = function* () {}; 1",
        "Object.getPrototypeOf([][Symbol.iterator]()).next = function () { return {done: true}; }; 1",
        "Object.getPrototypeOf(Int8Array).prototype.fill = null; 1",
        "Object.prototype.length = 0; Array.prototype.push = null; 1",
        "Function.prototype.apply = function () { return 0; }; 1",
        "this.x = 1; globalThis.Math = null; Math.abs = null",
        "(function () { return this; })().Math.max = null",
        "[].constructor.constructor('return globalThis')().isNaN = null",
        "''.constructor.prototype.charCodeAt = function () { return 0; }",
        "Object.defineProperty(Object.prototype, 'then', {get: function () { while (true) {} }}); 1",
        "({toString: function () { while (true) {} }})",
        "/(a+)+$/.test('a'.repeat(40) + 'b')",
        deep,
        "'" + QString(3 << 20, QLatin1Char('x')) + "'.length",
        operators.join(QLatin1Char('+')),
        QString::fromUtf8("var \u0061 = 1; \\u0065val('1+1'); [Name]\u2028+\u2029'\u202e'"),
        "JSON.stringify(new Array(1e7).join('x'))",
    };
    const int startsBefore = ScriptEngine::CScriptWorkerClient::instance().workerStarts();
    for (const QString &formula : hostile) {
        const std::vector<CScriptResult> results = column(formula);
        ASSERT_EQ(results.size(), std::size_t(kTasks));
        for (const CScriptResult &result : results)
            EXPECT_TRUE(result.failed() || result.text.size() <= 10 * kTasks) << formula.left(80).toStdString();
        expectOrdinaryColumn();
        // Asked again, an over-budget cell answers at once.
        if (results.front().kind == CScriptResult::OverBudget)
            EXPECT_EQ(CScriptFormula(formula).evaluate(handlers.front().get()).kind, CScriptResult::OverBudget);
    }
    EXPECT_GT(ScriptEngine::CScriptWorkerClient::instance().workerStarts(), startsBefore);  // some killed it
    // The program itself never held what the formulas allocated (the worker is limited as well).
    EXPECT_LT(maxResidentKb(RUSAGE_SELF), 400 * 1024);
}

TEST_F(FormulaIsolationTest, SyntaxCheckOfHostileTexts) {
    const QString deep = QString(100000, QLatin1Char('[')) + QStringLiteral("]");
    EXPECT_NE(CScriptFormula(deep).checkSyntax(nullptr).state, ScriptEngine::CScriptSyntaxCheckResult::Valid);
    EXPECT_EQ(CScriptFormula("[Duration]-[Total Slack]").checkSyntax(nullptr).state,
              ScriptEngine::CScriptSyntaxCheckResult::Valid);
}
