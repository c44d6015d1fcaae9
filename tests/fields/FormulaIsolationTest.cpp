// Formulas from a document can neither crash nor hold up the program nor change what another
// formula computes: each hostile formula runs over a whole column of a saved and reopened
// document with 1,000 tasks, ends with "#Error" (or a harmless value), and an ordinary formula
// still gives its values after it. The program's own memory stays small whatever the formulas
// allocate. Values enter formulas as data, so negative ones compute right.
#include "FieldFakes.h"

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/CustomFieldSettings.h"
#include "fields/CustomFieldSettingsText.h"
#include "fields/ScriptFormula.h"
#include "fields/ScriptWorkerClient.h"
#include "fields/UserColumnTaskDataHandler.h"
#include "fields/UserColumnsStorage.h"
#include "model/IProject.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>


#include <sys/resource.h>

using kvt::test::CFieldTask;
using ScriptEngine::CScriptResult;

namespace {

constexpr int kTasks = 1000;

// Resident memory of the test process bounds what the program held; AddressSanitizer's shadow
// memory and quarantine add hundreds of megabytes of their own, so its builds allow for them.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kResidentLimitKb = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kResidentLimitKb = 1024 * 1024;
#else
constexpr long kResidentLimitKb = 400 * 1024;
#endif
#else
constexpr long kResidentLimitKb = 400 * 1024;
#endif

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

// A plan of 1,000 tasks written to a file and opened again, as a user's document is. A custom
// column's formula is kept in the document's settings and evaluated from there, over the whole
// column in one request, as a task sheet does.
class FormulaDocumentTest : public ::testing::Test {
protected:
    static constexpr int kField = 0x5002;

    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        const QString path = s_dir->filePath(QStringLiteral("plan.kvt"));
        {
            std::shared_ptr<CDocument> fresh = openDocument(QString());
            fresh->GetStorage()->ExecuteScript(planSql());
            storeFormula(fresh.get(), QStringLiteral("[Duration] / 3600"));
            fresh->Save(path);
            CUserColumnsStorage::instance().removeDocument(fresh.get());
        }
        s_document = new std::shared_ptr<CDocument>(openDocument(path));
        for (ITask *task : (*s_document)->GetScheduleEngine()->getProject()->GetTasks())
            s_handlers.push_back(new CUserColumnTaskDataHandler(s_document->get(), task));
    }
    static void TearDownTestSuite() {
        for (CUserColumnTaskDataHandler *handler : s_handlers)
            delete handler;
        s_handlers.clear();
        CUserColumnsStorage::instance().removeDocument(s_document->get());
        delete s_document;
        delete s_dir;
    }

    static std::shared_ptr<CDocument> openDocument(const QString &path) {
        auto document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        document->Open(path);
        return document;
    }
    // Tasks 2..1001 with one assignment each, of 8 to 16 hours.
    static QString planSql() {
        QStringList tasks;
        QStringList assignments;
        QStringList phases;
        for (int number = 1; number <= kTasks; ++number) {
            const int id = number + 1;
            tasks << QStringLiteral("(%1, 1, %2, 'Task %2', 'false', 'false')").arg(id).arg(number);
            assignments << QStringLiteral("(%1, %1, 1, 1, 100)").arg(id);
            const int seconds = 28800 + 3600 * (number % 9);
            phases << QStringLiteral("(%1, %1, 2, %2, %2, 1)").arg(id).arg(seconds);
        }
        return QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, "
                              "Milestone_Flag) VALUES %1;"
                              "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES %2;"
                              "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) "
                              "VALUES %3;")
            .arg(tasks.join(QLatin1Char(',')), assignments.join(QLatin1Char(',')), phases.join(QLatin1Char(',')));
    }
    // Keeps the formula in the custom column's settings of the document, as the formula dialog
    // does.
    static void storeFormula(IDocument *document, const QString &text) {
        CUserColumnsStorage &store = CUserColumnsStorage::instance();
        CustomFieldSettings &settings = *getCustomFieldSettings(kField, store.documentTable(document, ColumnType::TaskKind).settings);
        settings.valueKind = CustomValueFormula;
        settings.resetAttributes();
        settings.setFormulaText(text);
        store.storeDocumentTable(document, ColumnType::TaskKind);
    }

    // The column's values of the formula, read back from the document's stored settings.
    std::vector<CScriptResult> column(const QString &formula) {
        storeFormula(s_document->get(), formula);
        const QString stored = (*s_document)->GetConfig()->GetProperty("custom_fields_task", QVariant()).toString();
        CustomFieldSettingsTable table(ColumnType::TaskKind);
        EXPECT_TRUE(readCustomFieldSettingsText(stored, table, nullptr));
        const CScriptFormula *read = table.settings.count(kField) ? table.settings.at(kField)->formula() : nullptr;
        EXPECT_NE(read, nullptr);
        if (!read)
            return {};
        EXPECT_EQ(read->text(), formula);
        return read->evaluateAll(objects());
    }
    static std::vector<IKvtScriptFieldsDecoderIf *> objects() {
        return {s_handlers.begin(), s_handlers.end()};
    }

    static QTemporaryDir *s_dir;
    static std::shared_ptr<CDocument> *s_document;
    static std::vector<CUserColumnTaskDataHandler *> s_handlers;
};

QTemporaryDir *FormulaDocumentTest::s_dir = nullptr;
std::shared_ptr<CDocument> *FormulaDocumentTest::s_document = nullptr;
std::vector<CUserColumnTaskDataHandler *> FormulaDocumentTest::s_handlers;

TEST_F(FormulaDocumentTest, HostileFormulasEndWithinBudgetAndChangeNothing) {
    ASSERT_GE(s_handlers.size(), std::size_t(kTasks));
    // The ordinary formula's column before anything hostile ran: numbers, as the plan gives them.
    const QString ordinary = QStringLiteral("[Duration] / 3600 + [...[1, 2, 3]].length + Math.max(1, 2)");
    const std::vector<CScriptResult> expected = column(ordinary);
    ASSERT_EQ(expected.size(), s_handlers.size());
    int longer = 0;
    for (const CScriptResult &result : expected) {
        ASSERT_FALSE(result.failed()) << result.text.toStdString();
        longer += result.text.toDouble() > 13;
    }
    EXPECT_GT(longer, 0);  // the tasks' own durations reach the formula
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
        ASSERT_EQ(results.size(), s_handlers.size());
        for (const CScriptResult &result : results)
            EXPECT_TRUE(result.failed() || result.text.size() <= 10 * kTasks) << formula.left(80).toStdString();
        // Every hostile formula is followed by the ordinary one, which keeps its values.
        const std::vector<CScriptResult> again = column(ordinary);
        ASSERT_EQ(again.size(), expected.size());
        for (std::size_t i = 0; i < again.size(); ++i)
            ASSERT_EQ(again[i].text, expected[i].text) << "after " << formula.left(80).toStdString();
        // Asked again, an over-budget cell answers at once.
        if (results.front().kind == CScriptResult::OverBudget)
            EXPECT_EQ(CScriptFormula(formula).evaluate(s_handlers.front()).kind, CScriptResult::OverBudget);
    }
    EXPECT_GT(ScriptEngine::CScriptWorkerClient::instance().workerStarts(), startsBefore);  // some killed it
    // The program itself never held what the formulas allocated (the worker is limited as well).
    EXPECT_LT(maxResidentKb(RUSAGE_SELF), kResidentLimitKb);
}

TEST_F(FormulaIsolationTest, SyntaxCheckOfHostileTexts) {
    const QString deep = QString(100000, QLatin1Char('[')) + QStringLiteral("]");
    EXPECT_NE(CScriptFormula(deep).checkSyntax(nullptr).state, ScriptEngine::CScriptSyntaxCheckResult::Valid);
    EXPECT_EQ(CScriptFormula("[Duration]-[Total Slack]").checkSyntax(nullptr).state,
              ScriptEngine::CScriptSyntaxCheckResult::Valid);
}
