// Expansion of the seven recurrence types.

#include "CalendarFixture.h"

#include "engine/ExceptionExpansion.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

QStringList expand(const CalendarException &e)
{
    QStringList out;
    for (std::int32_t d : expandOccurrences(e))
        out << QDate::fromJulianDay(d).toString(Qt::ISODate);
    return out;
}

CalendarException pattern(int type, const char *start, int occurrences)
{
    CalendarException e;
    e.type = type;
    e.start = date(start);
    e.occurrences = occurrences;
    return e;
}

TEST(Recurrence, EveryType)
{
    CalendarException daily = pattern(1, "2024-02-27", 4);
    daily.period = 5;  // ignored by type 1
    EXPECT_EQ(expand(daily), QStringList({"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"}));

    CalendarException yearly = pattern(2, "2008-03-01", 4);
    yearly.monthMonth = 2;
    yearly.monthDay = 29;  // clamps to the 28th in common years, back to the 29th in leap years
    EXPECT_EQ(expand(yearly), QStringList({"2009-02-28", "2010-02-28", "2011-02-28", "2012-02-29"}));

    CalendarException yearlyWeekday = pattern(3, "2024-12-01", 3);
    yearlyWeekday.monthMonth = 11;
    yearlyWeekday.monthPosition = 3;  // fourth Thursday of November
    yearlyWeekday.monthItem = 4;
    EXPECT_EQ(expand(yearlyWeekday), QStringList({"2025-11-27", "2026-11-26", "2027-11-25"}));

    CalendarException monthEnd = pattern(4, "2024-01-31", 5);
    monthEnd.monthDay = 31;
    EXPECT_EQ(expand(monthEnd), QStringList({"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"}));

    CalendarException quarterly = pattern(4, "2024-03-15", 3);
    quarterly.monthDay = 31;
    quarterly.period = 3;
    EXPECT_EQ(expand(quarterly), QStringList({"2024-03-31", "2024-06-30", "2024-09-30"}));

    CalendarException lastFriday = pattern(5, "2024-01-27", 3);
    lastFriday.monthPosition = 4;
    lastFriday.monthItem = 5;
    EXPECT_EQ(expand(lastFriday), QStringList({"2024-02-23", "2024-03-29", "2024-04-26"}));

    CalendarException secondMonday = pattern(5, "2024-01-01", 3);
    secondMonday.monthPosition = 1;
    secondMonday.monthItem = 1;
    secondMonday.period = 2;
    EXPECT_EQ(expand(secondMonday), QStringList({"2024-01-08", "2024-03-11", "2024-05-13"}));

    // Blocks of seven days start on the Wednesday 2024-03-06; every second block is used.
    CalendarException mondays = pattern(6, "2024-03-06", 4);
    mondays.daysOfWeek = 1;
    mondays.period = 2;
    EXPECT_EQ(expand(mondays), QStringList({"2024-03-11", "2024-03-25", "2024-04-08", "2024-04-22"}));

    CalendarException weekends = pattern(6, "2024-03-06", 0);
    weekends.finish = date("2024-03-17");
    weekends.daysOfWeek = 0x60;
    EXPECT_EQ(expand(weekends), QStringList({"2024-03-09", "2024-03-10", "2024-03-16", "2024-03-17"}));

    CalendarException everyThird = pattern(7, "2024-03-01", 0);
    everyThird.finish = date("2024-03-10");
    everyThird.period = 3;
    EXPECT_EQ(expand(everyThird), QStringList({"2024-03-01", "2024-03-04", "2024-03-07", "2024-03-10"}));
}

TEST(Recurrence, Validity)
{
    const auto valid = [](auto change) {
        CalendarException e = pattern(1, "2024-01-01", 1);
        change(e);
        return isValidException(e);
    };
    EXPECT_TRUE(valid([](CalendarException &) {}));
    EXPECT_FALSE(valid([](CalendarException &e) { e.start = QDate(); }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.occurrences = 0; }));
    EXPECT_TRUE(valid([](CalendarException &e) { e.occurrences = 0; e.finish = date("2024-02-01"); }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 8; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 7; e.period = 0; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 6; e.daysOfWeek = 0; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 6; e.daysOfWeek = 128; }));
    EXPECT_TRUE(valid([](CalendarException &e) { e.type = 2; e.monthMonth = 2; e.monthDay = 29; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 2; e.monthMonth = 4; e.monthDay = 31; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 3; e.monthPosition = 5; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 5; e.monthItem = 0; }));
    EXPECT_FALSE(valid([](CalendarException &e) { e.type = 4; e.period = 0; }));
}

TEST(Recurrence, ExpansionIsBounded)
{
    // A daily exception over centuries materialises only the dates a calendar can reach.
    CalendarException daily = pattern(1, "1000-01-01", 0);
    daily.finish = date("9999-12-31");
    const auto dates = expandOccurrences(daily);
    EXPECT_EQ(dates.front(), QDate(1900, 1, 1).toJulianDay());
    EXPECT_EQ(dates.back(), QDate(2199, 12, 31).toJulianDay());

    CalendarException endless = pattern(7, "1950-01-01", 2000000000);
    EXPECT_EQ(QDate::fromJulianDay(expandOccurrences(endless).back()), QDate(2199, 12, 31));

    // Occurrences before the window still count.
    CalendarException weekly = pattern(6, "1800-01-06", 5300);  // Mondays up to 1901
    weekly.daysOfWeek = 1;
    const auto mondays = expandOccurrences(weekly);
    ASSERT_FALSE(mondays.empty());
    EXPECT_EQ(QDate::fromJulianDay(mondays.back()), QDate(1800, 1, 6).addDays(7 * 5299));
}

} // namespace
