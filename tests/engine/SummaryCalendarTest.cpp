// The summary calendar of a task over its assignments' calendars.

#include "CalendarFixture.h"

#include "../model/NotBuiltInterfaces.h"

#include "engine/SummaryCalendar.h"
#include "storage/NotSupportedException.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Checks how a summary calendar combines the calendars of a task's assignments, using stubs for
// the task and its assignments. The stub assignment keeps a plain pointer, so the calendar set
// must outlive it. The stub task's list is public and is filled after the summary exists, so the
// tests rely on the summary reading the list at call time.
class FakeAssignment : public CNotBuiltIAssignment {
public:
    explicit FakeAssignment(ICalendar *calendar) : m_calendar(calendar) {}
    ICalendar *GetCalendar() const override { return m_calendar; }

private:
    ICalendar *m_calendar;
};

class FakeTask : public CNotBuiltITask {
public:
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    QList<IAssignment *> assignments;
};

TEST(SummaryCalendar, LatestAndEarliestOfTheAssignments)
{
    auto cals = CalendarSet::initial();
    FakeAssignment standard(&cals->get(1)), night(&cals->get(5));
    FakeTask task;
    CSummaryCalendar summary(&task);
    // Without assignments there is no calendar to ask, so the date comes back invalid and the work
    // time is zero.
    EXPECT_FALSE(summary.addWorkTimeSpan(at("2024-03-04 09:00:00"), Duration(8 * H), false).isValid());
    EXPECT_EQ(summary.workTimeBetween(at("2024-03-04 09:00:00"), at("2024-03-05 09:00:00")).value(), 0);

    task.assignments = {&standard, &night};
    // Standard ends 12 h on Tuesday 13:00; NightShift on Wednesday 03:00.
    EXPECT_EQ(summary.addWorkTimeSpan(at("2024-03-04 09:00:00"), Duration(12 * H), false), at("2024-03-06 03:00:00"));
    // Counting back, the earliest result wins: Standard would stop on Monday, after 8 h of Tuesday
    // and 4 h more, but the night calendar reaches back to Saturday.
    EXPECT_EQ(summary.addWorkTimeSpan(at("2024-03-06 00:00:00"), Duration(-12 * H), false), at("2024-03-02 05:00:00"));
    // Two assignments still give 8 h for Tuesday, so their hours are not added together.
    EXPECT_EQ(summary.workTimeBetween(at("2024-03-05 00:00:00"), at("2024-03-06 00:00:00")).value(), 8 * H);
    // A reversed interval gives zero, not a negative duration.
    EXPECT_EQ(summary.workTimeBetween(at("2024-03-06 00:00:00"), at("2024-03-05 00:00:00")).value(), 0);
}

TEST(SummaryCalendar, RefusesTheRest)
{
    FakeTask task;
    CSummaryCalendar summary(&task);
    Duration span(1);
    EXPECT_THROW(summary.nearestFutureWorktime(at("2024-03-04 09:00:00")), std::exception);
    EXPECT_THROW(summary.nearestPastWorktime(at("2024-03-04 09:00:00")), std::exception);
    EXPECT_THROW(summary.addTimeSpanInsideWorkShift(at("2024-03-04 09:00:00"), span), std::exception);
    EXPECT_THROW(summary.isDayOff(date("2024-03-04")), CNotSupportedException);
    EXPECT_THROW(summary.dayCalendar(date("2024-03-04")), CNotSupportedException);
    EXPECT_THROW(summary.GetName(), CNotSupportedException);
    try {
        summary.workTimeDuration(date("2024-03-04"));
    } catch (const CNotSupportedException &e) {
        // The message holds the full signature, so changing the method's parameters or return type
        // changes this text too.
        EXPECT_EQ(e.message(), QStringLiteral("Duration CSummaryCalendar::workTimeDuration(const QDate&) const"));
    }
    EXPECT_FALSE(summary.isStoredCalendar());
}

} // namespace
