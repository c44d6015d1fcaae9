// Splits, chunk moves, resizes and progress on an assignment's chain: the rows after each edit,
// their exact restoration on undo and their return on redo.

#include "ChainFixture.h"
#include "storage/MessageError.h"

#include "engine/ChartEditSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

const DurationType Days(EDurationType::Day);

// One edit on a one-assignment task (task 2, assignment 10) and the chain it leaves.
struct ChainCase {
    const char *name;
    std::vector<ChainRow> rows;
    std::function<void(ChainFixture &)> edit;
    QStringList expected;
};

std::ostream &operator<<(std::ostream &out, const ChainCase &c) { return out << c.name; }

class ChainEdit : public ::testing::TestWithParam<ChainCase> {};

// The start of the task's chunk `index` as the schedule laid it out.
QDateTime chunkStart(ChainFixture &f, int index) { return f.task(2)->GetChunks().at(index).first; }
QDateTime chunkFinish(ChainFixture &f, int index) { return f.task(2)->GetChunks().at(index).second; }

TEST_P(ChainEdit, RowsAfterEditUndoAndRedo) {
    const ChainCase &c = GetParam();
    ChainFixture f;
    f.addTask(2);
    f.addAssignment(2, c.rows);
    f.start();
    const QStringList before = f.phaseTable();
    const int steps = f.undoStack.count();

    c.edit(f);
    f.settle();
    EXPECT_EQ(f.chain(10), c.expected);
    const QStringList after = f.phaseTable();
    ASSERT_GT(f.undoStack.count(), steps);

    while (f.undoStack.count() > steps && f.undoStack.canUndo()) {
        f.undoStack.undo();
        f.settle();
        if (f.undoStack.index() == steps)
            break;
    }
    EXPECT_EQ(f.phaseTable(), before);
    while (f.undoStack.canRedo())
        f.undoStack.redo();
    f.settle();
    EXPECT_EQ(f.phaseTable(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainEdit,
    ::testing::Values(
        ChainCase{"SplitByDaysAtTenCutsTheRow",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) { f.engine->splitAssignment(DBOID(10), f.at("2027-01-04 10:00"), Days); },
                  {"2/3600/3600", "3/28800/28800", "2/54000/54000"}},
        ChainCase{"SplitAtBoundaryCutsNothing",
                  {{Actual, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) {
                      f.engine->splitAssignment(DBOID(10), f.assignment(10)->GetTimePhases()[1]->start, Days);
                  },
                  {"1/28800/28800", "3/28800/28800", "2/28800/28800"}},
        ChainCase{"SplitInsideGapLeavesThreeGaps",
                  {{Remaining, 8 * H}, {Gap, 16 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) { f.engine->splitAssignment(DBOID(10), f.at("2027-01-05 10:00"), Days); },
                  {"2/28800/28800", "3/3600/3600", "3/28800/28800", "3/54000/54000", "2/28800/28800"}},
        ChainCase{"SplitTaskOverRange",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) {
                      f.engine->splitTaskAssignments(DBOID(2), f.at("2027-01-04 11:00"), f.at("2027-01-04 15:00"));
                  },
                  {"2/7200/7200", "3/10800/10800", "2/50400/50400"}},
        ChainCase{"ShiftLaterGrowsGapBefore",
                  {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) {
                      f.engine->shiftTaskWorkTimePhase(DBOID(2), chunkStart(f, 1), chunkFinish(f, 1),
                                                       f.at("2027-01-07 09:00"), f.at("2027-01-07 18:00"));
                  },
                  {"2/28800/28800", "3/57600/28800", "2/28800/28800"}},
        ChainCase{"ShiftLaterShrinksGapAfter",
                  {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}, {Gap, 16 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) {
                      f.engine->shiftTaskWorkTimePhase(DBOID(2), chunkStart(f, 1), chunkFinish(f, 1),
                                                       f.at("2027-01-07 09:00"), f.at("2027-01-07 18:00"));
                  },
                  {"2/28800/28800", "3/57600/28800", "2/28800/28800", "3/28800/57600", "2/28800/28800"}},
        ChainCase{"ShiftEarlierShrinksGapBefore",
                  {{Remaining, 8 * H}, {Gap, 16 * H}, {Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) {
                      f.engine->shiftTaskWorkTimePhase(DBOID(2), chunkStart(f, 1), chunkFinish(f, 1),
                                                       f.at("2027-01-06 09:00"), f.at("2027-01-06 18:00"));
                  },
                  {"2/28800/28800", "3/28800/57600", "2/28800/28800", "3/57600/28800", "2/28800/28800"}},
        ChainCase{"ShiftEarlierPastGapJoinsChunks",
                  {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) {
                      f.engine->shiftTaskWorkTimePhase(DBOID(2), chunkStart(f, 1), chunkFinish(f, 1),
                                                       f.at("2027-01-04 09:00"), f.at("2027-01-04 18:00"));
                  },
                  {"2/28800/28800", "2/28800/28800", "3/86400/28800", "2/28800/28800"}},
        ChainCase{"DragLastChunkBackCutsRow",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, f.at("2027-01-04 14:00")); },
                  {"2/14400/14400"}},
        ChainCase{"DragLastChunkBackDropsTailAndGap",
                  {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 1, chunkStart(f, 1)); },
                  {"2/28800/28800"}},
        ChainCase{"DragFirstChunkToItsStartRemovesIt",
                  {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, chunkStart(f, 0)); },
                  {"2/28800/28800"}},
        ChainCase{"OnlyChunkRemovedLeavesMilestone",
                  {{Remaining, 8 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, chunkStart(f, 0)); },
                  {}},
        ChainCase{"DragRemainingEndForwardLengthensRow",
                  {{Remaining, 8 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, f.at("2027-01-05 13:00")); },
                  {"2/43200/43200"}},
        ChainCase{"DragCompletedEndForwardAddsRemainingRow",
                  {{Actual, 8 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, f.at("2027-01-05 13:00")); },
                  {"1/28800/28800", "2/14400/14400"}},
        ChainCase{"MiddleChunkIntoGapBeforeProgressIsCompleted",
                  {{Actual, 8 * H}, {Gap, 16 * H}, {Actual, 4 * H}, {Remaining, 4 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskChunk(DBOID(2), 0, f.at("2027-01-05 13:00")); },
                  {"1/43200/43200", "3/43200/43200", "1/14400/14400", "2/14400/14400"}},
        ChainCase{"GapInsideRowCutsItInThree",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) {
                      f.engine->resizeTask(DBOID(2), f.at("2027-01-04 11:00"), f.at("2027-01-04 15:00"), QDateTime(),
                                           Gap);
                  },
                  {"2/7200/7200", "3/10800/10800", "2/39600/39600"}},
        ChainCase{"ProgressCutsRowIntoCompletedAndRemaining",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) { f.engine->editAssignmentProgress(DBOID(10), f.at("2027-01-04 14:00")); },
                  {"1/14400/14400", "2/43200/43200"}},
        ChainCase{"ProgressTurnsLaterCompletedRowsBack",
                  {{Actual, 8 * H}, {Gap, 8 * H}, {Actual, 8 * H}},
                  [](ChainFixture &f) { f.engine->editAssignmentProgress(DBOID(10), f.at("2027-01-04 14:00")); },
                  {"1/14400/14400", "2/14400/14400", "3/28800/28800", "2/28800/28800"}},
        ChainCase{"TaskProgressAtNonWorkingMoment",
                  {{Remaining, 16 * H}},
                  [](ChainFixture &f) { f.engine->resizeTaskProgress(DBOID(2), f.at("2027-01-04 13:30")); },
                  {"1/14400/14400", "2/43200/43200"}}),
    [](const ::testing::TestParamInfo<ChainCase> &info) { return std::string(info.param.name); });

// --- refusals -------------------------------------------------------------------------------------

struct OneTask : ::testing::Test {
    ChainFixture f;
    void SetUp() override {
        f.addTask(2);
        f.addAssignment(2, {{Remaining, 8 * H}, {Gap, 8 * H}, {Remaining, 8 * H}});
    }
    void expectUnchanged(const QStringList &before, int steps) {
        f.settle();
        EXPECT_EQ(f.phaseTable(), before);
        EXPECT_EQ(f.undoStack.count(), steps);
    }
};

TEST_F(OneTask, SplitRefusals) {
    f.start();
    const QStringList before = f.phaseTable();
    const int steps = f.undoStack.count();
    try {
        f.engine->splitTask(DBOID(2), f.at("2027-01-04 09:00"), Days);
        ADD_FAILURE() << "split at the start";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "You can't split task at the beginning.\nYou may change task start date if you need it.");
    }
    EXPECT_THROW(f.engine->splitTask(DBOID(2), f.at("2027-01-04 11:00"), DurationType(EDurationType::ElapsedDay)),
                 std::invalid_argument);
    EXPECT_THROW(f.engine->splitAssignment(DBOID(10), f.at("2027-01-04 11:00"), DurationType(EDurationType::None)),
                 std::invalid_argument);
    // A date after the chain writes nothing and makes no undo step.
    EXPECT_FALSE(f.engine->splitTask(DBOID(2), f.at("2027-02-01 11:00"), Days));
    EXPECT_THROW(f.engine->splitAssignment(DBOID(99), f.at("2027-01-04 11:00"), Days), std::logic_error);
    expectUnchanged(before, steps);
}

TEST_F(OneTask, SplitOfTaskWithDifferentCalendarsIsRefused) {
    const int resource = f.addResource(1, 4);  // based on 24 Hours
    f.addAssignment(2, {{Remaining, 8 * H}}, resource);
    f.start();
    const QStringList before = f.phaseTable();
    const int steps = f.undoStack.count();
    try {
        f.engine->splitTaskAssignments(DBOID(2), f.at("2027-01-04 11:00"), f.at("2027-01-04 12:00"));
        ADD_FAILURE() << "no refusal";
    } catch (const CMessageError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("KVT can't split task with different calendars"));
    }
    expectUnchanged(before, steps);
}

TEST_F(OneTask, ShiftOfFirstChunkIsRefused) {
    f.start();
    const QStringList before = f.phaseTable();
    const int steps = f.undoStack.count();
    const DateTimeRange first = f.task(2)->GetChunks().at(0);
    EXPECT_THROW(f.engine->shiftTaskWorkTimePhase(DBOID(2), first.first, first.second, f.at("2027-01-05 09:00"),
                                                  f.at("2027-01-05 18:00")),
                 std::logic_error);
    expectUnchanged(before, steps);
}

TEST_F(OneTask, EmptyResizeWritesNothing) {
    f.start();
    const QStringList before = f.phaseTable();
    const int steps = f.undoStack.count();
    // Both ends in the same night: no working time between them.
    f.engine->resizeTask(DBOID(2), f.at("2027-01-04 19:00"), f.at("2027-01-04 23:00"), QDateTime(), Remaining);
    f.engine->resizeAssignment(DBOID(10), f.at("2027-01-04 12:00"), f.at("2027-01-04 11:00"), QDateTime(), Gap);
    expectUnchanged(before, steps);
}

TEST_F(OneTask, RemovingOnlyChunkMakesMilestone) {
    ChainFixture g;
    g.addTask(2);
    g.addAssignment(2, {{Remaining, 8 * H}});
    g.start();
    g.engine->resizeTaskChunk(DBOID(2), 0, g.task(2)->GetChunks().at(0).first);
    g.settle();
    EXPECT_EQ(g.taskColumn(2, "Milestone_Flag"), "true");
    EXPECT_TRUE(g.task(2)->IsMilestone());
}

TEST_F(OneTask, RemovingFirstChunkMovesStartOfConstrainedTask) {
    f.start();
    const QDateTime second = f.task(2)->GetChunks().at(1).first;
    f.engine->resizeTaskChunk(DBOID(2), 0, f.task(2)->GetChunks().at(0).first);
    f.settle();
    EXPECT_EQ(f.taskColumn(2, "Constraint_Type"), "3");
    EXPECT_EQ(f.task(2)->GetConstraintDate(), f.task(2)->GetCalendar()->nearestFutureWorktime(second));
    // One undo restores the chain and the constraint date.
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.taskColumn(2, "Constraint_Date"), "2027-01-04T09:00:00");
    EXPECT_EQ(f.chain(10), QStringList({"2/28800/28800", "3/28800/28800", "2/28800/28800"}));
    f.undoStack.redo();
    f.settle();
    EXPECT_EQ(f.task(2)->GetConstraintDate(), f.task(2)->GetCalendar()->nearestFutureWorktime(second));
    EXPECT_EQ(f.chain(10), QStringList({"2/28800/28800"}));
}

TEST_F(OneTask, FixedWorkChunkResizeScalesUnits) {
    ChainFixture g;
    g.addTask(2, 5);
    const int worker = g.addResource(1);
    const int material = g.addResource(2);
    g.addAssignment(2, {{Remaining, 8 * H}}, worker);
    g.addAssignment(2, {{Remaining, 8 * H}}, material, 300);
    g.start();
    const Duration work = g.task(2)->GetWork();
    g.engine->resizeTaskChunk(DBOID(2), 0, g.at("2027-01-05 18:00"));
    g.settle();
    EXPECT_DOUBLE_EQ(g.assignment(10)->GetUnits(), 100.0 * double(work.value()) / double(work.value() + 8 * H));
    EXPECT_DOUBLE_EQ(g.assignment(11)->GetUnits(), 300.0);
}

TEST(ChainEditWithoutUndoStack, EditsRunOnceAndReachTheModel) {
    ChainFixture f(false);
    f.addTask(2);
    f.addAssignment(2, {{Remaining, 16 * H}});
    f.start();
    f.engine->splitTask(DBOID(2), f.at("2027-01-04 10:00"), Days);
    f.settle();
    EXPECT_EQ(f.chain(10), QStringList({"2/3600/3600", "3/28800/28800", "2/54000/54000"}));
    ASSERT_EQ(f.assignment(10)->GetTimePhases().size(), 3u);
    // A quarter of 16 hours lies past the gap: the search walks through it.
    f.engine->editTaskPercentComplete(DBOID(2), 25);
    f.settle();
    // (The search stops within a second of its target.)
    const QStringList chain = f.chain(10);
    ASSERT_EQ(chain.size(), 4);
    EXPECT_EQ(chain.mid(0, 2), QStringList({"1/3600/3600", "3/28800/28800"}));
    EXPECT_NEAR(chain[2].section('/', 1, 1).toLongLong(), 10800, 1);
    EXPECT_TRUE(chain[2].startsWith("1/") && chain[3].startsWith("2/"));
    EXPECT_EQ(f.task(2)->GetPercentComplete(), 25);
    EXPECT_EQ(f.undoStack.count(), 0);
}

}  // namespace

// --- the period of a split unit --------------------------------------------------------------------

namespace {

struct PeriodCase {
    EDurationType unit;
    const char *start;
    int firstDayOfWeek;
    const char *from;  // null: no period
    const char *to;
};

TEST(SplitUnitPeriod, EveryUnitOfTheTable) {
    const PeriodCase cases[] = {
        {EDurationType::Second, "2027-01-06 10:17", 1, "2027-01-06 10:17", "2027-01-06 10:17"},
        {EDurationType::Minute, "2027-01-06 10:17", 1, "2027-01-06 10:17", "2027-01-06 10:18"},
        {EDurationType::Hour, "2027-01-06 10:17", 1, "2027-01-06 10:00", "2027-01-06 11:00"},
        {EDurationType::Day, "2027-01-06 10:17", 1, "2027-01-06 00:00", "2027-01-07 00:00"},
        {EDurationType::Week, "2027-01-06 10:17", 1, "2027-01-04 00:00", "2027-01-11 00:00"},  // Wednesday, weeks from Monday
        {EDurationType::Week, "2027-01-06 10:17", 7, "2027-01-03 00:00", "2027-01-10 00:00"},  // weeks from Sunday
        {EDurationType::Week, "2027-01-04 10:17", 5, "2027-01-01 00:00", "2027-01-08 00:00"},  // Monday, weeks from Friday
        {EDurationType::Month, "2027-01-06 10:17", 1, "2027-01-01 00:00", "2027-02-01 00:00"},
        {EDurationType::Year, "2027-05-06 10:17", 1, "2027-01-01 00:00", "2028-01-01 00:00"},
        {EDurationType::ElapsedDay, "2027-01-06 10:17", 1, nullptr, nullptr},
        {EDurationType::None, "2027-01-06 10:17", 1, nullptr, nullptr},
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(int(c.unit));
        const auto period = chartedit::unitPeriod(ChainFixture::at(c.start).addSecs(5).addMSecs(250),
                                                  DurationType(c.unit), c.firstDayOfWeek);
        if (!c.from) {
            EXPECT_FALSE(period);
            continue;
        }
        ASSERT_TRUE(period);
        const QDateTime from = ChainFixture::at(c.from).addSecs(c.unit == EDurationType::Second ? 5 : 0);
        EXPECT_EQ(period->first, from);
        EXPECT_EQ(period->second, c.unit == EDurationType::Second ? from.addSecs(1) : ChainFixture::at(c.to));
    }
}

}  // namespace
