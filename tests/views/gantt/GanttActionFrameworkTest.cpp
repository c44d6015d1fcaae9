// The common machinery of the Gantt mouse actions on the shown fixture chart: the finish protocol
// (a commit on a later turn with the engine silent, exceptions turned into the result message,
// cancelling, repeated requests, nested commits refused), the input pre-filter, the popup delay,
// auto-scrolling and the cursor storage.

#include "GanttActionFixture.h"

#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttInputPreFilter.h"
#include "views/gantt/actions/GanttTaskAction.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

// An action whose commit runs a given function and records what it saw.
class ScriptedAction : public CBaseGanttSceneTaskAction {
public:
    ScriptedAction(IBaseGanttScene *scene, bool active = true)
        : CBaseGanttSceneTaskAction(scene, GanttActionKind::Move, nullptr, active, nullptr) {}

    int getCursorShape() override { return GanttMoveCursor; }
    bool isCursorActive() override { return true; }
    bool isGlobalCursor() override { return false; }
    void showToolTipAt(const QPointF &scenePos) override {
        ++popups;
        popupPoint = scenePos;
    }
    void commit() override {
        ++commits;
        QObject *engine = engineObject();
        engineSilent = engine && engine->signalsBlocked();
        if (body)
            body();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        ++filtered;
        return CBaseGanttSceneTaskAction::eventFilter(watched, event);
    }
    using CBaseGanttSceneMouseAction::engineObject;

    std::function<void()> body;
    int commits = 0;
    int popups = 0;
    int filtered = 0;
    bool engineSilent = false;
    QPointF popupPoint;
};

class GanttActionFrameworkTest : public ::testing::Test {
protected:
    GanttActionChart chart;
    QPointF emptyPoint() { return QPointF(chart.x(at("2027-01-05 12:00")), chart.barY(6)); }
};

TEST_F(GanttActionFrameworkTest, CommitRunsOnALaterTurnWithTheEngineSilentAndEmitsOnce) {
    ScriptedAction action(&chart.scene());
    QSignalSpy finished(&action, &CBaseGanttSceneMouseAction::finalizationRequired);
    action.body = [&] { action.setResult(GanttActionResult::Committed); };
    action.requestFinalization();
    action.requestFinalization();  // a second request before the commit ran does nothing
    EXPECT_FALSE(action.isActive());
    EXPECT_EQ(action.commits, 0);
    GanttActionChart::finish();
    EXPECT_EQ(action.commits, 1);
    EXPECT_TRUE(action.engineSilent);
    EXPECT_FALSE(action.engineObject()->signalsBlocked());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(action.result(), GanttActionResult::Committed);
}

TEST_F(GanttActionFrameworkTest, FailuresOfTheCommitBecomeTheResultMessage) {
    struct Case {
        const char *name;
        std::function<void(CBaseGanttSceneMouseAction &)> body;
        QString message;
    };
    const Case cases[] = {
        {"logic error", [](CBaseGanttSceneMouseAction &) { throw std::logic_error("Refused by the engine"); },
         QStringLiteral("Refused by the engine")},
        {"string", [](CBaseGanttSceneMouseAction &) { throw QStringLiteral("A text thrown"); }, QStringLiteral("A text thrown")},
        {"anything", [](CBaseGanttSceneMouseAction &) { throw 42; }, QStringLiteral("Unknown error")},
        {"after counting on success",
         [](CBaseGanttSceneMouseAction &action) {
             action.setResult(GanttActionResult::Committed);
             throw std::runtime_error("Failed late");
         },
         QStringLiteral("Failed late")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAction action(&chart.scene());
        QSignalSpy finished(&action, &CBaseGanttSceneMouseAction::finalizationRequired);
        action.body = [&action, &c] { c.body(action); };
        action.requestFinalization();
        GanttActionChart::finish();
        QString text;
        EXPECT_EQ(action.resultMessage(text), QMessageBox::Warning);
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(action.result(), GanttActionResult::Refused);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(action.engineObject()->signalsBlocked());
    }
}

TEST_F(GanttActionFrameworkTest, ResetBeforeTheTurnCancelsTheCommitButStillFinishesWithResultZero) {
    ScriptedAction action(&chart.scene());
    QSignalSpy finished(&action, &CBaseGanttSceneMouseAction::finalizationRequired);
    action.requestFinalization();
    action.reset();
    GanttActionChart::finish();
    EXPECT_EQ(action.commits, 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(action.result(), GanttActionResult::Refused);
}

TEST_F(GanttActionFrameworkTest, ACommitStartedInsideAnotherCommitIsRefusedAndTheEngineStaysSilent) {
    ScriptedAction outer(&chart.scene());
    ScriptedAction inner(&chart.scene());
    bool silentAfterInner = false;
    outer.body = [&] {
        inner.requestFinalization();
        QCoreApplication::processEvents();  // lets the inner finish run inside this commit
        silentAfterInner = outer.engineObject()->signalsBlocked();
        outer.setResult(GanttActionResult::Committed);
    };
    QSignalSpy innerFinished(&inner, &CBaseGanttSceneMouseAction::finalizationRequired);
    outer.requestFinalization();
    GanttActionChart::finish();
    EXPECT_EQ(inner.commits, 0);
    EXPECT_EQ(innerFinished.count(), 1);
    EXPECT_EQ(inner.result(), GanttActionResult::Refused);
    EXPECT_TRUE(silentAfterInner);
    EXPECT_EQ(outer.result(), GanttActionResult::Committed);
}

TEST_F(GanttActionFrameworkTest, ADeletedActionGoesAndAFinishAskedForByItDoesNotRun) {
    auto *filter = CBaseGanttSceneMouseAction::CInputEventPreFilter::instance(false);
    ASSERT_NE(filter, nullptr);
    const qsizetype before = filter->registeredCount();
    auto *action = new ScriptedAction(&chart.scene());
    EXPECT_EQ(filter->registeredCount(), before + 1);
    action->requestFinalization();
    action->setActive(true);
    delete action;
    EXPECT_EQ(filter->registeredCount(), before);
    chart.hover(emptyPoint());
    GanttActionChart::finish();  // the posted finish finds no action
}

TEST_F(GanttActionFrameworkTest, OnlyMouseKeyAndToolTipEventsReachTheActions) {
    ScriptedAction action(&chart.scene());
    QEvent paint(QEvent::UpdateRequest);
    QApplication::sendEvent(chart.view.viewport(), &paint);
    EXPECT_EQ(action.filtered, 0);
    chart.hover(emptyPoint());
    EXPECT_GE(action.filtered, 1);
    action.setActive(false);
    const int seen = action.filtered;
    chart.hover(emptyPoint());
    EXPECT_EQ(action.filtered, seen);
}

TEST_F(GanttActionFrameworkTest, MovesInsideTheChartArmThePopupAndOutsideHideIt) {
    ScriptedAction action(&chart.scene());
    chart.hover(emptyPoint());
    EXPECT_TRUE(action.toolTipTimer().isActive());
    EXPECT_EQ(action.toolTipTimer().interval(), 1000);
    QMetaObject::invokeMethod(&action, "onShowToolTip");
    EXPECT_EQ(action.popups, 1);
    EXPECT_NEAR(action.popupPoint.x(), emptyPoint().x(), 1.0);
    EXPECT_FALSE(action.toolTipTimer().isActive());
    chart.send(QEvent::MouseMove, QPoint(-40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(action.toolTipTimer().isActive());
    // The editing lock silences every action.
    setUpdatesLockedFlag(true);
    chart.hover(emptyPoint());
    EXPECT_FALSE(action.toolTipTimer().isActive());
}

TEST_F(GanttActionFrameworkTest, HoldingThePointerOutsideScrollsByThirtyUpToTheLimit) {
    ScriptedAction action(&chart.scene());
    const QRectF rect = chart.scene().sceneRect();
    chart.scene().applySceneRect(QRectF(rect.left(), 0, 5000, 600));
    QScrollBar *bar = chart.view.horizontalScrollBar();
    bar->setValue(100);
    const int start = bar->value();
    const int right = chart.view.viewport()->width() + 20;
    chart.send(QEvent::MouseMove, QPoint(right, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar->value(), start + 30);
    EXPECT_TRUE(action.autoScrollTimer().isActive());
    EXPECT_EQ(action.autoScrollTimer().interval(), 100);
    QMetaObject::invokeMethod(&action, "scrollScene");
    EXPECT_EQ(bar->value(), start + 60);
    bar->setValue(bar->maximum() - 10);
    QMetaObject::invokeMethod(&action, "scrollScene");
    EXPECT_EQ(bar->value(), bar->maximum());
    // Back inside: the timer stops.
    chart.send(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(action.autoScrollTimer().isActive());
}

TEST(GanttCursorStorageTest, OneStorageWhileReferencedWithEveryShapeButTheArrow) {
    GanttCursorsRef first = acquireGanttCursors();
    GanttCursorsRef second = acquireGanttCursors();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->cursors().size(), 7);
    EXPECT_FALSE(first->cursors().contains(GanttArrowCursor));
    EXPECT_EQ(first->cursor(GanttMoveCursor).shape(), Qt::SizeAllCursor);
    for (int shape : {1, 2, 4, 5, 6, 7}) {
        const QCursor cursor = first->cursor(cursorShape(shape));
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << shape;
        EXPECT_FALSE(cursor.pixmap().isNull()) << shape;
    }
    const std::weak_ptr<CGanttCursorsStorage> watch = first;
    releaseGanttCursors(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(watch.expired());
    releaseGanttCursors(second);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace kvt::test
