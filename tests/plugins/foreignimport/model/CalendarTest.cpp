#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

namespace {

TTime on(int year, int month, int day, int hour = 0, int minute = 0) {
    return civil::MakeTime(year, month, day, hour, minute);
}

std::vector<CPeriod> listOf(std::initializer_list<std::pair<TTime, TTime>> spans) {
    std::vector<CPeriod> out;
    for (const auto &[start, finish] : spans)
        out.emplace_back(start, finish, 0);
    return out;
}

// A week day as a reader makes it, with the given hours as shifts.
CWeekDay *dayWith(int day, std::initializer_list<std::pair<int, int>> hours) {
    auto *d = new CWeekDay;
    d->SetDay(day);
    d->SetShift(1, 0, 0);
    d->SetShift(2, 0, 0);
    int n = 0;
    for (const auto &[from, to] : hours)
        d->SetShift(++n, CShift::TimeOfDay(from), CShift::TimeOfDay(to));
    d->SetShiftCount(n);
    d->SetWorking(n > 0);
    return d;
}

}  // namespace

TEST(ForeignCalendar, ANewCalendarHasTheDefaultWeek) {
    CCalendar calendar;
    EXPECT_EQ(calendar.GetUID(), -1);
    EXPECT_EQ(calendar.GetUIDBaseCalendar(), -1);
    EXPECT_EQ(calendar.GetUIDResource(), -1);
    EXPECT_EQ(calendar.GetBaseCalendar(), nullptr);
    ASSERT_EQ(calendar.GetWeekDays()->GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const CWeekDay *day = calendar.GetWeekDays()->GetAt(i);
        EXPECT_EQ(day->GetDay(), i + 1);
        EXPECT_EQ(day->GetParent(), calendar.GetWeekDays());
        EXPECT_FALSE(calendar.GetBaseFlag(i + 1));
        const bool working = i >= 1 && i <= 5;
        EXPECT_EQ(day->GetWorking(), working) << i;
        EXPECT_EQ(day->GetShiftCount(), working ? 2 : 0) << i;
        EXPECT_EQ(day->GetShift(1)->GetStart(), working ? 115200 : 0) << i;
        EXPECT_EQ(day->GetShift(1)->GetFinish(), working ? 129600 : 0) << i;
        EXPECT_EQ(day->GetShift(2)->GetStart(), working ? 133200 : 0) << i;
        EXPECT_EQ(day->GetShift(2)->GetFinish(), working ? 147600 : 0) << i;
        EXPECT_EQ(day->GetShift(3)->GetFinish(), 0);
    }
    EXPECT_EQ(calendar.GetWorkWeeks()->GetCount(), 0);
    EXPECT_EQ(calendar.GetCalendarExceptions()->GetCount(), 0);
    EXPECT_EQ(calendar.GetCustomDays()->GetCount(), 0);
}

TEST(ForeignCalendar, ShiftSettersAndWorkWeekTypes) {
    CWeekDay day;
    day.SetShiftCount(1);
    day.SetShift(3, CShift::TimeOfDay(18), CShift::TimeOfDay(19));
    EXPECT_EQ(day.GetShiftCount(), 1);
    EXPECT_EQ(day.GetShift(3)->GetStart(), CShift::TimeOfDay(18));
    EXPECT_EQ(day.GetShift(0), nullptr);
    EXPECT_EQ(day.GetShift(6), nullptr);
    day.SetShift(6, 1, 2);  // ignored

    CWorkWeekDay workDay;
    workDay.SetShiftCount(1);
    workDay.SetShift(3, CShift::TimeOfDay(18), CShift::TimeOfDay(19));
    EXPECT_EQ(workDay.GetShiftCount(), 3);
    workDay.SetShift(2, CShift::TimeOfDay(9), CShift::TimeOfDay(10));
    EXPECT_EQ(workDay.GetShiftCount(), 3);
    workDay.SetShift(0, 1, 2);
    EXPECT_EQ(workDay.GetShiftCount(), 3);
    EXPECT_EQ(workDay.GetShift(6), nullptr);

    const std::unique_ptr<CWeekDay> made(workDay.CreateWeekDay(on(2009, 3, 4)));
    EXPECT_EQ(made->GetDay(), 4);
    EXPECT_TRUE(made->GetWorking());
    EXPECT_EQ(made->GetShiftCount(), 3);
    EXPECT_EQ(made->GetShift(3)->GetFinish(), CShift::TimeOfDay(19));
    const std::unique_ptr<CWeekDay> off(CWorkWeekDay().CreateWeekDay(on(2009, 3, 1)));
    EXPECT_EQ(off->GetDay(), 1);
    EXPECT_FALSE(off->GetWorking());
    EXPECT_EQ(off->GetShiftCount(), 0);
    EXPECT_EQ(off->GetShift(1)->GetFinish(), 0);

    CWorkWeek week;
    week.SetType(1, 2);
    EXPECT_EQ(week.GetType(1), 2);
    EXPECT_EQ(week.GetType(8), 255);
    EXPECT_EQ(week.GetType(0), 255);

    CWorkWeekDays days;
    EXPECT_EQ(days.GetCount(), 0);
    days.Initialize();
    ASSERT_EQ(days.GetCount(), 7);
    EXPECT_EQ(days.GetItem(2)->GetShiftCount(), 2);
    EXPECT_EQ(days.GetItem(2)->GetShift(1)->GetFinish(), 0);
    EXPECT_EQ(days.GetItem(7)->GetShiftCount(), 0);
}

TEST(ForeignCalendar, AWorkWeekGeneratesADayForEachDateItHasAWeekDayFor) {
    CWorkWeek week;
    week.SetStart(on(2009, 3, 4, 12));  // Wednesday noon
    week.SetFinish(on(2009, 3, 10, 8));  // Tuesday morning
    for (int d = 2; d <= 6; ++d) {
        auto *day = new CWorkWeekDay;
        day->SetDay(d);
        day->SetShift(1, CShift::TimeOfDay(7), CShift::TimeOfDay(d == 6 ? 11 : 15));
        week.Add(day);
    }
    week.Initialize();
    week.Initialize();  // generates anew, keeping no second copy
    const CCustomDays &days = *week.GetCustomDays();
    std::vector<TTime> dates;
    for (const auto &[date, day] : days.GetMap())
        dates.push_back(date);
    // Saturday and Sunday have no work-week day: skipped.
    EXPECT_EQ(dates, (std::vector<TTime>{on(2009, 3, 4), on(2009, 3, 5), on(2009, 3, 6), on(2009, 3, 9),
                                         on(2009, 3, 10)}));
    const CWeekDay *friday = days.GetItem(on(2009, 3, 6));
    ASSERT_NE(friday, nullptr);
    EXPECT_EQ(friday->GetDay(), 6);
    EXPECT_EQ(friday->GetPeriodList(on(2009, 3, 6), on(2009, 3, 7)).GetLength(), 4 * 3600);
}

TEST(ForeignCalendar, TemplateCalendarsAndTheirWorkingTime) {
    CProject project;
    CCalendars &templates = *project.GetCalendarsTemplates();
    ASSERT_EQ(templates.GetCount(), 3);
    CCalendar *standard = templates.GetItem(std::wstring(L"Standard"));
    CCalendar *allDay = templates.GetItem(std::wstring(L"24 Hours"));
    CCalendar *night = templates.GetItem(std::wstring(L"Night Shift"));
    ASSERT_TRUE(standard && allDay && night);
    EXPECT_EQ(standard, templates.GetAt(0));
    EXPECT_EQ(standard->GetUID(), 1);
    EXPECT_EQ(allDay->GetUID(), 3);
    EXPECT_EQ(night->GetUID(), 4);
    for (CCalendar *c : {standard, allDay, night}) {
        EXPECT_EQ(c->GetUIDBaseCalendar(), -1);
        EXPECT_EQ(c->GetUIDResource(), -1);
        EXPECT_EQ(c->GetWeekDays()->GetCount(), 7);
        EXPECT_EQ(c->GetParent(), &templates);
    }

    // Friday 2009-03-06 10:00 to Monday 10:00.
    const CPeriodList weekend = standard->GetPeriodList(on(2009, 3, 6, 10), on(2009, 3, 9, 10));
    EXPECT_EQ(weekend.GetVector(), listOf({{on(2009, 3, 6, 10), on(2009, 3, 6, 12)},
                                            {on(2009, 3, 6, 13), on(2009, 3, 6, 17)},
                                            {on(2009, 3, 9, 8), on(2009, 3, 9, 10)}}));
    EXPECT_EQ(standard->CalculateIntersectTime(on(2009, 3, 6, 10), on(2009, 3, 9, 10)), 28800);

    EXPECT_EQ(allDay->GetPeriodList(on(2009, 3, 7), on(2009, 3, 9)).GetVector(),
              listOf({{on(2009, 3, 7), on(2009, 3, 8)}, {on(2009, 3, 8), on(2009, 3, 9)}}));
    EXPECT_TRUE(allDay->IsFlat24hCalendar());
    EXPECT_FALSE(standard->IsFlat24hCalendar());
    EXPECT_FALSE(night->IsFlat24hCalendar());

    // Monday 22:00 to Wednesday 00:00.
    EXPECT_EQ(night->GetPeriodList(on(2009, 3, 9, 22), on(2009, 3, 11)).GetVector(),
              listOf({{on(2009, 3, 9, 23), on(2009, 3, 10)},
                       {on(2009, 3, 10), on(2009, 3, 10, 3)},
                       {on(2009, 3, 10, 4), on(2009, 3, 10, 8)},
                       {on(2009, 3, 10, 23), on(2009, 3, 11)}}));
    // Saturday morning ends the week; Sunday is off.
    EXPECT_EQ(night->CalculateIntersectTime(on(2009, 3, 14), on(2009, 3, 16)), 7 * 3600);
}

TEST(ForeignCalendar, IntersectTimeOutsideItsYearsIsZero) {
    CProject project;
    const CCalendar *allDay = project.GetCalendarsTemplates()->GetItem(3);
    const struct {
        TTime from, to;
        TSpan expected;
    } cases[] = {
        {on(2059, 12, 31), on(2059, 12, 31, 12), 12 * 3600},
        {on(2059, 12, 31), on(2060, 1, 1, 12), 0},
        {on(2060, 1, 1), on(2060, 1, 2), 0},
        {0, 3600, 0},
        {-86400, 3600, 0},
        {1, 3601, 3600},
        {on(2009, 3, 2), on(2009, 3, 2), 0},
        {on(2009, 3, 3), on(2009, 3, 2), 0},
        {on(2000, 1, 1), on(2040, 1, 1), 14610LL * 86400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(allDay->CalculateIntersectTime(c.from, c.to), c.expected) << c.from << " " << c.to;
}

TEST(ForeignCalendar, CustomDaysAndBaseCalendarsDecideTheirDates) {
    CCalendar base;
    base.GetWeekDays()->DeleteWeekDays();
    for (int d = 1; d <= 7; ++d)
        base.GetWeekDays()->Add(dayWith(d, {{6, 10}}));

    CCalendar calendar;
    // Saturday works 09:00-12:00 in this calendar's own week.
    CWeekDay *saturday = calendar.GetWeekDays()->GetItem(7);
    saturday->SetWorking(true);
    saturday->SetShiftCount(1);
    saturday->SetShift(1, CShift::TimeOfDay(9), CShift::TimeOfDay(12));
    const TTime sat = on(2009, 3, 7);
    EXPECT_EQ(calendar.CalculateIntersectTime(sat, sat + SecondsPerDay), 3 * 3600);

    // The base flag without a base calendar: no working time on Saturdays.
    calendar.SetBaseFlag(7, true);
    EXPECT_TRUE(calendar.GetPeriodList(sat, sat + SecondsPerDay).IsEmpty());
    // With a base calendar: the base's Saturday.
    calendar.SetBaseCalendar(&base);
    EXPECT_EQ(calendar.GetPeriodList(sat, sat + SecondsPerDay).GetVector(),
              listOf({{sat + 6 * 3600, sat + 10 * 3600}}));
    // A circle of base calendars ends.
    base.SetBaseFlag(7, true);
    base.SetBaseCalendar(&calendar);
    EXPECT_TRUE(calendar.GetPeriodList(sat, sat + SecondsPerDay).IsEmpty());

    // A working custom day without shifts is a day off; one with shifts replaces the week day.
    const TTime monday = on(2009, 3, 9);
    auto *noShifts = dayWith(2, {});
    noShifts->SetWorking(true);
    calendar.GetCustomDays()->Add({monday, noShifts});
    calendar.GetCustomDays()->Add({monday + SecondsPerDay, dayWith(3, {{10, 11}, {20, 24}})});
    EXPECT_EQ(calendar.GetPeriodList(monday - SecondsPerDay, monday + 2 * SecondsPerDay).GetVector(),
              listOf({{monday + SecondsPerDay + 10 * 3600, monday + SecondsPerDay + 11 * 3600},
                       {monday + SecondsPerDay + 20 * 3600, monday + 2 * SecondsPerDay}}));
    // A custom day anywhere makes a calendar not flat.
    CProject project;
    CCalendar *allDay = project.GetCalendarsTemplates()->GetItem(3);
    allDay->GetCustomDays()->Add({on(2030, 1, 1), dayWith(3, {{0, 24}})});
    EXPECT_FALSE(allDay->IsFlat24hCalendar());
}

TEST(ForeignCalendar, TakeOverMovesWeekDaysAndExceptionsOnce) {
    CApplication *application = reinterpret_cast<CApplication *>(0x10);
    CCalendars calendars;
    calendars.SetApplication(application);
    auto *target = new CCalendar;
    calendars.Add(target);
    target->SetUIDBaseCalendar(7);
    target->SetUIDResource(9);
    target->GetWorkWeeks()->Add(new CWorkWeek);
    target->GetCalendarExceptions()->Add(new CCalendarException);
    target->GetCustomDays()->Add({0, dayWith(5, {})});

    auto *source = new CCalendar;
    source->SetUID(42);
    source->GetName() = L"Pool";
    source->SetBaseFlag(3, true);
    source->SetUIDBaseCalendar(1);
    source->SetBaseCalendar(target);
    source->GetWeekDays()->GetItem(2)->SetShift(1, CShift::TimeOfDay(6), CShift::TimeOfDay(12));
    auto *holiday = new CCalendarException;
    holiday->GetName() = L"Holiday";
    source->GetCalendarExceptions()->Add(holiday);
    source->GetWorkWeeks()->Add(new CWorkWeek);
    const std::vector<CWeekDay *> sourceDays = source->GetWeekDays()->GetVector();

    target->TakeOver(*source);
    delete source;

    EXPECT_EQ(target->GetUID(), 42);
    EXPECT_EQ(target->GetName(), L"Pool");
    EXPECT_TRUE(target->GetBaseFlag(3));
    EXPECT_FALSE(target->GetBaseFlag(2));
    EXPECT_EQ(target->GetUIDBaseCalendar(), 7);
    EXPECT_EQ(target->GetUIDResource(), 9);
    EXPECT_EQ(target->GetBaseCalendar(), nullptr);
    EXPECT_EQ(target->GetWeekDays()->GetVector(), sourceDays);
    for (CWeekDay *day : sourceDays) {
        EXPECT_EQ(day->GetParent(), target->GetWeekDays());
        EXPECT_EQ(day->GetApplication(), application);
    }
    ASSERT_EQ(target->GetCalendarExceptions()->GetCount(), 1);
    EXPECT_EQ(target->GetCalendarExceptions()->GetAt(0), holiday);
    EXPECT_EQ(holiday->GetParent(), target->GetCalendarExceptions());
    EXPECT_EQ(holiday->GetApplication(), application);
    EXPECT_EQ(target->GetWorkWeeks()->GetCount(), 0);
    EXPECT_EQ(target->GetCustomDays()->GetCount(), 1);
    EXPECT_EQ(target->CalculateIntersectTime(on(2009, 3, 9), on(2009, 3, 10)), 6 * 3600 + 4 * 3600);

    target->Delete();
    EXPECT_EQ(target->GetWeekDays()->GetCount(), 0);
    EXPECT_EQ(target->GetCalendarExceptions()->GetCount(), 0);
    EXPECT_EQ(target->GetCustomDays()->GetCount(), 1);
    EXPECT_TRUE(target->GetPeriodList(on(2009, 3, 9), on(2009, 3, 10)).IsEmpty());
}
