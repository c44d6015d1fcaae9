#include <gtest/gtest.h>

#include <string>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Duration.h"
#include "plugins/foreignimport/model/Project.h"

using FPM::CDuration;
using FPM::CProject;
using FPM::CTimeUnit;

TEST(ForeignDuration, FileIntegerTakesWorkingOrCalendarTime) {
    CProject project;  // 8 h a day, 40 a week, 20 days a month
    const struct {
        int tenths;
        int code;
        int unit;
        double amount;
    } cases[] = {
        {4800, 7, 7, 1.0},            // a working day of 8 hours
        {4800, 8, 8, 4800 / 14400.0}, // an elapsed day has 24 hours
        {4800, 21, 5, 8.0},           // tenths of a minute come out as hours
        {4800, 3, 3, 480.0},          {4800, 36, 36, 480.0},
        {4800, 5, 5, 8.0},            {4800, 15, 15, 8.0},
        {24000, 9, 9, 1.0},           {100800, 10, 10, 1.0},
        {96000, 11, 11, 1.0},         {432000, 12, 12, 1.0},
        {4800, 13, 13, 4800.0},       {4800, 14, 14, 4800.0}, // years are never converted
        {4800, 39, 39, 1.0},          // the estimate flag keeps the unit bits
    };
    for (const auto &c : cases) {
        const CDuration d(c.tenths, CTimeUnit(c.code), &project);
        EXPECT_EQ(static_cast<int>(d.getUnits()), c.unit) << c.code;
        EXPECT_NEAR(d.getDuration(), c.amount, 1e-9) << c.code;
    }
    // Elapsed units run in calendar time, whatever the working day: 24 hours a day, 7 days a week,
    // 30 days a month.
    EXPECT_DOUBLE_EQ(CDuration(14400, CTimeUnit(8), &project).getHours(), 24.0);
    EXPECT_DOUBLE_EQ(CDuration(14400, CTimeUnit(8), &project).getMinutes(), 1440.0);
    EXPECT_DOUBLE_EQ(CDuration(1.0, CTimeUnit(10), &project).getHours(), 168.0);
    EXPECT_DOUBLE_EQ(CDuration(1.0, CTimeUnit(12), &project).getHours(), 720.0);
    EXPECT_DOUBLE_EQ(CDuration(1.0, CTimeUnit(7), &project).getHours(), 8.0);
}

TEST(ForeignDuration, LengthsFollowTheProjectFactors) {
    CProject project;
    const CDuration months(1.5, CTimeUnit(11), &project);
    EXPECT_DOUBLE_EQ(months.getHours(), 240.0);
    EXPECT_DOUBLE_EQ(months.getMinutes(), 14400.0);
    EXPECT_DOUBLE_EQ(months.getDays(), 30.0);
    EXPECT_DOUBLE_EQ(months.getWeeks(), 6.0);

    project.SetHoursPerDay(7.5);
    project.SetHoursPerWeek(37.5);
    project.SetDaysPerMonth(22.0);
    const CDuration week(2.0, CTimeUnit(9), &project);
    EXPECT_DOUBLE_EQ(week.getHours(), 75.0);
    EXPECT_DOUBLE_EQ(week.getDays(), 10.0);
    EXPECT_DOUBLE_EQ(week.getMonths(), 75.0 / (7.5 * 22.0));
    EXPECT_DOUBLE_EQ(CDuration(90.0, CTimeUnit(3), &project).getDays(), 0.2);

    // Percent, none and years come back unchanged from every length.
    for (int code : {0, 1, 2, 13, 14}) {
        const CDuration d(3.0, CTimeUnit(code), &project);
        EXPECT_EQ(d.getMinutes(), 3.0);
        EXPECT_EQ(d.getHours(), 3.0);
        EXPECT_EQ(d.getMonths(), 3.0);
    }
}

TEST(ForeignDuration, NullProjectUsesTheNewProjectFactors) {
    const CDuration day(1.0, CTimeUnit(7), nullptr);
    EXPECT_DOUBLE_EQ(day.getHours(), 8.0);
    EXPECT_DOUBLE_EQ(CDuration(1.0, CTimeUnit(9), nullptr).getHours(), 40.0);
    EXPECT_DOUBLE_EQ(CDuration(1.0, CTimeUnit(11), nullptr).getDays(), 20.0);
    EXPECT_DOUBLE_EQ(CDuration(4800, CTimeUnit(7), nullptr).getDuration(), 1.0);
    EXPECT_EQ(static_cast<int>(CDuration::nullDuration.getUnits()), 0);
    EXPECT_EQ(CDuration::nullDuration.getDuration(), 0.0);
    EXPECT_EQ(CDuration::nullDuration.getProject(), nullptr);
}

TEST(ForeignDuration, ConversionAndRebindingTurnCode21IntoHours) {
    CProject project;
    const CDuration twoDays(2.0, CTimeUnit(7), &project);
    const CDuration inHours(twoDays, CTimeUnit(5), &project);
    EXPECT_EQ(static_cast<int>(inHours.getUnits()), 5);
    EXPECT_DOUBLE_EQ(inHours.getDuration(), 16.0);
    const CDuration inWeeks(twoDays, CTimeUnit(41), &project);
    EXPECT_EQ(static_cast<int>(inWeeks.getUnits()), 41);
    EXPECT_DOUBLE_EQ(inWeeks.getDuration(), 0.4);
    const CDuration asPercent(twoDays, CTimeUnit(1), &project);  // no length: the amount stays
    EXPECT_DOUBLE_EQ(asPercent.getDuration(), 2.0);

    const CDuration tenths(600.0, CTimeUnit(21), &project);
    EXPECT_EQ(static_cast<int>(tenths.getUnits()), 5);
    EXPECT_DOUBLE_EQ(tenths.getDuration(), 1.0);
    const CDuration converted(twoDays, CTimeUnit(21), &project);
    EXPECT_EQ(static_cast<int>(converted.getUnits()), 5);
    EXPECT_DOUBLE_EQ(converted.getDuration(), 2.0 / 600.0);

    CProject other;
    other.SetHoursPerDay(10.0);
    const CDuration rebound(twoDays, &other);
    EXPECT_EQ(rebound.getProject(), &other);
    EXPECT_DOUBLE_EQ(rebound.getHours(), 20.0);
}

TEST(ForeignDuration, SumsKeepTheUnitOrFallBackToHours) {
    CProject project;
    const struct {
        double a;
        int ua;
        double b;
        int ub;
        double sum;
        int unit;
        double difference;
    } cases[] = {
        {1, 7, 2, 5, 10, 5, 6},      // mixed units: hours
        {1, 7, 2, 7, 3, 7, -1},      // same unit: amounts
        {1, 39, 1, 7, 2, 39, 0},     // the estimate flag of either side stays
        {1, 7, 1, 39, 2, 39, 0},
        {1, 7, 1, 8, 32, 5, -16},    // elapsed and plain differ in the low bits; an elapsed day has 24 hours
        {30, 3, 1, 37, 1.5, 37, -0.5},
    };
    for (const auto &c : cases) {
        const CDuration x(c.a, CTimeUnit(c.ua), &project);
        const CDuration y(c.b, CTimeUnit(c.ub), &project);
        const CDuration sum = x + y;
        EXPECT_EQ(static_cast<int>(sum.getUnits()), c.unit) << c.ua << "+" << c.ub;
        EXPECT_DOUBLE_EQ(sum.getDuration(), c.sum) << c.ua << "+" << c.ub;
        EXPECT_EQ(sum.getProject(), &project);
        const CDuration difference = x - y;
        EXPECT_EQ(static_cast<int>(difference.getUnits()), c.unit);
        EXPECT_DOUBLE_EQ(difference.getDuration(), c.difference) << c.ua << "-" << c.ub;
    }
    std::wstring text;
    (CDuration(1.0, CTimeUnit(39), &project) + CDuration(1.0, CTimeUnit(7), &project)).toString(text, false);
    EXPECT_EQ(text, L"2.00 d?");

    CDuration d(2.0, CTimeUnit(7), &project);
    d += 1.0;
    d *= 2.0;
    d -= 0.5;
    EXPECT_DOUBLE_EQ(d.getDuration(), 5.5);
    EXPECT_EQ(static_cast<int>(d.getUnits()), 7);
}

TEST(ForeignDuration, ComparisonsUseHoursWithATolerance) {
    CProject project;
    const CDuration eight(8.0, CTimeUnit(5), &project);
    const CDuration near(8.0004, CTimeUnit(5), &project);
    const CDuration apart(8.002, CTimeUnit(5), &project);
    EXPECT_TRUE(near == eight);
    EXPECT_FALSE(apart == eight);
    EXPECT_TRUE(near > eight);
    EXPECT_FALSE(near < eight);
    EXPECT_TRUE(eight < near);
    EXPECT_TRUE(CDuration(1.0, CTimeUnit(7), &project) == eight);
    EXPECT_TRUE(CDuration(480.0, CTimeUnit(3), &project) == eight);
}

TEST(ForeignDuration, TextFormHasTwoDecimalsAndTheUnit) {
    CProject project;
    const struct {
        double amount;
        int code;
        bool withSign;
        const wchar_t *text;
    } cases[] = {
        {0.0, 5, true, L"+0.00 h"},     {-1.25, 5, true, L"-1.25 h"}, {2.5, 39, false, L"2.50 d?"},
        {2.5, 39, true, L"+2.50 d?"},   {-0.0, 5, true, L"+0.00 h"},  {1.005, 11, false, L"1.00 mo"},
        {12.0, 15, false, L"12.00 "},   {3.456, 1, false, L"3.46 %"},
    };
    for (const auto &c : cases) {
        std::wstring out = L"old";
        CDuration(c.amount, CTimeUnit(c.code), &project).toString(out, c.withSign);
        EXPECT_EQ(out, c.text) << c.amount;
    }
}

TEST(ForeignDuration, MinutesSplitIntoHoursMinutesAndRoundedSeconds) {
    const struct {
        double minutes;
        long h, m, s;
    } cases[] = {
        {90.999, 1, 31, 0},   // 59.94 s round to 60 and carry into the minutes
        {59.995, 1, 0, 0},    // and on into the hours
        {90.5, 1, 30, 30},    {0.0, 0, 0, 0},
        {125.25, 2, 5, 15},   {0.008, 0, 0, 0},
    };
    for (const auto &c : cases) {
        long h = -1, m = -1, s = -1;
        FPM::CAssignment::Duration2Interval(c.minutes, h, m, s);
        EXPECT_EQ(h, c.h) << c.minutes;
        EXPECT_EQ(m, c.m) << c.minutes;
        EXPECT_EQ(s, c.s) << c.minutes;
    }
}
