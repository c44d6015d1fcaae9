#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/SplitMath.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

constexpr TSpan tsH = 3600;

// Monday 2009-03-02 (day 0) and the days after it, at the given time.
TTime tsAt(int day, int hour, int minute = 0) { return civil::MakeTime(2009, 3, 2 + day, hour, minute); }

// 08:00-12:00 and 13:00-17:00 on Monday and Tuesday.
CPeriodList tsTwoDays() {
    CPeriodList list;
    for (int day = 0; day < 2; ++day) {
        list += CPeriod(tsAt(day, 8), tsAt(day, 12), 0);
        list += CPeriod(tsAt(day, 13), tsAt(day, 17), 0);
    }
    return list;
}

std::vector<CAssignInterval> tsSet(std::initializer_list<std::pair<TSpan, double>> items) {
    std::vector<CAssignInterval> out;
    for (const auto &[toTime, value] : items)
        out.emplace_back(toTime, CDuration(), value);
    return out;
}

CPeriodList tsList(std::initializer_list<std::pair<TTime, TTime>> spans) {
    CPeriodList out;
    for (const auto &[start, finish] : spans)
        out += CPeriod(start, finish, 0);
    return out;
}

// A Monday-to-Tuesday assignment laid onto the two office days.
void tsPrepare(CAssignment &a, TTime start, TTime finish) {
    a.SetStart(start);
    a.SetFinish(finish);
    a.GetWorkingPeriods() = tsTwoDays();
}

void tsCompleted(CAssignment &a, std::vector<CAssignInterval> set, TSpan work) {
    *a.GetAssignSplits()->GetCompletedIntervals() = std::move(set);
    a.GetAssignSplits()->SetWorkCompleted2(work);
}

void tsRemaining(CAssignment &a, std::vector<CAssignInterval> set, TSpan work) {
    *a.GetAssignSplits()->GetRemainingIntervals() = std::move(set);
    a.GetAssignSplits()->SetWorkRemaining2(work);
}

}  // namespace

TEST(ForeignTaskSplits, IntervalSetsBecomeCalendarStretches) {
    const CPeriodList working = tsTwoDays();
    const struct {
        const char *what;
        std::vector<CAssignInterval> set;
        CPeriodList expected;
    } cases[] = {
        {"4 h, 8 h split, 16 h", tsSet({{4 * tsH, 1}, {8 * tsH, 0}, {16 * tsH, 1}}),
         tsList({{tsAt(0, 8), tsAt(0, 12)}, {tsAt(1, 8), tsAt(1, 17)}})},
        // A leading split that fills a period ends at its finish, not at the next start.
        {"leading split", tsSet({{4 * tsH, 0}, {8 * tsH, 1}}), tsList({{tsAt(0, 12), tsAt(0, 17)}})},
        {"ends with a split", tsSet({{4 * tsH, 1}, {6 * tsH, 0}}), tsList({{tsAt(0, 8), tsAt(0, 12)}})},
        {"work only", tsSet({{6 * tsH, 1}, {10 * tsH, 0.5}}), tsList({{tsAt(0, 8), tsAt(1, 10)}})},
        {"no intervals", {}, CPeriodList()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splits::PeriodsFromIntervals(working, tsAt(0, 8), c.set), c.expected) << c.what;
}

TEST(ForeignTaskSplits, AddIntervalAbsorbsOverlapsButKeepsTouchingPeriods) {
    const struct {
        const char *what;
        CPeriodList before;
        CPeriod added;
        CPeriodList expected;
    } cases[] = {
        {"bridges two", tsList({{tsAt(0, 8), tsAt(0, 12)}, {tsAt(0, 13), tsAt(0, 15)}}), CPeriod(tsAt(0, 10), tsAt(0, 14), 0),
         tsList({{tsAt(0, 8), tsAt(0, 15)}})},
        {"touches", tsList({{tsAt(0, 8), tsAt(0, 12)}}), CPeriod(tsAt(0, 12), tsAt(0, 13), 0),
         tsList({{tsAt(0, 8), tsAt(0, 12)}, {tsAt(0, 12), tsAt(0, 13)}})},
        {"goes first", tsList({{tsAt(0, 13), tsAt(0, 15)}}), CPeriod(tsAt(0, 8), tsAt(0, 9), 0),
         tsList({{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 13), tsAt(0, 15)}})},
        {"inside", tsList({{tsAt(0, 8), tsAt(0, 15)}}), CPeriod(tsAt(0, 9), tsAt(0, 10), 0), tsList({{tsAt(0, 8), tsAt(0, 15)}})},
        {"empty list", CPeriodList(), CPeriod(tsAt(0, 9), tsAt(0, 10), 0), tsList({{tsAt(0, 9), tsAt(0, 10)}})},
    };
    for (const auto &c : cases) {
        CPeriodList got = c.before;
        splits::AddInterval(got, c.added);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(ForeignTaskSplits, SplitListMergesTouchingRanges) {
    using L = TSplitList;
    const struct {
        const char *what;
        L before;
        std::pair<TTime, TTime> range;
        L expected;
    } cases[] = {
        {"touching merge", {{tsAt(0, 8), tsAt(0, 12)}}, {tsAt(0, 12), tsAt(0, 13)}, {{tsAt(0, 8), tsAt(0, 13)}}},
        {"empty list", {}, {tsAt(0, 8), tsAt(0, 9)}, {{tsAt(0, 8), tsAt(0, 9)}}},
        {"reversed range ignored", {{tsAt(0, 8), tsAt(0, 9)}}, {tsAt(0, 12), tsAt(0, 10)}, {{tsAt(0, 8), tsAt(0, 9)}}},
        {"inside changes nothing", {{tsAt(0, 8), tsAt(0, 12)}}, {tsAt(0, 9), tsAt(0, 10)}, {{tsAt(0, 8), tsAt(0, 12)}}},
        {"inserted by start",
         {{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 15), tsAt(0, 16)}},
         {tsAt(0, 11), tsAt(0, 12)},
         {{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 11), tsAt(0, 12)}, {tsAt(0, 15), tsAt(0, 16)}}},
        {"joins three",
         {{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 10), tsAt(0, 11)}, {tsAt(0, 13), tsAt(0, 14)}},
         {tsAt(0, 9), tsAt(0, 13)},
         {{tsAt(0, 8), tsAt(0, 14)}}},
        {"trailing empty pair gives way",
         {{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 10), tsAt(0, 10)}},
         {tsAt(0, 11), tsAt(0, 12)},
         {{tsAt(0, 8), tsAt(0, 9)}, {tsAt(0, 11), tsAt(0, 12)}}},
    };
    for (const auto &c : cases) {
        L got = c.before;
        splits::ProcessSplitInterval(c.range.first, c.range.second, got);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(ForeignTaskSplits, AttachedAssignmentsFillTheSplitRanges) {
    // Remaining work only, with a split on Monday afternoon.
    {
        CTask task;
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        tsRemaining(a, tsSet({{4 * tsH, 1}, {8 * tsH, 0}, {16 * tsH, 1}}), 16 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_EQ(task.GetSplitRanges(), tsList({{tsAt(0, 8), tsAt(0, 12)}, {tsAt(1, 8), tsAt(1, 17)}}));
        EXPECT_EQ(task.GetCompleteThrough(), tsAt(0, 8));
        task.ProcessFinalSplits();
        EXPECT_TRUE(task.GetSplitRanges().IsEmpty());
        EXPECT_EQ(task.GetSplits(), (TSplitList{{tsAt(0, 8), tsAt(0, 12)}, {tsAt(1, 8), tsAt(1, 17)}}));
    }
    // Completed and remaining work without a gap become one stretch.
    {
        CTask task;
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(0, 17));
        tsCompleted(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        tsRemaining(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_EQ(task.GetSplitRanges(), tsList({{tsAt(0, 8), tsAt(0, 17)}}));
        EXPECT_EQ(task.GetCompleteThrough(), tsAt(0, 13));
    }
    // Completed Monday morning, remaining Tuesday afternoon: two stretches.
    {
        CTask task;
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        tsCompleted(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        tsRemaining(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_EQ(task.GetSplitRanges(), tsList({{tsAt(0, 8), tsAt(0, 12)}, {tsAt(1, 13), tsAt(1, 17)}}));
    }
    // Completed with a split, the remaining set absent: the rest runs back from the finish.
    {
        CTask task;
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        tsCompleted(a, tsSet({{2 * tsH, 1}, {6 * tsH, 0}}), 2 * tsH);
        tsRemaining(a, {}, 4 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_EQ(task.GetSplitRanges(), tsList({{tsAt(0, 8), tsAt(0, 10)}, {tsAt(1, 13), tsAt(1, 17)}}));
        EXPECT_EQ(task.GetCompleteThrough(), tsAt(0, 10));
    }
}

TEST(ForeignTaskSplits, MilestonesAndAssignmentsWithoutDataLeaveTheTaskAlone) {
    const TTime marked = tsAt(0, 9);
    // A milestone ignores whatever its assignment holds.
    {
        CTask task;
        task.SetIsMilestone(true);
        task.SetCompleteThrough(marked);
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        tsCompleted(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        tsRemaining(a, tsSet({{4 * tsH, 1}}), 4 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_TRUE(task.GetSplitRanges().IsEmpty());
        EXPECT_EQ(task.GetCompleteThrough(), marked);
    }
    // No time-phased data at all.
    {
        CTask task;
        task.SetCompleteThrough(marked);
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        task.GetAssignments()->Add(&a);
        EXPECT_TRUE(task.GetSplitRanges().IsEmpty());
        EXPECT_EQ(task.GetCompleteThrough(), marked);
    }
    // Only a remaining total and no ranges yet: nothing is added, complete-through is the start.
    {
        CTask task;
        CAssignment a;
        tsPrepare(a, tsAt(0, 8), tsAt(1, 17));
        tsRemaining(a, {}, 4 * tsH);
        task.GetAssignments()->Add(&a);
        EXPECT_TRUE(task.GetSplitRanges().IsEmpty());
        EXPECT_EQ(task.GetCompleteThrough(), tsAt(0, 8));
    }
}

TEST(ForeignTaskSplits, CompleteThroughRunsInElapsedTime) {
    const struct {
        const char *what;
        TTime finish;
        int percent;
        bool child;
        TTime before;
        TTime expected;
    } cases[] = {
        {"half of a day", tsAt(1, 8), 50, false, tsAt(0, 8), tsAt(0, 20)},
        {"not started keeps its date", tsAt(1, 8), 0, false, tsAt(0, 8), tsAt(0, 8)},
        {"date after the start kept", tsAt(1, 8), 50, false, tsAt(0, 9), tsAt(0, 9)},
        {"summary always recomputed", tsAt(1, 8), 25, true, tsAt(0, 9), tsAt(0, 14)},
        {"complete reaches the finish", tsAt(1, 8), 100, false, tsAt(0, 8), tsAt(1, 8)},
        // 600 days at 90 percent: far beyond 32-bit products.
        {"long task", tsAt(600, 8), 90, false, tsAt(0, 8), tsAt(540, 8)},
    };
    for (const auto &c : cases) {
        CTask task, child;
        task.SetStart(tsAt(0, 8));
        task.SetFinish(c.finish);
        task.SetPercentageComplete(c.percent);
        task.SetCompleteThrough(c.before);
        if (c.child)
            task.AddChild(&child);
        task.CalculateCompleteThrough();
        EXPECT_EQ(task.GetCompleteThrough(), c.expected) << c.what;
    }
}
