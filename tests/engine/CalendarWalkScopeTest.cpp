// Walks inside a walk scope, where the calendars keep the days they resolve and the running totals
// of their working time, give what the same walks give without one.

#include "CalendarFixture.h"

#include "engine/CalendarWalkScope.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

using namespace kvt::test;

namespace {

// Standard with a holiday week and a short day, Unassigned on it with a dated work week of its
// own, around the clock and the night shift.
std::unique_ptr<CalendarSet> walkedCalendars()
{
    auto cals = CalendarSet::initial();
    cals->get(1).appendException(exceptionDays("2024-12-23", "2024-12-27"), DBOID(40));
    cals->get(1).appendException(exceptionDays("2025-02-14", "2025-02-14", day({{"10:00", "11:30"}})), DBOID(41));
    WorkWeek spring = week(day({{"07:00", "12:00"}}), day({{"08:00", "10:00"}}), day({}));
    spring.start = date("2025-03-01");
    spring.finish = date("2025-05-31");
    cals->get(2).appendWorkWeek(spring, DBOID(42));
    return cals;
}

// Every walk of the table on the calendar, as text; a walk that finds no working time says so.
std::vector<std::string> walkResults(const ICalendar &calendar, const std::vector<QDateTime> &moments)
{
    const std::int64_t spans[] = {0, 3 * H, -3 * H, 40 * H, -40 * H, 2000 * H, -2000 * H};
    std::vector<std::string> results;
    const auto record = [&results](const auto &walk) {
        try {
            results.push_back(walk());
        } catch (const std::exception &error) {
            results.push_back(std::string("failed: ") + error.what());
        }
    };
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const QDateTime &from = moments[i];
        for (const std::int64_t span : spans)
            for (const bool snap : {false, true})
                record([&] { return calendar.addWorkTimeSpan(from, Duration(span), snap).toString(Qt::ISODate).toStdString(); });
        record([&] { return calendar.nearestFutureWorktime(from).toString(Qt::ISODate).toStdString(); });
        record([&] { return calendar.nearestPastWorktime(from).toString(Qt::ISODate).toStdString(); });
        for (const std::size_t j : {i + 1, i + 7, i + 40, i + 400})
            if (j < moments.size())
                record([&] { return std::to_string(calendar.workTimeBetween(from, moments[j]).value()); });
        record([&] {
            Duration rest(5 * H);
            const QDateTime reached = calendar.addTimeSpanInsideWorkShift(from, rest);
            return reached.toString(Qt::ISODate).toStdString() + " " + std::to_string(rest.value());
        });
    }
    return results;
}

TEST(CalendarWalkScope, WalksGiveTheSameResultsAsWithoutAScope)
{
    const auto cals = walkedCalendars();
    // Moments every 37 h 13 min through two years, in one order and in the other (the kept days
    // grow both ways), and moments at the ends of the years the walks may reach.
    std::vector<QDateTime> moments;
    for (QDateTime m = at("2024-01-01 05:47:00"); m < at("2026-01-01 00:00:00"); m = m.addSecs(37 * H + 13 * 60))
        moments.push_back(m);
    std::vector<QDateTime> reversed(moments.rbegin(), moments.rend());
    const std::vector<QDateTime> edges = {at("1956-01-02 10:00:00"), at("2054-12-30 10:00:00"),
                                          at("1900-06-01 10:00:00"), at("2024-06-03 10:00:00")};
    for (const int id : {1, 2, 4, 5}) {
        SCOPED_TRACE("calendar " + std::to_string(id));
        const ICalendar &calendar = cals->get(id);
        const auto plain = walkResults(calendar, moments), plainReversed = walkResults(calendar, reversed),
                   plainEdges = walkResults(calendar, edges);
        const CCalendarWalkScope scope;
        EXPECT_EQ(walkResults(calendar, reversed), plainReversed);
        EXPECT_EQ(walkResults(calendar, moments), plain);
        EXPECT_EQ(walkResults(calendar, edges), plainEdges);
    }
}

TEST(CalendarWalkScope, RenewedScopeSeesACalendarChangedMeanwhile)
{
    const auto cals = walkedCalendars();
    Calendar &standard = cals->get(1);
    const QDateTime monday = at("2024-06-03 00:00:00"), nextMonday = at("2024-06-10 00:00:00");
    const CCalendarWalkScope scope;
    {
        const CCalendarWalkScope inner;  // nested: the outer scope keeps deciding
    }
    EXPECT_NE(CCalendarWalkScope::current(), 0u);
    EXPECT_EQ(standard.workTimeBetween(monday, nextMonday).value(), 40 * H);
    standard.appendException(exceptionDays("2024-06-05", "2024-06-05"), DBOID(50));
    CCalendarWalkScope::renew();
    EXPECT_EQ(standard.workTimeBetween(monday, nextMonday).value(), 32 * H);
    EXPECT_EQ(standard.addWorkTimeSpan(monday, Duration(24 * H), false), at("2024-06-06 18:00:00"));
}

}  // namespace
