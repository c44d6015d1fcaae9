// Working-time arithmetic on the initial calendars. 2024-03-04 is a Monday; the cases around
// 2024-03-10, 2024-03-31 and 2024-11-03 cross daylight-saving changes of the test time zones.

#include "CalendarFixture.h"

#include "engine/CalendarErrors.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// One call of addWorkTimeSpan. The span is signed, and a negative one walks into the past. The
// snap flag matters when the walk ends exactly on a shift boundary: 09:00 plus four hours is 13:00
// without it, and 14:00, the start of the next shift, with it.
struct SpanCase {
    int calendar;
    const char *from;
    std::int64_t seconds;
    bool snap;
    const char *expected;
};

class WorkTimeArithmetic : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so exceptions and work weeks appended
    // by one test do not reach the next.
    std::unique_ptr<CalendarSet> cals = CalendarSet::initial();
};

// Walks spans forward and backward and compares the moment reached. Without snapping, a forward
// walk rests on the finish of the last shift used and a backward walk on its start; with snapping,
// the result moves on to the neighbouring shift in the direction of the walk.
TEST_F(WorkTimeArithmetic, AddWorkTimeSpan)
{
    // Calendar 1 works 09:00-13:00 and 14:00-18:00 on weekdays. From Friday 17:00, two hours use
    // one hour up to 18:00 and the other from Monday 09:00, giving 10:00. Fifty-two weeks of 40
    // hours from Monday 2024-03-11 end on Friday 2025-03-07 at 18:00. A zero span leaves the
    // moment alone unless snapping is on, which moves a Saturday to Monday 09:00. Calendar 4 works
    // around the clock, so its spans equal elapsed time, also across the daylight-saving dates.
    const SpanCase cases[] = {
        {1, "2024-03-04 09:00:00", 4 * H, false, "2024-03-04 13:00:00"},
        {1, "2024-03-04 09:00:00", 4 * H, true, "2024-03-04 14:00:00"},
        {1, "2024-03-04 09:00:00", 8 * H, false, "2024-03-04 18:00:00"},
        {1, "2024-03-04 09:00:00", 8 * H, true, "2024-03-05 09:00:00"},
        {1, "2024-03-05 00:00:00", 16 * H, false, "2024-03-06 18:00:00"},
        {1, "2024-03-08 17:00:00", 2 * H, false, "2024-03-11 10:00:00"},
        {1, "2024-03-04 12:00:00", -3 * H, false, "2024-03-04 09:00:00"},
        {1, "2024-03-04 10:00:00", -2 * H, false, "2024-03-01 17:00:00"},
        {1, "2024-03-04 10:00:00", -1 * H, false, "2024-03-04 09:00:00"},
        {1, "2024-03-04 10:00:00", -1 * H, true, "2024-03-01 18:00:00"},
        {1, "2024-03-04 10:17:00", 0, false, "2024-03-04 10:17:00"},
        {1, "2024-03-09 10:00:00", 0, true, "2024-03-11 09:00:00"},
        {1, "2024-03-06 00:00:00", -8 * H, false, "2024-03-05 09:00:00"},
        {1, "2024-03-11 00:00:00", 40 * H * 52, false, "2025-03-07 18:00:00"},
        {1, "2025-03-08 00:00:00", -40 * H * 52, false, "2024-03-11 09:00:00"},
        // derived calendar resolves through its base
        {2, "2024-03-08 17:00:00", 2 * H, false, "2024-03-11 10:00:00"},
        {4, "2024-03-30 00:00:00", 86400, false, "2024-03-31 00:00:00"},
        {4, "2024-03-30 00:00:00", 3 * 86400, false, "2024-04-02 00:00:00"},
        {4, "2024-11-02 12:00:00", 24 * H, false, "2024-11-03 12:00:00"},
        {4, "2024-03-10 03:00:00", -5 * H, false, "2024-03-09 22:00:00"},
        {5, "2024-03-04 23:00:00", 1 * H, false, "2024-03-05 00:00:00"},
        {5, "2024-03-04 23:00:00", 2 * H, false, "2024-03-05 01:00:00"},
        {5, "2024-03-05 08:00:00", -5 * H, false, "2024-03-05 02:00:00"},
        {5, "2024-03-05 00:00:00", -1 * H, false, "2024-03-04 23:00:00"},
    };
    for (const SpanCase &c : cases) {
        // Names the failing row, since all rows share the same expectations.
        SCOPED_TRACE(std::string(c.from) + " + " + std::to_string(c.seconds) + " on " + std::to_string(c.calendar));
        const QDateTime result = cals->get(c.calendar).addWorkTimeSpan(at(c.from), Duration(c.seconds), c.snap);
        EXPECT_EQ(result, at(c.expected)) << result.toString(Qt::ISODate).toStdString();
        // QDateTime equality compares instants, so a result in another time spec could pass the
        // check above; the spec needs its own check.
        EXPECT_EQ(result.timeSpec(), Qt::UTC);
    }
}

// Looks for the closest working moment in one direction. A moment inside a shift is returned as it
// is; what needs care is the shift boundary, which counts as working time in one direction only.
TEST_F(WorkTimeArithmetic, NearestWorktime)
{
    // Looking ahead, a shift holds its start but not its finish: 12:59:59 stays, while 13:00 moves
    // to 14:00. Looking back it is the reverse: 14:00 moves to 13:00, and Monday 09:00 goes back
    // to Friday 18:00. Midnight on calendar 5 stays put looking back, because Monday's shift
    // finishes exactly there.
    const struct {
        int calendar;
        bool future;
        const char *from, *expected;
    } cases[] = {
        {1, true, "2024-03-04 13:00:00", "2024-03-04 14:00:00"},
        {1, true, "2024-03-04 12:59:59", "2024-03-04 12:59:59"},
        {1, true, "2024-03-09 10:00:00", "2024-03-11 09:00:00"},
        {1, true, "2024-03-04 18:00:00", "2024-03-05 09:00:00"},
        {1, false, "2024-03-04 14:00:00", "2024-03-04 13:00:00"},
        {1, false, "2024-03-04 09:00:00", "2024-03-01 18:00:00"},
        {1, false, "2024-03-05 00:00:00", "2024-03-04 18:00:00"},
        {1, false, "2024-03-04 10:30:00", "2024-03-04 10:30:00"},
        {5, false, "2024-03-05 00:00:00", "2024-03-05 00:00:00"},
        {5, true, "2024-03-10 12:00:00", "2024-03-11 23:00:00"},
        {2, true, "2024-03-09 10:00:00", "2024-03-11 09:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        const Calendar &cal = cals->get(c.calendar);
        EXPECT_EQ(c.future ? cal.nearestFutureWorktime(at(c.from)) : cal.nearestPastWorktime(at(c.from)), at(c.expected));
    }
}

// Measures working seconds between two moments. Swapping the ends flips the sign, and equal ends
// give zero.
TEST_F(WorkTimeArithmetic, WorkTimeBetween)
{
    // From Monday 10:00 to Tuesday 11:00 there are three hours before lunch, four after it and two
    // on Tuesday, nine in all. The year 2024 has 366 days and starts on a Monday, so it holds 52
    // full weeks plus a Monday and a Tuesday: 262 working days of eight hours. On calendar 5
    // Monday counts only the hour from 23:00, while Tuesday has a full eight.
    const struct {
        int calendar;
        const char *from, *to;
        std::int64_t expected;
    } cases[] = {
        {1, "2024-03-04 10:00:00", "2024-03-05 11:00:00", 9 * H},
        {1, "2024-03-05 11:00:00", "2024-03-04 10:00:00", -9 * H},
        {1, "2024-03-08 17:00:00", "2024-03-11 10:00:00", 2 * H},
        {1, "2024-03-04 00:00:00", "2024-03-05 00:00:00", 8 * H},
        {1, "2024-03-04 12:00:00", "2024-03-04 15:00:00", 2 * H},
        {1, "2024-03-04 12:00:00", "2024-03-04 12:00:00", 0},
        {1, "2024-01-01 00:00:00", "2025-01-01 00:00:00", 262 * 8 * H},
        {4, "2024-03-30 00:00:00", "2024-04-01 00:00:00", 48 * H},
        {4, "2024-11-02 00:00:00", "2024-11-04 00:00:00", 48 * H},
        {5, "2024-03-04 00:00:00", "2024-03-05 00:00:00", 1 * H},
        {5, "2024-03-05 00:00:00", "2024-03-06 00:00:00", 8 * H},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        EXPECT_EQ(cals->get(c.calendar).workTimeBetween(at(c.from), at(c.to)).value(), c.expected);
    }
    // A null moment on one side gives zero instead of an exception.
    EXPECT_EQ(cals->get(1).workTimeBetween(QDateTime(), at("2024-03-04 10:00:00")).value(), 0);
}

TEST_F(WorkTimeArithmetic, LongSpansAgreeWithTheirInverse)
{
    // A span added and measured back must give the span itself, across years and exceptions.
    Calendar &standard = cals->get(1);
    // A day off each 25 December, which the long walks have to step over in both directions. Its
    // range must outlast the longest span below: 20000 hours are 2500 eight-hour days, more than
    // nine years from 2021.
    CalendarException holidays;
    holidays.start = date("2020-12-25");
    holidays.finish = date("2040-12-31");
    holidays.type = CalendarException::YearlyOnDay;
    holidays.monthMonth = 12;
    holidays.monthDay = 25;
    // A day calendar without shifts makes the day non-working.
    holidays.setDayCalendar(day({}));
    standard.appendException(holidays, DBOID(10));
    // The start lies inside a shift on purpose. From 13:00 the round trip would not close: one
    // hour forward gives 15:00, and one hour back from there stops at 14:00.
    const QDateTime from = at("2021-02-03 11:15:00");
    // The odd 13 seconds show that nothing is rounded to minutes or hours on the way.
    for (std::int64_t span : {std::int64_t(1), 7 * H + 13, 2000 * H, 20000 * H}) {
        const QDateTime to = standard.addWorkTimeSpan(from, Duration(span), false);
        EXPECT_EQ(standard.workTimeBetween(from, to).value(), span);
        EXPECT_EQ(standard.addWorkTimeSpan(to, Duration(-span), false), from);
    }
}

// This method never leaves the shift it starts in. It moves as far as the shift allows and reduces
// the span passed to it by the time used, so the caller can carry the remainder on.
TEST_F(WorkTimeArithmetic, InsideWorkShift)
{
    // From 11:00, three hours reach 13:00 and leave one. Outside a shift, as at 13:30, both the
    // moment and the span stay as they were. A negative span keeps its sign: three hours back from
    // 15:00 stop at 14:00 with minus two left.
    const struct {
        const char *from;
        std::int64_t span;
        const char *expected;
        std::int64_t left;
    } cases[] = {
        {"2024-03-04 11:00:00", 3 * H, "2024-03-04 13:00:00", 1 * H},
        {"2024-03-04 13:30:00", 3 * H, "2024-03-04 13:30:00", 3 * H},
        {"2024-03-04 15:00:00", -3 * H, "2024-03-04 14:00:00", -2 * H},
        {"2024-03-04 00:00:00", 1 * H, "2024-03-04 00:00:00", 1 * H},
        {"2024-03-05 00:00:00", -1 * H, "2024-03-05 00:00:00", -1 * H},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // The call changes its second argument, so each case needs its own variable.
        Duration span(c.span);
        EXPECT_EQ(cals->get(1).addTimeSpanInsideWorkShift(at(c.from), span), at(c.expected));
        EXPECT_EQ(span.value(), c.left);
    }
    // Midnight ends a shift even where work goes on: calendar 5 stops at 00:00 with an hour left,
    // although addWorkTimeSpan carries the same two hours on to 01:00.
    Duration span(2 * H);
    EXPECT_EQ(cals->get(5).addTimeSpanInsideWorkShift(at("2024-03-04 23:00:00"), span), at("2024-03-05 00:00:00"));
    EXPECT_EQ(span.value(), 1 * H);
    // The same holds backward on the round-the-clock calendar, where only the hour since midnight
    // is used.
    span = Duration(-2 * H);
    EXPECT_EQ(cals->get(4).addTimeSpanInsideWorkShift(at("2024-03-05 01:00:00"), span), at("2024-03-05 00:00:00"));
    EXPECT_EQ(span.value(), -1 * H);
}

// With no working time anywhere a search has nothing to find, so it must end in an error and not
// run on. Both directions are tried, for the searches and for a span of a single second.
TEST_F(WorkTimeArithmetic, CalendarWithoutWorkingTimeFails)
{
    CalendarSet set;
    WorkWeek off = week(day({}), day({}), day({}));
    set.add(7).assignStdWeek(off);
    const Calendar &none = set.get(7);
    // Returns the text of the CMessageError thrown by the call, or an empty string when nothing is
    // thrown; any other exception passes through and fails the test.
    auto message = [](auto &&call) {
        try {
            call();
        } catch (const CMessageError &error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { none.nearestFutureWorktime(at("2024-03-04 10:00:00")); }), workingTimeAbsentMessage());
    EXPECT_EQ(message([&] { none.nearestPastWorktime(at("2024-03-04 10:00:00")); }), workingTimeAbsentMessage());
    EXPECT_EQ(message([&] { none.addWorkTimeSpan(at("2024-03-04 10:00:00"), Duration(1), false); }),
              workingTimeAbsentMessage());
    EXPECT_EQ(message([&] { none.addWorkTimeSpan(at("2024-03-04 10:00:00"), Duration(-1), false); }),
              workingTimeAbsentMessage());
    // Pins the text itself. Were it empty, the comparisons above would also hold for calls that
    // throw nothing.
    EXPECT_TRUE(workingTimeAbsentMessage().startsWith(QStringLiteral("Working time is absent in the current calendar.\n")));
    // Outside the 1956-2054 window the arithmetic fails once a day boundary is crossed.
    EXPECT_EQ(message([&] { cals->get(1).addWorkTimeSpan(at("2054-12-31 17:00:00"), Duration(2 * H), false); }),
              workingTimeAbsentMessage());
    // 1956-01-02 is a Monday: one hour leads back to 09:00, and the second would have to come from
    // a day before it, where the window holds only a Sunday.
    EXPECT_EQ(message([&] { cals->get(1).addWorkTimeSpan(at("1956-01-02 10:00:00"), Duration(-2 * H), false); }),
              workingTimeAbsentMessage());
    // The same last day still works as long as the span fits into it.
    EXPECT_EQ(cals->get(1).addWorkTimeSpan(at("2054-12-31 09:00:00"), Duration(2 * H), false), at("2054-12-31 11:00:00"));
}

// The walks read a UTC moment straight from its time since the epoch and resolve days by Julian
// day; other moments are read by their wall clock and days by date. Both readings must agree:
// the same wall clock in another spec walks to the same result, and a day resolves to the same
// record either way (exceptions, work weeks, a base calendar, lunch breaks, night shifts).
TEST_F(WorkTimeArithmetic, UtcMomentsAndJulianDaysWalkLikeWallClocksAndDates)
{
    // Calendars 1 and 2 get extra records first, so that the comparison passes through each kind
    // of day record and not only through plain weeks.
    Calendar &derived = cals->get(2);
    WorkWeek april = week(day({{"07:00", "12:00"}, {"12:30", "15:30"}}), day({{"10:00", "11:00"}}), day({}, true));
    april.start = QDate(2024, 4, 1);
    april.finish = QDate(2024, 4, 30);
    derived.appendWorkWeek(april, DBOID(21));
    CalendarException holiday;
    holiday.start = QDate(2024, 3, 6);
    holiday.finish = QDate(2024, 3, 7);
    holiday.setDayCalendar(day({}));
    cals->get(1).appendException(holiday, DBOID(30));
    // This day lies inside the April work week, so an exception and a work week both cover it.
    CalendarException halfDay;
    halfDay.start = QDate(2024, 4, 10);
    halfDay.finish = QDate(2024, 4, 10);
    halfDay.setDayCalendar(day({{"12:00", "13:00"}}));
    derived.appendException(halfDay, DBOID(31));

    // The moments include midnight, a lunch break, a shift finish, a holiday, and clock times in
    // the hours where daylight-saving changes happen. The two before 1970 have a negative time
    // since the epoch, where a division that rounds toward zero would pick the following day.
    const char *const moments[] = {"2024-03-04 00:00:00", "2024-03-05 13:30:00", "2024-03-05 18:00:00",
                                   "2024-03-06 10:00:00", "2024-03-10 02:30:00", "2024-03-31 02:30:00",
                                   "2024-04-09 23:59:59", "2024-04-10 12:00:00", "2024-04-13 10:30:00",
                                   "2024-11-03 01:30:00", "1965-07-01 09:15:00", "1969-12-31 23:00:00"};
    const std::int64_t spans[] = {0, 1, 30 * 60, 4 * H, -4 * H, 9 * H, -9 * H, 40 * H * 3, -40 * H * 3};
    for (int id : {1, 2, 4, 5}) {
        const Calendar &c = cals->get(id);
        for (const char *text : moments) {
            // Half a second checks that both readings treat a fraction of a second alike, also
            // before the epoch.
            for (int msecs : {0, 500}) {
                const QDateTime utc = at(text).addMSecs(msecs);
                // The same wall clock an hour east of UTC, and as local time.
                const QDateTime offset(utc.date(), utc.time(), Qt::OffsetFromUTC, 3600);
                const QDateTime local(utc.date(), utc.time(), Qt::LocalTime);
                SCOPED_TRACE(std::string(text) + " +" + std::to_string(msecs) + "ms on " + std::to_string(id));
                for (const QDateTime &other : {offset, local}) {
                    if (!other.isValid() || other.time() != utc.time())
                        continue;  // a wall clock the local zone skips
                    // The two arguments are different instants with the same wall clock, yet the
                    // results must be the same instant: the spec of the argument has no influence
                    // on the walk.
                    EXPECT_EQ(c.nearestFutureWorktime(utc), c.nearestFutureWorktime(other));
                    EXPECT_EQ(c.nearestPastWorktime(utc), c.nearestPastWorktime(other));
                    EXPECT_EQ(c.workTimeBetween(utc, at("2024-04-01 09:00:00")),
                              c.workTimeBetween(other, at("2024-04-01 09:00:00")));
                    for (std::int64_t span : spans)
                        for (bool snap : {false, true})
                            EXPECT_EQ(c.addWorkTimeSpan(utc, Duration(span), snap),
                                      c.addWorkTimeSpan(other, Duration(span), snap))
                                << span << (snap ? " snapped" : "");
                }
            }
        }
        // Compares addresses, not contents, so both lookups must lead to the very same record. The
        // range spans the March holiday, the April work week with both its edges, and the half
        // day.
        for (QDate d(2024, 2, 20); d <= QDate(2024, 5, 10); d = d.addDays(1))
            EXPECT_EQ(&c.resolvedDayOf(d.toJulianDay()), c.resolveDay(d).day) << d.toString(Qt::ISODate).toStdString();
        // The first two weeks of the supported window, where an index counted from its start is
        // smallest.
        for (QDate d(1956, 1, 1); d <= QDate(1956, 1, 14); d = d.addDays(1))
            EXPECT_EQ(&c.resolvedDayOf(d.toJulianDay()), c.resolveDay(d).day) << d.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
