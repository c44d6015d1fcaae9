// The time-phase writers on a real document database: insert, split, defragment, actual overtime,
// and every statement checked.

#include "../storage/SqlTestSupport.h"

#include "engine/Calendar.h"
#include "engine/TimePhaseWriter.h"
#include "storage/SqlException.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Durations and loads are in seconds, so 2 * H appears in the table as 7200.
constexpr std::int64_t H = 3600;
constexpr auto Actual = ETimePhaseType::ActualWork;
constexpr auto Remaining = ETimePhaseType::RemainingWork;

// Each test gets its own new document with the chunk tables emptied, calls the writer, and reads
// the rows back by SQL. The chunks of an assignment form a chain: each row names the one before it
// in Previous_ID, and the first has NULL.
struct TimePhaseStore : ::testing::Test {
    // A new document already has the assignment of the summary task to "Unassigned".
    TimePhaseStore()
        : storage(newDocument()), writer(storage.get()),
          assignment(scalar(*storage, QStringLiteral("SELECT ID FROM Assignments;")).toInt()) {
        // The tests count on an empty table in which the first inserted chunk gets ID 1, the next
        // 2 and so on.
        storage->ExecuteScript(QStringLiteral("DELETE FROM Time_Phased; DELETE FROM Actual_Overtime_Work;"));
    }
    // Appends a chunk after `previous`, as the engine lays a chain down.
    DBOID chunk(const DBOID &previous, ETimePhaseType type, std::int64_t seconds, bool overtime = false) {
        // Load equals duration, which is full-time work. The invalid successor means that no later
        // chunk has to be linked to the new one.
        return writer.insertTimePhase(assignment, previous, type, Duration(seconds), seconds, INVALID_DBOID, overtime);
    }
    QStringList table() {
        return rows(*storage, QStringLiteral("SELECT ID, Previous_ID, Time_Type, Duration, Load, Load_Units, "
                                             "Overtime_Flag FROM Time_Phased ORDER BY ID;"));
    }
    // Members are initialised in the order declared, and both the writer and the assignment's ID
    // are made from the storage, so it must stay first.
    std::shared_ptr<CSqlStorage> storage;
    CTimePhaseWriter writer;
    const DBOID assignment;
};

// Only the identifier is set, which is enough for updates that find their row by it.
TimePhase phaseWithId(const DBOID &id) {
    TimePhase phase;
    phase.id = id;
    return phase;
}

}  // namespace

TEST_F(TimePhaseStore, InsertLinksBetweenNeighbours) {
    const DBOID a = chunk(INVALID_DBOID, Remaining, 2 * H);
    const DBOID c = chunk(a, Remaining, 4 * H);
    EXPECT_EQ(table(), QStringList({"1|NULL|2|7200|7200|2|false", "2|1|2|14400|14400|2|false"}));
    // Inserting between rows 1 and 2 changes two links: the new row 3 names 1 as its predecessor,
    // and row 2 is moved from 1 to 3. The chain then reads 1, 3, 2, so ID order is not chain
    // order.
    const DBOID b = writer.insertTimePhase(assignment, a, Actual, Duration(3 * H), 3 * H, c);
    EXPECT_EQ(b, DBOID(3));
    EXPECT_EQ(rows(*storage, "SELECT ID, Previous_ID FROM Time_Phased ORDER BY ID;"),
              QStringList({"1|NULL", "2|3", "3|1"}));
}

TEST_F(TimePhaseStore, SplitEightHoursAtThree) {
    Calendar calendar;
    WorkWeek week;
    DayCalendar workday;
    workday.shifts = {TimeShift(QTime(9, 0), QTime(13, 0)), TimeShift(QTime(14, 0), QTime(18, 0))};
    // All seven days get the same 09:00-13:00 and 14:00-18:00 shifts, so the result does not
    // depend on the weekday.
    for (int d = 1; d <= 7; ++d)
        week.setDayCalendar(d, workday);
    calendar.assignStdWeek(week);

    const DBOID first = chunk(INVALID_DBOID, Remaining, 8 * H);
    const DBOID successor = chunk(first, Remaining, 1 * H);
    auto phase = std::make_shared<TimePhase>();
    phase->id = first;
    phase->assignmentId = assignment;
    phase->timeType = Remaining;
    phase->duration = Duration(8 * H);
    phase->load = 8 * H;
    phase->start = QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC);
    const TimePhases phases{phase};
    // Three working hours after 09:00.
    const DBOID second = writer.splitTimePhase(calendar, phases, 0, QDateTime(QDate(2024, 1, 8), QTime(12, 0), Qt::UTC),
                                               Actual, Remaining, successor);
    // From 09:00 to 12:00 is 10800 seconds, which stay in row 1 as actual work. The other 5 of the
    // 8 hours, 18000 seconds, go to the new row 3 as remaining work, and the old successor now
    // follows row 3.
    EXPECT_EQ(rows(*storage, "SELECT ID, Previous_ID, Time_Type, Duration, Load FROM Time_Phased ORDER BY ID;"),
              QStringList({"1|NULL|1|10800|10800", "2|3|2|3600|3600", "3|1|2|18000|18000"}));
    EXPECT_EQ(second, DBOID(3));

    // An overtime chunk splits into two overtime chunks.
    phase->id = successor;
    phase->duration = Duration(1 * H);
    phase->load = 1 * H;
    // The flag is set on the object only, while row 2 was stored without it. The new row 4 must
    // therefore take its flag from the phase passed in.
    phase->overtime = true;
    writer.updateTimePhaseValue(*phase, CTimePhaseWriter::EColumn::Time_Type, 2);
    writer.splitTimePhase(calendar, phases, 0, QDateTime(QDate(2024, 1, 8), QTime(9, 30), Qt::UTC), Remaining,
                          Remaining, INVALID_DBOID);
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Flag FROM Time_Phased WHERE ID = 4;"), QStringList({"true"}));
}

TEST_F(TimePhaseStore, DefragmentMergesARunIntoItsLatestChunk) {
    writer.DefragmentTimePhases(assignment);  // no chunk: nothing
    const DBOID only = chunk(INVALID_DBOID, Remaining, 2 * H);
    writer.DefragmentTimePhases(assignment);
    EXPECT_EQ(table().size(), 1);

    const DBOID b = chunk(only, Remaining, 3 * H);
    const DBOID c = chunk(b, Remaining, 4 * H);
    writer.DefragmentTimePhases(assignment);
    // The run of 2 + 3 + 4 hours becomes one chunk of 32400 seconds under the last identifier. It
    // takes over the first chunk's place in the chain, hence NULL as its predecessor.
    EXPECT_EQ(table(), QStringList({QStringLiteral("%1|NULL|2|32400|32400|2|false").arg(c.value())}));
}

TEST_F(TimePhaseStore, DefragmentKeepsTheFirstPredecessorAndTheKinds) {
    // actual 1 h | remaining 2, 3, 4 h | overtime remaining 5 h | remaining 6 h | actual 7 h
    const DBOID a = chunk(INVALID_DBOID, Actual, 1 * H);
    const DBOID r2 = chunk(a, Remaining, 2 * H);
    const DBOID r3 = chunk(r2, Remaining, 3 * H);
    const DBOID r4 = chunk(r3, Remaining, 4 * H);
    // Overtime breaks the run although the type is the same, so the 6 hours after it may not join
    // the 9 hours before it.
    const DBOID o5 = chunk(r4, Remaining, 5 * H, true);
    const DBOID r6 = chunk(o5, Remaining, 6 * H);
    chunk(r6, Actual, 7 * H);
    writer.DefragmentTimePhases(assignment);
    // Row 4 holds the merged 9 hours and now names row 1, the predecessor of the run's first
    // chunk. Row 5 already named row 4, so keeping the last identifier leaves the link after the
    // run valid.
    EXPECT_EQ(table(), QStringList({"1|NULL|1|3600|3600|2|false", "4|1|2|32400|32400|2|false",
                                    "5|4|2|18000|18000|2|true", "6|5|2|21600|21600|2|false",
                                    "7|6|1|25200|25200|2|false"}));
}

TEST_F(TimePhaseStore, ActualOvertimeRows) {
    const QDateTime start(QDate(2024, 1, 8), QTime(18, 0), Qt::UTC);
    // The finish is derived from the start and the seconds of work: 18:00 plus 2 hours is 20:00.
    // Load and Units are stored as 0.
    const DBOID row = writer.insertActualOvertimeWork(assignment, start, 2 * H);
    EXPECT_EQ(rows(*storage, "SELECT Assignment_ID, start, finish, Load, Units FROM Actual_Overtime_Work;"),
              QStringList({QStringLiteral("%1|2024-01-08T18:00:00|2024-01-08T20:00:00|0|0").arg(assignment.value())}));
    // Update takes a start and a finish, not a start and a length, so 19:00 and 20:00 leave one
    // hour.
    writer.updateActualOvertimeWork(row, start.addSecs(H), start.addSecs(2 * H));
    EXPECT_EQ(rows(*storage, "SELECT start, finish FROM Actual_Overtime_Work;"),
              QStringList({"2024-01-08T19:00:00|2024-01-08T20:00:00"}));
    writer.deleteActualOvertimeWork(row);
    EXPECT_TRUE(rows(*storage, "SELECT * FROM Actual_Overtime_Work;").isEmpty());
}

TEST_F(TimePhaseStore, FailuresThrowAndOnlyKnownColumnsAreWritten) {
    const DBOID a = chunk(INVALID_DBOID, Remaining, 2 * H);
    const QStringList before = table();
    // A column given as text must match a known name as a whole, so one that carries a further
    // assignment is refused before the row changes.
    EXPECT_THROW(writer.updateTimePhaseValue(phaseWithId(a), QStringLiteral("Duration = 0, Load"), 5),
                 std::invalid_argument);
    // Overtime_Flag is a real column of the table, yet it is not among those this call accepts.
    EXPECT_THROW(writer.updateTimePhaseValue(phaseWithId(a), QStringLiteral("Overtime_Flag"), true),
                 std::invalid_argument);
    EXPECT_EQ(table(), before);
    writer.updateTimePhaseValue(phaseWithId(a), QStringLiteral("Load"), 9);
    EXPECT_EQ(rows(*storage, "SELECT Load FROM Time_Phased;"), QStringList({"9"}));

    // The schema's checks refuse a chunk of a missing assignment, a dangling predecessor and a bad type.
    EXPECT_THROW(writer.insertTimePhase(DBOID(99), a, Remaining, Duration(H), H, INVALID_DBOID), CSqlException);
    // No chunk has ID 1234, so the predecessor would point nowhere.
    EXPECT_THROW(writer.updateTimePhaseValue(phaseWithId(a), CTimePhaseWriter::EColumn::Previous_ID, 1234),
                 CSqlException);
    EXPECT_THROW(writer.updateTimePhase(phaseWithId(a), ETimePhaseType{7}, Duration(H), H), CSqlException);
    // The one row still has its 7200 seconds and the load of 9 written above: the refused insert
    // added nothing, and the refused updates changed no column, not even the valid duration and
    // load passed along with the bad type.
    EXPECT_EQ(table(), QStringList({"1|NULL|2|7200|9|2|false"}));
}
