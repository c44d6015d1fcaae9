// Assigning resources to tasks and taking them off: the placeholder assignment re-pointed and
// restored, further assignments inserted and deleted, the refusals, and undo of each operation.

#include "TaskEditFixture.h"

using namespace kvt::test;

namespace {

class AssignResourceTest : public ::testing::Test, public TaskEditFixture {
protected:
    void SetUp() override {
        addTask(2, ETaskType::FixedUnits);
        addTask(3, ETaskType::FixedUnits);
        start();
    }
    template <class Call>
    static std::string refusal(Call call) {
        try {
            call();
        } catch (const std::logic_error &error) {
            return error.what();
        }
        return "no refusal";
    }
};

TEST_F(AssignResourceTest, FirstResourceRepointsThePlaceholderAssignment) {
    const DBOID id = engine->assignResourceWithUnits(DBOID(2), DBOID(2), QStringLiteral("n"), 50.0, true);
    EXPECT_EQ(id, DBOID(2)) << "the placeholder row keeps its identifier";
    EXPECT_EQ(storedAssignments(2), QStringList{"2:50"});
    EXPECT_EQ(assignments(2), QStringList{"2:50"});
    EXPECT_EQ(rows(*storage, "SELECT Rate_Group_ID FROM Assignments WHERE ID = 2"), QStringList{"2"});
    EXPECT_EQ(count("SELECT count(*) FROM Time_Phased WHERE Assignment_ID = 2"), 1) << "phases stay";
    EXPECT_EQ(rows(*storage, "SELECT Duration, Load FROM Time_Phased WHERE Assignment_ID = 2"),
              QStringList{"57600|57600"});
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Assign Resource");

    undoStack.undo();
    EXPECT_EQ(storedAssignments(2), QStringList{"1:100"});
    EXPECT_EQ(assignments(2), QStringList{"1:100"});
    undoStack.redo();
    EXPECT_EQ(assignments(2), QStringList{"2:50"});
}

TEST_F(AssignResourceTest, FurtherResourcesInsertRowsWithAWorkPhase) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    const DBOID id = engine->assignResourceWithUnits(DBOID(2), DBOID(3), QStringLiteral("night shift"), 50.0, true);
    EXPECT_NE(id, DBOID(2));
    EXPECT_EQ(rows(*storage, QStringLiteral("SELECT Resource_ID, Rate_Group_ID, Units, Request_Demand, "
                                            "Assignment_Notes FROM Assignments WHERE ID = %1")
                                 .arg(id.value())),
              QStringList{"3|3|50|0|night shift"});
    EXPECT_EQ(assignments(2), (QStringList{"2:100", "3:50"}));
    // One remaining-work chunk over the task's working span (16 h), loaded with half of it.
    EXPECT_EQ(rows(*storage, QStringLiteral("SELECT Time_Type, Duration, Load FROM Time_Phased WHERE Assignment_ID = %1")
                                 .arg(id.value())),
              QStringList{"2|57600|28800"});
    ASSERT_EQ(undoStack.count(), 2);
    EXPECT_EQ(undoStack.text(1), "Assign Resource");

    undoStack.undo();
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Time_Phased WHERE Assignment_ID = %1").arg(id.value())), 0);
    undoStack.redo();
    EXPECT_EQ(assignments(2), (QStringList{"2:100", "3:50"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Assignments WHERE ID = %1").arg(id.value())), 1)
        << "the row comes back under its identifier";
}

TEST_F(AssignResourceTest, WithoutTheWorkFlagNoPhaseIsWritten) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    const DBOID id = engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, false);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Time_Phased WHERE Assignment_ID = %1").arg(id.value())), 0);
}

TEST_F(AssignResourceTest, RefusalsNameTheResourceAndTheTaskAndWriteNothing) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    const int steps = undoStack.count();
    EXPECT_EQ(refusal([&] { engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true); }),
              "Resource \"Ann\" is already assigned to \"T2\" task. Current implementation does not allow "
              "assignment of same resource several times.");
    EXPECT_EQ(refusal([&] { engine->assignResourceWithUnits(DBOID(1), DBOID(3), QString(), 100.0, true); }),
              "It is prohibited to assign any resource to summary task (resource \"Bob\").");
    EXPECT_EQ(refusal([&] { engine->assignResource(engine->getAssignment(DBOID(2), DBOID(2)), DBOID(2)); }),
              "Resource \"Ann\" is already assigned to \"T2\" task. Current implementation does not allow "
              "assignment of same resource several times.");
    EXPECT_EQ(refusal([&] { engine->assignResourceWithUnits(DBOID(2), DBOID(42), QString(), 100.0, true); }),
              "Invalid resource ID!");
    EXPECT_EQ(refusal([&] { engine->assignResourceWithUnits(DBOID(42), DBOID(3), QString(), 100.0, true); }),
              "Invalid task ID!");
    EXPECT_EQ(refusal([&] { engine->unassignResource(DBOID(3), DBOID(2)); }), "Can`t find assignment");
    EXPECT_EQ(undoStack.count(), steps);
    EXPECT_EQ(storedAssignments(2), QStringList{"2:100"});
}

TEST_F(AssignResourceTest, AssignResourceReplacesTheResourceAndKeepsUnitsAndPhases) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QStringLiteral("n"), 75.0, true);
    const DBOID id = engine->assignResource(engine->getAssignment(DBOID(2), DBOID(2)), DBOID(4));
    EXPECT_EQ(id, DBOID(2));
    EXPECT_EQ(rows(*storage, "SELECT Resource_ID, Rate_Group_ID, Units FROM Assignments WHERE ID = 2"),
              QStringList{"4|4|75"});
    EXPECT_EQ(count("SELECT count(*) FROM Time_Phased WHERE Assignment_ID = 2"), 1);
    EXPECT_EQ(undoStack.text(undoStack.count() - 1), "Assign Resource");
    undoStack.undo();
    EXPECT_EQ(assignments(2), QStringList{"2:75"});
}

TEST_F(AssignResourceTest, UnassigningTheLastResourceRestoresThePlaceholderAtFullUnits) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 50.0, true);
    engine->unassignResource(DBOID(2), DBOID(2));
    EXPECT_EQ(storedAssignments(2), QStringList{"1:100"});
    EXPECT_EQ(assignments(2), QStringList{"1:100"});
    EXPECT_EQ(rows(*storage, "SELECT ID, Rate_Group_ID FROM Assignments WHERE Task_ID = 2"), QStringList{"2|1"});
    ASSERT_EQ(undoStack.count(), 2);
    EXPECT_EQ(undoStack.text(1), "Unassign Resource");
    undoStack.undo();
    EXPECT_EQ(assignments(2), QStringList{"2:50"});

    // The placeholder itself is never taken off.
    engine->unassignResource(DBOID(3), DBOID(1));
    EXPECT_EQ(storedAssignments(3), QStringList{"1:100"});
}

TEST_F(AssignResourceTest, UnassigningOneOfTwoDeletesItsRow) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    const DBOID second = engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, true);
    engine->unassignResource(DBOID(2), DBOID(3));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Assignments WHERE ID = %1").arg(second.value())), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Time_Phased WHERE Assignment_ID = %1").arg(second.value())),
              0);
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    EXPECT_EQ(undoStack.text(undoStack.count() - 1), "Unassign Resource");
    undoStack.undo();
    EXPECT_EQ(assignments(2), (QStringList{"2:100", "3:100"}));
}

TEST_F(AssignResourceTest, UnassigningAllLeavesOnePlaceholderInOneStep) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, true);
    engine->assignResourceWithUnits(DBOID(2), DBOID(5), QString(), 100.0, true);
    const int steps = undoStack.count();
    engine->unassignResources(DBOID(2));
    EXPECT_EQ(assignments(2), QStringList{"1:100"});
    EXPECT_EQ(count("SELECT count(*) FROM Assignments WHERE Task_ID = 2"), 1);
    ASSERT_EQ(undoStack.count(), steps + 1);
    EXPECT_EQ(undoStack.text(steps), "Unassign Resource(s)");
    undoStack.undo();
    EXPECT_EQ(assignments(2).size(), 3);

    // A task that holds only the placeholder keeps it.
    engine->unassignResources(DBOID(3));
    EXPECT_EQ(storedAssignments(3), QStringList{"1:100"});
}

TEST_F(AssignResourceTest, UnassigningAResourceFromAllTasks) {
    engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 100.0, true);
    engine->assignResourceWithUnits(DBOID(2), DBOID(3), QString(), 100.0, true);
    engine->assignResourceWithUnits(DBOID(3), DBOID(3), QString(), 100.0, true);
    engine->unassignResourceFromAllTasks(DBOID(3));
    EXPECT_EQ(assignments(2), QStringList{"2:100"});
    EXPECT_EQ(assignments(3), QStringList{"1:100"});
    EXPECT_TRUE(engine->getResourceAssignments(DBOID(3)).isEmpty());
    EXPECT_EQ(refusal([&] { engine->unassignResourceFromAllTasks(DBOID(42)); }), "Invalid resource ID!");
}

TEST(AssignResourceNoStackTest, AssigningRunsOnceWithoutAnUndoStack) {
    TaskEditFixture f;
    f.addTask(2, ETaskType::FixedUnits);
    f.start(false);
    f.engine->assignResourceWithUnits(DBOID(2), DBOID(2), QString(), 50.0, true);
    EXPECT_EQ(f.assignments(2), QStringList{"2:50"});
    f.engine->unassignResources(DBOID(2));
    EXPECT_EQ(f.storedAssignments(2), QStringList{"1:100"});
    EXPECT_EQ(f.assignments(2), QStringList{"1:100"});
}

}  // namespace
