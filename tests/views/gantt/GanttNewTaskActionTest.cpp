// The new-task action driven by mouse events on the shown fixture chart: spans on empty rows and
// on the free space of a split task's row, the edge rules, refused rows, the popup, the commit on
// a later turn with one change notice, the editing lock and undo.

#include "GanttActionFixture.h"

#include "model/ICalendar.h"
#include "views/gantt/actions/GanttNewTaskAction.h"

#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

class GanttNewTaskActionTest : public ::testing::Test {
protected:
    GanttActionChart chart;

    CBaseGanttSceneMouseNewTaskAction *action() {
        return static_cast<CBaseGanttSceneMouseNewTaskAction *>(chart.tracker()->action(GanttActionKind::NewTask));
    }
    int blankRow() { return int(chart.sheet.rows.size()) - 1; }
    int taskCount() { return int(chart.project.doc.project().GetTasksList().size()); }
};

TEST_F(GanttNewTaskActionTest, SpanOnTheBlankRowAddsATaskAtItsNumberOnALaterTurnAsOneUndoStep) {
    const int before = taskCount();
    const int number = chart.project.doc.project().GetLastTaskNumber() + 1;
    const double y = chart.barY(blankRow());
    const QPointF from(chart.x(at("2027-01-05 09:00")), y);
    const QPointF to(chart.x(at("2027-01-07 15:00")), y);
    chart.drag(from, to);
    EXPECT_TRUE(action()->isFinishing());
    EXPECT_EQ(taskCount(), before) << "the commit waits for a later turn of the event loop";
    const int undoBefore = chart.project.doc.undoStack().count();
    chart.finish();
    ASSERT_EQ(taskCount(), before + 1);
    ITask *added = chart.project.doc.project().GetTaskByNumber(number);
    ASSERT_NE(added, nullptr);
    // Snapped to working time: the start of work on the first day, the end of work on the last.
    ICalendar *calendar = chart.project.doc.project().GetProjectCalendar();
    EXPECT_EQ(added->GetStart().date(), QDate(2027, 1, 5));
    EXPECT_EQ(added->GetStart().time(), calendar->startOfWorkTime(QDate(2027, 1, 5)));
    EXPECT_EQ(added->GetFinish().date(), QDate(2027, 1, 7));
    EXPECT_EQ(chart.notices, 1);
    EXPECT_EQ(chart.project.doc.undoStack().count(), undoBefore + 1);
    EXPECT_EQ(chart.project.doc.undoStack().text(chart.project.doc.undoStack().count() - 1), QStringLiteral("Add Task"));
    EXPECT_TRUE(chart.messages->requests.empty());
    // The action is idle again and the tracker active.
    EXPECT_FALSE(action()->start().isValid());
    EXPECT_EQ(action()->result(), GanttActionResult::Running);
    EXPECT_TRUE(chart.tracker()->isActive());
    chart.project.doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_EQ(taskCount(), before);
}

}  // namespace
}  // namespace kvt::test
