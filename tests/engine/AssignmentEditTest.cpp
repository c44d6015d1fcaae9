// Assignment edits: the single columns with the effort-driven units rule, the rate group check,
// the duration and time-phase edits of the chain and the actual overtime intervals.

#include "ChainFixture.h"

#include "model/Assignment.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct AssignmentEdit : ::testing::Test {
    ChainFixture f;
    QString column(int assignment, const char *name) {
        return scalar(*f.storage, QStringLiteral("SELECT %1 FROM Assignments WHERE ID = %2")
                                      .arg(QLatin1String(name))
                                      .arg(assignment))
            .toString();
    }
    QStringList overtime() {
        return rows(*f.storage, "SELECT start, finish, Load, Units FROM Actual_Overtime_Work ORDER BY start");
    }
};

TEST_F(AssignmentEdit, SingleColumnsAndTheirUndo) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}});
    f.start();
    f.engine->editAssignmentNotes(DBOID(10), "night shift");
    f.engine->editAssignmentRequestDemand(DBOID(10), ERequestDemandType::Demand);
    f.engine->editAssignmentOvertimeWork(DBOID(10), Duration(2 * H));
    f.settle();
    EXPECT_EQ(column(10, "Assignment_Notes"), "night shift");
    EXPECT_EQ(column(10, "Request_Demand"), "2");
    EXPECT_EQ(column(10, "Overtime_Work"), "7200");
    EXPECT_EQ(f.assignment(10)->GetNotes(), "night shift");
    ASSERT_EQ(f.undoStack.count(), 3);
    EXPECT_EQ(f.undoStack.text(0), "Edit Assignment Notes");
    EXPECT_EQ(f.undoStack.text(1), "Edit Assignment Request/Demand");
    EXPECT_EQ(f.undoStack.text(2), "Edit Assignment overtime work");

    // Equal values: no step.
    f.engine->editAssignmentNotes(DBOID(10), "night shift");
    f.engine->editAssignmentRequestDemand(DBOID(10), ERequestDemandType::Demand);
    f.engine->editAssignmentOvertimeWork(DBOID(10), Duration(2 * H));
    f.engine->editAssignmentUnits(DBOID(10), 100);
    EXPECT_EQ(f.undoStack.count(), 3);

    f.undoStack.undo();
    f.undoStack.undo();
    f.undoStack.undo();
    EXPECT_EQ(column(10, "Assignment_Notes"), "");
    EXPECT_EQ(f.assignment(10)->GetRequestDemand(), ERequestDemandType::None);
    EXPECT_THROW(f.engine->editAssignmentNotes(DBOID(99), "x"), std::logic_error);
}

TEST_F(AssignmentEdit, UnitsOfFixedWorkTaskSetTheDuration) {
    f.addTask(2, 5);
    const int a = f.addResource();
    const int b = f.addResource();
    const int m = f.addResource(2);
    f.addAssignment(2, {{Remaining, 12 * H}}, a);
    f.addAssignment(2, {{Remaining, 12 * H}}, b);
    f.addAssignment(2, {{Remaining, 12 * H}}, m, 500);
    f.start();
    ASSERT_EQ(f.task(2)->GetWork(), Duration(24 * H));
    f.engine->editAssignmentUnits(DBOID(10), 50);
    f.settle();
    EXPECT_EQ(column(10, "Units"), "50");
    // 24 h of work at 50 % + 100 %: the material resource's units do not count.
    EXPECT_EQ(f.task(2)->GetDuration(), Duration(57600));
}

TEST_F(AssignmentEdit, UnitsOfTaskWithoutWorkOnlyWriteTheColumn) {
    f.addTask(2, 1);  // fixed duration: not effort-driven
    f.addAssignment(2, {{Remaining, 8 * H}}, f.addResource());
    f.start();
    const QStringList before = f.phaseTable();
    f.engine->editAssignmentUnits(DBOID(10), 50);
    f.settle();
    EXPECT_EQ(column(10, "Units"), "50");
    EXPECT_EQ(f.phaseTable(), before);
    EXPECT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), "Edit Assignment Units");
}

TEST_F(AssignmentEdit, UnitsWithOnlyMaterialLeftLeaveTheDuration) {
    f.addTask(2, 5);
    const int w = f.addResource();
    const int m = f.addResource(2);
    f.addAssignment(2, {{Remaining, 8 * H}}, w);
    f.addAssignment(2, {{Remaining, 8 * H}}, m);
    f.start();
    const Duration duration = f.task(2)->GetDuration();
    EXPECT_NO_THROW(f.engine->editAssignmentUnits(DBOID(10), 0));
    f.settle();
    EXPECT_EQ(column(10, "Units"), "0");
    EXPECT_EQ(f.task(2)->GetDuration(), duration);
}

TEST_F(AssignmentEdit, RateGroupMustBelongToTheResource) {
    f.addTask(2);
    const int r = f.addResource();
    const int other = f.addResource();
    f.addAssignment(2, {{Remaining, 8 * H}}, r);
    f.start();
    try {
        f.engine->editAssignmentRateGroup(DBOID(10), DBOID(other));
        ADD_FAILURE();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Assignment's resource and rate group do not match!");
    }
    f.engine->editAssignmentRateGroup(DBOID(10), DBOID(r));  // the current one
    EXPECT_EQ(f.undoStack.count(), 0);
    f.engine->editAssignmentRateGroup(DBOID(10), DBOID(r + 50));
    EXPECT_EQ(column(10, "Rate_Group_ID"), QString::number(r + 50));
    EXPECT_EQ(f.assignment(10)->GetRateGroupID(), DBOID(r + 50));
    EXPECT_EQ(f.undoStack.text(0), "Edit Assignment Rate Group");
    EXPECT_EQ(f.engine->getRateGroupAssignments(DBOID(r + 50)).size(), 1);
    f.undoStack.undo();
    EXPECT_EQ(f.assignment(10)->GetRateGroupID(), DBOID(r));
    EXPECT_TRUE(f.engine->getRateGroupAssignments(DBOID(r + 50)).isEmpty());
    EXPECT_THROW(f.engine->editAssignmentRateGroup(DBOID(10), DBOID(999)), std::logic_error);
}

TEST_F(AssignmentEdit, DurationCutsInTheSecondChunkAndGrowsAtTheEnd) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}});
    f.start();
    const QStringList before = f.phaseTable();
    // 20 hours from the task's start end on Wednesday 13:00, inside the second chunk.
    f.engine->editAssignmentDuration(DBOID(10), Duration(20 * H));
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"2/28800/28800", "3/28800/28800", "2/14400/14400"}));
    EXPECT_EQ(f.undoStack.text(f.undoStack.count() - 1), "Edit Assignment Duration");
    f.engine->editAssignmentDuration(DBOID(10), Duration(24 * H));
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"2/28800/28800", "3/28800/28800", "2/28800/28800"}));
    while (f.undoStack.canUndo())
        f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.phaseTable(), before);
}

TEST_F(AssignmentEdit, TimePhasesReplaceTheChain) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}});
    f.start();
    const QStringList before = f.phaseTable();
    auto phase = [](ETimePhaseType type, std::int64_t seconds) {
        auto p = std::make_shared<TimePhase>();
        p->id = DBOID(4711);  // not used
        p->timeType = type;
        p->duration = Duration(seconds);
        p->load = seconds;
        return p;
    };
    f.engine->setAssignmentTimePhases(DBOID(10), {phase(Actual, 4 * H), phase(Gap, 4 * H), phase(Remaining, 4 * H)});
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"1/14400/14400", "3/14400/14400", "2/14400/14400"}));
    EXPECT_EQ(f.undoStack.text(0), "Set TimePhases for assignmnet");
    EXPECT_EQ(scalar(*f.storage, "SELECT count(*) FROM Time_Phased WHERE Assignment_ID = 10 AND Previous_ID IS NULL")
                  .toInt(),
              1);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.phaseTable(), before);
}

TEST_F(AssignmentEdit, RefusedRowLeavesTheOldChainAndNoStep) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}});
    f.start();
    const QStringList before = f.phaseTable();
    auto good = std::make_shared<TimePhase>();
    good->timeType = Remaining;
    good->duration = Duration(H);
    auto bad = std::make_shared<TimePhase>(*good);
    bad->timeType = ETimePhaseType{7};  // outside the column's CHECK range
    EXPECT_ANY_THROW(f.engine->setAssignmentTimePhases(DBOID(10), {good, bad}));
    f.settle();
    EXPECT_EQ(f.phaseTable(), before);
    EXPECT_EQ(f.undoStack.count(), 0);
    EXPECT_EQ(f.assignment(10)->GetTimePhases().size(), 3u);
}

TEST_F(AssignmentEdit, ActualOvertimeInsertDeleteAndCut) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}});
    f.start();
    const QDateTime day = f.at("2027-01-04 00:00");
    const QDateTime next = f.at("2027-01-05 00:00");
    f.engine->setAssignmentActualOvertimeWork(DBOID(10), day, next, int(4 * H));
    f.settle();
    EXPECT_EQ(overtime(), QStringList({"2027-01-04T00:00:00|2027-01-04T04:00:00|0|0"}));
    EXPECT_EQ(f.undoStack.text(0), "Change actual overtime work for assignment");

    f.engine->setAssignmentActualOvertimeWork(DBOID(10), day, next, int(2 * H));
    f.settle();
    EXPECT_EQ(overtime(), QStringList({"2027-01-04T00:00:00|2027-01-04T02:00:00|0|0"}));

    f.engine->setAssignmentActualOvertimeWork(DBOID(10), day, next, 0);
    f.settle();
    EXPECT_TRUE(overtime().isEmpty());

    // Nothing for an empty period.
    f.engine->setAssignmentActualOvertimeWork(DBOID(10), day, day, int(H));
    EXPECT_EQ(f.undoStack.count(), 3);
    f.undoStack.undo();
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(overtime(), QStringList({"2027-01-04T00:00:00|2027-01-04T04:00:00|0|0"}));
}

TEST_F(AssignmentEdit, ActualOvertimeClearsAndKeepsTheRestOfAWiderRow) {
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 8 * H}});
    f.sql("INSERT INTO Actual_Overtime_Work (Assignment_ID, start, finish, Load, Units) VALUES "
          "(10, '2027-01-04T20:00:00', '2027-01-05T03:00:00', 0, 0)");
    f.start();
    // The day of Tuesday set to 1 hour: the row from Monday evening keeps Monday, gets 1 hour of
    // Tuesday, and its part after Tuesday stays.
    f.engine->setAssignmentActualOvertimeWork(DBOID(10), f.at("2027-01-05 00:00"), f.at("2027-01-05 02:00"),
                                              int(H));
    f.settle();
    EXPECT_EQ(overtime(), QStringList({"2027-01-04T20:00:00|2027-01-05T01:00:00|0|0",
                                       "2027-01-05T02:00:00|2027-01-05T03:00:00|0|0"}));
}

}  // namespace
