// Task start, finish, duration and progress edits: the constraint they set, the chain they leave,
// the undo steps they make and their refusals.

#include "ChainFixture.h"
#include "storage/MessageError.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Runs task edits on a real engine and compares the stored chains, constraints and undo texts with
// worked values. A test seeds its rows, calls start() so that the engine loads them, makes an
// edit, and calls settle() before reading results. Chain entries begin with the chunk type (1
// actual, 2 remaining, 3 gap) and its duration in seconds. The first assignment added has
// identifier 10, the next 11. Working days here hold 8 h, from 09:00 to 18:00 with a break, and
// the week starting Monday 4 January 2027 is the usual ground.
struct TaskEdit : ::testing::Test {
    ChainFixture f;
    // Task 2 with one assignment (10) of the given chain; task 3 under it makes a summary when asked.
    void build(const std::vector<ChainRow> &rows, int type = 4) {
        f.addTask(2, type);
        f.addAssignment(2, rows);
    }
    // Undoes until the stack index is down to the given number of steps, so 0 returns to the state
    // after loading. The engine settles once, after the last undo.
    void undoAll(int steps) {
        while (f.undoStack.index() > steps)
            f.undoStack.undo();
        f.settle();
    }
};

TEST_F(TaskEdit, StartAndFinishSetConstraintsAtWorkingMoments) {
    build({{Remaining, 16 * H}});
    f.start();
    const QStringList before = rows(*f.storage, "SELECT Constraint_Type, Constraint_Date FROM Tasks WHERE ID = 2");
    f.engine->editTaskStartDate(DBOID(2), f.at("2027-01-09 10:00"));  // a Saturday
    f.settle();
    EXPECT_EQ(f.taskColumn(2, "Constraint_Type"), "3");
    // A start on a day off moves forward to the next working moment, Monday 09:00.
    EXPECT_EQ(f.taskColumn(2, "Constraint_Date"), "2027-01-11T09:00:00");
    EXPECT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), "Edit Task Start Date");

    f.engine->editTaskFinishDate(DBOID(2), f.at("2027-01-17 10:00"));  // a Sunday
    f.settle();
    EXPECT_EQ(f.taskColumn(2, "Constraint_Type"), "5");
    // A finish moves the other way, back to the end of Friday, so the task is not given working
    // time past the date asked for.
    EXPECT_EQ(f.taskColumn(2, "Constraint_Date"), "2027-01-15T18:00:00");
    EXPECT_EQ(f.undoStack.text(1), "Edit Task Finish Date");

    undoAll(0);
    EXPECT_EQ(rows(*f.storage, "SELECT Constraint_Type, Constraint_Date FROM Tasks WHERE ID = 2"), before);
    // An invalid date is refused by an exception, unlike in editTasksCompleteThrough, which
    // ignores it.
    EXPECT_THROW(f.engine->editTaskStartDate(DBOID(2), QDateTime()), std::invalid_argument);
}

TEST_F(TaskEdit, TaskWithProgressRefusesNewDates) {
    build({{Actual, 4 * H}, {Remaining, 12 * H}});
    f.start();
    // The refusal depends on progress, so the seeded 4 h of 16 h must have been read as actual
    // work first.
    ASSERT_GT(f.task(2)->GetPercentComplete(), 0);
    try {
        f.engine->editTaskStartDate(DBOID(2), f.at("2027-01-11 09:00"));
        ADD_FAILURE();
    } catch (const std::logic_error &e) {
        // Other errors, std::invalid_argument among them, also derive from std::logic_error, so
        // the text tells which refusal this was.
        EXPECT_STREQ(e.what(), "You can't change task start date, because task already has actual work.");
    }
    try {
        f.engine->editTaskFinishDate(DBOID(2), f.at("2027-01-11 09:00"));
        ADD_FAILURE();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "You can't change task finish date, because task already has actual work.");
    }
    // A refused edit must leave nothing to undo.
    EXPECT_EQ(f.undoStack.count(), 0);
}

TEST_F(TaskEdit, DurationShortensAtTheIntervalsAndLengthensOnTheCalendar) {
    build({{Remaining, 40 * H}});
    f.start();
    const QStringList before = f.phaseTable();
    f.engine->editTaskDuration(DBOID(2), Duration(24 * H), false);
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"2/86400/86400"}));
    // 24 h are three days of 8 h from Monday 4 January, which ends on Wednesday at 18:00.
    EXPECT_EQ(f.task(2)->GetFinish(), f.at("2027-01-06 18:00"));
    EXPECT_EQ(f.undoStack.text(f.undoStack.count() - 1), "Edit Task Duration");

    f.engine->editTaskDuration(DBOID(2), Duration(28 * H), false);
    f.settle();
    // Lengthening extends the one remaining chunk to 28 * 3600 = 100800 seconds and adds no second
    // chunk.
    EXPECT_EQ(f.chain(10), QStringList({"2/100800/100800"}));
    EXPECT_EQ(f.task(2)->GetDuration(), Duration(28 * H));
    undoAll(0);
    EXPECT_EQ(f.phaseTable(), before);
}

TEST_F(TaskEdit, FixedWorkDurationKeepsWorkThroughUnits) {
    f.addTask(2, 5);
    const int worker = f.addResource();
    f.addAssignment(2, {{Remaining, 16 * H}}, worker);
    f.start();
    const Duration work = f.task(2)->GetWork();
    f.engine->editTaskDuration(DBOID(2), Duration(8 * H), true);
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"2/28800/28800"}));
    // The same work in half the time, 8 h instead of 16 h, needs twice the units.
    EXPECT_DOUBLE_EQ(f.assignment(10)->GetUnits(), 200.0);
    EXPECT_EQ(f.task(2)->GetWork(), work);
}

TEST_F(TaskEdit, ActualDurationAboveDurationLengthensAndCompletes) {
    build({{Remaining, 8 * H}});
    f.start();
    f.engine->setTaskActualDuration(DBOID(2), Duration(16 * H));
    f.settle();
    // 16 h of actual duration exceed the 8 h planned, so the task grows to 57600 seconds and no
    // remaining chunk is left. Both changes share one undo step.
    EXPECT_EQ(f.chain(10), QStringList({"1/57600/57600"}));
    EXPECT_EQ(f.task(2)->GetPercentComplete(), 100);
    EXPECT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), "Set Task Actual Duration");
}

TEST_F(TaskEdit, ActualAndRemainingDurationsSetProgress) {
    build({{Remaining, 16 * H}});
    f.start();
    f.engine->setTaskActualDuration(DBOID(2), Duration(4 * H));
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"1/14400/14400", "2/43200/43200"}));
    f.engine->setTaskRemainingDuration(DBOID(2), Duration(4 * H));
    f.settle();
    // The total stays at 16 h: setting 4 h remaining turns the other 12 h, 43200 seconds, into
    // actual work.
    EXPECT_EQ(f.chain(10), QStringList({"1/43200/43200", "2/14400/14400"}));
}

TEST_F(TaskEdit, MilestoneRefusesActualAndRemainingDuration) {
    build({});
    // The flag is written before start(), because the engine takes the task from the tables when
    // it loads.
    f.sql("UPDATE Tasks SET Milestone_Flag = 'true' WHERE ID = 2");
    f.start();
    try {
        f.engine->setTaskActualDuration(DBOID(2), Duration(H));
        ADD_FAILURE();
    } catch (const CMessageError &error) {
        EXPECT_EQ(error.message(), "You can't set actual duration for milestone task.");
    }
    try {
        f.engine->setTaskRemainingDuration(DBOID(2), Duration(H));
        ADD_FAILURE();
    } catch (const CMessageError &error) {
        EXPECT_EQ(error.message(), "You can't set remaining duration for milestone task");
    }
}

TEST_F(TaskEdit, PercentCompleteFindsTheProgressDate) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 16 * H}});
    // This chain works on Monday, pauses on Tuesday and works on Wednesday, so a common progress
    // date gives the two assignments different shares of their chains.
    f.addAssignment(2, {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}}, f.addResource());
    f.start();
    f.engine->editTaskPercentComplete(DBOID(2), 50);
    f.settle();
    // Half of 32 hours of work time: both assignments complete through Tuesday 09:00 (the search
    // stops within a second of its target).
    const QStringList first = f.chain(10);
    ASSERT_EQ(first.size(), 2);
    // The search may miss its target by a second, hence the tolerance on the split at 8 h.
    EXPECT_NEAR(first[0].section('/', 1, 1).toLongLong(), 28800, 1);
    EXPECT_TRUE(first[0].startsWith("1/") && first[1].startsWith("2/"));
    EXPECT_EQ(f.chain(11), QStringList({"1/28800/28800", "3/28800/28800", "2/28800/28800"}));
    EXPECT_EQ(f.task(2)->GetPercentComplete(), 50);
}

TEST_F(TaskEdit, PercentWorkCompleteMarksWorkResources) {
    f.addTask(2);
    const int worker = f.addResource();
    const int material = f.addResource(2);
    f.addAssignment(2, {{Remaining, 16 * H}}, worker, 200);
    f.addAssignment(2, {{Remaining, 16 * H}}, material, 100);
    f.start();
    f.engine->editTaskPercentWorkComplete(DBOID(2), 25);
    f.settle();
    // A quarter of the 16 h duration is 4 h, 14400 seconds; 43200 remain.
    EXPECT_EQ(f.chain(10), QStringList({"1/14400/28800", "2/43200/86400"}));
    // The material assignment takes no part in the work percentage and keeps its whole chunk as
    // remaining.
    EXPECT_EQ(f.chain(11), QStringList({"2/57600/57600"}));
    EXPECT_EQ(f.undoStack.text(0), "Edit Task Percent Work Completed");
}

TEST_F(TaskEdit, ListsOfTasks) {
    build({{Remaining, 16 * H}});
    f.addTask(3);
    f.addAssignment(3, {{Remaining, 8 * H}});
    f.start();
    // Every task holds 0 already (numbers without a task are skipped): no macro.
    f.engine->editTasksPercentComplete({1, 2, 77}, 0);
    // An empty list makes no undo step either.
    f.engine->editTasksPercentComplete({}, 50);
    EXPECT_EQ(f.undoStack.count(), 0);

    f.engine->editTasksPercentComplete({1}, 50);  // task numbers: task 2 is number 1
    f.settle();
    EXPECT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), "Edit Task Percent Completed");
    EXPECT_EQ(f.chain(10), QStringList({"1/28800/28800", "2/28800/28800"}));
    // Task 3 was not in the list, so its chain stays as seeded.
    EXPECT_EQ(f.chain(11), QStringList({"2/28800/28800"}));

    f.engine->editTasksCompleteThrough({1, 2}, f.at("2027-01-04 14:00"));
    f.settle();
    // From 09:00 to 14:00 is 4 h of work because of the break. The date replaces earlier progress:
    // this assignment goes back from 8 h actual to 4 h.
    EXPECT_EQ(f.chain(10), QStringList({"1/14400/14400", "2/43200/43200"}));
    EXPECT_EQ(f.chain(11), QStringList({"1/14400/14400", "2/14400/14400"}));
    // Two tasks changed, yet the list edit adds a single undo step.
    EXPECT_EQ(f.undoStack.count(), 2);
    f.engine->editTasksCompleteThrough({1, 2}, QDateTime());
    EXPECT_EQ(f.undoStack.count(), 2);
}

TEST_F(TaskEdit, PercentOfSummaryTaskIsAnEmptyStep) {
    build({{Remaining, 8 * H}});
    f.addTask(3);
    f.sql("UPDATE Tasks SET Parent_ID = 2 WHERE ID = 3");
    f.addAssignment(3, {{Remaining, 8 * H}});
    f.start();
    // Task 2 counts as a summary through its child, which is why Parent_ID is set before the
    // engine starts.
    ASSERT_TRUE(f.task(2)->IsSummary());
    const QStringList before = f.phaseTable();
    f.engine->editTaskPercentComplete(DBOID(2), 50);
    f.settle();
    // The percentage reaches neither the summary's own chain nor that of its child.
    EXPECT_EQ(f.phaseTable(), before);
}

}  // namespace
