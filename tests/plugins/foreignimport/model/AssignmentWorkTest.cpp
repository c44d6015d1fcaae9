#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

constexpr TSpan awHour = 3600;

// Monday 2009-03-02 (day 0) and the days after it.
TTime awAt(int day, int hour, int minute = 0) { return civil::MakeTime(2009, 3, 2 + day, hour, minute); }

// 08:00-12:00 and 13:00-17:00 on each of the first `days` days.
CPeriodList awOfficeDays(int days) {
    CPeriodList list;
    for (int day = 0; day < days; ++day) {
        list += CPeriod(awAt(day, 8), awAt(day, 12), 0);
        list += CPeriod(awAt(day, 13), awAt(day, 17), 0);
    }
    return list;
}

CDuration awHours(double hours) { return CDuration(hours, CTimeUnit(CTimeUnit::eWorkHours), nullptr); }

// An assignment of a work resource over the office days, with nothing completed.
struct AwFixture {
    CResource resource;
    CTask task;
    CAssignment a;
    explicit AwFixture(int days = 2) {
        resource.GetName() = L"Ann";
        a.SetResource(&resource);
        a.SetTask(&task);
        a.SetStart(awAt(0, 8));
        a.SetRemainStart(awAt(0, 8));
        a.SetCompleteThrough(awAt(0, 8));
        a.SetFinish(awAt(days - 1, 17));
        a.GetWorkingPeriods() = awOfficeDays(days);
        *a.GetAssignSplits()->GetWorkRemaining1() = awHours(0);
        *a.GetAssignSplits()->GetWorkCompleted1() = awHours(0);
    }
};

double awWork(CAssignment &a, bool (CAssignment::*op)(TTime, TTime, CDuration &), TTime from, TTime to,
              bool *answered = nullptr) {
    CDuration out = awHours(-1);
    const bool ok = (a.*op)(from, to, out);
    if (answered)
        *answered = ok;
    return out.getDuration();
}

}  // namespace

TEST(ForeignAssignmentWork, UnassignedResourceHasNoWorkAndContourEight) {
    AwFixture f;
    f.a.SetWorkContour(3);
    *f.a.StoredRegularWork() = awHours(5);
    *f.a.StoredRemainingWork() = awHours(4);
    EXPECT_EQ(f.a.GetWorkContour(), 3);
    EXPECT_EQ(f.a.GetRegularWork()->getDuration(), 5);
    for (const wchar_t *name : {L"Unassigned", L""}) {
        CAssignment placeholder;
        CResource other;
        other.GetName() = name;
        placeholder.SetWorkContour(3);
        *placeholder.StoredRegularWork() = awHours(5);
        *placeholder.StoredRemainingWork() = awHours(4);
        if (*name)
            placeholder.SetResource(&other);
        EXPECT_EQ(placeholder.GetWorkContour(), 8);
        EXPECT_EQ(placeholder.GetRegularWork()->getDuration(), 0);
        EXPECT_EQ(placeholder.GetRemainingWork()->getDuration(), 0);
    }
    // The name is matched exactly.
    f.resource.GetName() = L"unassigned";
    EXPECT_EQ(f.a.GetWorkContour(), 3);
}

TEST(ForeignAssignmentWork, IntervalsSpreadTheirGrowthOverWorkingTime) {
    AwFixture f;
    auto &set = *f.a.GetAssignSplits()->GetRemainingIntervals();
    set.emplace_back(3600, awHours(2), 1.0);
    set.emplace_back(7200, awHours(3), 1.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 8), awAt(0, 9)), 2.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 9), awAt(0, 10)), 1.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 8, 30), awAt(0, 9, 30)), 1.5);
    bool answered = true;
    awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 13), awAt(0, 17), &answered);
    EXPECT_FALSE(answered) << "no interval reaches the afternoon";
    // Regular and total work take the remaining part when nothing is completed.
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 8), awAt(0, 10)), 3.0);
}

TEST(ForeignAssignmentWork, RemainingWorkWithoutIntervalsIsSpreadEvenly) {
    AwFixture f;
    f.a.SetFinish(awAt(1, 12));  // 12 working hours from Monday 08:00
    *f.a.StoredRemainingWork() = awHours(16);
    *f.a.GetRemainingOverTimeWork() = awHours(4);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 9), awAt(0, 12)), 3.0);
    bool answered = true;
    awWork(f.a, &CAssignment::GetRemainingWorkTP, awAt(0, 12), awAt(0, 13), &answered);
    EXPECT_FALSE(answered) << "the lunch hour has no working time";
}

TEST(ForeignAssignmentWork, WindowsOutsideTheRangeAreRefused) {
    AwFixture f;
    f.a.SetCompleteThrough(awAt(0, 12));
    f.a.GetAssignSplits()->GetCompletedIntervals()->emplace_back(4 * awHour, awHours(4), 100.0);
    f.a.GetAssignSplits()->GetRemainingIntervals()->emplace_back(12 * awHour, awHours(12), 100.0);
    f.a.SetRemainStart(awAt(0, 13));
    using Op = bool (CAssignment::*)(TTime, TTime, CDuration &);
    const struct {
        const char *what;
        Op op;
    } ops[] = {
        {"remaining", &CAssignment::GetRemainingWorkTP},   {"regular", &CAssignment::GetRegularWorkTP},
        {"work", &CAssignment::GetWorkTP},                 {"overtime", &CAssignment::GetOverTimeWorkTP},
        {"regular completed", &CAssignment::GetRegularCompletedWorkTP}, {"actual", &CAssignment::GetActualWorkTP},
        {"cumulative", &CAssignment::GetCumulativeWorkTP},
    };
    for (const auto &op : ops) {
        bool answered = true;
        awWork(f.a, op.op, awAt(-1, 8), awAt(0, 8), &answered);
        EXPECT_FALSE(answered) << op.what << ": window ending at the start";
    }
    for (Op op : {&CAssignment::GetRegularCompletedWorkTP, &CAssignment::GetActualWorkTP}) {
        bool answered = true;
        awWork(f.a, op, awAt(0, 12), awAt(0, 17), &answered);
        EXPECT_FALSE(answered) << "window starting at complete-through";
    }
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetActualWorkTP, awAt(0, 8), awAt(0, 12)), 4.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 8), awAt(0, 17)), 8.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetCumulativeWorkTP, awAt(0, 8), awAt(0, 10)), 2.0);

    // The completed peak still answers for a window that starts at complete-through.
    f.a.GetAssignSplits()->GetCompletedIntervals()->clear();
    f.a.GetAssignSplits()->SetCompletedPeak(100.0);
    double peak = -1;
    EXPECT_TRUE(f.a.GetCompletedPeakTP(awAt(0, 12), awAt(0, 17), peak));
    EXPECT_DOUBLE_EQ(peak, 1.0);

    // A cost resource has no work at all.
    f.resource.SetType(2);
    bool answered = true;
    awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 20), awAt(0, 21), &answered);
    EXPECT_FALSE(answered);
}

TEST(ForeignAssignmentWork, PeaksAndRoundedPeakUnits) {
    AwFixture f;
    f.a.SetCompleteThrough(awAt(0, 12));
    f.a.SetRemainStart(awAt(0, 13));
    f.a.GetAssignSplits()->GetCompletedIntervals()->emplace_back(4 * awHour, awHours(4), 800.0);
    f.a.GetAssignSplits()->GetRemainingIntervals()->emplace_back(4 * awHour, awHours(4), 800.0);
    double completed = 0, remaining = 0;
    ASSERT_TRUE(f.a.GetCompletedPeakTP(awAt(0, 8), awAt(0, 12), completed));
    ASSERT_TRUE(f.a.GetRemainingPeakTP(awAt(0, 13), awAt(0, 17), remaining));
    EXPECT_DOUBLE_EQ(completed, 8.0);
    EXPECT_DOUBLE_EQ(remaining, completed / 16);

    const struct {
        double storedPeak;
        int expected;
    } rounding[] = {{150.0, 2}, {249.99, 2}, {250.0, 3}, {40.0, 0}};
    for (const auto &c : rounding) {
        AwFixture g;
        g.a.SetCompleteThrough(awAt(1, 17));
        g.a.GetAssignSplits()->SetCompletedPeak(c.storedPeak);
        int units = -1;
        ASSERT_TRUE(g.a.GetPeakUnitsForTP(awAt(0, 8), awAt(0, 17), units)) << c.storedPeak;
        EXPECT_EQ(units, c.expected) << c.storedPeak;
    }
}

TEST(ForeignAssignmentWork, TheFirstValueOfAWindowStays) {
    AwFixture f;
    auto &set = *f.a.GetAssignSplits()->GetRemainingIntervals();
    set.emplace_back(8 * awHour, awHours(8), 1.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 8), awAt(0, 17)), 8.0);
    set.front() = CAssignInterval(8 * awHour, awHours(80), 1.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 8), awAt(0, 17)), 8.0);
    EXPECT_DOUBLE_EQ(awWork(f.a, &CAssignment::GetWorkTP, awAt(0, 8), awAt(0, 16)), 70.0);
}

TEST(ForeignAssignmentWork, RecordsStepByDayThenHour) {
    AwFixture f(3);
    auto &set = *f.a.GetAssignSplits()->GetRemainingIntervals();
    set.emplace_back(24 * awHour, awHours(24), 1.0);
    f.a.SetUID(7);
    f.a.TPDataRemainingWork(awAt(0, 8), awAt(2, 10));
    const CTimephasedDataCollection &records = *f.a.GetTimephasedData();
    ASSERT_EQ(records.GetCount(), 4);
    const struct {
        TTime start, finish;
        int unit;
        const wchar_t *text;
    } expected[] = {
        {awAt(0, 8), awAt(1, 8), CTimephasedData::eDay, L"PT8H0M0S"},
        {awAt(1, 8), awAt(2, 8), CTimephasedData::eDay, L"PT8H0M0S"},
        {awAt(2, 8), awAt(2, 9), CTimephasedData::eHour, L"PT1H0M0S"},
        {awAt(2, 9), awAt(2, 10), CTimephasedData::eHour, L"PT1H0M0S"},
    };
    for (int i = 0; i < 4; ++i) {
        const CTimephasedData &r = *records.GetAt(i);
        EXPECT_EQ(r.m_type, 0);
        EXPECT_EQ(r.m_uid, 7);
        EXPECT_EQ(r.m_start, expected[i].start) << i;
        EXPECT_EQ(r.m_finish, expected[i].finish) << i;
        EXPECT_EQ(r.m_unit, expected[i].unit) << i;
        EXPECT_EQ(r.m_value, expected[i].text) << i;
    }
    // A step without working time has an empty text.
    f.a.TPDataRemainingWork(awAt(0, 17), awAt(0, 18));
    EXPECT_EQ(f.a.GetTimephasedData()->GetAt(4)->m_value, L"");
}

namespace {

// Random working periods over `days` days from Monday 00:00: up to three shifts a day on whole
// quarter hours, some days without work.
CPeriodList awRandomCalendar(std::mt19937 &random, int days) {
    CPeriodList list;
    std::uniform_int_distribution<int> shifts(0, 3), quarter(0, 95);
    for (int day = 0; day < days; ++day) {
        std::vector<int> marks;
        for (int i = shifts(random) * 2; i > 0; --i)
            marks.push_back(quarter(random));
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
            list += CPeriod(awAt(day, 0) + marks[i] * 900, awAt(day, 0) + marks[i + 1] * 900, 0);
    }
    return list;
}

// Daily remaining work of [first day, first day + days) as record texts.
std::vector<std::wstring> awDailyTexts(CAssignment &a, int days) {
    a.GetTimephasedData()->Clear();
    a.TPDataRemainingWork(awAt(0, 0), awAt(days, 0));
    std::vector<std::wstring> texts;
    for (int i = 0; i < a.GetTimephasedData()->GetCount(); ++i) {
        std::unique_ptr<CTimephasedData> record(a.GetTimephasedData()->GetAt(i));
        texts.push_back(record->m_value);
    }
    a.GetTimephasedData()->Clear();
    return texts;
}

}  // namespace

TEST(ForeignAssignmentWork, DailyValuesAddUpAndRebuildTheSameRecords) {
    std::mt19937 random(20260214);
    constexpr int days = 12;
    for (int round = 0; round < 40; ++round) {
        AwFixture f;
        f.a.SetStart(awAt(0, 0));
        f.a.SetRemainStart(awAt(0, 0));
        f.a.SetFinish(awAt(days, 0));
        f.a.GetWorkingPeriods() = awRandomCalendar(random, days);
        const TSpan working = f.a.GetWorkingPeriods().GetLength();
        if (working == 0)
            continue;
        // A random set: increasing to-times (some past the working time), growing amounts, some splits.
        std::uniform_int_distribution<TSpan> step(1, std::max<TSpan>(1, working / 4));
        std::uniform_real_distribution<double> growth(0.0, 6.0);
        auto &set = *f.a.GetAssignSplits()->GetRemainingIntervals();
        TSpan toTime = 0;
        double amount = 0;
        for (int i = 0; i < 6; ++i) {
            toTime += step(random);
            const bool split = random() % 4 == 0;
            amount += split ? 0.0 : growth(random);
            set.emplace_back(toTime, awHours(amount), split ? 0.0 : 1.0);
        }

        CDuration whole = awHours(0);
        ASSERT_TRUE(f.a.GetRemainingWorkTP(awAt(0, 0), awAt(days, 0), whole));
        double sum = 0;
        std::vector<double> daily;
        for (int day = 0; day < days; ++day) {
            CDuration value = awHours(0);
            f.a.GetRemainingWorkTP(awAt(day, 0), awAt(day + 1, 0), value);
            daily.push_back(value.getDuration());
            sum += value.getDuration();
        }
        EXPECT_NEAR(sum, whole.getDuration(), 1e-9) << "round " << round;

        // The daily values as an interval set of their own: one interval per working day.
        AwFixture g;
        g.a.SetStart(awAt(0, 0));
        g.a.SetRemainStart(awAt(0, 0));
        g.a.SetFinish(awAt(days, 0));
        g.a.GetWorkingPeriods() = f.a.GetWorkingPeriods();
        auto &rebuilt = *g.a.GetAssignSplits()->GetRemainingIntervals();
        TSpan cumulativeTime = 0;
        double cumulativeWork = 0;
        for (int day = 0; day < days; ++day) {
            const TSpan length = f.a.GetWorkingPeriods().GetLength(awAt(day, 0), awAt(day + 1, 0));
            if (length == 0)
                continue;
            cumulativeTime += length;
            cumulativeWork += daily[static_cast<std::size_t>(day)];
            rebuilt.emplace_back(cumulativeTime, awHours(cumulativeWork), 1.0);
        }
        EXPECT_EQ(awDailyTexts(g.a, days), awDailyTexts(f.a, days)) << "round " << round;
    }
}

TEST(ForeignAssignmentWork, SeriesFollowTheTaskParts) {
    const auto windows = [](CAssignment &a) {
        std::vector<std::pair<TTime, TTime>> out;
        for (int i = 0; i < a.GetTimephasedData()->GetCount(); ++i)
            out.emplace_back(a.GetTimephasedData()->GetAt(i)->m_start, a.GetTimephasedData()->GetAt(i)->m_finish);
        return out;
    };
    AwFixture f;
    f.a.SetRemainStart(awAt(0, 10));
    f.task.GetSplits() = {{awAt(0, 8), awAt(0, 12)}, {awAt(1, 8), awAt(1, 17)}};
    f.a.InitTPDataActualWork();
    EXPECT_EQ(windows(f.a), (std::vector<std::pair<TTime, TTime>>{{awAt(0, 8), awAt(0, 9)}, {awAt(0, 9), awAt(0, 10)}}));
    EXPECT_EQ(f.a.GetTimephasedData()->GetAt(0)->m_type, 1);

    AwFixture g;
    g.a.SetRemainStart(awAt(0, 10));
    g.task.GetSplits() = {{awAt(0, 8), awAt(0, 12)}, {awAt(1, 8), awAt(1, 17)}};
    g.a.InitTPDataRemainingWork();
    const auto remaining = windows(g.a);
    // [10:00, 12:00] of the first part, the 20-hour gap before the second, then the second part.
    ASSERT_EQ(remaining.size(), 2u + 20u + 9u);
    EXPECT_EQ(remaining.front(), std::make_pair(awAt(0, 10), awAt(0, 11)));
    EXPECT_EQ(remaining[2], std::make_pair(awAt(0, 12), awAt(0, 13)));
    EXPECT_EQ(remaining[22], std::make_pair(awAt(1, 8), awAt(1, 9)));
    EXPECT_EQ(remaining.back().second, awAt(1, 17));

    // Without parts the series runs once over its whole range; nothing without a resource.
    AwFixture h;
    h.a.SetRemainStart(awAt(0, 10));
    h.a.InitTPDataRemainingWork();
    EXPECT_EQ(windows(h.a).front(), std::make_pair(awAt(0, 10), awAt(1, 10)));
    EXPECT_EQ(windows(h.a).back().second, awAt(1, 17));
    CAssignment orphan;
    orphan.SetTask(&h.task);
    orphan.InitTPDataRemainingWork();
    EXPECT_EQ(orphan.GetTimephasedData()->GetCount(), 0);
}
