// The chunk and work-interval builders, driven by a table of time-phase layouts.

#include "TaskFakes.h"

#include "model/TaskSegments.h"

#include <gtest/gtest.h>

namespace {

// Monday to Friday, 08:00-12:00 and 13:00-17:00; or every second of every day.
class CShiftCalendar : public CNotBuiltICalendar {
public:
    // The default counts only the weekday shifts, while true counts nights and weekends as well.
    // The same gap can therefore be empty for one calendar and full of working time for the other.
    explicit CShiftCalendar(bool allDay = false) : m_allDay(allDay) {}
    Duration workTimeBetween(const QDateTime &from, const QDateTime &to) const override {
        if (m_allDay)
            return Duration(from.secsTo(to));
        // Each date touched by the span is visited, and both shifts are cut to the part inside it.
        // Monday 10:00 to 14:00 gives 10:00-12:00 and 13:00-14:00, so 7200 + 3600 = 10800 seconds.
        qint64 seconds = 0;
        for (QDate day = from.date(); day <= to.date(); day = day.addDays(1)) {
            // Qt numbers the days from Monday = 1 to Sunday = 7, so this drops Saturday and
            // Sunday.
            if (day.dayOfWeek() > 5)
                continue;
            for (const auto &[h1, h2] : {std::pair(8, 12), std::pair(13, 17)}) {
                const QDateTime a = std::max(from, QDateTime(day, QTime(h1, 0), Qt::UTC));
                const QDateTime b = std::min(to, QDateTime(day, QTime(h2, 0), Qt::UTC));
                // For a shift wholly outside the span the clamped end falls before the clamped
                // start. Without this test such a shift would subtract time from the sum.
                if (a < b)
                    seconds += a.secsTo(b);
            }
        }
        return Duration(seconds);
    }

private:
    bool m_allDay;
};

// The views below hold the address of a calendar, so both live at namespace scope and outlast
// every table that points to them.
const CShiftCalendar kShifts;
const CShiftCalendar kAllDay(true);

// "Mon 08" style moments in the week of Monday 2024-01-08.
QDateTime m(int day, int hour) { return utc(2024, 1, 8 + day, hour); }

// The duration is plain clock time from start to finish, not calendar time: 08:00 to 17:00 gives
// nine hours, lunch included. The view gets one interval over the whole span, and a test that
// needs breaks inside a phase replaces the intervals afterwards.
TaskPhaseView phase(QDateTime start, QDateTime finish, ETimePhaseType type = ETimePhaseType::RemainingWork) {
    return TaskPhaseView{type, start, finish, Duration(start.secsTo(finish)), {{start, finish}}};
}

// The order of the assignments is part of the input, because a later one is merged into the chunks
// left by those before it.
struct ChunkCase {
    const char *name;
    QList<AssignmentPhasesView> assignments;
    DateTimeRanges chunks;
};

// Two phases end up in one chunk when the calendar finds no working time between them. Friday
// 17:00 to Monday 08:00 holds none and is bridged, but Monday 17:00 to Friday 13:00 contains whole
// working days and stays open.
TEST(TaskSegmentsTest, ChunksBridgeOnlyGapsWithoutWorkingTime) {
    const ETimePhaseType gap = ETimePhaseType::Gap;
    // Some rows depend on which calendar looks at a gap. Monday 17:00 to Tuesday 08:00 is empty
    // for the shifts but 15 hours long for the all-day calendar, so the chunks stay apart when the
    // later assignment uses the latter. In the reverse order the all-day assignment leaves the
    // night open, and the shift assignment then closes it on its way to Tuesday 09:00.
    const QList<ChunkCase> cases = {
        {"single phase", {{&kShifts, {phase(m(0, 8), m(0, 12))}}}, {{m(0, 8), m(0, 12)}}},
        {"lunch gap bridged", {{&kShifts, {phase(m(0, 8), m(0, 12)), phase(m(0, 13), m(0, 17))}}},
         {{m(0, 8), m(0, 17)}}},
        {"night and weekend bridged", {{&kShifts, {phase(m(0, 8), m(0, 17)), phase(m(4, 13), m(4, 17)),
                                                   phase(m(7, 8), m(7, 12))}}},
         {{m(0, 8), m(0, 17)}, {m(4, 13), m(7, 12)}}},
        {"working gap kept (a split)",
         {{&kShifts, {phase(m(0, 8), m(0, 10)), phase(m(0, 10), m(0, 14), gap), phase(m(0, 14), m(0, 17))}}},
         {{m(0, 8), m(0, 10)}, {m(0, 14), m(0, 17)}}},
        {"second assignment joins two chunks",
         {{&kShifts, {phase(m(0, 8), m(0, 10)), phase(m(0, 14), m(0, 16))}}, {&kShifts, {phase(m(0, 9), m(0, 15))}}},
         {{m(0, 8), m(0, 16)}}},
        {"phase inside a chunk changes nothing",
         {{&kShifts, {phase(m(0, 8), m(0, 17))}}, {&kShifts, {phase(m(0, 9), m(0, 10)), phase(m(0, 11), m(0, 12))}}},
         {{m(0, 8), m(0, 17)}}},
        {"earlier phase of a later assignment goes first",
         {{&kShifts, {phase(m(1, 8), m(1, 12))}}, {&kShifts, {phase(m(0, 8), m(0, 10))}}},
         {{m(0, 8), m(0, 10)}, {m(1, 8), m(1, 12)}}},
        {"the later assignment's calendar decides its gaps",
         {{&kShifts, {phase(m(0, 8), m(0, 17))}}, {&kAllDay, {phase(m(1, 8), m(1, 12))}}},
         {{m(0, 8), m(0, 17)}, {m(1, 8), m(1, 12)}}},
        {"a later assignment bridges an earlier gap it walks over",
         {{&kAllDay, {phase(m(0, 8), m(0, 17)), phase(m(1, 8), m(1, 12))}}, {&kShifts, {phase(m(1, 9), m(1, 10))}}},
         {{m(0, 8), m(1, 12)}}},
        {"without a calendar only touching phases join",
         {{nullptr, {phase(m(0, 8), m(0, 12)), phase(m(0, 12), m(0, 13)), phase(m(0, 14), m(0, 15))}}},
         {{m(0, 8), m(0, 13)}, {m(0, 14), m(0, 15)}}},
        {"gaps only: no chunk", {{&kShifts, {phase(m(0, 8), m(0, 12), gap)}}}, {}},
    };
    for (const ChunkCase &c : cases)
        EXPECT_EQ(buildTaskChunks(c.assignments), c.chunks) << c.name;
}

// Unlike the chunks, the intervals are not joined across a break without working time: 12:00-13:00
// stays open although the shift calendar counts nothing there. Intervals that overlap or touch do
// merge, so 13:00-17:00 and 17:00-19:00 become 13:00-19:00.
TEST(TaskSegmentsTest, WorkIntervalsAreTheSortedUnionOfTheWorkingIntervals) {
    TaskPhaseView day = phase(m(0, 8), m(0, 17));
    day.intervals = {{m(0, 8), m(0, 12)}, {m(0, 13), m(0, 17)}};
    TaskPhaseView lateMorning = phase(m(0, 10), m(0, 12));
    TaskPhaseView evening = phase(m(0, 17), m(0, 19));
    // The gap phase carries an interval of its own that fits the lunch break exactly. If it were
    // counted, the result would be a single interval from 08:00 to 19:00.
    TaskPhaseView skipped = phase(m(0, 12), m(0, 13), ETimePhaseType::Gap);
    const QList<AssignmentPhasesView> assignments = {
        {&kShifts, {day, skipped}},
        {&kShifts, {lateMorning, evening}},
    };
    const DateTimeRanges expected = {{m(0, 8), m(0, 12)}, {m(0, 13), m(0, 19)}};
    EXPECT_EQ(buildTaskWorkIntervals(assignments), expected);
}

// Durations and loads are expected separately because they can differ. A load fits seconds x 100 /
// units, cut to a whole number: 10 seconds at 300 units give 3, and two such phases give 6.
struct SumsCase {
    const char *name;
    QList<AssignmentPhasesView> assignments;
    qint64 actual, total, actualLoad, totalLoad;
    int percent;  // rounded percent of the durations; -1 when the total is 0
    QDateTime progress;
};

TEST(TaskSegmentsTest, PhaseSumsLoadsAndRounding) {
    const auto A = ETimePhaseType::ActualWork;
    const auto R = ETimePhaseType::RemainingWork;
    const auto G = ETimePhaseType::Gap;
    // Start and intervals stay empty, as the sums are expected to come from type, finish and
    // duration alone.
    auto p = [](ETimePhaseType type, qint64 seconds, QDateTime finish = {}) {
        return TaskPhaseView{type, {}, finish, Duration(seconds), {}};
    };
    // The progress date is the latest finish among actual phases, whatever the order of the
    // assignments; the gap ending at 16:00 does not move it past 10:00. In the row with the false
    // flag, those 10 seconds count towards the durations (10 of 40 is 25 %) but add nothing to the
    // loads, while the other entry adds its 30 to both totals.
    const QList<SumsCase> cases = {
        {"one third rounds down", {{nullptr, {p(A, 1, m(0, 9)), p(R, 2)}}}, 1, 3, 1, 3, 33, m(0, 9)},
        {"two thirds round up", {{nullptr, {p(A, 2, m(0, 9)), p(R, 1)}}}, 2, 3, 2, 3, 67, m(0, 9)},
        {"an eighth: 12.5 rounds to 13", {{nullptr, {p(A, 1, m(0, 9)), p(R, 7)}}}, 1, 8, 1, 8, 13, m(0, 9)},
        {"all remaining: 0 % and no progress date", {{nullptr, {p(R, 5), p(R, 5)}}}, 0, 10, 0, 10, 0, {}},
        {"gaps are left out", {{nullptr, {p(A, 4, m(0, 10)), p(G, 100, m(0, 16)), p(R, 4)}}}, 4, 8, 4, 8, 50, m(0, 10)},
        {"the latest actual finish over all assignments",
         {{nullptr, {p(A, 1, m(1, 9))}}, {nullptr, {p(A, 1, m(0, 9)), p(R, 2)}}}, 2, 4, 2, 4, 50, m(1, 9)},
        {"units scale the load, truncated per phase",
         {{nullptr, {p(A, 10, m(0, 9)), p(R, 10)}, 300.0, true}}, 10, 20, 3, 6, 50, m(0, 9)},
        {"material and placeholder carry no load",
         {{nullptr, {p(A, 10, m(0, 9))}, 100.0, false}, {nullptr, {p(R, 30)}}}, 10, 40, 0, 30, 25, m(0, 9)},
        {"nothing at all", {}, 0, 0, 0, 0, -1, {}},
    };
    for (const SumsCase &c : cases) {
        const TaskPhaseSums sums = sumTaskPhases(c.assignments);
        EXPECT_EQ(sums.actual, Duration(c.actual)) << c.name;
        EXPECT_EQ(sums.total, Duration(c.total)) << c.name;
        EXPECT_EQ(sums.actualLoad, c.actualLoad) << c.name;
        EXPECT_EQ(sums.totalLoad, c.totalLoad) << c.name;
        EXPECT_EQ(sums.progress, c.progress) << c.name;
        // With a total of 0 there is no ratio to take, so the row marked -1 skips the percentage.
        if (c.percent >= 0) {
            EXPECT_EQ(roundedPercent(double(sums.actual.value()), double(sums.total.value())), c.percent) << c.name;
        }
    }
}

}  // namespace

// A task holds its lists without spare room, and equal lists once: the work intervals share the
// storage of its only phase's intervals, the chunks that of the work intervals.
TEST(TaskSegmentsTest, CompactListsShareEqualStorage) {
    // Both lists must be built before they are compacted, since compacting works on the two in
    // place and needs the views to find storage to share. Returning the pair keeps the addresses,
    // because a Qt list hands on its buffer instead of copying the elements.
    const auto compacted = [](const QList<AssignmentPhasesView> &views) {
        std::pair<DateTimeRanges, DateTimeRanges> lists{buildTaskChunks(views), buildTaskWorkIntervals(views)};
        compactTaskRanges(lists.first, lists.second, views);
        return lists;
    };
    TaskPhaseView lunch = phase(m(0, 8), m(0, 17));
    lunch.intervals = {{m(0, 8), m(0, 12)}, {m(0, 13), m(0, 17)}};

    // One phase of one interval: all three lists are one.
    const QList<AssignmentPhasesView> single = {{&kShifts, {phase(m(0, 8), m(0, 12))}}};
    auto [chunks, intervals] = compacted(single);
    EXPECT_EQ(intervals, (DateTimeRanges{{m(0, 8), m(0, 12)}}));
    // Equal contents would not prove sharing, so the buffer addresses are compared. constData() is
    // needed here: the non-const data() would detach a shared list and give it a new address.
    EXPECT_EQ(intervals.constData(), single.first().phases.first().intervals.constData());
    EXPECT_EQ(chunks.constData(), intervals.constData());

    // One phase over the lunch break: the intervals are the phase's, the chunk a list of its own.
    const QList<AssignmentPhasesView> overLunch = {{&kShifts, {lunch}}};
    std::tie(chunks, intervals) = compacted(overLunch);
    EXPECT_EQ(chunks, (DateTimeRanges{{m(0, 8), m(0, 17)}}));
    EXPECT_EQ(intervals.constData(), overLunch.first().phases.first().intervals.constData());
    EXPECT_EQ(chunks.capacity(), chunks.size());

    // Two phases: nothing to share with, no spare room; a gap phase does not count as one.
    const QList<AssignmentPhasesView> two = {
        {&kShifts, {phase(m(0, 8), m(0, 12)), phase(m(0, 12), m(0, 13), ETimePhaseType::Gap), phase(m(0, 13), m(0, 17))}}};
    std::tie(chunks, intervals) = compacted(two);
    EXPECT_EQ(intervals, (DateTimeRanges{{m(0, 8), m(0, 12)}, {m(0, 13), m(0, 17)}}));
    EXPECT_EQ(intervals.capacity(), intervals.size());
    EXPECT_EQ(chunks, (DateTimeRanges{{m(0, 8), m(0, 17)}}));
    EXPECT_EQ(chunks.capacity(), chunks.size());
    // Two phases days apart: two chunks, the same as the intervals, held once.
    const QList<AssignmentPhasesView> apart = {{&kShifts, {phase(m(0, 8), m(0, 12)), phase(m(2, 8), m(2, 12))}}};
    std::tie(chunks, intervals) = compacted(apart);
    EXPECT_EQ(chunks, (DateTimeRanges{{m(0, 8), m(0, 12)}, {m(2, 8), m(2, 12)}}));
    EXPECT_EQ(chunks.constData(), intervals.constData());

    // Nothing laid out: empty lists.
    std::tie(chunks, intervals) = compacted({});
    EXPECT_TRUE(chunks.isEmpty());
    EXPECT_TRUE(intervals.isEmpty());
}
