// The new-task action driven by mouse events on the shown fixture chart: spans on empty rows and
// on the free space of a split task's row, the edge rules, refused rows, the popup, the commit on
// a later turn with one change notice, the editing lock and undo.

#include "GanttActionFixture.h"

#include "model/ICalendar.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/actions/GanttNewTaskAction.h"

#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

class GanttNewTaskActionTest : public ::testing::Test {
protected:
    GanttActionChart chart;

    // The cast is unchecked: it relies on the tracker keeping an action of this class under
    // GanttActionKind::NewTask.
    CBaseGanttSceneMouseNewTaskAction *action() {
        return static_cast<CBaseGanttSceneMouseNewTaskAction *>(chart.tracker()->action(GanttActionKind::NewTask));
    }
    // The sheet's last row, which the tests use as the one without a task. It is worked out on
    // each call, so it follows a change in the number of rows.
    int blankRow() { return int(chart.sheet.rows.size()) - 1; }
    int taskCount() { return int(chart.project.doc.project().GetTasksList().size()); }
};

// The drag includes the release, but the task appears only once finish() has run. Checks before
// that call cover the waiting state, those after it the commit.
TEST_F(GanttNewTaskActionTest, SpanOnTheBlankRowAddsATaskAtItsNumberOnALaterTurnAsOneUndoStep) {
    const int before = taskCount();
    // Read before the drag, because the commit itself raises the last number; the new task is then
    // found by the number it should have received.
    const int number = chart.project.doc.project().GetLastTaskNumber() + 1;
    const double y = chart.barY(blankRow());
    const QPointF from(chart.x(at("2027-01-05 09:00")), y);
    const QPointF to(chart.x(at("2027-01-07 15:00")), y);
    chart.drag(from, to);
    EXPECT_TRUE(action()->isFinishing());
    EXPECT_EQ(taskCount(), before) << "the commit waits for a later turn of the event loop";
    // Taken between release and commit, so the difference of one measures the commit alone.
    const int undoBefore = chart.project.doc.undoStack().count();
    chart.finish();
    ASSERT_EQ(taskCount(), before + 1);
    ITask *added = chart.project.doc.project().GetTaskByNumber(number);
    ASSERT_NE(added, nullptr);
    // Snapped to working time: the start of work on the first day, the end of work on the last.
    ICalendar *calendar = chart.project.doc.project().GetProjectCalendar();
    EXPECT_EQ(added->GetStart().date(), QDate(2027, 1, 5));
    // The press was at 09:00, but the task must begin at the calendar's start of work for that
    // day, which shows that the pointer's time is not used as it is.
    EXPECT_EQ(added->GetStart().time(), calendar->startOfWorkTime(QDate(2027, 1, 5)));
    EXPECT_EQ(added->GetFinish().date(), QDate(2027, 1, 7));
    EXPECT_EQ(chart.notices, 1);
    EXPECT_EQ(chart.project.doc.undoStack().count(), undoBefore + 1);
    EXPECT_EQ(chart.project.doc.undoStack().text(chart.project.doc.undoStack().count() - 1), QStringLiteral("Add Task"));
    EXPECT_TRUE(chart.messages->requests.empty());
    // The action is idle again and the tracker active.
    EXPECT_FALSE(action()->start().isValid());
    // Running is also the result of an idle action, so it is the invalid start that tells idle
    // from busy.
    EXPECT_EQ(action()->result(), GanttActionResult::Running);
    EXPECT_TRUE(chart.tracker()->isActive());
    chart.project.doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_EQ(taskCount(), before);
}


// The steps belong to a single drag, and each expected span depends on the moves before it, so
// their order matters.
TEST_F(GanttNewTaskActionTest, TheLeftEdgeKeepsTheLeftmostPointAndTheRightEdgeFollowsThePointer) {
    const double y = chart.barY(blankRow());
    const double x0 = chart.x(at("2027-01-06 12:00"));
    chart.hover(QPointF(x0, y));
    chart.press(QPointF(x0, y));
    ASSERT_TRUE(action()->start().isValid());
    struct Step {
        double pointer;
        double left;
        double right;
    };
    // Offsets in pixels from the press point. At -50 the left edge moves out and the right stays
    // at 0; at -20 the right edge comes back to the pointer while the left keeps -50. At -70 the
    // left edge moves again and the right stays at 40, until the pointer at 10 pulls it in.
    const Step steps[] = {{-50, -50, 0}, {-20, -50, -20}, {40, -50, 40}, {-70, -70, 40}, {10, -70, 10}};
    for (const Step &step : steps) {
        chart.moveTo(QPointF(x0 + step.pointer, y));
        EXPECT_NEAR(action()->span().left(), x0 + step.left, 1.0) << step.pointer;
        EXPECT_NEAR(action()->span().right(), x0 + step.right, 1.0) << step.pointer;
    }
    // The dates are read off the span's edges, so they must agree with the edges left by the last
    // step.
    EXPECT_EQ(action()->start(), chart.scene().xToDateTime(action()->span().left()));
    EXPECT_EQ(action()->finish(), chart.scene().xToDateTime(action()->span().right()));
    // The drawn popup shows the snapped dates and the working time between them.
    QMetaObject::invokeMethod(action(), "onShowToolTip");
    const QString popup = action()->shownPopup();
    EXPECT_TRUE(popup.contains(QStringLiteral("Create Task")));
    EXPECT_TRUE(popup.contains(QStringLiteral("WorkTime Duration")));
    EXPECT_TRUE(popup.contains(action()->finish().date().toString(Qt::TextDate)));
    // Released where the last step ended, so the release does not alter the span.
    chart.release(QPointF(x0 + 10, y));
    chart.finish();
    EXPECT_TRUE(action()->shownPopup().isEmpty());
}

// Two gestures on one row, from either side of the segments. The first is abandoned, the second is
// committed as a change to the existing task, and its undo must restore the old dates.
TEST_F(GanttNewTaskActionTest, OnASplitTaskRowTheSpanStopsAtTheSegmentsAndResizesTheTask) {
    GanttProject &p = chart.project;
    const double y = chart.barY(chart.rowOf(p.review));
    const QList<CBaseGanttChunkItemEx *> &segments = chart.bar(p.review)->segments();
    ASSERT_GE(segments.size(), 2);
    // Kept as plain numbers, so the later steps do not go back to segment items that a rebuild may
    // replace.
    const double first = segments.first()->getSceneRect().left();
    const double last = segments.last()->getSceneRect().right();
    // Right of the last segment the span cannot reach back into it.
    chart.hover(QPointF(last + 40, y));
    chart.press(QPointF(last + 40, y));
    ASSERT_TRUE(action()->start().isValid());
    // The pointer goes 100 px into the last segment, but the left edge stops at the segment's end.
    // The right edge stays at the press point, 40 px beyond it.
    chart.moveTo(QPointF(last - 100, y));
    EXPECT_NEAR(action()->span().left(), last, 0.5);
    EXPECT_NEAR(action()->span().right(), last + 40, 1.0);
    // Drops the gesture before the button comes up, so this release has nothing to commit and the
    // second gesture starts from the unchanged task.
    action()->reset();
    chart.release(QPointF(last - 100, y));
    chart.finish();
    // Left of the first segment the span stops at its start; the release resizes the task.
    const QDateTime start = p.task(p.review)->GetStart();
    const QDateTime finish = p.task(p.review)->GetFinish();
    chart.hover(QPointF(first - 40, y));
    chart.press(QPointF(first - 40, y));
    ASSERT_TRUE(action()->start().isValid());
    // The mirrored case: pressed 40 px before the first segment and moved 100 px past its start,
    // the span ends at that start.
    chart.moveTo(QPointF(first + 100, y));
    EXPECT_NEAR(action()->span().right(), first, 0.5);
    chart.release(QPointF(first + 100, y));
    // Still zero after both releases: the abandoned gesture committed nothing and the second is
    // waiting for finish().
    EXPECT_EQ(chart.notices, 0);
    const int undoBefore = chart.project.doc.undoStack().count();
    chart.finish();
    EXPECT_EQ(chart.notices, 1);
    EXPECT_EQ(chart.project.doc.undoStack().count(), undoBefore + 1);
    chart.project.doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_EQ(p.task(p.review)->GetStart(), start);
    EXPECT_EQ(p.task(p.review)->GetFinish(), finish);
}

// The cases share one chart and one starting task count, as none of them may add a task; a task
// created by one case would also fail those after it.
TEST_F(GanttNewTaskActionTest, SummaryAndMilestoneRowsClicksAndTheLockCreateNothing) {
    GanttProject &p = chart.project;
    const double free = chart.x(at("2027-02-15 12:00"));
    struct Case {
        const char *name;
        int row;
        double width;
        bool locked;
    };
    // Width is the horizontal drag in pixels. The last two cases use the same blank row on which a
    // task can be created, so there only the missing movement or the lock can be the reason that
    // nothing happens.
    const Case cases[] = {
        {"summary row", chart.rowOf(p.design), 80, false},
        {"milestone row", chart.rowOf(p.signOff), 80, false},
        {"click without movement", blankRow(), 0, false},
        {"editing lock", blankRow(), 80, true},
    };
    const int before = taskCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for the whole gesture including finish(), then cleared before the checks, so that
        // the lock does not carry over into the next case or test.
        setUpdatesLockedFlag(c.locked);
        const QPointF from(free, chart.barY(c.row));
        chart.drag(from, from + QPointF(c.width, 0));
        chart.finish();
        setUpdatesLockedFlag(false);
        EXPECT_EQ(taskCount(), before);
        EXPECT_EQ(chart.notices, 0);
        EXPECT_FALSE(action()->start().isValid());
        EXPECT_TRUE(chart.messages->requests.empty());
    }
}

}  // namespace
}  // namespace kvt::test
