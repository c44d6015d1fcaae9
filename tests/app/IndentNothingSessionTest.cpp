// Indent as a person runs it on a flat plan: the whole sheet selected with Ctrl+A, then Indent.
// No task can go under another (the first one has none above it), so nothing changes, no step is
// recorded, and a message says why.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

TEST(IndentNothingSession, IndentOfTheWholeFlatPlanSaysWhyNothingWasIndented) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.addTasksOfADay(4);
    const QStringList plan = PlanSession::planText(session.project());
    const int steps = session.undoStack().count();

    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      session.cellCenter(1, session.columnOf(ColumnType::Name)));
    PlanSession::settle();
    QTest::qWait(150);
    session.key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));

    EXPECT_EQ(PlanSession::planText(session.project()), plan);
    EXPECT_EQ(session.undoStack().count(), steps);
    ASSERT_EQ(session.boxes.shown().size(), 1);
    EXPECT_EQ(session.boxes.shown().first().text.toStdString(),
              "Nothing was indented: the selected tasks have no task above them at their own level to go under.");

    // Tasks 2 to 4 alone have Task 1 above them: they go under it, without a word.
    const int name = session.columnOf(ColumnType::Name);
    const auto rowOf = [&](int number) { return session.sheet()->modelRowOfTaskId(session.task(number)->GetID()); };
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(rowOf(2), name));
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::ShiftModifier, session.cellCenter(rowOf(4), name));
    PlanSession::settle();
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    EXPECT_EQ(session.boxes.shown().size(), 1) << session.boxes.shown().last().text.toStdString();
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.sheetRows().join(QLatin1Char(',')).toStdString(),
              "Task 1|1 Day(s)?|1,Task 2|1 Day(s)?|2,Task 3|1 Day(s)?|2,Task 4|1 Day(s)?|2");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("indented.kvt"))), "");
}
