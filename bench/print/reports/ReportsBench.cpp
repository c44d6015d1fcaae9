// Reports on generated plans saved as .kvt and opened again. Each phase of a report is measured
// on its own: the walk over the tasks (the rows' cell texts), the HTML of the column table, its
// insertion into the text document, and the layout plus a PDF of every page; the whole generator
// as the Reports dialog runs it as well.

#include "SheetDocumentFixture.h"
#include "tests/print/PrintFakes.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/PrintableObjRender.h"
#include "print/PrintableTextDocument.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/ReportsModel.h"
#include "storage/ComObject.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace kvt::test;
using namespace reports;

namespace {

// The headers and the rows both run through this array, which keeps titles and cells in step when
// a column is added or moved. The task number is not listed here: both put it in front, which
// makes seven cells a row.
const int kBudgetColumns[] = {FieldName, FieldFixedCost,    FieldFixedCostAccrual,
                              FieldCost, FieldBaselineCost, FieldVarianceCost};

// Ties a report model to a plan that it refers to but does not own, so the document must outlive
// it. The custom columns are set up in the constructor, so a model is ready before any report or
// column title uses it.
struct ReportPlan {
    explicit ReportPlan(CBaseDocument &plan) : document(plan), model(nullptr, &plan) {
        model.initCustomColumns();
    }
    CBaseDocument &document;
    CStackComObject<CReportsModel> model;
};

// Creates the plan and its model on the first call for a size and returns the same one afterwards.
// The benchmarks call this before their timed loops, so the cost of creating them is in none of
// the figures. The references stay valid when further sizes are added, since the map holds
// pointers.
ReportPlan &planOf(int tasks) {
    static std::map<int, std::unique_ptr<ReportPlan>> plans;
    auto &slot = plans[tasks];
    if (!slot) slot = std::make_unique<ReportPlan>(sharedLargePlan(tasks));
    return *slot;
}

// Gives one row of texts per task, in the order of the task list. Empty entries and the project
// summary task are passed over, so there can be fewer rows than list entries.
QList<QStringList> budgetRows(ReportPlan &plan) {
    QList<QStringList> rows;
    for (ITask *task : plan.document.GetProject()->GetTasksList()) {
        if (!task || isProjectSummaryTask(task)) continue;
        QStringList row{taskNumberText(task)};
        for (int id : kBudgetColumns) row << taskCellText(id, task, &plan.model);
        rows << row;
    }
    return rows;
}

// The number column comes first, as in budgetRows; the two must keep the same order and the same
// number of cells.
QStringList budgetHeaders(ReportPlan &plan) {
    QStringList headers{columnTitle(&plan.model, FieldId)};
    for (int id : kBudgetColumns) headers << columnTitle(&plan.model, id);
    return headers;
}

void BM_BudgetWalk(benchmark::State &state) {
    ReportPlan &plan = planOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(budgetRows(plan));
}

// The rows are collected before the loop, which leaves the walk out of this figure. The headers
// are built inside it, but they are only seven titles, however many tasks there are.
void BM_BudgetHtml(benchmark::State &state) {
    ReportPlan &plan = planOf(int(state.range(0)));
    const QList<QStringList> rows = budgetRows(plan);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            columnTableHtml(QStringLiteral("Budget"), budgetHeaders(plan), rows, 100, kCentred));
}

// The HTML comes as a list of pieces made before the loop. Each iteration starts from an empty
// document and inserts the pieces one after another through the same cursor, so the time does not
// depend on text left by an earlier run.
void BM_BudgetInsert(benchmark::State &state) {
    ReportPlan &plan = planOf(int(state.range(0)));
    const QStringList html = columnTableHtml(QStringLiteral("Budget"), budgetHeaders(plan),
                                             budgetRows(plan), 100, kCentred);
    for (auto _ : state) {
        QTextDocument text;
        QTextCursor cursor(&text);
        for (const QString &table : html) cursor.insertHtml(table);
        benchmark::DoNotOptimize(text.characterCount());
    }
}

// The whole generator, as the Reports dialog runs it before a preview.
void BM_Generate(benchmark::State &state, const QUuid &id) {
    // Plan and model are reused between iterations, while the text document is new each time, so
    // that reports do not pile up in it.
    ReportPlan &plan = planOf(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument text;
        generateReport(id, &plan.model, &plan.document, QVariant(), &text);
        benchmark::DoNotOptimize(text.characterCount());
    }
}

// The layout of the generated report and a PDF file of all its pages.
void BM_LayoutAndPdf(benchmark::State &state, const QUuid &id) {
    ReportPlan &plan = planOf(int(state.range(0)));
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // Generating the report is kept out of the time, as BM_Generate measures it separately.
        // The clock runs again from the creation of the renderer.
        state.PauseTiming();
        CPrintableTextDocument printable;
        generateReport(id, &plan.model, &plan.document, QVariant(), printable.document());
        state.ResumeTiming();
        FakePrintUi ui;
        CPrintableObjRender render(&printable, QStringLiteral("plan"));
        render.setUi(&ui);
        // The printer is chosen first, then switched to PDF output with a file name, and only then
        // is the layout updated, so that the layout and the export work with the same printer
        // settings.
        render.setPrinter(QPrinterInfo());
        render.printer()->setOutputFormat(QPrinter::PdfFormat);
        render.printer()->setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
        render.updateLayout();
        if (!render.isPrintable()) state.SkipWithError("nothing to print");
        render.exportToPdf();
        // Read while the printable still exists, as it goes away at the end of the iteration.
        pages = printable.pageCount();
    }
    state.counters["pages"] = pages;
}

// A chain of linked tasks of 1 to 7 working days, all on one resource, over about five years.
CBaseDocument &fiveYearPlan() {
    // Declared before the document because static objects are destroyed in reverse order: the
    // document is released before the directory that holds its file is removed.
    static QTemporaryDir dir;
    static std::shared_ptr<CBaseDocument> document = [] {
        const int tasks = 330;
        // The sequence runs from 1 to tasks - 1, here 329, and links n + 1 to n + 2. The first
        // link is therefore from task 2 to task 3 and the last from 330 to 331; task 1 stays
        // outside the chain.
        const QString links = QStringLiteral(R"SQL(
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) SELECT n + 1, n + 2, 1, 0 FROM seq;
)SQL")
                                  .arg(tasks - 1);
        auto plan = sheetDocumentFromSql(dir.filePath(QStringLiteral("five-years.kvt")),
                                         largePlanSql(tasks) + links);
        // The links are written straight into the database, so the schedule is recalculated before
        // the plan is handed out. The report and the years counter below depend on the resulting
        // dates.
        plan->GetScheduleEngine()->recalculate();
        return plan;
    }();
    return *document;
}

// The plan and its model are made before the loop, so only the generator is timed. Unlike the
// other reports, this one is given an option value, 1, in place of an empty variant.
void BM_ToDoListFiveYears(benchmark::State &state) {
    CBaseDocument &document = fiveYearPlan();
    CStackComObject<CReportsModel> model(nullptr, &document);
    model.initCustomColumns();
    int weeks = 0;
    for (auto _ : state) {
        QTextDocument text;
        generateReport(kToDoList, &model, &document, 1, &text);
        // Qt text tables are frames, so the direct children of the root frame count the top-level
        // tables; a table nested in another one is not included.
        weeks = text.rootFrame()->childFrames().size();
    }
    IProject *project = document.GetProject();
    // Takes the span of task 1 in whole days and divides by 365.0, so 1,825 days would be shown as
    // 5.
    state.counters["years"] =
        project->GetTask(DBOID(1))->GetStart().daysTo(project->GetTask(DBOID(1))->GetFinish()) /
        365.0;
    state.counters["tables"] = weeks;
}

}  // namespace

BENCHMARK(BM_BudgetWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BudgetHtml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BudgetInsert)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
// The second argument only labels the benchmark, as in BM_Generate/Budget/1000; the third is the
// report id passed to the function.
BENCHMARK_CAPTURE(BM_Generate, Budget, kBudget)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Generate, TasksInProgress, kTasksInProgress)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LayoutAndPdf, Budget, kBudget)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LayoutAndPdf, TasksInProgress, kTasksInProgress)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ToDoListFiveYears)->Unit(benchmark::kMillisecond)->Iterations(1);
