#include <gtest/gtest.h>

#include <QDate>

#include "plugins/foreignimport/model/CivilTime.h"

using namespace FPM;

TEST(ForeignCivilTime, DayNumbersAgreeWithTheGregorianCalendar) {
    const QDate epoch(1970, 1, 1);
    // Every day from 1600 to 2400, both ways.
    for (std::int64_t days = -135140; days <= 157054; ++days) {
        const QDate q = epoch.addDays(days);
        const CivilDate d = civil::DateFromDays(days);
        ASSERT_EQ(d, (CivilDate{q.year(), q.month(), q.day()})) << days;
        ASSERT_EQ(civil::DaysFromDate(d), days);
        ASSERT_EQ(civil::WeekdayOfDays(days), q.dayOfWeek() % 7) << days;
    }
    EXPECT_EQ(civil::DaysFromDate(1983, 12, 31) * 86400, 441676800);
    EXPECT_EQ(civil::MakeTime(2049, 12, 31, 23, 59, 6), 2524607946);
    EXPECT_TRUE(civil::IsLeapYear(2000));
    EXPECT_FALSE(civil::IsLeapYear(1900));
    EXPECT_TRUE(civil::IsLeapYear(2024));
    EXPECT_EQ(civil::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(civil::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(civil::DaysInMonth(2023, 14), 29);  // February 2024
}

TEST(ForeignCivilTime, OutOfRangePartsCarryOver) {
    const struct {
        int y, m, d;
        CivilDate expected;
    } cases[] = {
        {2001, 4, 31, {2001, 5, 1}},   {2001, 2, 29, {2001, 3, 1}},  {2004, 2, 30, {2004, 3, 1}},
        {2001, 13, 1, {2002, 1, 1}},   {2001, 0, 1, {2000, 12, 1}},  {2001, 3, 0, {2001, 2, 28}},
        {2001, -11, 1, {2000, 1, 1}},  {2001, 1, 366, {2002, 1, 1}}, {2001, 1, -30, {2000, 12, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(civil::DateFromDays(civil::DaysFromDate(c.y, c.m, c.d)), c.expected)
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(civil::MakeTime(1970, 1, 1, 24, 0, 0), 86400);
    EXPECT_EQ(civil::MakeTime(1970, 1, 2, 0, -1, 0), 86340);
}

TEST(ForeignCivilTime, MidnightWeekdayAndSplitWorkBeforeTheEpochToo) {
    const struct {
        TTime t;
        TTime midnight;
        int weekday;
        CivilDateTime parts;
    } cases[] = {
        {0, 0, 4, {{1970, 1, 1}, 0, 0, 0}},
        {-1, -86400, 3, {{1969, 12, 31}, 23, 59, 59}},
        {86400 + 3661, 86400, 5, {{1970, 1, 2}, 1, 1, 1}},
        {441676800, 441676800, 6, {{1983, 12, 31}, 0, 0, 0}},
        {2524607946, 2524608000 - 86400, 5, {{2049, 12, 31}, 23, 59, 6}},
        {-86400 * 365LL * 100, -86400 * 365LL * 100, 2, {{1870, 1, 25}, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(civil::Midnight(c.t), c.midnight) << c.t;
        EXPECT_EQ(civil::Weekday(c.t), c.weekday) << c.t;
        EXPECT_EQ(civil::Split(c.t), c.parts) << c.t;
        EXPECT_EQ(civil::MakeTime(c.parts), c.t);
    }
}

TEST(ForeignCivilTime, MonthStepsKeepTheTimeOfDayAndOverflowLikeTheCLibrary) {
    const struct {
        CivilDateTime from;
        int months;
        CivilDateTime to;
    } cases[] = {
        {{{2001, 1, 31}, 8, 30, 0}, 1, {{2001, 3, 3}, 8, 30, 0}},
        {{{2004, 1, 31}, 8, 30, 0}, 1, {{2004, 3, 2}, 8, 30, 0}},
        {{{2001, 1, 15}, 0, 0, 0}, 12, {{2002, 1, 15}, 0, 0, 0}},
        {{{2001, 3, 31}, 0, 0, 0}, -1, {{2001, 3, 3}, 0, 0, 0}},
        {{{2001, 1, 15}, 0, 0, 0}, -13, {{1999, 12, 15}, 0, 0, 0}},
        {{{2001, 5, 31}, 23, 59, 59}, 0, {{2001, 5, 31}, 23, 59, 59}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(civil::Split(civil::AddMonths(civil::MakeTime(c.from), c.months)), c.to) << c.months;
}
