// Loading tasks, resources, rate groups, rates, assignments, time phases and actual overtime from
// a document written through the storage, refusing damaged rows, and reading the rows back after
// storage undo and redo.

#include "EngineCoreFixture.h"
#include "ModelCompare.h"

#include "engine/ModelLoader.h"
#include "model/ResourceRateGroup.h"
#include "storage/SqlQuery.h"

using namespace kvt::test;

namespace {

// Two tasks under the summary task, two resources with their own calendars, rate groups with a
// default and dated rates, assignments with time-phase chains and actual overtime.
const char *kFixture = R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Type, Constraint_Type, Constraint_Date,
                   Actual_Start, Priority, Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Accrue_Type,
                   Fixed_Cost, Calendar_ID, Overtime_Work, Ignore_Resource_Calendars, External_ID, External_Path)
  VALUES (2, 1, 1, 'Design', 'n', 5, 3, '2024-03-04T08:00:00', '2024-03-04 08:00:00', 700, 'True', '1', 5, 1,
          12.5, 4, 3600, 'true', 77, 'other.kvt'),
         (3, 2, 2, 'Build', NULL, 1, 2, NULL, NULL, 500, 'false', 0, 7, NULL, NULL, NULL, 0, 'False', NULL, NULL);
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (2, 'False', '1');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, 'Ann'), (21, 1, 'Bob');
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_Email, Resource_Role,
                       Resource_Department, Resource_JobTitle, Resource_Type, Resource_Accrue_Type, Max_Units,
                       Calendar_ID, External_ID, External_Path)
  VALUES (2, 1, 'Ann', 'A', 'ann@example.org', 'Lead', 'R&D', 'Engineer', 1, 1, 50, 20, 5, 'pool.kvt'),
         (3, 2, 'Bob', 'B', NULL, NULL, NULL, NULL, 2, NULL, NULL, 21, NULL, NULL);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag)
  VALUES (2, 2, 'A', 'false'), (3, 2, 'B', 'True'), (4, 3, 'A', 1);
INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, Start_Date, Finish_Date)
  VALUES (10, 3, 1, 40, 60, 5, 2, NULL, NULL),
         (11, 3, 2, 50, 70, 0, 3, '2025-01-01', NULL),
         (12, 3, 1, 45, 65, 0, 2, '2024-06-01', '2024-12-31'),
         (13, 1, 1, 99, 99, 0, 2, NULL, NULL);
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units, Request_Demand, Overtime_Work, Assignment_Notes)
  VALUES (2, 2, 2, 3, 50, 1, 1800, 'half'), (3, 3, 3, 4, 100, 0, 0, NULL);
-- Assignment 2: the chain 102 -> 100 -> 101, rows out of chain order; 103 names a phase that is gone.
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag, Previous_ID)
  VALUES (100, 2, 2, 7200, 3600, 2, 'false', 102),
         (101, 2, 3, 3600, 0, 2, 0, 100),
         (102, 2, 1, 28800, 14400, 2, 'True', NULL),
         (103, 2, 2, 60, 60, 2, 'false', 999),
         (104, 3, 2, 28800, 28800, 2, 'false', NULL);
INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load, Units)
  VALUES (1, 2, '2024-03-05T17:00:00', '2024-03-05T19:00:00', 7200, 100),
         (2, 2, '2024-03-04T17:00:00', '2024-03-04T18:00:00', 3600, NULL);
)SQL";

// Each test starts from the same document: kFixture is written to the storage, then a live engine
// is opened on it. Tests either read that engine's model directly, or change the database and
// compare the model with one that a second engine builds from the same storage.
class EngineObjectLoadTest : public ::testing::Test, public EngineFixture {
protected:
    // The rows go in before the engine is created, so the model gets them through the opening load
    // and not through a reload of changed rows. The final settle leaves no work from opening
    // queued when a test body begins.
    void SetUp() override {
        storage->ExecuteScript(QString::fromLatin1(kFixture));
        engine = newEngine();
        settle();
    }
    CProject &project() { return *engine->project(); }
    // Builds a second engine on the same storage and compares the two whole models. The live
    // engine has followed the edits step by step while the fresh one has just read the tables, so
    // a difference means that an incremental reload missed or misplaced something.
    void expectModelMatchesFreshLoad() {
        auto fresh = newEngine(false);
        expectSameModel(*engine->project(), *fresh->project());
    }
    // The cast is unchecked: it relies on the project's tasks being CTask objects. The record
    // comes back by value, so the tests hold a snapshot that later edits do not alter.
    static TaskRecord record(ITask *task) { return static_cast<CTask *>(task)->storedRecord(); }
};

// Task 2 has a value in each inserted column and task 3 leaves many of them NULL, so the pair
// covers both the stored values and what the loader puts in place of missing ones.
TEST_F(EngineObjectLoadTest, TasksLoadWithEveryStoredColumn) {
    // The script inserts tasks 2 and 3 only; the third is the summary task with ID 1, which the
    // storage already holds and which the script names as a parent.
    ASSERT_EQ(project().GetTasksList().size(), 3);
    const TaskRecord design = record(project().GetTask(DBOID(2)));
    EXPECT_EQ(design.name, "Design");
    EXPECT_EQ(design.taskType, ETaskType::FixedWork);
    EXPECT_EQ(design.constraintType, ETaskConstraintType::StartNoEarlierThan);
    // The constraint date is stored with a "T" between date and time and the actual start with a
    // space. Both spellings have to give the same UTC moment.
    EXPECT_EQ(design.constraintDate, QDateTime(QDate(2024, 3, 4), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(design.actualStart, QDateTime(QDate(2024, 3, 4), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(design.priority, 700);
    // The fixture spells its flags in several ways: 'True', 'true', '1', 'False', 'false' and a
    // plain 0. The loader must read them all, so a text such as 'false' may not count as true
    // merely because it is not empty.
    EXPECT_TRUE(design.estimated) << "'True'";
    EXPECT_TRUE(design.milestone) << "'1'";
    EXPECT_EQ(design.durationDisplayType, DurationType(EDurationType(5)));
    EXPECT_EQ(design.fixedCostAccrual, EAccrueAtType::Start);
    EXPECT_EQ(design.fixedCost, 12.5);
    EXPECT_EQ(design.calendarId, DBOID(4));
    EXPECT_EQ(design.plannedOvertimeWork, Duration(3600));
    EXPECT_TRUE(design.ignoreResourceCalendars) << "a reopened document schedules as it was saved";
    EXPECT_EQ(design.externalId, DBOID(77));
    EXPECT_FALSE(design.expanded);
    EXPECT_TRUE(design.rollup);

    const TaskRecord build = record(project().GetTask(DBOID(3)));
    EXPECT_EQ(build.parentId, DBOID(2));
    EXPECT_FALSE(build.estimated) << "'false'";
    EXPECT_FALSE(build.milestone) << "0";
    EXPECT_FALSE(build.ignoreResourceCalendars) << "'False'";
    // A NULL Calendar_ID becomes an ID that isValid rejects, which keeps "no calendar of its own"
    // apart from a real calendar number.
    EXPECT_FALSE(isValid(build.calendarId));
    EXPECT_EQ(build.fixedCostAccrual, EAccrueAtType::Prorated) << "NULL takes the column's default";
    EXPECT_FALSE(build.expanded) << "no attributes row";
    EXPECT_FALSE(build.rollup);
    // The summary task is the root of the tree, so its parent ID is invalid and does not point to
    // a task.
    EXPECT_FALSE(isValid(record(project().GetTask(DBOID(1))).parentId));
    EXPECT_EQ(project().tasks().GetChildTasks(DBOID(2)).size(), 1);
}

// Ann's row is filled in completely while Bob's is mostly NULL. The rate rows are then followed
// from their groups, including a group without any rows and the group of the resource that the
// script does not insert.
TEST_F(EngineObjectLoadTest, ResourcesRateGroupsAndRatesLoad) {
    ASSERT_EQ(project().GetResourcesList().size(), 3);
    auto *ann = static_cast<CResource *>(project().GetResource(DBOID(2)));
    EXPECT_EQ(ann->GetName(), "Ann");
    EXPECT_EQ(ann->GetEmail(), "ann@example.org");
    EXPECT_EQ(ann->GetDepartment(), "R&D");
    EXPECT_EQ(ann->GetAccrueAt(), EAccrueAtType::Start);
    EXPECT_EQ(ann->fields().maxUnits, 50.0);
    EXPECT_EQ(ann->GetCalendarID(), DBOID(20));
    EXPECT_EQ(ann->GetExternalID(), DBOID(5));
    // Ann has groups 2 and 3, and only 3 carries Default_Flag 'True'. The default therefore
    // follows the flag, not the first group in the table.
    EXPECT_EQ(ann->defaultRateGroupID(), DBOID(3));
    auto *bob = static_cast<CResource *>(project().GetResource(DBOID(3)));
    EXPECT_EQ(bob->GetType(), EResourceType::Material);
    EXPECT_EQ(bob->fields().maxUnits, 0.0) << "NULL Max_Units reads as 0";
    EXPECT_EQ(bob->defaultRateGroupID(), DBOID(4)) << "Default_Flag 1";

    const RateGroupRates &b = project().GetRateGroup(DBOID(3))->GetRates();
    // Group 3 owns rows 10, 11 and 12. Row 10 has neither a start nor a finish date, which makes
    // it the default rate; the other two go to DatedRates.
    EXPECT_EQ(b.DefaultRate.ID, DBOID(10));
    EXPECT_EQ(b.DefaultRate.CostPerUse, 5.0);
    ASSERT_EQ(b.DatedRates.size(), 2u);
    EXPECT_EQ(b.DatedRates[0].ID, DBOID(11)) << "dated rates keep row order";
    EXPECT_EQ(b.DatedRates[0].Currency, 2);
    EXPECT_FALSE(b.DatedRates[0].FinishDate.isValid()) << "a rate with only a start date is dated";
    // The column holds only '2024-12-31', and a date without a time reads as midnight UTC at the
    // start of that day.
    EXPECT_EQ(b.DatedRates[1].FinishDate, QDateTime(QDate(2024, 12, 31), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(project().GetRateGroup(DBOID(2))->GetRates() == RateGroupRates())
        << "a group without rows gets a new default rate";
    // Row 13 stores rates of 99 for group 1, yet the group still equals a default-constructed
    // RateGroupRates, so that row must not reach the model.
    EXPECT_TRUE(project().GetRateGroup(DBOID(1))->GetRates() == RateGroupRates())
        << "the placeholder resource's group keeps its rates";
}

TEST_F(EngineObjectLoadTest, AssignmentsLoadWithTheirChainsAndOvertime) {
    ASSERT_EQ(project().GetAssignmentsList().size(), 3);
    IAssignment *half = project().GetAssignment(DBOID(2));
    EXPECT_EQ(half->GetNotes(), "half");
    EXPECT_EQ(half->GetUnits(), 50.0);
    // Request_Demand is stored as the number 1 and has to arrive as the matching enum value.
    EXPECT_EQ(half->GetRequestDemand(), ERequestDemandType::Request);
    EXPECT_EQ(half->GetOvertimeWork(), Duration(1800));
    EXPECT_EQ(half->GetRateGroupID(), DBOID(3));
    // Only the phase IDs are collected, in the order the assignment returns them. Row 102 has no
    // Previous_ID and so is the head, 100 names 102, and 101 names 100. Row 103 names 999, which
    // no row has, so a walk from the head never reaches it.
    std::vector<int> chain;
    for (const TimePhasePtr &phase : half->GetTimePhases())
        chain.push_back(phase->id.value());
    EXPECT_EQ(chain, (std::vector<int>{102, 100, 101})) << "the chain order, not the row order; 103 is off the chain";
    // The front phase is row 102, not the first inserted row. Its load of 14400 over a duration of
    // 28800 is one half, in line with the assignment's 50 units.
    const TimePhase &first = *half->GetTimePhases().front();
    EXPECT_EQ(first.timeType, ETimePhaseType::ActualWork);
    EXPECT_EQ(first.duration, Duration(28800));
    EXPECT_EQ(first.load, 14400);
    EXPECT_TRUE(first.overtime);
    // The size is asserted because the next lines index both entries. Row 2 starts on 4 March and
    // row 1 on 5 March, so the later inserted row comes first; its NULL Units reads as 0.
    ASSERT_EQ(half->GetActualOvertimeWorkData().size(), 2u);
    EXPECT_EQ(half->GetActualOvertimeWorkData()[0].id, DBOID(2)) << "sorted by start";
    EXPECT_EQ(half->GetActualOvertimeWorkData()[0].units, 0.0);
    EXPECT_EQ(half->GetActualOvertimeWorkData()[1].load, 7200);
    // These two lookups go from a resource and from a task to their assignments, so they check
    // that loading also fills those relations and not just the list of assignments.
    EXPECT_EQ(project().assignments().GetResourceAssignments(DBOID(3)).size(), 1);
    EXPECT_EQ(engine->getTaskAssignments(DBOID(2)).size(), 1);
}

// Damaged rows: a code out of range refuses the document and names the row; nothing is shown.
TEST_F(EngineObjectLoadTest, CodesOutOfRangeRefuseTheDocument) {
    // Each case damages one code column in one row, and the second field is the column name that
    // the error message must contain.
    const struct {
        const char *sql, *column;
    } cases[] = {
        {"UPDATE Tasks SET Task_Type = 9 WHERE ID = 2;", "Task_Type"},
        {"UPDATE Tasks SET Constraint_Type = 0 WHERE ID = 2;", "Constraint_Type"},
        {"UPDATE Tasks SET Duration_Display_Type = 15 WHERE ID = 3;", "Duration_Display_Type"},
        {"UPDATE Resources SET Resource_Type = 3 WHERE ID = 2;", "Resource_Type"},
        {"UPDATE Resources SET Resource_Accrue_Type = 7 WHERE ID = 3;", "Resource_Accrue_Type"},
        {"UPDATE Resource_Rates SET Period = 8 WHERE ID = 11;", "Period"},
        {"UPDATE Assignments SET Request_Demand = 5 WHERE ID = 2;", "Request_Demand"},
        {"UPDATE Time_Phased SET Time_Type = 4 WHERE ID = 100;", "Time_Type"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // The damage is made inside a transaction so that the undo at the end of the loop body can
        // take it back.
        storage->BeginTransaction(QStringLiteral("damage"));
        storage->ExecuteScript(QStringLiteral("PRAGMA ignore_check_constraints = ON;") + QString::fromLatin1(c.sql) +
                               QStringLiteral("PRAGMA ignore_check_constraints = OFF;"));
        storage->EndTransaction(true, false);
        // This engine is created directly, and not through newEngine, so that initialize runs
        // inside the try block and the engine is still there to be inspected after the error.
        auto broken = CHeapComObject<CountingEngine>::Create(config.get(), storage.get(), nullptr);
        try {
            broken->initialize(true);
            // Reached only if initialize returns normally. ADD_FAILURE records the failure without
            // leaving the function, so the undo below still runs and the remaining cases start
            // from sound rows.
            ADD_FAILURE() << "the load must fail";
        } catch (const CModelLoadError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.column))) << error.what();
        }
        // A refused load may leave nothing half read behind: even tasks and assignments whose own
        // rows are sound must be absent from the project.
        EXPECT_TRUE(broken->project()->GetTasksList().isEmpty());
        EXPECT_TRUE(broken->project()->GetAssignmentsList().isEmpty());
        // Restores the row before the next case. Without it the Task_Type of 9 would still be in
        // task 2 when the Constraint_Type case runs, and the error could name the wrong column.
        undoStack.undo();
    }
}

// Overtime of an assignment the document does not hold belongs to nothing the plan holds: opening
// drops it and names it, where it once refused the document in the program's internal words.
TEST_F(EngineObjectLoadTest, OvertimeOfAMissingAssignmentIsDroppedAndNamed) {
    storage->ExecuteScript("INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, Load) VALUES (9, 42, 0);");
    auto fresh = newEngine(false);
    // The number in the message is the missing assignment's ID, 42, and not the overtime row's own
    // ID, 9. The count at the end is the number of rows dropped for it.
    EXPECT_EQ(fresh->openingRepairs(),
              QStringList{QStringLiteral("The actual overtime stored for an assignment the file does not hold (row 42) was "
                                         "dropped: 1 row(s).")});
    // The query goes to the database itself: opening must delete the row from the table, not
    // merely leave it out of the model.
    CSqlQueryPtr left = storage->GetQuery(QStringLiteral("SELECT COUNT(*) FROM Actual_Overtime_Work WHERE Assignment_ID = 42;"));
    left->execute();
    ASSERT_TRUE(left->next());
    EXPECT_EQ(left->value(0).toInt(), 0);
}

// Every table in one named transaction: commit, undo and redo each leave the model equal to a
// fresh load of the database, and the objects that stay keep their identity.
TEST_F(EngineObjectLoadTest, UndoAndRedoOfEveryTableMatchAFreshLoad) {
    // These pointers are taken before the edit and compared after it, so the reload has to update
    // the existing objects in place. Replacing an object by an equal new one would fail here.
    ITask *design = project().GetTask(DBOID(2));
    IResource *ann = project().GetResource(DBOID(2));
    IAssignment *half = project().GetAssignment(DBOID(2));
    // The edit turns the tree around: Design was the parent of Build and ends up as its child.
    // After the first statement tasks 2 and 3 name each other as parent, and only the second
    // breaks the loop, so the reload has to work from the final rows. Rate 10 also gains a start
    // date and rate 11 goes, which leaves group 3 with dated rows only, while group 2 gets its
    // first row.
    namedTransaction("Rework",
                     "UPDATE Tasks SET Task_Name = 'Design!', Actual_Finish = '2024-03-08T17:00:00', "
                     "  Overtime_Work = 60, Ignore_Resource_Calendars = 'false', Parent_ID = 3 WHERE ID = 2;"
                     "UPDATE Tasks SET Parent_ID = 1 WHERE ID = 3;"
                     "UPDATE Tasks_Attributes SET Rollup_Flag = 'false', Expanded_Flag = 'true' WHERE Task_ID = 2;"
                     "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                     "  VALUES (4, 1, 3, 'Test', 'false', 'false');"
                     "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (4, 'True', 'True');"
                     "UPDATE Resources SET Resource_Email = 'ann@example.com', External_Path = 'p2.kvt', "
                     "  Max_Units = 80 WHERE ID = 2;"
                     "UPDATE Resource_Rate_Groups SET Default_Flag = 'false' WHERE ID = 3;"
                     "UPDATE Resource_Rate_Groups SET Default_Flag = 'true', Rate_Group_Name = 'A2' WHERE ID = 2;"
                     "UPDATE Resource_Rate_Groups SET Rate_Group_Name = 'A3' WHERE ID = 4;"
                     "UPDATE Resource_Rates SET Start_Date = '2023-01-01' WHERE ID = 10;"
                     "UPDATE Resource_Rates SET Standard_Rate = 55 WHERE ID = 12;"
                     "INSERT INTO Resource_Rates (ID, Group_ID, Standard_Rate, Period) VALUES (14, 2, 30, 2);"
                     "DELETE FROM Resource_Rates WHERE ID = 11;"
                     "DELETE FROM Assignments WHERE ID = 3;"
                     "UPDATE Assignments SET Resource_ID = 3, Rate_Group_ID = 4, Units = 25 WHERE ID = 2;"
                     "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID) VALUES (4, 4, 2, 2);"
                     "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Previous_ID) "
                     "  VALUES (105, 4, 2, 3600, 3600, 2, NULL);"
                     "INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load) "
                     "  VALUES (3, 4, '2024-03-06T17:00:00', '2024-03-06T18:00:00', 3600);");
    expectModelMatchesFreshLoad();
    EXPECT_EQ(project().GetTask(DBOID(2)), design) << "tasks keep their identity";
    EXPECT_EQ(project().GetResource(DBOID(2)), ann);
    EXPECT_EQ(project().GetAssignment(DBOID(2)), half);
    // Build had no children before; its one child is now Design, so the child lists have followed
    // the new parents.
    EXPECT_EQ(project().tasks().GetChildTasks(DBOID(3)).size(), 1);
    // Assignment 3 was the only one on Bob and has been deleted, so the first entry is assignment
    // 2, moved over from Ann. The old entry must be gone from the list as well.
    EXPECT_EQ(project().assignments().GetResourceAssignments(DBOID(3)).first(), half);

    // All the statements ran in one named transaction, so a single undo takes them back together,
    // including the inserted task 4.
    undoStack.undo();
    expectModelMatchesFreshLoad();
    EXPECT_EQ(project().GetTask(DBOID(2)), design);
    EXPECT_EQ(project().tasks().findById(DBOID(4)), nullptr);
    undoStack.redo();
    expectModelMatchesFreshLoad();
    // A second undo after the redo checks that the redo left the history able to reverse the same
    // edit again.
    undoStack.undo();
    expectModelMatchesFreshLoad();
}

// Which tables ask the flush for a scheduling pass.
TEST_F(EngineObjectLoadTest, ReloadAsksForRecalculationPerTable) {
    // The flag says whether the edit must lead to a scheduling pass. Tasks, assignments, time
    // phases and actual overtime do; task attributes, resources, rate groups and rates only
    // reload.
    const struct {
        const char *sql;
        bool recalc;
    } cases[] = {
        {"UPDATE Tasks SET Priority = 1 WHERE ID = 2;", true},
        {"UPDATE Tasks_Attributes SET Rollup_Flag = 'false' WHERE Task_ID = 2;", false},
        {"UPDATE Resources SET Resource_Name = 'X' WHERE ID = 2;", false},
        {"UPDATE Resource_Rate_Groups SET Rate_Group_Name = 'X' WHERE ID = 2;", false},
        {"UPDATE Resource_Rates SET Standard_Rate = 1 WHERE ID = 12;", false},
        {"UPDATE Assignments SET Units = 10 WHERE ID = 2;", true},
        {"UPDATE Time_Phased SET Duration = 10 WHERE ID = 104;", true},
        {"UPDATE Actual_Overtime_Work SET Load = 10 WHERE ID = 1;", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // Runs whatever is still queued, such as the pass caused by the undo of the previous case,
        // before the counter is cleared. Without this, that pass would be counted for the wrong
        // edit.
        settle();
        engine->passes = 0;
        namedTransaction("Edit", c.sql);
        settle();
        // The count is exact: an edit that needs scheduling gets one pass and not several, and the
        // others get none.
        EXPECT_EQ(engine->passes, c.recalc ? 1 : 0);
        undoStack.undo();
        expectModelMatchesFreshLoad();
    }
}

TEST_F(EngineObjectLoadTest, ReloadAfterAFailedRowReadsTheWholeModel) {
    // Time phases of an assignment the model does not know: the row-by-row reload cannot place
    // them, so the model is read again whole and still matches the database.
    storage->ExecuteScript("INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID) VALUES (9, 3, 2, 2);");
    // Only the phase is inserted through the named transaction, so the reload hears of a
    // Time_Phased row whose assignment 9 is in the database but not in the live model.
    namedTransaction("Phase", "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) "
                              "  VALUES (200, 9, 2, 60, 60, 2);");
    expectModelMatchesFreshLoad();
    // The transaction touched only Time_Phased, so finding assignment 9 in the model shows that
    // the tables were read again as a whole. Phase 200 has no Previous_ID and forms a chain of
    // one.
    EXPECT_EQ(project().GetAssignment(DBOID(9))->GetTimePhases().size(), 1u);
}

}  // namespace
