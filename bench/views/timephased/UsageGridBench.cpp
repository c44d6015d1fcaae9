// Reading the time-phased grids of a 10,000-task plan as a repaint does: every cell of a viewport
// of 40 sheet rows and 30 columns from a fresh cache. The plan is the layered plan with 50
// resources; each plain task has 1 to 3 of them at 100 %.

#include "../../support/LayeredPlan.h"

#include "engine/Document.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/TimeScale.h"
#include "views/framework/ITableView.h"
#include "views/timephased/ResourceUsageTimesModel.h"
#include "views/timephased/TaskUsageModel.h"
#include "views/timephased/TaskUsageTimesModel.h"
#include "views/timephased/TaskUsageView.h"
#include "views/timephased/UsageTimesViews.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Resources = 50;

// The layered plan with resources and assignments, as project XML.
QString planXml(int tasks) { return kvt::bench::LayeredPlan(tasks).projectXmlWithAssignments(Resources); }

CBaseDocument &sharedPlan(int tasks) {
    static std::map<int, std::shared_ptr<CBaseDocument>> documents;
    static QTemporaryDir dir;
    auto &document = documents[tasks];
    if (!document) {
        const QString path = dir.filePath(QStringLiteral("plan%1.xml").arg(tasks));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(planXml(tasks).toUtf8());
        file.close();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        document->GetUndoStack()->clear();
    }
    return *document;
}

class CBenchSheet : public ITableView, public IUsageModelInterface {
public:
    std::vector<std::pair<int, DBOID>> rows;
    int hiddenObjectCount() override { return 0; }
    QHeaderView *verticalHeader() const override { return nullptr; }
    QSortFilterProxyModel *proxyModel() override { return nullptr; }
    QScrollBar *verticalScrollBar() const override { return nullptr; }
    void appendRow() override {}
    int rowCount() override { return int(rows.size()); }
    const DBOID &objectIdOfRow(int row) override { return rowObjectId(row); }
    int sourceRow(int row) override { return row; }
    int rowHeight(int, bool) override { return 25; }
    const DBOID &rowObjectId(int row) override { return rows[std::size_t(row)].second; }
    int rowKind(int row) override { return rows[std::size_t(row)].first; }
};

// Task usage rows from the task numbered `from` on: tasks and their assignments, 40 rows.
std::vector<std::pair<int, DBOID>> taskRows(IProject &project, int from) {
    std::vector<std::pair<int, DBOID>> rows;
    for (int number = from; rows.size() < 40 && number <= project.GetLastTaskNumber(); ++number)
        if (const ITask *task = project.GetTaskByNumber(number)) {
            rows.emplace_back(UsageTaskRow, task->GetID());
            for (const IAssignment *a : task->GetAssignments())
                if (rows.size() < 40)
                    rows.emplace_back(UsageAssignmentRow, a->GetID());
        }
    return rows;
}

std::vector<std::pair<int, DBOID>> resourceRows(IProject &project) {
    std::vector<std::pair<int, DBOID>> rows;
    for (int number = 1; rows.size() < 40 && number <= project.GetLastResourceNumber(); ++number)
        if (const IResource *resource = project.GetResourceByNumber(number)) {
            rows.emplace_back(UsageResourceRow, resource->GetID());
            for (const IAssignment *a : resource->GetAssignments())
                if (rows.size() < 40)
                    rows.emplace_back(UsageAssignmentRow, a->GetID());
        }
    return rows;
}

template <class Model>
std::unique_ptr<Model> grid(CBaseDocument &document, std::vector<std::pair<int, DBOID>> rows,
                            const std::vector<int> &kinds, std::shared_ptr<CBenchSheet> &sheet) {
    // The columns start at the first row's work, as after scrolling to it.
    IProject &project = *document.GetProject();
    QDate first = project.GetTask(DBOID(1))->GetStart().date();
    if (!rows.empty() && rows.front().first == UsageTaskRow && rows.front().second != DBOID(1))
        first = project.GetTask(rows.front().second)->GetStart().date();
    auto model = std::make_unique<Model>(nullptr, &document, first.addDays(-2), 400);
    for (int kind : kinds)
        model->addDetailSection(kind, true);
    sheet = std::make_shared<CBenchSheet>();
    sheet->rows = std::move(rows);
    model->setSheetTableView(sheet);
    model->setUsageInterface(sheet);
    return model;
}

// Reads every cell of rows × 30 columns from the first column, as a repaint does.
void readViewport(CBaseUsageTimesModel &model, int firstColumn, benchmark::State &state) {
    int filled = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = firstColumn; column < firstColumn + 30; ++column) {
            const QModelIndex index = model.index(row, column);
            filled += model.data(index).isValid() ? 1 : 0;
            model.data(index, Qt::BackgroundRole);
            model.data(index, Qt::ForegroundRole);
        }
    benchmark::DoNotOptimize(filled);
    state.counters["filled"] = filled;
}

const std::vector<int> twoKinds{0, 1};
const std::vector<int> taskKinds{0, 1, 2, 4, 5, 9, 10};
const std::vector<int> resourceKinds{0, 1, 2, 4, 6, 7, 9};

// args: tasks, kinds (2 or 7)
void BM_TaskUsageViewport(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CTaskUsageTimesModel>(document, taskRows(*document.GetProject(), int(state.range(0)) / 2),
                                            state.range(1) == 2 ? twoKinds : taskKinds, sheet);
    for (auto _ : state) {
        model->modelUpdated();  // drops the cache, as a change of the project does
        readViewport(*model, 0, state);
    }
}
BENCHMARK(BM_TaskUsageViewport)->Args({10000, 2})->Args({10000, 7})->Unit(benchmark::kMillisecond);

void BM_ResourceUsageViewport(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CResourceUsageTimesModel>(document, resourceRows(*document.GetProject()),
                                                state.range(1) == 2 ? twoKinds : resourceKinds, sheet);
    for (auto _ : state) {
        model->modelUpdated();
        readViewport(*model, 0, state);
    }
}
BENCHMARK(BM_ResourceUsageViewport)->Args({10000, 2})->Args({10000, 7})->Unit(benchmark::kMillisecond);

// Scrolling one week to the right: the viewport seven columns on, read from a warm cache.
void BM_TaskUsageScrollWeek(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CTaskUsageTimesModel>(document, taskRows(*document.GetProject(), int(state.range(0)) / 2),
                                            taskKinds, sheet);
    int first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->modelUpdated();
        readViewport(*model, first, state);
        state.ResumeTiming();
        readViewport(*model, first + 7, state);
        first = (first + 7) % 300;
    }
}
BENCHMARK(BM_TaskUsageScrollWeek)->Arg(10000)->Unit(benchmark::kMillisecond);

// The resource with the most assignments, one row of 30 days, Work only.
void BM_BusiestResourceRow(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    IProject &project = *document.GetProject();
    const IResource *busiest = nullptr;
    for (int number = 1; number <= project.GetLastResourceNumber(); ++number)
        if (const IResource *resource = project.GetResourceByNumber(number))
            if (!busiest || resource->GetAssignments().size() > busiest->GetAssignments().size())
                busiest = resource;
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CResourceUsageTimesModel>(document, {{UsageResourceRow, busiest->GetID()}}, {0}, sheet);
    for (auto _ : state) {
        model->modelUpdated();
        readViewport(*model, 0, state);
    }
    state.counters["assignments"] = double(busiest->GetAssignments().size());
    double work = 0;
    for (const IAssignment *a : busiest->GetAssignments())
        work += double(a->GetWork().value()) / 3600.0;
    state.counters["hours"] = work;
}
BENCHMARK(BM_BusiestResourceRow)->Arg(10000)->Unit(benchmark::kMillisecond);

// The project summary row: every assignment of the plan, Work and Cost over 30 days.
void BM_ProjectSummaryRow(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CTaskUsageTimesModel>(document, {{UsageTaskRow, DBOID(1)}}, {0, 4}, sheet);
    for (auto _ : state) {
        model->modelUpdated();
        readViewport(*model, 0, state);
    }
}
BENCHMARK(BM_ProjectSummaryRow)->Arg(10000)->Unit(benchmark::kMillisecond);

// Work or Cum. Work (arg 2) of the viewport's rows 30 columns a year after the plan's start.
void BM_WorkAYearOn(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(10000);
    std::shared_ptr<CBenchSheet> sheet;
    auto model = grid<CTaskUsageTimesModel>(document, taskRows(*document.GetProject(), 9000), {int(state.range(0))},
                                            sheet);
    for (auto _ : state) {
        model->modelUpdated();
        readViewport(*model, 365, state);
    }
}
BENCHMARK(BM_WorkAYearOn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The task usage view itself: its sheet and grid, bound as the view group binds them, with a
// viewport of 1200 x 700 pixels (the grid 30 columns wide).
struct TaskUsagePair {
    std::shared_ptr<CTaskUsageView> sheet = CHeapComObject<CTaskUsageView>::Create();
    std::shared_ptr<CTaskUsageTimesView> grid = CHeapComObject<CTaskUsageTimesView>::Create();

    explicit TaskUsagePair(CBaseDocument &document) {
        sheet->initView(nullptr, &document);
        grid->initView(nullptr, &document);
        sheet->setCompanionView(grid.get());
        grid->setCompanionView(sheet.get());
        sheet->resize(600, 700);
        grid->resize(120 + 30 * 65, 700);
        sheet->show();
        grid->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// Opening: both halves created, their models built and bound.
void BM_TaskUsageViewOpen(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    for (auto _ : state) {
        TaskUsagePair pair(document);
        benchmark::DoNotOptimize(pair.sheet->rowCount());
    }
}
BENCHMARK(BM_TaskUsageViewOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

// The rows listed again, as after an edit of the plan.
void BM_TaskUsageRowsRebuilt(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    TaskUsagePair pair(document);
    for (auto _ : state)
        pair.sheet->taskUsageModel()->rebuildRows();
    state.counters["rows"] = pair.sheet->taskUsageModel()->listedRowCount();
}
BENCHMARK(BM_TaskUsageRowsRebuilt)->Arg(10000)->Unit(benchmark::kMillisecond);

// Scrolled by a week in the middle of the plan: the grid's viewport computed and painted.
void BM_TaskUsageViewScrollWeekPainted(benchmark::State &state) {
    CBaseDocument &document = sharedPlan(int(state.range(0)));
    TaskUsagePair pair(document);
    pair.grid->verticalScrollBar()->setValue(pair.grid->verticalScrollBar()->maximum() / 2);
    int column = 0;
    for (auto _ : state) {
        column = (column + 7) % 35;
        pair.grid->horizontalScrollBar()->setValue(column);
        QPixmap painted = pair.grid->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
}
BENCHMARK(BM_TaskUsageViewScrollWeekPainted)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
