// Switching a large plan open in the main window from the Gantt view to Task Usage (or Resource
// Usage) with the view tool box's button, as the user clicks it: the usage group made, its sheet
// and time-phased grid filled, the events that follow delivered and the window repainted. Plans
// of 10,000 and 100,000 tasks (LayeredPlan.h, 1.5 links a task), without resources or with 50
// resources and 1 to 3 assignments a plain task. Wall time of five runs (one at 100,000 tasks);
// as counters the process's CPU time, the command-state refresh the program runs every second
// (over the usage view), the switch back to the Gantt view and the second switch to the usage
// view.

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/timephased/BaseUsageView.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString usageSwitchPlan(int tasks, bool resources) {
    const QString name = QStringLiteral("usage-switch-plan-%1%2.kvt").arg(tasks).arg(resources ? "-res" : "");
    return savedBenchDocument(name, [tasks, resources] {
        const kvt::bench::LayeredPlan plan(tasks);
        return resources ? plan.projectXmlWithAssignments() : plan.projectXml();
    });
}

void switchToUsage(benchmark::State &state, const QUuid &usageGroup) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString path = usageSwitchPlan(tasks, state.range(1) != 0);
    BenchTimed first;
    BenchTimed back;
    BenchTimed again;
    double uiStateMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        CMdiChild *child = openBenchPlan(*window, path, tasks);
        if (!child) {
            state.SkipWithError("the plan did not open");
            return;
        }
        state.ResumeTiming();
        first = clickBenchViewButton(*window, usageGroup);
        QElapsedTimer uiState;
        uiState.start();
        window->OnUpdateUIState();
        uiStateMs = double(uiState.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        auto *group = dynamic_cast<CViewGroup *>(child->activeView());
        if (first.wallMs < 0 || !group || !dynamic_cast<CBaseUsageView *>(group->firstView())) {
            state.SkipWithError("the usage view did not open");
            return;
        }
        back = clickBenchViewButton(*window, ViewId::GanttSheetViewGroup);
        again = clickBenchViewButton(*window, usageGroup);
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["cpu_ms"] = first.cpuMs;
    state.counters["back_to_gantt_ms"] = back.wallMs;
    state.counters["again_ms"] = again.wallMs;
    state.counters["ui_state_ms"] = uiStateMs;
}

void BM_SwitchToTaskUsage(benchmark::State &state) { switchToUsage(state, ViewId::TaskUsageViewGroup); }
BENCHMARK(BM_SwitchToTaskUsage)
    ->ArgNames({"tasks", "resources"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_SwitchToTaskUsage)
    ->ArgNames({"tasks", "resources"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_SwitchToResourceUsage(benchmark::State &state) { switchToUsage(state, ViewId::ResourceUsageViewGroup); }
BENCHMARK(BM_SwitchToResourceUsage)
    ->ArgNames({"tasks", "resources"})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
