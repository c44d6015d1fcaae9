// Foreign model calendar figures: the working periods of 100 calendars with 50 exceptions each
// over ten years, day by day as the time-phased computations ask for them (goal: under 200 ms),
// and the intersection of two ten-year lists of daily periods (goal: under 5 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/CivilTime.h"

namespace {

using namespace FPM;

const TTime kFrom = civil::MakeTime(2010, 1, 1);
const TTime kTo = civil::MakeTime(2020, 1, 1);

// A calendar with 50 exceptions of every pattern type, whose days are copied into the calendar's
// own custom days as the file readers do.
std::unique_ptr<CCalendar> calendarWithExceptions(int seed) {
    auto calendar = std::make_unique<CCalendar>();
    for (int i = 0; i < 50; ++i) {
        const int kind = (seed + i) % 6;
        const unsigned char type = static_cast<unsigned char>(kind + 1);
        unsigned char p[3] = {0, 0, 0};
        switch (type) {
        case 1: p[0] = static_cast<unsigned char>(20 + i); break;
        case 2: p[0] = static_cast<unsigned char>(i % 12); p[1] = static_cast<unsigned char>(1 + i % 28); break;
        case 3: p[0] = static_cast<unsigned char>(i % 12); p[1] = static_cast<unsigned char>(i % 5); p[2] = 5; break;
        case 4: p[0] = static_cast<unsigned char>(1 + i % 31); p[1] = 3; break;
        case 5: p[0] = static_cast<unsigned char>(i % 5); p[1] = 6; p[2] = 4; break;
        default: p[0] = 0x22; p[1] = 5; break;
        }
        auto *exception = new CCalendarException(L"x", kFrom + (i * 17 % 3000) * SecondsPerDay, 10, true, 0, type, p);
        if (i % 3 == 0) {
            exception->SetShift(1, CShift::TimeOfDay(10), CShift::TimeOfDay(14));
            exception->SetShiftCount(1);
        }
        calendar->GetCalendarExceptions()->Add(exception);
        for (const auto &[date, day] : exception->GetCustomDays()->GetMap()) {
            auto *copy = new CWeekDay;
            copy->SetDay(day->GetDay());
            copy->SetWorking(day->GetWorking());
            copy->SetShiftCount(day->GetShiftCount());
            for (int s = 1; s <= day->GetShiftCount(); ++s)
                copy->SetShift(s, day->GetShift(s)->GetStart(), day->GetShift(s)->GetFinish());
            if (!calendar->GetCustomDays()->Add({date, copy}))
                delete copy;
        }
    }
    return calendar;
}

void BM_CalendarPeriodLists(benchmark::State &state) {
    std::vector<std::unique_ptr<CCalendar>> calendars;
    for (int i = 0; i < 100; ++i)
        calendars.push_back(calendarWithExceptions(i));
    long periods = 0;
    for (auto _ : state) {
        periods = 0;
        for (const auto &calendar : calendars) {
            const CPeriodList list = calendar->GetPeriodList(kFrom, kTo);
            periods += list.GetCount();
            benchmark::DoNotOptimize(list.GetLength());
        }
    }
    state.counters["calendars"] = 100;
    state.counters["periods"] = static_cast<double>(periods);
}
BENCHMARK(BM_CalendarPeriodLists)->Unit(benchmark::kMillisecond);

CPeriodList dailyList(int fromHour, int toHour) {
    CPeriodList list;
    for (TTime day = kFrom; day < kTo; day += SecondsPerDay)
        list += CPeriod(day + fromHour * 3600, day + toHour * 3600, 0);
    return list;
}

void BM_IntersectTenYearDailyLists(benchmark::State &state) {
    const CPeriodList task = dailyList(8, 17);
    const CPeriodList resource = dailyList(10, 19);
    for (auto _ : state) {
        CPeriodList result = task;
        result *= resource;
        benchmark::DoNotOptimize(result.GetVector().data());
    }
    state.counters["periods"] = static_cast<double>(task.GetCount());
}
BENCHMARK(BM_IntersectTenYearDailyLists)->Unit(benchmark::kMicrosecond);

}  // namespace
