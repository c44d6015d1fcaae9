// What a user waits for in the Gantt view of a large plan open in the main window, each step
// timed to the end of its repaint: scrolling the sheet (and the chart with it) a page down, the
// jump to the last row (ctrl+End), collapsing and expanding a summary task of 10,000 tasks, and
// one edit of a task name and one of a task duration (its successors move). Plans of 10,000 and 100,000 tasks (LayeredPlan.h, in summary
// groups of 10,000); wall times in milliseconds as counters, the figure of a step is its slowest
// repetition. The open itself is BM_OpenPlanInMainWindow.

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/Duration.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kSummaryGroup = 10000;  // a summary task and its 9,999 subtasks

QString ganttStepsPlan(int tasks) {
    return savedBenchDocument(QStringLiteral("gantt-steps-plan-%1.kvt").arg(tasks),
                              [tasks] { return kvt::bench::LayeredPlan(tasks, kSummaryGroup).projectXml(); });
}

// Milliseconds of the step, its change notices delivered and the window repainted.
double timedStep(QWidget &window, const std::function<void()> &step) {
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_GanttStepsInMainWindow(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString path = ganttStepsPlan(tasks);
    double scrollMs = 0;
    double endMs = 0;
    double collapseMs = 0;
    double expandMs = 0;
    double editMs = 0;
    double durationMs = 0;
    for (auto _ : state) {
        auto window = shownBenchWindow();
        CMdiChild *child = window->openDocument(path, true);
        QCoreApplication::processEvents();
        CBaseGanttSheetView *sheet = benchGanttSheet(child);
        IDocument *document = child ? child->document() : nullptr;
        if (!sheet || !document || document->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1) {
            state.SkipWithError("the plan did not open in the Gantt view");
            return;
        }
        child->showMaximized();
        QCoreApplication::processEvents();
        window->repaint();
        IScheduleEngine *engine = document->GetScheduleEngine();
        QScrollBar *bar = sheet->verticalScrollBar();
        for (int page = 0; page < 10; ++page)
            scrollMs = std::max(scrollMs, timedStep(*window, [bar] { bar->setValue(bar->value() + std::max(1, bar->pageStep())); }));
        for (int turn = 0; turn < 3; ++turn) {
            const DBOID summary = document->GetProject()->GetTaskByNumber(1)->GetID();
            collapseMs = std::max(collapseMs, timedStep(*window, [&] { engine->setTaskExpanded(summary, false); }));
            expandMs = std::max(expandMs, timedStep(*window, [&] { engine->setTaskExpanded(summary, true); }));
        }
        for (int turn = 0; turn < 3; ++turn) {
            const DBOID id = document->GetProject()->GetTaskByNumber(2 + turn)->GetID();
            editMs = std::max(editMs, timedStep(*window, [&] { engine->editTaskName(id, QStringLiteral("Renamed %1").arg(turn)); }));
        }
        for (int turn = 0; turn < 3; ++turn) {
            const DBOID id = document->GetProject()->GetTaskByNumber(2 + turn)->GetID();
            durationMs = std::max(durationMs, timedStep(*window, [&] {
                engine->editTaskDuration(id, Duration(qint64(20 + turn) * 3600), false);
            }));
        }
        endMs = timedStep(*window, [bar] { bar->setValue(bar->maximum()); });
        state.PauseTiming();
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["scroll_page_ms"] = scrollMs;
    state.counters["jump_to_end_ms"] = endMs;
    state.counters["collapse_ms"] = collapseMs;
    state.counters["expand_ms"] = expandMs;
    state.counters["name_edit_ms"] = editMs;
    state.counters["duration_edit_ms"] = durationMs;
}
BENCHMARK(BM_GanttStepsInMainWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
