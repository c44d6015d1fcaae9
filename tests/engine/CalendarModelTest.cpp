// Day resolution, shift checks, conflicts and ranking of the stored calendar.

#include "CalendarFixture.h"

#include "engine/CalendarErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Turns acceptance or refusal into one comparable value: the text of the std::logic_error thrown,
// or an empty string when the call returns normally. An expected "" below therefore means the
// record was accepted. Exceptions of other kinds are not caught here and fail the test themselves.
std::string thrownText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return {};
}

TEST(CalendarModel, InitialCalendarsResolve)
{
    auto cals = CalendarSet::initial();
    // The id column is that of the week that supplied the day, so calendar 2, which defers every
    // day, reports week 1 of its base. Hours follow from the fixture's shifts: on Monday
    // 2024-03-04 the night shift has only 23:00-00:00, 1 hour; on Saturday 2024-03-09 it has 3 + 4
    // = 7 hours. The single shift 00:00-00:00 counts as the full 86400 seconds, not as zero.
    const struct {
        int calendar;
        const char *date;
        ERESOLVEDBY level;
        int id;
        std::int64_t seconds;
    } cases[] = {
        {1, "2024-03-06", RESOLVED_BY_STD_WEEK, 1, 8 * H},
        {1, "2024-03-09", RESOLVED_BY_STD_WEEK, 1, 0},
        {2, "2024-03-06", RESOLVED_BY_BASE_STD_WEEK, 1, 8 * H},
        {2, "2024-03-10", RESOLVED_BY_BASE_STD_WEEK, 1, 0},
        {4, "2024-03-31", RESOLVED_BY_STD_WEEK, 4, 86400},
        {5, "2024-03-04", RESOLVED_BY_STD_WEEK, 5, 1 * H},
        {5, "2024-03-09", RESOLVED_BY_STD_WEEK, 5, 7 * H},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        const auto [d, level, id] = cals->get(c.calendar).dayCalendar(date(c.date));
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(id, DBOID(c.id));
        EXPECT_EQ(cals->get(c.calendar).workTimeDuration(date(c.date)).value(), c.seconds);
        EXPECT_EQ(cals->get(c.calendar).isDayOff(date(c.date)), c.seconds == 0);
    }
    EXPECT_EQ(cals->get(1).startOfWorkTime(date("2024-03-06")), hm("09:00"));
    // The Tuesday's last shift is 23:00-00:00, so a day that works up to midnight reports 00:00 as
    // its end.
    EXPECT_EQ(cals->get(5).endOfWorkTime(date("2024-03-05")), hm("00:00"));
    // A day without shifts has no start, which is reported as an invalid QTime, not as midnight.
    EXPECT_FALSE(cals->get(1).startOfWorkTime(date("2024-03-09")).isValid());
    EXPECT_TRUE(cals->get(1).isBaseCalendar());
    EXPECT_FALSE(cals->get(2).isBaseCalendar());
    EXPECT_EQ(cals->get(1).stdWeek()->start, QDate::currentDate());
}

// Lays overlapping records on a base and a derived calendar so that each date leaves a different
// one as the winner. The derived calendar's own records are asked first; where its day says
// useBase, the base goes through its exceptions, work weeks and standard week in turn.
TEST(CalendarModel, ResolutionOrderOfAllSixLevels)
{
    auto cals = CalendarSet::initial();
    Calendar &base = cals->get(1);
    Calendar &derived = cals->get(2);
    WorkWeek baseWeek = week(day({{"07:00", "08:00"}}), day({}), day({}));
    baseWeek.start = date("2024-04-01");
    baseWeek.finish = date("2024-04-30");
    base.appendWorkWeek(baseWeek, DBOID(20));
    WorkWeek ownWeek = week(day({}, true), day({}, true), day({}, true));
    ownWeek.setDayCalendar(3, day({{"10:00", "11:00"}}));  // Wednesdays only
    ownWeek.start = date("2024-04-01");
    ownWeek.finish = date("2024-04-30");
    derived.appendWorkWeek(ownWeek, DBOID(21));
    base.appendException(exceptionDays("2024-04-02", "2024-04-03"), DBOID(30));
    derived.appendException(exceptionDays("2024-04-03", "2024-04-03", day({{"12:00", "13:00"}})), DBOID(31));
    // Only Sunday has shifts of its own here. Outside April, Sunday 12 May therefore stops at the
    // derived week, while Monday 13 May falls through to the base's standard week.
    WorkWeek ownStd = week(day({}, true), day({}, true), day({{"09:00", "10:00"}}));
    ownStd.id = DBOID(2);
    derived.assignStdWeek(ownStd);

    const struct {
        const char *date;
        ERESOLVEDBY level;
        int id;
    } cases[] = {
        {"2024-04-03", RESOLVED_BY_EXCEPTION, 31},       // own exception beats the base's
        {"2024-04-02", RESOLVED_BY_BASE_EXCEPTION, 30},
        {"2024-04-10", RESOLVED_BY_WORK_WEEK, 21},       // a Wednesday
        {"2024-04-11", RESOLVED_BY_BASE_WORK_WEEK, 20},  // own week says useBase on Thursdays
        {"2024-05-12", RESOLVED_BY_STD_WEEK, 2},         // a Sunday
        {"2024-05-13", RESOLVED_BY_BASE_STD_WEEK, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        const auto [d, level, id] = derived.dayCalendar(date(c.date));
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(id, DBOID(c.id));
    }
}

TEST(CalendarModel, ShiftListChecks)
{
    // Shifts must run in ascending order with a gap between them: a finish of 12:00 followed by a
    // start of 12:00 is refused, 12:01 is accepted. A finish of 00:00 means the end of the day, so
    // nothing can follow 22:00-00:00. Equal times are valid for 00:00-00:00, the whole day, but
    // not for 10:00-10:00.
    const struct {
        DayCalendar day;
        bool valid;
    } cases[] = {
        {day({{"08:00", "12:00"}, {"12:00", "16:00"}}), false},
        {day({{"08:00", "12:00"}, {"12:01", "16:00"}}), true},
        {day({{"22:00", "00:00"}, {"23:00", "23:30"}}), false},
        {day({{"00:00", "00:00"}}), true},
        {day({{"14:00", "18:00"}, {"09:00", "13:00"}}), false},
        {day({{"10:00", "10:00"}}), false},
        {day({{"11:00", "10:00"}}), false},
        {day({}), true},
    };
    for (const auto &c : cases) {
        // A new calendar for each case keeps earlier records from causing a conflict error in
        // place of the shift error.
        Calendar cal;
        CalendarException e = exceptionDays("2024-01-01", "2024-01-01", c.day);
        EXPECT_EQ(thrownText([&] { cal.appendException(e, DBOID(1)); }), c.valid ? "" : kInvalidShiftsError);
        WorkWeek w = week(c.day, c.day, c.day);
        EXPECT_EQ(thrownText([&] { cal.assignStdWeek(w); }), c.valid ? "" : kInvalidShiftsError);
    }
    // A week day that says useBase is not checked; an exception's day always is.
    Calendar cal;
    const DayCalendar brokenBase = day({{"12:00", "08:00"}}, true);
    EXPECT_EQ(thrownText([&] { cal.assignStdWeek(week(brokenBase, brokenBase, brokenBase)); }), "");
    EXPECT_EQ(thrownText([&] { cal.appendException(exceptionDays("2024-01-01", "2024-01-01", brokenBase), DBOID(1)); }),
              kInvalidShiftsError);
}

TEST(CalendarModel, RefusedRecordsLeaveTheCalendarUnchanged)
{
    auto cals = CalendarSet::initial();
    Calendar &cal = cals->get(1);
    const WorkWeekPtr before = cal.stdWeek();
    EXPECT_EQ(thrownText([&] { cal.assignStdWeek(week(day({{"12:00", "08:00"}}), day({}), day({}))); }), kInvalidShiftsError);
    // Compares the pointers: a refused week must leave the very same week object in place, not an
    // equal copy.
    EXPECT_EQ(cal.stdWeek(), before);
    EXPECT_EQ(cal.workTimeDuration(date("2024-03-06")).value(), 8 * H);

    cal.appendException(exceptionDays("2024-05-01", "2024-05-10"), DBOID(1));
    CalendarException replacement = exceptionDays("2024-06-01", "2024-06-01");
    replacement.id = DBOID(1);
    replacement.type = 7;
    replacement.period = 0;  // invalid: the old exception must survive
    EXPECT_EQ(thrownText([&] { cal.appendException(replacement, DBOID(1)); }), kInvalidExceptionError);
    ASSERT_EQ(cal.exceptions().size(), 1);
    // 6 May is a Monday, which the standard week would work, so a day off here shows that the old
    // exception is still in force.
    EXPECT_TRUE(cal.isDayOff(date("2024-05-06")));
}

TEST(CalendarModel, ExceptionConflictsAndRanking)
{
    Calendar cal;
    cal.assignStdWeek(week(day({{"09:00", "17:00"}}), day({}), day({})));
    cal.appendException(exceptionDays("2024-05-01", "2024-05-10"), DBOID(1));
    // 5-6 May lies inside the stored 1-10 May, and two such plain ranges may not share days.
    EXPECT_EQ(thrownText([&] { cal.appendException(exceptionDays("2024-05-05", "2024-05-06"), DBOID(2)); }),
              kExceptionConflictError);
    CalendarException everyOther = exceptionDays("2024-05-01", "2024-05-31", day({{"10:00", "11:00"}}));
    everyOther.type = 7;
    everyOther.period = 2;
    // This range overlaps exception 1 as well, yet it is accepted, so overlapping dates alone are
    // not a conflict. Ranking then decides: 31 days against 10 on 3 May. On 2 May this exception
    // does not apply although its range includes the date, and exception 1 keeps the day off.
    EXPECT_EQ(thrownText([&] { cal.appendException(everyOther, DBOID(3)); }), "");
    // On 3 May both apply; the longer range wins.
    const auto [d, level, id] = cal.dayCalendar(date("2024-05-03"));
    EXPECT_EQ(id, DBOID(3));
    EXPECT_EQ(cal.workTimeDuration(date("2024-05-03")).value(), 1 * H);
    EXPECT_TRUE(cal.isDayOff(date("2024-05-02")));
    cal.eraseException(DBOID(3));
    EXPECT_TRUE(cal.isDayOff(date("2024-05-03")));
    // Replacing an exception by its own ID is no conflict with itself.
    CalendarException moved = exceptionDays("2024-05-02", "2024-05-11");
    moved.id = DBOID(1);
    cal.replaceException(moved);
    // 1 May is a Wednesday outside the moved range, so the standard week's 09:00-17:00 applies
    // again.
    EXPECT_FALSE(cal.isDayOff(date("2024-05-01")));
    EXPECT_TRUE(cal.isDayOff(date("2024-05-11")));
}

TEST(CalendarModel, WorkWeekConflicts)
{
    Calendar cal;
    WorkWeek march = week(day({{"09:00", "10:00"}}), day({}), day({}));
    march.start = date("2024-03-01");
    march.finish = date("2024-03-31");
    cal.appendWorkWeek(march, DBOID(1));
    WorkWeek april = march;
    // Both ends of a work week's range are included, so sharing the single day 31 March is enough
    // for a conflict.
    april.start = date("2024-03-31");
    april.finish = date("2024-04-30");
    EXPECT_EQ(thrownText([&] { cal.appendWorkWeek(april, DBOID(2)); }), kWorkWeekConflictError);
    EXPECT_EQ(cal.workWeeks().size(), 1);
    march.finish = date("2024-03-30");
    // The ID selects the stored week to replace. With March now ending on the 30th, the two ranges
    // adjoin without a common day and April is accepted.
    march.id = DBOID(1);
    cal.replaceWorkWeek(march);
    EXPECT_EQ(thrownText([&] { cal.appendWorkWeek(april, DBOID(2)); }), "");
    // Two weeks, not three: the replacement took the place of the old March week under the same
    // ID, which is why erasing ID 1 below leaves only April.
    EXPECT_EQ(cal.workWeeks().size(), 2);
    cal.eraseWorkWeek(DBOID(1));
    ASSERT_EQ(cal.workWeeks().size(), 1);
    EXPECT_EQ(cal.workWeeks().front()->id, DBOID(2));
}

TEST(CalendarModel, QtInterfaceNames)
{
    Calendar cal;
    // qt_metacast finds a class or interface by exact string and returns null for an unknown one.
    // Casts to an interface rely on its identifier string, so a changed name or version would make
    // them fail at run time, not at compile time.
    EXPECT_NE(cal.qt_metacast("Calendar"), nullptr);
    EXPECT_NE(cal.qt_metacast("BaseCalendarFunctionality"), nullptr);
    EXPECT_NE(cal.qt_metacast("KVT.ICalendar/1.0"), nullptr);
    EXPECT_TRUE(cal.isStoredCalendar());
}

} // namespace
