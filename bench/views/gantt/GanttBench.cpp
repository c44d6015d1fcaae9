// The Gantt core on a plan of 5,000 tasks (each 1 day) and 5,000 links: one rebuild of the
// scene, one paint of a full 1600 x 900 viewport, and 100,000 conversions of time to x with the
// project calendar. Goals: rebuild under 1 s, paint under 100 ms.

#include "GanttFixture.h"

#include "engine/IBulkImport.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {
constexpr int kTasks = 5000;

// A chain of kTasks one-day tasks with one start-to-start link more, built in one bulk import.
struct Plan {
    LiveDocument doc;
    FakeSheet sheet;
    TestChartView view;

    Plan() {
        IScheduleEngine &engine = doc.engine();
        {
            CBulkImportScope bulk(&engine);
            DBOID previous;
            for (int i = 0; i < kTasks; ++i) {
                ITask *task = engine.addTask(-1);
                const DBOID id = task->GetID();
                engine.editTaskName(id, QStringLiteral("Task %1").arg(i + 1));
                engine.editTaskDuration(id, Duration(8 * 3600), false);
                if (isValid(previous))
                    engine.addTaskPredecessors(id, {TaskLink(previous, id)});
                previous = id;
            }
            TaskLink extra(doc.task(1)->GetID(), previous);
            extra.LinkType = TaskLink::StartToStart;
            engine.addTaskPredecessors(previous, {extra});
            bulk.commit();
        }
        engine.markProjectModified(true);
        doc.settle();
        std::vector<DBOID> rows;
        for (ITask *task : doc.project().GetTasksList())
            if (task->GetID() != DBOID(1))
                rows.push_back(task->GetID());
        sheet.setRows(rows);
        view.attach(doc.document.get(), &sheet);
        view.resize(1600, 900);
        view.setZoomLevel(1);
    }
};

Plan &plan() {
    static Plan instance;
    return instance;
}

void BM_GanttRebuild(benchmark::State &state) {
    Plan &p = plan();
    for (auto _ : state)
        p.view.scene->rebuildItems();
    state.counters["items"] = double(p.view.scene->getItems().size());
}
BENCHMARK(BM_GanttRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full content update rebuilds the children of every bar: each removal must stay cheap.
void BM_GanttFullContentUpdate(benchmark::State &state) {
    Plan &p = plan();
    p.view.scene->rebuildItems();
    for (auto _ : state)
        p.view.scene->updateSceneContent(true);
    state.counters["items"] = double(p.view.scene->getItems().size());
}
BENCHMARK(BM_GanttFullContentUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GanttViewportPaint(benchmark::State &state) {
    Plan &p = plan();
    p.view.scene->rebuildItems();
    p.view.horizontalScrollBar()->setValue(int(p.view.scene->itemsBoundingRect().left()));
    QImage image(p.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The first paint after a rebuild: the visible items record their drawings.
        state.PauseTiming();
        p.view.scene->rebuildItems();
        state.ResumeTiming();
        QPainter painter(&image);
        p.view.viewport()->render(&painter);
    }
}
BENCHMARK(BM_GanttViewportPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GanttDateTimeToX(benchmark::State &state) {
    Plan &p = plan();
    const QDateTime start = p.doc.project().GetTaskByNumber(1)->GetStart();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 100000; ++i)
            sum += p.view.scene->dateTimeToX(start.addSecs(qint64(i) * 997));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GanttDateTimeToX)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
