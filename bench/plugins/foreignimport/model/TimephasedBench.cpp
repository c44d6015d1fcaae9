// Foreign model time-phased values: daily remaining-work records of 1,000 assignments over two
// years (goal: under 1 s), and monthly work of every task of a 10,000-task outline with 20,000
// assignments (goal: under 2 s).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"

namespace {

using namespace FPM;

constexpr int kYears = 2;

TTime dayStart(int day) { return civil::MakeTime(2009, 1, 5 + day, 0, 0); }  // 2009-01-05 is a Monday

// Office days 08:00-12:00, 13:00-17:00 on weekdays for the given number of days.
CPeriodList officeDays(int days) {
    CPeriodList list;
    for (int day = 0; day < days; ++day) {
        if (day % 7 >= 5)
            continue;
        list += CPeriod(dayStart(day) + 8 * 3600, dayStart(day) + 12 * 3600, 0);
        list += CPeriod(dayStart(day) + 13 * 3600, dayStart(day) + 17 * 3600, 0);
    }
    return list;
}

// An assignment of a work resource over `days` days with a remaining set of `intervals`
// intervals of equal working time and growing work, some of them splits.
void prepare(CAssignment &a, CResource &resource, const CPeriodList &working, int days, int intervals) {
    a.SetResource(&resource);
    a.SetStart(dayStart(0));
    a.SetRemainStart(dayStart(0));
    a.SetCompleteThrough(dayStart(0));
    a.SetFinish(dayStart(days));
    a.GetWorkingPeriods() = working;
    *a.GetAssignSplits()->GetWorkRemaining1() = CDuration(0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr);
    const TSpan total = working.GetLength();
    double work = 0;
    for (int i = 1; i <= intervals; ++i) {
        const bool split = i % 5 == 0;
        work += split ? 0.0 : 8.0 * i;
        a.GetAssignSplits()->GetRemainingIntervals()->emplace_back(
            total * i / intervals, CDuration(work, CTimeUnit(CTimeUnit::eWorkHours), nullptr), split ? 0.0 : 1.0);
    }
}

void BM_DailyRecordsOfAssignments(benchmark::State &state) {
    constexpr int kAssignments = 1000;
    const int days = 365 * kYears;
    const CPeriodList working = officeDays(days);
    CResource resource;
    resource.GetName() = L"Ann";
    long records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CAssignment>> assignments;
        for (int i = 0; i < kAssignments; ++i) {
            assignments.push_back(std::make_unique<CAssignment>());
            prepare(*assignments.back(), resource, working, days, 24);
        }
        state.ResumeTiming();
        records = 0;
        for (auto &a : assignments) {
            // Day by day, as a caller asks for a daily series.
            for (int day = 0; day < days; ++day)
                a->TPDataRemainingWork(dayStart(day), dayStart(day + 1));
            records += a->GetTimephasedData()->GetCount();
        }
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_DailyRecordsOfAssignments)->Unit(benchmark::kMillisecond);

void BM_MonthlyWorkOfAnOutline(benchmark::State &state) {
    constexpr int kTasks = 10000;
    constexpr int kPerSummary = 10;
    const int days = 365 * kYears;
    const CPeriodList working = officeDays(days);
    CResource resource;
    resource.GetName() = L"Ann";
    resource.SetType(0);
    std::vector<TTime> months;
    for (int m = 0; m <= 12 * kYears; ++m)
        months.push_back(civil::MakeTime(2009, 1 + m, 1, 0, 0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CTask>> tasks;
        std::vector<std::unique_ptr<CAssignment>> assignments;
        for (int t = 0; t < kTasks; ++t) {
            tasks.push_back(std::make_unique<CTask>());
            CTask &task = *tasks.back();
            *task.GetWork() = CDuration(0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr);
            if (t % kPerSummary == 0)
                continue;  // a summary task: its children follow
            tasks[static_cast<std::size_t>(t - t % kPerSummary)]->AddChild(&task);
            for (int k = 0; k < 2; ++k) {
                assignments.push_back(std::make_unique<CAssignment>());
                prepare(*assignments.back(), resource, working, days, 8);
                task.GetAssignments()->Add(assignments.back().get());
            }
        }
        // Twice the assignments above go to the leaves; top up to 20,000 on the summaries.
        for (int t = 0; t < kTasks && static_cast<int>(assignments.size()) < 2 * kTasks; t += kPerSummary) {
            for (int k = 0; k < 2 && static_cast<int>(assignments.size()) < 2 * kTasks; ++k) {
                assignments.push_back(std::make_unique<CAssignment>());
                prepare(*assignments.back(), resource, working, days, 8);
                tasks[static_cast<std::size_t>(t)]->GetAssignments()->Add(assignments.back().get());
            }
        }
        state.ResumeTiming();
        total = 0;
        for (auto &task : tasks) {
            for (std::size_t m = 0; m + 1 < months.size(); ++m) {
                CDuration work;
                if (task->GetWorkTP(months[m], months[m + 1], work))
                    total += work.getDuration();
            }
        }
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        for (auto &task : tasks)
            task->GetAssignments()->ClearAssignments();
        tasks.clear();
        assignments.clear();
        state.ResumeTiming();
    }
    state.counters["hours"] = total;
}
BENCHMARK(BM_MonthlyWorkOfAnOutline)->Unit(benchmark::kMillisecond);

}  // namespace
