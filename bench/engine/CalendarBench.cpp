// Calendar arithmetic at the sizes the scheduling pass asks for: spans over 10 years, working
// time over 30 years, and a million day resolutions on a calendar with 50 exceptions.

#include "CalendarFixture.h"

#include "engine/MergedCalendars.h"

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {

// Standard plus 50 exceptions: 10 yearly holidays, 20 single days off, 10 monthly half days,
// 5 weekly patterns and 5 longer shutdown ranges, spread over 2000-2040.
std::unique_ptr<CalendarSet> withFiftyExceptions()
{
    auto set = CalendarSet::initial();
    Calendar &cal = set->get(1);
    int id = 100;
    auto add = [&](CalendarException e) { cal.appendException(e, DBOID(++id)); };
    for (int m = 1; m <= 10; ++m) {
        CalendarException e;
        e.type = CalendarException::YearlyOnDay;
        e.start = QDate(2000, 1, 1);
        e.finish = QDate(2040, 12, 31);
        e.monthMonth = m;
        e.monthDay = 10 + m;
        e.setDayCalendar(day({}));
        add(e);
    }
    for (int k = 0; k < 20; ++k) {
        CalendarException e;
        e.start = e.finish = QDate(2001 + k * 2, 6, 1 + k);
        e.setDayCalendar(day({}));
        add(e);
    }
    for (int k = 0; k < 10; ++k) {
        CalendarException e;
        e.type = CalendarException::MonthlyOnWeekday;
        e.start = QDate(2000 + 4 * k, 1, 1);
        e.finish = QDate(2003 + 4 * k, 12, 31);
        e.monthPosition = 4;
        e.monthItem = 5;
        e.setDayCalendar(day({{"09:00", "13:00"}}));
        add(e);
    }
    for (int k = 0; k < 5; ++k) {
        CalendarException e;
        e.type = CalendarException::Weekly;
        e.start = QDate(2000 + 8 * k, 1, 3);
        e.finish = QDate(2001 + 8 * k, 12, 31);
        e.daysOfWeek = 0x20;  // Saturdays worked
        e.setDayCalendar(day({{"08:00", "12:00"}}));
        add(e);
    }
    for (int k = 0; k < 5; ++k) {
        CalendarException e;
        e.start = QDate(2002 + 8 * k, 12, 20);
        e.finish = QDate(2003 + 8 * k, 1, 3);
        e.setDayCalendar(day({}));
        add(e);
    }
    return set;
}

void AddSpanTenYears(benchmark::State &state)
{
    auto set = state.range(0) ? withFiftyExceptions() : CalendarSet::initial();
    const Calendar &cal = set->get(1);
    const QDateTime from = at("2010-01-04 10:30:00");
    const Duration span(std::int64_t(8) * 3600 * 261 * 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(cal.addWorkTimeSpan(from, span, true));
}
BENCHMARK(AddSpanTenYears)->Arg(0)->Arg(1)->ArgName("exceptions50")->Unit(benchmark::kMicrosecond);

void AddSpanTenYearsBackward(benchmark::State &state)
{
    auto set = withFiftyExceptions();
    const Calendar &cal = set->get(1);
    const QDateTime from = at("2030-01-04 10:30:00");
    const Duration span(-std::int64_t(8) * 3600 * 261 * 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(cal.addWorkTimeSpan(from, span, true));
}
BENCHMARK(AddSpanTenYearsBackward)->Unit(benchmark::kMicrosecond);

void WorkTimeBetweenThirtyYears(benchmark::State &state)
{
    auto set = state.range(0) ? withFiftyExceptions() : CalendarSet::initial();
    const Calendar &cal = set->get(1);
    const QDateTime from = at("2005-03-07 11:00:00"), to = at("2035-03-07 15:00:00");
    for (auto _ : state)
        benchmark::DoNotOptimize(cal.workTimeBetween(from, to));
}
BENCHMARK(WorkTimeBetweenThirtyYears)->Arg(0)->Arg(1)->ArgName("exceptions50")->Unit(benchmark::kMicrosecond);

void MillionDayResolutions(benchmark::State &state)
{
    auto set = withFiftyExceptions();
    const Calendar &cal = set->get(state.range(0));  // 1 Standard, 2 derived from it
    const std::int64_t first = QDate(2000, 1, 1).toJulianDay();
    for (auto _ : state) {
        std::int64_t total = 0;
        for (std::int64_t i = 0; i < 1000000; ++i)
            total += cal.resolveDay(QDate::fromJulianDay(first + (i * 7919) % 14600)).day->workTime().value();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(MillionDayResolutions)->Arg(1)->Arg(2)->ArgName("calendar")->Unit(benchmark::kMillisecond);

void MergedAddSpanTenYears(benchmark::State &state)
{
    auto set = withFiftyExceptions();
    set->add(9).assignStdWeek(week(day({{"08:00", "12:00"}, {"16:00", "20:00"}}), day({}), day({})));
    MergedCalendars merged(set->lookup());
    merged.appendMember(DBOID(1));
    merged.appendMember(DBOID(9));
    const QDateTime from = at("2010-01-04 10:30:00");
    const Duration span(std::int64_t(3600) * 261 * 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(merged.addWorkTimeSpan(from, span, true));
}
BENCHMARK(MergedAddSpanTenYears)->Unit(benchmark::kMicrosecond);

void DailyExceptionOverTheWholeWindow(benchmark::State &state)
{
    CalendarException daily;
    daily.start = QDate(1956, 1, 1);
    daily.finish = QDate(2054, 12, 31);
    daily.setDayCalendar(day({{"10:00", "12:00"}}));
    for (auto _ : state) {
        Calendar cal;
        cal.appendException(daily, DBOID(1));
        benchmark::DoNotOptimize(cal.workTimeDuration(QDate(2000, 1, 1)));
    }
}
BENCHMARK(DailyExceptionOverTheWholeWindow)->Unit(benchmark::kMicrosecond);

} // namespace
