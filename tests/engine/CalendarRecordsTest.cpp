// The calendar records as values: what a default exception denotes, the first dates of the
// monthly and weekly patterns, and the copy rule (copies share day objects until a setter
// replaces one; the source never changes).

#include "CalendarFixture.h"

#include "engine/ExceptionExpansion.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

QDate firstOccurrence(const CalendarException &e)
{
    const std::vector<std::int32_t> dates = expandOccurrences(e);
    return dates.empty() ? QDate() : QDate::fromJulianDay(dates.front());
}

} // namespace

TEST(CalendarRecords, ADefaultExceptionWithOnlyAStartIsThatOneDayOff)
{
    auto set = CalendarSet::initial();
    Calendar &standard = set->get(1);
    CalendarException e;
    e.start = date("2024-03-06");
    e.setDayCalendar(DayCalendar());
    ASSERT_TRUE(isValidException(e));
    EXPECT_EQ(expandOccurrences(e).size(), 1u);
    standard.appendException(e, DBOID(10));
    EXPECT_TRUE(standard.isDayOff(date("2024-03-06")));
    EXPECT_FALSE(standard.isDayOff(date("2024-03-05")));
    EXPECT_FALSE(standard.isDayOff(date("2024-03-07")));
}

TEST(CalendarRecords, FirstDatesOfThePatterns)
{
    struct Case {
        const char *what;
        int type;
        const char *start;
        std::function<void(CalendarException &)> fields;
        const char *first;
    };
    const Case cases[] = {
        {"31st from mid-March", CalendarException::MonthlyOnDay, "2024-03-15",
         [](CalendarException &e) { e.monthDay = 31; }, "2024-03-31"},
        {"31st from 31 March", CalendarException::MonthlyOnDay, "2024-03-31",
         [](CalendarException &e) { e.monthDay = 31; }, "2024-03-31"},
        {"10th after the 10th", CalendarException::MonthlyOnDay, "2024-03-11",
         [](CalendarException &e) { e.monthDay = 10; }, "2024-04-10"},
        {"Monday of the block beginning on a Wednesday", CalendarException::Weekly, "2024-03-06",
         [](CalendarException &e) { e.daysOfWeek = 1; e.period = 2; }, "2024-03-11"},
        {"last Friday", CalendarException::MonthlyOnWeekday, "2024-03-01",
         [](CalendarException &e) { e.monthPosition = 4; e.monthItem = 5; }, "2024-03-29"},
        {"yearly date already past", CalendarException::YearlyOnDay, "2024-07-01",
         [](CalendarException &e) { e.monthMonth = 3; e.monthDay = 1; }, "2025-03-01"},
    };
    for (const Case &c : cases) {
        CalendarException e;
        e.type = c.type;
        e.start = date(c.start);
        e.occurrences = 1;
        c.fields(e);
        EXPECT_EQ(firstOccurrence(e), date(c.first)) << c.what;
    }

    // The second block of the every-other-week Monday begins 14 days after the start.
    CalendarException mondays;
    mondays.type = CalendarException::Weekly;
    mondays.start = date("2024-03-06");
    mondays.daysOfWeek = 1;
    mondays.period = 2;
    mondays.occurrences = 2;
    const std::vector<std::int32_t> dates = expandOccurrences(mondays);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(QDate::fromJulianDay(dates[1]), date("2024-03-25"));

    // Every 31st of a month ends on the month's last day (clamped) where it has none.
    CalendarException lastDays;
    lastDays.type = CalendarException::MonthlyOnDay;
    lastDays.start = date("2024-03-15");
    lastDays.monthDay = 31;
    lastDays.occurrences = 2;
    EXPECT_EQ(QDate::fromJulianDay(expandOccurrences(lastDays).back()), date("2024-04-30"));
}

TEST(CalendarRecords, ChangingACopyThroughTheSettersLeavesTheSource)
{
    const DayCalendar morning = day({{"08:00", "12:00"}});
    const DayCalendar evening = day({{"18:00", "22:00"}});

    WorkWeek source;
    source.setDayCalendar(1, morning);
    WorkWeek copy = source;
    EXPECT_EQ(copy.dayCalendar(1), source.dayCalendar(1));  // shared until replaced
    copy.setDayCalendar(1, evening);
    EXPECT_NE(copy.dayCalendar(1), source.dayCalendar(1));
    EXPECT_EQ(*source.dayCalendar(1), morning);
    EXPECT_EQ(*copy.dayCalendar(1), evening);
    // Slot 0 and numbers outside 1..7 are never written.
    copy.setDayCalendar(0, evening);
    copy.setDayCalendar(8, evening);
    EXPECT_FALSE(copy.dayCalendar(0));
    EXPECT_FALSE(copy.dayCalendar(8));

    CalendarException exception;
    exception.setDayCalendar(morning);
    CalendarException other = exception;
    EXPECT_EQ(other.dayCalendar(), exception.dayCalendar());
    other.setDayCalendar(evening);
    EXPECT_EQ(*exception.dayCalendar(), morning);
    EXPECT_EQ(*other.dayCalendar(), evening);
}
