// Merged calendars: intersections of member days.

#include "CalendarFixture.h"

#include "engine/MergedCalendars.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

TEST(MergedCalendars, Intersections)
{
    // A shift ending at 00:00 runs to the end of the day, so 00:00 to 00:00 is a full day and
    // leaves the other member's shifts unchanged. In the fourth case 16:30 to 00:00 is cut to
    // 16:30 to 17:00 by the single long shift.
    const struct {
        DayCalendar a, b;
        DayCalendar expected;
    } cases[] = {
        {day({{"09:00", "13:00"}, {"14:00", "18:00"}}), day({{"08:00", "12:00"}, {"16:00", "20:00"}}),
         day({{"09:00", "12:00"}, {"16:00", "18:00"}})},
        {day({{"00:00", "00:00"}}), day({{"23:00", "00:00"}}), day({{"23:00", "00:00"}})},
        {day({{"00:00", "00:00"}}), day({{"00:00", "00:00"}}), day({{"00:00", "00:00"}})},
        {day({{"08:00", "17:00"}}), day({{"09:00", "10:00"}, {"11:00", "12:00"}, {"16:30", "00:00"}}),
         day({{"09:00", "10:00"}, {"11:00", "12:00"}, {"16:30", "17:00"}})},
        {day({{"09:00", "17:00"}}), day({}), day({})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(intersectShifts(c.a.shifts, c.b.shifts), c.expected.shifts);
        // Swapping the arguments must give the same shifts, so the order of the members does not
        // matter.
        EXPECT_EQ(intersectShifts(c.b.shifts, c.a.shifts), c.expected.shifts);
    }
}

class MergedFixture : public ::testing::Test {
protected:
    std::unique_ptr<CalendarSet> cals = CalendarSet::initial();
    void SetUp() override
    {
        // Overlaps calendar 1 only from 09:00 to 12:00 and 16:00 to 18:00, which gives the 5 hour
        // day the arithmetic below counts on.
        WorkWeek split = week(day({{"08:00", "12:00"}, {"16:00", "20:00"}}), day({}), day({}));
        cals->add(9, 0, QStringLiteral("Split")).assignStdWeek(split);
    }
};

TEST_F(MergedFixture, MergedDaysAndArithmetic)
{
    MergedCalendars merged(cals->lookup());
    merged.appendMember(DBOID(1));
    merged.appendMember(DBOID(9));
    EXPECT_EQ(merged.workTimeDuration(date("2024-03-04")).value(), 5 * H);
    EXPECT_TRUE(merged.isDayOff(date("2024-03-09")));
    const auto [d, level, id] = merged.dayCalendar(date("2024-03-04"));
    EXPECT_EQ(level, RESOLVED_BY_COMBINATION);
    // A combined day belongs to no single member, so no calendar ID is reported.
    EXPECT_EQ(id, INVALID_DBOID);
    EXPECT_EQ(d->shifts, day({{"09:00", "12:00"}, {"16:00", "18:00"}}).shifts);
    // One hour is used up by 12:00, the second runs from 16:00 to 17:00.
    EXPECT_EQ(merged.addWorkTimeSpan(at("2024-03-04 11:00:00"), Duration(2 * H), false), at("2024-03-04 17:00:00"));
    // 260 days of 5 hours are 52 full weeks from a Monday; the result is the end of the last
    // Friday's shift, not the start of the next Monday's.
    EXPECT_EQ(merged.addWorkTimeSpan(at("2024-03-04 00:00:00"), Duration(5 * H * 52 * 5), false), at("2025-02-28 18:00:00"));
    // 2024 starts on a Monday and has 366 days: 52 weeks of 5 weekdays plus Monday and Tuesday
    // make 262.
    EXPECT_EQ(merged.workTimeBetween(at("2024-01-01 00:00:00"), at("2025-01-01 00:00:00")).value(), 262 * 5 * H);
    EXPECT_FALSE(merged.isStoredCalendar());
    EXPECT_TRUE(merged.exceptions().isEmpty());
    EXPECT_EQ(merged.stdWeek(), nullptr);
    EXPECT_NE(merged.qt_metacast("KVT.ICalendar/1.0"), nullptr);
}

TEST_F(MergedFixture, MemberDayOffAndMemberChanges)
{
    MergedCalendars merged(cals->lookup());
    merged.appendMember(DBOID(2));  // Unassigned, through its base
    merged.appendMember(DBOID(4));  // 24Hours
    EXPECT_EQ(merged.workTimeDuration(date("2024-03-04")).value(), 8 * H);
    CalendarException e;
    e.start = date("2024-03-04");
    e.finish = date("2024-03-04");
    e.setDayCalendar(day({}));
    // Added after the members were appended; one member's empty day empties the intersection,
    // though the other still works 8 hours.
    cals->get(4).appendException(e, DBOID(50));
    // The merged calendar sees the member's current days.
    EXPECT_TRUE(merged.isDayOff(date("2024-03-04")));
    EXPECT_EQ(merged.nearestFutureWorktime(at("2024-03-04 10:00:00")), at("2024-03-05 09:00:00"));
}

} // namespace
