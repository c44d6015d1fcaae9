// The cost of the Gantt mouse actions' application-wide input pre-filter: 10,000 mouse moves sent
// to a widget beside a shown Gantt chart, whose tracker sees every one (it puts the arrow on the
// chart and lets pending non-input events run), against the same moves with the chart hidden
// (no action registered: the pre-filter only tests the event type). Goal: well under 1 ms per
// move, so that a shown chart costs nothing noticeable elsewhere.

#include "GanttFixture.h"

#include "views/gantt/IGanttSceneAction.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {
constexpr int kGanttBenchMoves = 10000;

struct ActionBenchChart {
    GanttChart chart;
    TestChartView &view = chart.view;
    QWidget other;

    ActionBenchChart() {
        view.resize(900, 500);
        other.resize(300, 300);
        other.setMouseTracking(true);
        other.show();
    }
};

ActionBenchChart &actionBenchChart() {
    static ActionBenchChart instance;
    return instance;
}

// The test chart view does not switch its tracker with show and hide as the Gantt view does.
void setGanttBenchTrackerActive(ActionBenchChart &chart, bool on) {
    if (auto *tracker = dynamic_cast<IGanttSceneAction *>(chart.view.scene->currentAction()))
        tracker->setActive(on);
}

void sendGanttBenchMoves(QWidget &target) {
    for (int i = 0; i < kGanttBenchMoves; ++i) {
        const QPointF local(10 + i % 200, 10 + (i / 200) % 200);
        QMouseEvent move(QEvent::MouseMove, local, target.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
    }
}

void BM_GanttPreFilterMovesChartShown(benchmark::State &state) {
    ActionBenchChart &chart = actionBenchChart();
    chart.view.show();
    chart.view.scene->modelUpdated();
    setGanttBenchTrackerActive(chart, true);
    for (auto _ : state)
        sendGanttBenchMoves(chart.other);
    state.counters["moves"] = kGanttBenchMoves;
}
BENCHMARK(BM_GanttPreFilterMovesChartShown)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GanttPreFilterMovesChartHidden(benchmark::State &state) {
    ActionBenchChart &chart = actionBenchChart();
    chart.view.hide();
    setGanttBenchTrackerActive(chart, false);
    for (auto _ : state)
        sendGanttBenchMoves(chart.other);
    state.counters["moves"] = kGanttBenchMoves;
}
BENCHMARK(BM_GanttPreFilterMovesChartHidden)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
