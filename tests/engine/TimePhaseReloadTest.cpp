// Reading time phases back by changed rows: after edits, undo and redo of Time_Phased rows the
// chains equal those of a fresh full load, including rows deleted or moved between assignments.

#include "EngineCoreFixture.h"
#include "ModelCompare.h"

#include "model/Assignment.h"

using namespace kvt::test;

namespace {

const char *kChains = R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, Priority, Estimated_Flag,
                   Milestone_Flag)
  VALUES (2, 1, 1, 'A', 1, 2, 500, 'false', 'false'), (3, 1, 2, 'B', 1, 2, 500, 'false', 'false'),
         (4, 1, 3, 'C', 1, 2, 500, 'false', 'false'), (5, 1, 4, 'D', 1, 2, 500, 'false', 'false');
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag)
  VALUES (2, 'true', 'false'), (3, 'true', 'false'), (4, 'true', 'false'), (5, 'true', 'false');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units)
  VALUES (2, 2, 1, 1, 100), (3, 3, 1, 1, 100), (4, 4, 1, 1, 50);
-- Assignment 2: 100 -> 101 -> 102; assignment 3: 110 -> 111; assignment 4: 120.
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Previous_ID)
  VALUES (100, 2, 1, 3600, 3600, 2, NULL), (101, 2, 2, 7200, 7200, 2, 100), (102, 2, 3, 1800, 0, 2, 101),
         (110, 3, 2, 28800, 28800, 2, NULL), (111, 3, 3, 3600, 0, 2, 110),
         (120, 4, 2, 14400, 7200, 2, NULL);
)SQL";

class TimePhaseReloadTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        storage->ExecuteScript(QString::fromLatin1(kChains));
        engine = newEngine();
        settle();
    }
    void expectModelMatchesFreshLoad(const char *when) {
        SCOPED_TRACE(when);
        settle();
        auto fresh = newEngine(false);
        expectSameModel(*engine->project(), *fresh->project());
    }
    std::size_t chainLength(int assignment) {
        return engine->project()->GetAssignment(DBOID(assignment))->GetTimePhases().size();
    }
};

TEST_F(TimePhaseReloadTest, ChangedDeletedAndMovedRowsMatchAFreshLoad) {
    const TimePhasePtr untouched = engine->project()->GetAssignment(DBOID(4))->GetTimePhases().front();
    // A changed row and a deleted row of assignment 2 (the deleted one found only through the
    // chain that held it), and 3's last row replaced by a new one; 4 is left alone.
    namedTransaction("Phases", "UPDATE Time_Phased SET Duration = 5400, Load = 5400 WHERE ID = 101;"
                               "DELETE FROM Time_Phased WHERE ID = 102;"
                               "DELETE FROM Time_Phased WHERE ID = 111;"
                               "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, "
                               "Previous_ID) VALUES (112, 3, 1, 600, 600, 2, 110);");
    expectModelMatchesFreshLoad("after the edit");
    EXPECT_EQ(chainLength(2), 2u);
    EXPECT_EQ(chainLength(3), 2u);
    EXPECT_EQ(engine->project()->GetAssignment(DBOID(4))->GetTimePhases().front(), untouched)
        << "an assignment without changed rows keeps its chain";

    undoStack.undo();
    expectModelMatchesFreshLoad("after undo");
    EXPECT_EQ(chainLength(2), 3u);
    EXPECT_EQ(chainLength(3), 2u);
    undoStack.redo();
    expectModelMatchesFreshLoad("after redo");

    // Every row of an assignment deleted, then brought back.
    namedTransaction("Clear", "DELETE FROM Time_Phased WHERE Assignment_ID = 3;");
    expectModelMatchesFreshLoad("after clearing a chain");
    EXPECT_EQ(chainLength(3), 0u);
    undoStack.undo();
    expectModelMatchesFreshLoad("after undoing the clearing");
    EXPECT_EQ(chainLength(3), 2u);
}

TEST_F(TimePhaseReloadTest, ManyChangedRowsMatchAFreshLoad) {
    // More rows than the row-wise read takes: the whole table is read instead.
    namedTransaction("Many", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                             "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, "
                             "Previous_ID) SELECT 1000 + i, 4, 2, 60, 60, 2, CASE i WHEN 1 THEN 120 ELSE 999 + i END "
                             "FROM n;");
    expectModelMatchesFreshLoad("after the insert");
    EXPECT_EQ(chainLength(4), 401u);
    undoStack.undo();
    expectModelMatchesFreshLoad("after undo");
    EXPECT_EQ(chainLength(4), 1u);
}

TEST_F(TimePhaseReloadTest, APhaseOfAnUnknownAssignmentReadsTheWholeModel) {
    // The row names an assignment the model lacks: the reload falls back to the full read, which
    // matches a fresh load (that refuses nothing here, the assignment being added alongside).
    namedTransaction("New", "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) "
                            "VALUES (5, 5, 1, 1, 100);"
                            "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) "
                            "VALUES (130, 5, 2, 3600, 3600, 2);");
    expectModelMatchesFreshLoad("after the insert");
    EXPECT_EQ(chainLength(5), 1u);
    undoStack.undo();
    expectModelMatchesFreshLoad("after undo");
}

}  // namespace
