// Ctrl+wheel in the main window: turning the wheel away from the user zooms every zooming view in
// (the Gantt chart, both network diagrams, the usage grids, the resource graph) and towards the
// user out, as a real wheel event over each view's viewport does it.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsView>
#include <QWheelEvent>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// One notch of the wheel with Ctrl held over a point of the widget: up (away from the user) or
// down.
void ctrlWheelAt(QWidget *viewport, QPoint at, bool up) {
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    PlanSession::settle();
}

// The same over the middle of the widget.
void ctrlWheel(QWidget *viewport, bool up) { ctrlWheelAt(viewport, viewport->rect().center(), up); }

// A wheel notch down, then two up: the view's scale (larger when zoomed in) falls, then rises
// above where it started from the lower level.
void expectUpZoomsIn(QWidget *viewport, const std::function<double()> &scale, const char *view) {
    SCOPED_TRACE(view);
    ASSERT_NE(viewport, nullptr);
    const double start = scale();
    ctrlWheel(viewport, false);
    const double out = scale();
    EXPECT_LT(out, start) << "wheel down does not zoom out";
    ctrlWheel(viewport, true);
    EXPECT_DOUBLE_EQ(scale(), start) << "wheel up does not come back";
    ctrlWheel(viewport, true);
    EXPECT_GT(scale(), start) << "wheel up does not zoom in";
}

template <class T> T *groupPane(PlanSession &session, bool second) {
    auto *group = dynamic_cast<CViewGroup *>(session.child()->activeView());
    if (!group)
        return nullptr;
    return dynamic_cast<T *>(second ? group->secondView() : group->firstView());
}

}  // namespace

TEST(WheelZoomSession, CtrlWheelUpZoomsEveryViewIn) {
    const QString plan = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(plan));
    const QDateTime day = session.project().GetTaskByNumber(0)->GetStart();

    // The Gantt chart: the width of a day on the time scale.
    expectUpZoomsIn(session.chart()->viewport(), [&] {
        return session.scene()->dateTimeToX(day.addDays(1)) - session.scene()->dateTimeToX(day);
    }, "Gantt chart");

    // Both network diagrams: the scale of their boxes.
    for (const QUuid &id : {ViewId::NetworkTaskView, ViewId::DescriptiveNetworkTaskView}) {
        session.window().OnToolBoxAction(id);
        PlanSession::settle();
        auto *diagram = session.child()->findChild<CNetworkTaskView *>();
        ASSERT_NE(diagram, nullptr);
        QGraphicsView *view = diagram->graphicsView();
        expectUpZoomsIn(view->viewport(), [view] { return view->transform().m11(); },
                        id == ViewId::NetworkTaskView ? "network diagram" : "descriptive network diagram");
    }

    // The usage grids: periods per second of the time unit.
    for (const QUuid &id : {ViewId::TaskUsageViewGroup, ViewId::ResourceUsageViewGroup}) {
        session.window().OnToolBoxAction(id);
        PlanSession::settle();
        auto *grid = groupPane<CBaseUsageTimesView>(session, true);
        ASSERT_NE(grid, nullptr);
        expectUpZoomsIn(grid->viewport(), [grid] { return 1.0 / grid->usageModel()->timeUnit(); },
                        id == ViewId::TaskUsageViewGroup ? "task usage" : "resource usage");
    }

    // The resource graph: the same for its bars' period.
    session.window().OnToolBoxAction(ViewId::ResourseGraphGroup);
    PlanSession::settle();
    auto *graph = groupPane<CResourceGraphTableView>(session, true);
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->graphModel(), nullptr);
    expectUpZoomsIn(graph->viewport(), [graph] { return 1.0 / graph->graphModel()->TimeUnit(); }, "resource graph");
}

TEST(WheelZoomSession, CtrlWheelOnTheGanttChartKeepsTheDateUnderThePointer) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    session.typeInto(1, name, QStringLiteral("Dig"), Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(QStringLiteral("5"), Qt::Key_Return);
    ASSERT_NE(session.task(1), nullptr);

    // Format > Scroll To Task on the task's row, then the pointer over the middle of its bar.
    session.clickRowHeader(1);
    ASSERT_TRUE(session.trigger("action_Scroll_To_Task"));
    QWidget *viewport = session.chart()->viewport();
    const QRect bar = session.barRect(1);
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_TRUE(session.chartViewportRect().contains(bar.center()));
    const QPoint at(bar.center().x(), bar.center().y());
    const auto dateAt = [&] {
        return session.scene()->xToDateTime(session.chart()->mapToScene(at).x());
    };
    const QDateTime under = dateAt();
    const QStringList plan = PlanSession::planText(session.project());

    // Up twice, down once, down once more: after each notch the same moment is under the pointer
    // (to within one pixel of the scale in force), and the bar is still there.
    for (const bool up : {true, true, false, false}) {
        SCOPED_TRACE(up ? "wheel up" : "wheel down");
        ctrlWheelAt(viewport, at, up);
        const double perPixel = double(session.scene()->xToDateTime(session.chart()->mapToScene(at).x() + 1)
                                           .toSecsSinceEpoch() - dateAt().toSecsSinceEpoch());
        EXPECT_LE(std::abs(double(dateAt().toSecsSinceEpoch() - under.toSecsSinceEpoch())), 2 * perPixel + 1)
            << dateAt().toString(Qt::ISODate).toStdString() << " under the pointer, was "
            << under.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(session.barRect(1).intersects(session.chartViewportRect())) << "the bar left the chart";
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(PlanSession::planText(session.project()), plan);
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("zoomed.kvt"))), "");
}
