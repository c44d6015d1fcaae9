// A click on the Gantt chart's bars records nothing: on the real main window, a press and release
// on a bar's progress handle, its body or its end handle that never goes past the desktop's drag
// distance leaves the plan, the undo history and the saved mark as they were, whichever edit the
// press would have started (progress, move, link, resize); the same press dragged on records its
// one step.

#include "tests/app/ProgressSession.h"

#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// Hover, press, moves in steps to `to`, release there, then the deferred commit.
void clickSessionGesture(PlanSession &session, QPoint from, QPoint to) {
    session.deliverMouse(QEvent::MouseMove, from, Qt::NoButton);
    session.deliverMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    if (to != from)
        for (int step = 1; step <= 6; ++step)
            session.deliverMouse(QEvent::MouseMove, from + (to - from) * step / 6, Qt::LeftButton);
    session.deliverMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    PlanSession::settle();
    QTest::qWait(50);
    PlanSession::settle();
}

int clickSessionX(PlanSession &session, const QDateTime &moment) {
    return session.chart()->mapFromScene(QPointF(session.scene()->dateTimeToX(moment), 0)).x();
}

enum class Press { ProgressHandle, Body, EndHandle };

}  // namespace

TEST(ChartClickSession, APressAndReleaseWithinTheDragDistanceRecordsNothingAndADragRecordsItsStep) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Frame"), QStringLiteral("3"));
    typeTask(session, 2, QStringLiteral("Roof"), QStringLiteral("5"));
    ASSERT_NE(session.task(2), nullptr);
    ASSERT_EQ(session.task(1)->GetStart(), session.task(2)->GetStart());
    session.files->answers << session.dir.file(QStringLiteral("clicks.kvt"));
    ASSERT_TRUE(session.trigger("action_File_Save"));
    ASSERT_FALSE(session.child()->isWindowModified());
    const QStringList saved = PlanSession::planText(session.project());
    const QStringList savedProgress = progressText(session.project());
    const int distance = QApplication::startDragDistance();

    // `by` is the pointer's way from the press; a drag goes on past the drag distance, a click
    // does not (not moving at all, or a hand's jitter).
    const struct {
        const char *what;
        Press press;
        QPoint by;
        bool recorded;
    } cases[] = {
        {"progress handle, clicked in place", Press::ProgressHandle, QPoint(0, 0), false},
        {"progress handle, jittered", Press::ProgressHandle, QPoint(distance / 2, 1), false},
        {"progress handle, dragged a day right", Press::ProgressHandle, QPoint(1, 0), true},
        {"bar body, jittered sideways (move)", Press::Body, QPoint(distance / 2, 0), false},
        {"bar body, dragged two days right (move)", Press::Body, QPoint(2, 0), true},
        {"bar body, jittered down (link)", Press::Body, QPoint(0, distance / 2), false},
        {"bar body, dragged down onto the next bar (link)", Press::Body, QPoint(0, 1), true},
        {"end handle, clicked in place", Press::EndHandle, QPoint(0, 0), false},
        {"end handle, jittered right (resize)", Press::EndHandle, QPoint(distance / 2, 0), false},
        {"end handle, dragged a day right (resize)", Press::EndHandle, QPoint(1, 0), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        session.showBar(1);
        ITask *frame = session.task(1);
        CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(frame->GetID());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->segments().size(), 1);
        const QRect bar = session.barRect(1);
        const QRect next = session.barRect(2);
        ASSERT_FALSE(bar.isEmpty());
        ASSERT_FALSE(next.isEmpty());
        const int day = clickSessionX(session, frame->GetStart().addDays(1)) - clickSessionX(session, frame->GetStart());
        ASSERT_GT(day, distance);
        QPoint from;
        switch (c.press) {
        case Press::ProgressHandle:
            // About 13 pixels into a bar without progress.
            from = QPoint(bar.left() + 13, bar.center().y());
            break;
        case Press::Body:
            from = bar.center();
            break;
        case Press::EndHandle:
            from = session.chart()->mapFromScene(item->segments().first()->endHandle().center());
            break;
        }
        // A drag's way: whole days sideways, down to the next bar's row.
        QPoint to = from + c.by;
        if (c.recorded) {
            // The plan starts today: an end dragged onto a weekend would leave the finish where it
            // was, a drop that records nothing. It goes on to the next working day.
            int days = c.by.x();
            if (c.press == Press::EndHandle)
                while (frame->GetFinish().date().addDays(days).dayOfWeek() > Qt::Friday)
                    ++days;
            to = from + QPoint(days * day, c.by.y() * (next.center().y() - bar.center().y()));
        }
        const int steps = session.undoStack().index();
        const qsizetype told = session.boxes.shown().size();
        clickSessionGesture(session, from, to);

        EXPECT_EQ(session.boxes.shown().size(), told) << session.boxes.shown().value(told).text.toStdString();
        if (!c.recorded) {
            EXPECT_EQ(session.undoStack().index(), steps);
            EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')), saved.join(QLatin1Char('\n')));
            EXPECT_EQ(progressText(session.project()).join(QLatin1Char('\n')), savedProgress.join(QLatin1Char('\n')));
            EXPECT_FALSE(session.child()->isWindowModified());
            continue;
        }
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        EXPECT_NE(PlanSession::planText(session.project()).join('\n') + progressText(session.project()).join('\n'),
                  saved.join('\n') + savedProgress.join('\n'));
        EXPECT_TRUE(session.child()->isWindowModified());
        EXPECT_EQ(session.disagreement(), "");
        // The step taken back: the plan is the saved one again.
        QTest::qWait(150);
        session.key(Qt::Key_Z, Qt::ControlModifier);
        PlanSession::settle();
        EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')), saved.join(QLatin1Char('\n')));
        EXPECT_EQ(progressText(session.project()).join(QLatin1Char('\n')), savedProgress.join(QLatin1Char('\n')));
        EXPECT_FALSE(session.child()->isWindowModified());
    }
}
