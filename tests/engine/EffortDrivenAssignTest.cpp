// The effort-driven rule when resources come and go: fixed-duration and fixed-units tasks keep
// their work, a fixed-work task's duration becomes work x 100 / the working units.

#include "TaskEditFixture.h"

using namespace kvt::test;

namespace {

class EffortDrivenAssignTest : public ::testing::Test, public TaskEditFixture {
protected:
    // Task 2 of the type with Ann at 100 % on a 16 h chunk.
    void startWith(ETaskType type) {
        addTask(2, type, 0);
        assign(2, 2, 2, 100.0, 16);
        start();
    }
    QString chunkOf(const DBOID &assignment) {
        return rows(*storage, QStringLiteral("SELECT Duration, Load FROM Time_Phased WHERE Assignment_ID = %1")
                                  .arg(assignment.value()))
            .join(',');
    }
};

TEST_F(EffortDrivenAssignTest, FixedDurationEffortDrivenSharesTheWorkByUnits) {
    startWith(ETaskType::FixedDurationEffortDriven);
    const DBOID bob = engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, true);
    EXPECT_EQ(chunkOf(bob), "57600|57600");
    // 32 h after the new chunk, set back to 16 h: both units halve.
    EXPECT_EQ(assignments(2), (QStringList{"2:50", "3:50"}));
    EXPECT_EQ(storedAssignments(2), (QStringList{"2:50", "3:50"}));
    ASSERT_EQ(undoStack.count(), 1) << "the rule's steps belong to the assignment";
    EXPECT_EQ(undoStack.text(0), "Assign Resource");
    undoStack.undo();
    EXPECT_EQ(storedAssignments(2), QStringList{"2:100"});
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    undoStack.redo();
    EXPECT_EQ(assignments(2), (QStringList{"2:50", "3:50"}));
}

TEST_F(EffortDrivenAssignTest, FixedUnitsEffortDrivenShortensEachAssignment) {
    startWith(ETaskType::FixedUnitsEffortDriven);
    const DBOID bob = engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, true);
    // 32 h of work set back to 16 h: each assignment's 16 h become 8 h, and so does the task.
    EXPECT_EQ(chunkOf(DBOID(2)), "28800|28800");
    EXPECT_EQ(chunkOf(bob), "28800|28800");
    EXPECT_EQ(assignments(2), (QStringList{"2:100", "3:100"}));
    EXPECT_EQ(task(2)->GetRegularWork(), Duration(16 * kHour));
    EXPECT_EQ(task(2)->GetDuration(), Duration(8 * kHour)) << "work x 100 / units: 16 h x 100 / 200";
    ASSERT_EQ(undoStack.count(), 1);
    undoStack.undo();
    EXPECT_EQ(chunkOf(DBOID(2)), "57600|57600");
    EXPECT_EQ(task(2)->GetDuration(), Duration(16 * kHour));
    undoStack.redo();
    EXPECT_EQ(chunkOf(DBOID(2)), "28800|28800");
    EXPECT_EQ(task(2)->GetDuration(), Duration(8 * kHour));
}

TEST_F(EffortDrivenAssignTest, FixedWorkDurationIsWorkTimes100OverTheWorkingUnits) {
    startWith(ETaskType::FixedWork);
    engine->assignResourceWithUnits(DBOID(2), DBOID(5), QString(), 300.0, true);  // material: not counted
    EXPECT_EQ(task(2)->GetDuration(), Duration(16 * kHour));
    engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 60.0, true);
    // 16 h x 100 / (100 + 60) = 36000 s.
    EXPECT_EQ(task(2)->GetDuration(), Duration(36000));
    EXPECT_EQ(task(2)->GetRegularWork(), Duration(16 * kHour)) << "a fixed-work task keeps its work";
}

TEST_F(EffortDrivenAssignTest, UnassigningFromAFixedUnitsTaskKeepsItsWork) {
    addTask(2, ETaskType::FixedUnitsEffortDriven, 0);
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 100.0, 16);
    start();
    engine->unassignResource(DBOID(2), DBOID(3));
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    // 32 h before, 16 h left: Ann's 16 h become 32 h.
    EXPECT_EQ(chunkOf(DBOID(2)), "115200|115200");
    EXPECT_EQ(task(2)->GetRegularWork(), Duration(32 * kHour));
    EXPECT_EQ(task(2)->GetDuration(), Duration(32 * kHour));
    EXPECT_EQ(undoStack.text(0), "Unassign Resource");
    EXPECT_EQ(undoStack.text(undoStack.count() - 1), "Set Task Work");
}

TEST_F(EffortDrivenAssignTest, UnassigningFromAFixedWorkTask) {
    addTask(2, ETaskType::FixedWork, 0);
    assign(2, 2, 2, 50.0, 16);
    assign(20, 2, 3, 100.0, 16);
    assign(21, 2, 5, 100.0, 16);
    start();
    engine->unassignResource(DBOID(2), DBOID(3));
    // Work before: 8 h + 16 h (material carries none) = 24 h; left: Ann at 50 % -> 48 h.
    EXPECT_EQ(task(2)->GetDuration(), Duration(48 * kHour));
    EXPECT_EQ(task(2)->GetRegularWork(), Duration(24 * kHour));

    // Only the material resource left: no working units to divide by, the duration stays.
    engine->unassignResource(DBOID(2), DBOID(2));
    EXPECT_EQ(assignments(2), QStringList{"5:100"});
    EXPECT_EQ(task(2)->GetDuration(), Duration(48 * kHour));
}

// A units edit on an effort-driven task keeps the task's work: the fixed-duration task shares it
// anew by units, the fixed-units task's assignments change their duration.
TEST_F(EffortDrivenAssignTest, UnitsEditsKeepTheWorkOfEffortDrivenTasks) {
    for (ETaskType type : {ETaskType::FixedDurationEffortDriven, ETaskType::FixedUnitsEffortDriven}) {
        SCOPED_TRACE(int(type));
        TaskEditFixture f;
        f.addTask(2, type, 0);
        f.assign(2, 2, 2, 100.0, 16);
        f.assign(20, 2, 3, 100.0, 16);
        f.start();
        ASSERT_EQ(f.task(2)->GetRegularWork(), Duration(32 * kHour));
        f.engine->editAssignmentUnits(DBOID(20), 300.0);
        EXPECT_EQ(f.task(2)->GetRegularWork(), Duration(32 * kHour));
        EXPECT_EQ(f.storedAssignments(2), type == ETaskType::FixedDurationEffortDriven
                                              ? (QStringList{"2:50", "3:150"})
                                              : (QStringList{"2:100", "3:300"}));
        // work x 100 / units: 32 h x 100 / 200 and 32 h x 100 / 400.
        EXPECT_EQ(f.task(2)->GetDuration(),
                  Duration((type == ETaskType::FixedDurationEffortDriven ? 16 : 8) * kHour));
        while (f.undoStack.canUndo())
            f.undoStack.undo();
        EXPECT_EQ(f.storedAssignments(2), (QStringList{"2:100", "3:100"}));
        EXPECT_EQ(f.task(2)->GetDuration(), Duration(16 * kHour));
    }
}

}  // namespace
