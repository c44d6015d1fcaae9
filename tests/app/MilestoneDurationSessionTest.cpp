// A Duration of 0 typed into a task's cell, as a person types it on the Gantt view's sheet: the
// task becomes a milestone where the task before it finishes (the end of that working day, not the
// next morning), its late dates and slack agree with its dates, the task after it still starts the
// next morning, and the sheet, the chart and a fresh load of the saved file all show it there.

#include "tests/app/PlanSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/table/BaseTableView.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>


using namespace kvt::test;

namespace milestone_duration_session {

// Standard calendar: weekdays 09:00-13:00 and 14:00-18:00; 4 January 2027 is a Monday.
constexpr int kStartField = 0x0016;
constexpr int kFinishField = 0x0017;

QDateTime sessionAt(int day, int hour) { return QDateTime(QDate(2027, 1, day), QTime(hour, 0), Qt::UTC); }

// Tasks 1 to 3 of a day each, one after the other from Monday 4 January 2027 09:00: the setting.
void chainOfThree(PlanSession &session) {
    session.addTasksOfADay(3);
    IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
    const DBOID first = session.task(1)->GetID();
    engine.editTaskConstraintType(first, ETaskConstraintType::StartNoEarlierThan);
    engine.editTaskConstraintDate(first, sessionAt(4, 9));
    for (int number = 2; number <= 3; ++number)
        engine.addTaskPredecessors(session.task(number)->GetID(),
                                   {TaskLink(session.task(number - 1)->GetID(), session.task(number)->GetID())});
    PlanSession::settle();
}

void clickCell(PlanSession &session, int row, int column) {
    CBaseGanttSheetView &sheet = *session.sheet();
    const QModelIndex cell = sheet.model()->index(row, column);
    sheet.scrollTo(cell);
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, sheet.visualRect(cell).center());
    PlanSession::settle();
}

// The sheet's row of the task with the number; -1 without one.
int rowOf(PlanSession &session, int number) {
    for (int row = 0; row < session.sheet()->model()->rowCount(); ++row)
        if (const DBOID id = session.sheet()->taskIdOfRow(row); isValid(id) && session.project().GetTask(id)->GetNumber() == number)
            return row;
    return -1;
}

// The cell's text on the sheet.
QString cellText(PlanSession &session, int row, int field) {
    const QAbstractItemModel *model = session.sheet()->model();
    return model->data(model->index(row, session.columnOf(field)), Qt::DisplayRole).toString();
}

// Task 2 against task 1 and task 3, and against itself.
void expectMilestoneAfterTheFirstTask(IProject &project) {
    const ITask &first = *project.GetTaskByNumber(1);
    const ITask &milestone = *project.GetTaskByNumber(2);
    const ITask &last = *project.GetTaskByNumber(3);
    EXPECT_TRUE(milestone.IsMilestone());
    EXPECT_EQ(first.GetFinish(), sessionAt(4, 18));
    EXPECT_EQ(milestone.GetStart(), first.GetFinish());
    EXPECT_EQ(milestone.GetFinish(), first.GetFinish());
    EXPECT_EQ(milestone.GetEarlyStart(), milestone.GetStart());
    EXPECT_FALSE(milestone.GetLateStart() < milestone.GetEarlyStart());
    EXPECT_EQ(milestone.GetTotalSlack(), project.GetProjectCalendar()->workTimeBetween(milestone.GetEarlyStart(),
                                                                                       milestone.GetLateStart()));
    EXPECT_EQ(milestone.GetTotalSlack(), Duration(0));
    EXPECT_EQ(last.GetStart(), sessionAt(5, 9));
    EXPECT_EQ(last.GetFinish(), sessionAt(5, 18));
    for (const IAssignment *assignment : milestone.GetAssignments())
        EXPECT_EQ(assignment->GetTotalDuration(), Duration(0));
}

TEST(MilestoneDurationSession, ZeroTypedIntoADurationSitsAtThePredecessorsFinish) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    chainOfThree(session);
    const int duration = session.columnOf(ColumnType::Duration);
    ASSERT_GE(duration, 0);
    const int steps = session.undoStack().count();
    const int first = rowOf(session, 1);
    const int second = rowOf(session, 2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    // Task 2's Duration: a click, a second click once no double click can come, then 0 and Return,
    // a key every 150 ms.
    clickCell(session, second, duration);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    clickCell(session, second, duration);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.sheet()->openCellEditor() != nullptr; }, 3000))
        << "no editor opened";
    QTest::qWait(150);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::qWait(150);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PlanSession::settle();

    EXPECT_EQ(session.undoStack().count(), steps + 1);
    expectMilestoneAfterTheFirstTask(session.project());
    EXPECT_EQ(session.disagreement(), "");

    // The sheet: the milestone starts and finishes when task 1 finishes.
    EXPECT_EQ(cellText(session, second, kStartField), cellText(session, first, kFinishField));
    EXPECT_EQ(cellText(session, second, kFinishField), cellText(session, first, kFinishField));

    // The chart draws what the plan holds: the milestone's mark centred on its date.
    CBaseGanttScene &scene = *session.scene();
    CBaseGanttTaskItemEx *mark = scene.getTaskItemByTaskId(session.task(2)->GetID());
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->getSceneRect().center().x(), scene.dateTimeToX(session.task(1)->GetFinish()), 1.0);

    // A fresh load of the saved file holds the same plan, the milestone where it was.
    const QString saved = session.dir.file(QStringLiteral("milestone.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    ASSERT_TRUE(session.openPlan(saved));
    expectMilestoneAfterTheFirstTask(session.project());
    EXPECT_EQ(session.disagreement(), "");
}

}  // namespace milestone_duration_session
