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
    // 32 h of work set back to 16 h: each assignment's 16 h become 8 h.
    EXPECT_EQ(engine->calls, (QStringList{QStringLiteral("phases %1 1").arg(bob.value()),
                                          "assignment duration 2 28800",
                                          QStringLiteral("assignment duration %1 28800").arg(bob.value())}));
}

TEST_F(EffortDrivenAssignTest, FixedWorkDurationIsWorkTimes100OverTheWorkingUnits) {
    startWith(ETaskType::FixedWork);
    engine->assignResourceWithUnits(DBOID(2), DBOID(5), QString(), 300.0, true);  // material: not counted
    engine->calls.clear();
    engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 60.0, true);
    // 16 h x 100 / (100 + 60) = 36000 s.
    ASSERT_FALSE(engine->calls.isEmpty());
    EXPECT_EQ(engine->calls.last(), "task duration 2 36000 0");
}

TEST_F(EffortDrivenAssignTest, UnassigningFromAFixedUnitsTaskKeepsItsWork) {
    addTask(2, ETaskType::FixedUnitsEffortDriven, 0);
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 100.0, 16);
    start();
    engine->unassignResource(DBOID(2), DBOID(3));
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    // 32 h before, 16 h left: Ann's 16 h become 32 h.
    EXPECT_EQ(engine->calls, QStringList{"assignment duration 2 115200"});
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
    EXPECT_EQ(engine->calls, QStringList{"task duration 2 172800 0"});

    // Only the material resource left: no working units to divide by, the duration stays.
    engine->calls.clear();
    engine->unassignResource(DBOID(2), DBOID(2));
    EXPECT_TRUE(engine->calls.isEmpty()) << engine->calls.join(", ").toStdString();
    EXPECT_EQ(assignments(2), QStringList{"5:100"});
}

}  // namespace
