#include <gtest/gtest.h>

#include "plugins/foreignimport/model/Duration.h"
#include "plugins/foreignimport/model/TimephasedCache.h"
#include "plugins/foreignimport/model/TimephasedDataCollection.h"

using FPM::CTimephasedData;

TEST(ForeignTimephased, ExternalTypeAndUnitCodes) {
    const int types[][2] = {{0, 1}, {10, 11}, {11, 16}, {71, 76}, {72, -1}, {-1, -1}};
    for (const auto &t : types) {
        CTimephasedData record;
        record.m_type = t[0];
        EXPECT_EQ(record.GetType(), t[1]) << t[0];
    }
    const int units[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 8}, {6, -1}, {-1, -1}};
    for (const auto &u : units) {
        CTimephasedData record;
        record.m_unit = u[0];
        EXPECT_EQ(record.GetUnit(), u[1]) << u[0];
    }
}

TEST(ForeignTimephased, IncrementIsTheLargestStepThatFits) {
    const FPM::TTime start = 441763200;
    const struct {
        FPM::TSpan window;
        FPM::TSpan step;
        CTimephasedData::eUnit unit;
    } cases[] = {
        {365 * 86400LL, 365 * 86400LL, CTimephasedData::eYear},
        {365 * 86400LL - 1, 86400, CTimephasedData::eDay},
        {40 * 365 * 86400LL, 365 * 86400LL, CTimephasedData::eYear},
        {86400, 86400, CTimephasedData::eDay},
        {86399, 3600, CTimephasedData::eHour},
        {3600, 3600, CTimephasedData::eHour},
        {3599, 60, CTimephasedData::eMinute},
        {60, 60, CTimephasedData::eMinute},
        {59, 59, CTimephasedData::eMinute},
        {0, 0, CTimephasedData::eMinute},
    };
    for (const auto &c : cases) {
        FPM::TSpan step = -7;
        CTimephasedData::eUnit unit = CTimephasedData::eWeek;
        CTimephasedData::GetIncrement(start, start + c.window, step, unit);
        EXPECT_EQ(step, c.step) << c.window;
        EXPECT_EQ(unit, c.unit) << c.window;
    }
}

TEST(ForeignTimephased, SteppingWithTheRestOfTheWindowEndsAtFinish) {
    const FPM::TTime start = 441763200;
    const FPM::TTime finish = start + 2 * 86400 + 3 * 3600 + 5 * 60 + 7;
    FPM::TTime t = start;
    int steps = 0;
    while (t < finish) {
        FPM::TSpan step = 0;
        CTimephasedData::eUnit unit;
        CTimephasedData::GetIncrement(t, finish, step, unit);
        ASSERT_GT(step, 0);
        t += step;
        ++steps;
    }
    EXPECT_EQ(t, finish);
    EXPECT_EQ(steps, 2 + 3 + 5 + 1);
}

TEST(ForeignTimephased, CollectionOwnsItsRecordsUnlessCleared) {
    CTimephasedData *kept = new CTimephasedData;
    {
        FPM::CTimephasedDataCollection records;
        records.Add(new CTimephasedData);
        records.Add(kept);
        EXPECT_EQ(records.GetCount(), 2);
        EXPECT_EQ(records.GetAt(1), kept);
        EXPECT_EQ(records.GetAt(-1), nullptr);
        EXPECT_EQ(records.GetAt(2), nullptr);
        FPM::CTimephasedDataCollection other;
        other.Add(records.GetAt(0));
        records.Clear();
        other.Add(kept);
        EXPECT_EQ(records.GetCount(), 0);
    }  // the other list deleted both; AddressSanitizer sees a double delete or a leak here
}

TEST(ForeignTimephased, CacheKeepsTheFirstValueOfAnExactWindow) {
    FPM::CTimephasedCache<double> costs;
    double out = -1.0;
    EXPECT_FALSE(costs.Lookup(100, 200, out));
    costs.Insert(100, 200, 5.0);
    costs.Insert(100, 200, 7.0);
    EXPECT_TRUE(costs.Lookup(100, 200, out));
    EXPECT_EQ(out, 5.0);
    out = -1.0;
    EXPECT_FALSE(costs.Lookup(100, 201, out));  // same start, other finish
    EXPECT_FALSE(costs.Lookup(99, 200, out));
    EXPECT_EQ(out, -1.0);

    FPM::CTimephasedCache<FPM::CDuration> work;
    work.Insert(0, 86400, FPM::CDuration(8.0, FPM::CTimeUnit(5), nullptr));
    FPM::CDuration d;
    ASSERT_TRUE(work.Lookup(0, 86400, d));
    EXPECT_EQ(static_cast<int>(d.getUnits()), 5);
    EXPECT_EQ(d.getDuration(), 8.0);

    FPM::CTimephasedCache<bool> flags;
    flags.Insert(1, 2, false);
    flags.Insert(1, 2, true);
    bool flag = true;
    ASSERT_TRUE(flags.Lookup(1, 2, flag));
    EXPECT_FALSE(flag);
    FPM::CTimephasedCache<int> counts;
    counts.Insert(-5, 5, 3);
    int n = 0;
    EXPECT_TRUE(counts.Lookup(-5, 5, n));
    EXPECT_EQ(n, 3);
}
