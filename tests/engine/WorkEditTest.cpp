// Setting a task's work, overtime, actual and remaining work by task type, the refusals, and the
// task's actual fixed cost and baseline values.

#include "TaskEditFixture.h"
#include "storage/MessageError.h"

using namespace kvt::test;

namespace {

// Checks how work edits made through the schedule engine come out in the database rows, the live
// tasks and the undo stack. Each test first writes its tasks, assignments and time chunks, then
// calls start(), and only after that uses the engine, so seeded data adds no step to the undo
// counts. Edits are judged by units per resource, chunk lengths or percentages, and several are
// undone to see the earlier values return. Refused edits are caught as message text, compared in
// full, and must leave the stored units or the undo stack as they were.
class WorkEditTest : public ::testing::Test, public TaskEditFixture {
protected:
    // Runs the edit and turns its outcome into a string for comparison. Only CMessageError counts
    // as a refusal; another exception type passes through and fails the test.
    template <class Call>
    static QString refusal(Call call) {
        try {
            call();
        } catch (const CMessageError &error) {
            return error.message();
        }
        // An edit that goes through yields this text, which matches none of the expected messages,
        // so a missing refusal shows up as a failed comparison.
        return QStringLiteral("no refusal");
    }
    // The product is cut to a whole number of seconds, so fractions of a second are dropped toward
    // zero.
    Duration hours(double h) { return Duration(std::int64_t(h * kHour)); }
    // "assignment|duration|load" of the chunks of the task's assignments.
    QStringList assignmentChunks(int taskId) {
        // Duration and load are both in seconds: 16 h at 50 % reads 57600|28800. Sorting by
        // assignment and then by chunk ID gives the lists a fixed order to compare against.
        return rows(*storage, QStringLiteral("SELECT p.Assignment_ID, p.Duration, p.Load FROM Time_Phased p JOIN "
                                             "Assignments a ON a.ID = p.Assignment_ID WHERE a.Task_ID = %1 "
                                             "ORDER BY p.Assignment_ID, p.ID")
                                  .arg(taskId));
    }
};

TEST_F(WorkEditTest, FixedDurationWorkScalesTheUnitsOfWorkResources) {
    addTask(2, ETaskType::FixedDuration, 0);
    // The arguments are assignment, task, resource, units and hours. Resource 5 is the material
    // one, so its 16 h stay out of the work: 16 h at 100 % plus 16 h at 50 % make the 24 h
    // asserted below.
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 50.0, 16);
    assign(21, 2, 5, 10.0, 16);
    start();
    ASSERT_EQ(task(2)->GetRegularWork(), hours(24));
    // 48 h over 24 h is a factor of 2. The duration is fixed, so the units must carry it: 100
    // becomes 200 and 50 becomes 100.
    engine->setTaskWork(DBOID(2), hours(48));
    EXPECT_EQ(storedAssignments(2), (QStringList{"2:200", "3:100", "5:10"})) << "the material keeps its units";
    EXPECT_EQ(assignments(2), (QStringList{"2:200", "3:100", "5:10"}));
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Set Task Work");
    undoStack.undo();
    EXPECT_EQ(storedAssignments(2), (QStringList{"2:100", "3:50", "5:10"}));
    EXPECT_EQ(assignments(2), (QStringList{"2:100", "3:50", "5:10"}));
    undoStack.redo();
    EXPECT_EQ(assignments(2), (QStringList{"2:200", "3:100", "5:10"}));

    engine->setTaskWork(DBOID(2), task(2)->GetRegularWork());  // equal: nothing
    EXPECT_EQ(undoStack.count(), 1);
}

// With zero units there is no ratio to scale by, so the units are derived from work divided by
// duration. The tasks cover the case that works and two that cannot: no work resource left, and no
// duration to divide by.
TEST_F(WorkEditTest, FixedDurationWithoutWorkTakesUnitsFromTheDuration) {
    addTask(2, ETaskType::FixedDuration, 0);
    assign(2, 2, 2, 0.0, 16);  // 16 h long, no work
    assign(20, 2, 5, 10.0, 16);
    addTask(3, ETaskType::FixedDurationEffortDriven, 0);
    assign(3, 3, 3, 100.0, 0);  // neither work nor duration
    addTask(4, ETaskType::FixedDuration, 0);
    assign(4, 4, 2, 0.0, 16);
    assign(40, 4, 5, 10.0, 16);
    start();
    // Only a material resource with work to spread: refused, nothing divided by zero.
    engine->unassignResource(DBOID(4), DBOID(2));
    // Drops the step left by the unassignment, so that the count at the end of the test covers the
    // work edits alone.
    undoStack.clear();
    ASSERT_EQ(storedAssignments(4), QStringList{"5:10"});
    EXPECT_EQ(refusal([&] { engine->setTaskWork(DBOID(4), hours(8)); }),
              "The task has no work resource to take the work.");
    EXPECT_EQ(storedAssignments(4), QStringList{"5:10"});
    ASSERT_EQ(task(2)->GetRegularWork(), Duration(0));
    engine->setTaskWork(DBOID(2), hours(32));
    // 32 h / 16 h / one work resource x 100; the material keeps its quantity.
    EXPECT_EQ(storedAssignments(2), (QStringList{"2:200", "5:10"}));

    EXPECT_EQ(refusal([&] { engine->setTaskWork(DBOID(3), hours(8)); }),
              "Task has fixed duration type.\nPlease set task duration before setting work.");
    EXPECT_EQ(storedAssignments(3), QStringList{"3:100"});
    // The one step is task 2's edit; the refusals on tasks 4 and 3 pushed nothing.
    EXPECT_EQ(undoStack.count(), 1);
}

// Units are fixed here, so the factor goes into time instead: 20 h of work raised to 40 h doubles
// each assignment's own length, 16 h to 32 h and 8 h to 16 h. The task then lasts as long as its
// longest assignment.
TEST_F(WorkEditTest, FixedUnitsWorkScalesEachAssignmentsDuration) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 50.0, 8);
    start();
    engine->setTaskWork(DBOID(2), hours(40));  // 16 h + 4 h doubled
    EXPECT_EQ(assignmentChunks(2), (QStringList{"2|115200|115200", "20|57600|28800"})) << "16 h at 50 %";
    EXPECT_EQ(storedAssignments(2), (QStringList{"2:100", "3:50"})) << "fixed units";
    EXPECT_EQ(task(2)->GetRegularWork(), hours(40));
    EXPECT_EQ(task(2)->GetDuration(), hours(32)) << "the longest assignment doubled";
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Set Task Work");
    undoStack.undo();
    // Assignment 20 comes back with a load of 28800, not the 14400 that 8 h at 50 % would give:
    // the expected row is the stored one from before the edit, not a recalculated one.
    EXPECT_EQ(assignmentChunks(2), (QStringList{"2|57600|57600", "20|28800|28800"}));
    EXPECT_EQ(task(2)->GetDuration(), hours(16));
}

// Two different outcomes: a fixed-work task answers with a message, while a task without a real
// assignment takes the call silently. Neither may leave an undo step.
TEST_F(WorkEditTest, FixedWorkIsRefusedAndPlaceholderTasksIgnoreWork) {
    addTask(2, ETaskType::FixedWork, 0);
    assign(2, 2, 2, 100.0, 16);
    addTask(3, ETaskType::FixedDuration, 16);  // only the placeholder
    start();
    EXPECT_EQ(refusal([&] { engine->setTaskWork(DBOID(2), hours(8)); }),
              "You can't manually set work field for FIXED WORK EFFORT DRIVEN task.");
    engine->setTaskWork(DBOID(3), hours(8));
    engine->setTaskActualWork(DBOID(3), hours(8));
    engine->setTaskRemainingWork(DBOID(3), hours(8));
    EXPECT_EQ(undoStack.count(), 0);
    EXPECT_EQ(task(2)->GetDuration(), hours(16));
    EXPECT_EQ(storedAssignments(2), QStringList{"2:100"});
}

// Subtasks share the new total in proportion to their present work: 8 h and 24 h make 32 h, so 64
// h doubles both, and their fixed durations turn that into doubled units. A summary whose subtasks
// have no work offers no proportion and is refused.
TEST_F(WorkEditTest, SummaryWorkIsSharedAmongSubtasksAndRefusedWithoutWork) {
    addTask(2, ETaskType::FixedDuration, 0);
    addTask(3, ETaskType::FixedDuration, 0, 2);
    assign(3, 3, 2, 100.0, 8);
    addTask(4, ETaskType::FixedDuration, 0, 2);
    assign(4, 4, 3, 100.0, 24);
    addTask(5, ETaskType::FixedDuration, 0);
    addTask(6, ETaskType::FixedDuration, 0, 5);
    start();
    engine->setTaskWork(DBOID(2), hours(64));
    EXPECT_EQ(storedAssignments(3), QStringList{"2:200"});
    EXPECT_EQ(storedAssignments(4), QStringList{"3:200"});
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Set Task Work");
    undoStack.undo();
    EXPECT_EQ(storedAssignments(3), QStringList{"2:100"});
    EXPECT_EQ(storedAssignments(4), QStringList{"3:100"});

    const QString noWork = "The work of a summary task without work cannot be shared among its subtasks.";
    EXPECT_EQ(refusal([&] { engine->setTaskWork(DBOID(5), hours(8)); }), noWork);
    EXPECT_EQ(refusal([&] { engine->setTaskActualWork(DBOID(5), hours(8)); }), noWork);
    EXPECT_EQ(refusal([&] { engine->setTaskRemainingWork(DBOID(5), hours(8)); }), noWork);
    // The index is checked rather than the count, because the undone edit of task 2 stays on the
    // stack for redo.
    EXPECT_EQ(undoStack.index(), 0);
}

TEST_F(WorkEditTest, OvertimeIsSpreadOverTheWorkResources) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 100.0, 16);
    assign(21, 2, 4, 100.0, 16);
    // Its overtime stays 0, yet its chunk is shortened along with the others, from 16 h to 12 h 40
    // min.
    assign(22, 2, 5, 100.0, 16);  // material: no overtime
    start();
    engine->setTaskOvertimeWork(DBOID(2), hours(10));
    // 3 h 20 min each; the regular work drops from 48 h by the 10 h: each 16 h becomes 12 h 40 min.
    EXPECT_EQ(assignmentChunks(2), (QStringList{"2|45600|45600", "20|45600|45600", "21|45600|45600",
                                                "22|45600|45600"}));
    EXPECT_EQ(task(2)->GetPlannedOvertimeWork(), hours(10));
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Work FROM Assignments WHERE Task_ID = 2 ORDER BY ID"),
              (QStringList{"12000", "12000", "12000", "0"}));
    ASSERT_EQ(undoStack.count(), 1);
    undoStack.undo();
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Work FROM Assignments WHERE Task_ID = 2 ORDER BY ID"),
              (QStringList{"0", "0", "0", "0"}));
}

// Overtime takes no time in the schedule. With 4 h of overtime out of 4 h of work no regular work
// remains, so the duration falls to zero while the overtime itself is kept.
TEST_F(WorkEditTest, OvertimeCoveringAllWorkMakesAMilestone) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 4);
    start();
    engine->setTaskOvertimeWork(DBOID(2), hours(4));
    EXPECT_EQ(task(2)->GetDuration(), Duration(0));
    EXPECT_TRUE(task(2)->IsMilestone());
    EXPECT_EQ(task(2)->GetPlannedOvertimeWork(), hours(4));
}

TEST_F(WorkEditTest, ActualAndRemainingWorkBecomePercentWorkComplete) {
    addTask(2, ETaskType::FixedDuration, 0);
    assign(2, 2, 2, 100.0, 16);
    start();
    // Actual work is turned into a percentage of the 16 h: 4 h gives 25.
    engine->setTaskActualWork(DBOID(2), hours(4));
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 25);
    engine->setTaskActualWork(DBOID(2), hours(16));
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 100);
    // Remaining work counts from the other end: 4 h left of 16 h means 12 h done, 75 %.
    engine->setTaskRemainingWork(DBOID(2), hours(4));
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 75);
    engine->setTaskRemainingWork(DBOID(2), hours(16));
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 0);
    EXPECT_EQ(undoStack.text(0), "Set Task Actual Work");
    EXPECT_EQ(undoStack.text(2), "Set Task Remaining Work");

    // Above the work: the work rises to it first (units 100 -> 150), then 100 % complete.
    engine->setTaskActualWork(DBOID(2), hours(24));
    EXPECT_EQ(storedAssignments(2), QStringList{"2:150"});
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 100);
    undoStack.undo();
    EXPECT_EQ(storedAssignments(2), QStringList{"2:100"}) << "one undo step";
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 0);

    // Remaining work above the total raises the work too: 32 h over the fixed 16 h needs 200
    // units, and with everything still to do the percentage is 0.
    engine->setTaskRemainingWork(DBOID(2), hours(32));
    EXPECT_EQ(storedAssignments(2), QStringList{"2:200"});
    EXPECT_EQ(task(2)->GetPercentWorkComplete(), 0);
}

// A summary's percent complete weighs its subtasks by their durations, each subtask once: task 4
// has two resources for its 8 h and counts 8 h, not 16 h. Summary 2 holds task 3 (16 h, done),
// task 4 and eight tasks of 8 h to do, 88 h in all; the project summary adds task 13's 8 h to
// them. Setting task 4 half done is laid out by the incremental pass, which rolls it up alike.
TEST_F(WorkEditTest, SummaryPercentCompleteCountsEachSubtaskOnceByItsDuration) {
    addTask(2, ETaskType::FixedUnits, 0);
    addTask(3, ETaskType::FixedUnits, 0, 2);
    // Assigned with zero hours, so that the actual-work chunk added next is the task's whole 16 h
    // and it counts as done.
    assign(3, 3, 2, 100.0, 0);
    addChunk(3, ETimePhaseType::ActualWork, 16);
    addTask(4, ETaskType::FixedUnits, 0, 2);
    assign(4, 4, 2, 100.0, 8);
    assign(40, 4, 3, 100.0, 8);
    for (int id = 5; id <= 12; ++id)
        addTask(id, ETaskType::FixedUnits, 8, 2);
    addTask(13, ETaskType::FixedUnits, 8);
    start();
    ASSERT_EQ(task(3)->GetPercentComplete(), 100);
    ASSERT_EQ(task(4)->GetDuration(), hours(8));
    EXPECT_EQ(task(2)->GetPercentComplete(), 18) << "16 h of 88 h (counted per assignment: 16 h of 96 h, 17 %)";
    // Percentages round to the nearest whole number: 16 of 96 is 16.67 and must show as 17, where
    // cutting off would give 16.
    EXPECT_EQ(task(1)->GetPercentComplete(), 17) << "16 h of 96 h (counted per assignment: 16 h of 104 h, 15 %)";

    // Read before the edit, so that the later comparison proves an incremental pass ran and the
    // totals below do not come from full passes alone.
    const quint64 incremental = engine->incrementalPassCount();
    engine->editTaskPercentComplete(DBOID(4), 50);
    ASSERT_EQ(task(4)->GetPercentComplete(), 50);
    EXPECT_GT(engine->incrementalPassCount(), incremental);
    EXPECT_EQ(task(2)->GetPercentComplete(), 23) << "20 h of 88 h (counted per assignment: 24 h of 96 h, 25 %)";
    EXPECT_EQ(task(1)->GetPercentComplete(), 21) << "20 h of 96 h (counted per assignment: 24 h of 104 h, 23 %)";
}

// 16 h of the summary's 32 h is half, so task 3 gets 4 h of its 8 h and task 4 gets 12 h of its 24
// h. An equal split of 8 h each would instead finish task 3 and leave task 4 at a third.
TEST_F(WorkEditTest, SummaryActualWorkIsSharedByTheSubtasksWork) {
    addTask(2, ETaskType::FixedDuration, 0);
    addTask(3, ETaskType::FixedDuration, 0, 2);
    assign(3, 3, 2, 100.0, 8);
    addTask(4, ETaskType::FixedDuration, 0, 2);
    assign(4, 4, 3, 100.0, 24);
    start();
    engine->setTaskActualWork(DBOID(2), hours(16));
    EXPECT_EQ(task(3)->GetPercentWorkComplete(), 50);
    EXPECT_EQ(task(4)->GetPercentWorkComplete(), 50);
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Set Task Actual Work");
}

TEST_F(WorkEditTest, ActualFixedCostFollowsAccrualAndProgress) {
    // Task 2 to 4: half done (8 h actual, 8 h remaining), accrual at start, prorated, at end;
    // task 5: done.
    const int accruals[] = {1, 3, 2};
    for (int i = 0; i < 3; ++i) {
        addTask(2 + i, ETaskType::FixedUnits, 0);
        addChunk(2 + i, ETimePhaseType::ActualWork, 8);
        addChunk(2 + i, ETimePhaseType::RemainingWork, 8);
        storage->ExecuteScript(QStringLiteral("UPDATE Tasks SET Fixed_Cost = 1000, Task_Accrue_Type = %1 WHERE ID = %2;")
                                   .arg(accruals[i])
                                   .arg(2 + i));
    }
    for (int accrual : accruals) {
        // The ID follows the accrual type, so the done tasks are 5 (at start), 7 (prorated) and 6
        // (at end).
        const int id = 4 + accrual;  // 5, 7, 6
        addTask(id, ETaskType::FixedUnits, 0);
        addChunk(id, ETimePhaseType::ActualWork, 8);
        storage->ExecuteScript(
            QStringLiteral("UPDATE Tasks SET Fixed_Cost = 1000, Task_Accrue_Type = %1 WHERE ID = %2;").arg(accrual).arg(id));
    }
    addTask(8, ETaskType::FixedUnits, 16);  // not started
    storage->ExecuteScript("UPDATE Tasks SET Fixed_Cost = 1000, Task_Accrue_Type = 1 WHERE ID = 8;");
    start();
    ASSERT_EQ(task(2)->GetPercentComplete(), 50);
    // At half done the accrual decides: at start the full 1000 is already spent, prorated gives 50
    // % of it, and at end nothing yet.
    EXPECT_DOUBLE_EQ(engine->getTaskActualFixedCost(DBOID(2)), 1000.0);
    EXPECT_DOUBLE_EQ(engine->getTaskActualFixedCost(DBOID(3)), 500.0);
    EXPECT_DOUBLE_EQ(engine->getTaskActualFixedCost(DBOID(4)), 0.0);
    // Once a task is complete, the three accrual types agree on the full cost.
    for (int id : {5, 6, 7}) {
        ASSERT_EQ(task(id)->GetPercentComplete(), 100);
        EXPECT_DOUBLE_EQ(engine->getTaskActualFixedCost(DBOID(id)), 1000.0) << id;
    }
    // Accrual at start still needs the task to have started; without progress nothing is spent.
    EXPECT_DOUBLE_EQ(engine->getTaskActualFixedCost(DBOID(8)), 0.0);
    // The rest of the fixed cost is still to come.
    EXPECT_DOUBLE_EQ(engine->getTaskRemainingCost(DBOID(3)), 500.0);
}

TEST_F(WorkEditTest, WithoutABaselineItsValuesAreEmpty) {
    addTask(2);
    start();
    EXPECT_FALSE(engine->getTaskBaselineStart(DBOID(2)).isValid());
    EXPECT_FALSE(engine->getTaskBaselineFinish(DBOID(2)).isValid());
    // Duration and cost use -1 for "no baseline", which keeps it apart from a baseline of zero;
    // the dates are invalid instead.
    EXPECT_EQ(engine->getTaskBaselineDuration(DBOID(2)), Duration(-1));
    EXPECT_DOUBLE_EQ(engine->getTaskBaselineCost(DBOID(2)), -1.0);
}

}  // namespace
