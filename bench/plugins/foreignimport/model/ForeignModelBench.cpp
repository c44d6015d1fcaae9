// Foreign model figures: a million duration conversions and sums as the file readers and the
// time-phased computations make them (goal: under 50 ms), and 40,000 unique-id lookups in a
// project of 20,000 tasks, the first of which builds the index (goal: under 10 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "plugins/foreignimport/model/Duration.h"
#include "plugins/foreignimport/model/Project.h"

namespace {

void BM_DurationConversionsAndSums(benchmark::State &state) {
    FPM::CProject project;
    constexpr int kOperations = 1000000;
    static const int units[] = {3, 5, 7, 8, 9, 11, 39, 21};
    for (auto _ : state) {
        FPM::CDuration total(0.0, FPM::CTimeUnit(5), &project);
        double hours = 0.0;
        for (int i = 0; i < kOperations; ++i) {
            const FPM::CDuration d(4800 + (i & 1023), FPM::CTimeUnit(units[i & 7]), &project);
            hours += d.getHours();
            total = total + d;
        }
        benchmark::DoNotOptimize(hours);
        benchmark::DoNotOptimize(total);
    }
    state.counters["operations"] = kOperations;
}
BENCHMARK(BM_DurationConversionsAndSums)->Unit(benchmark::kMillisecond);

void BM_TaskUidLookups(benchmark::State &state) {
    constexpr int kTasks = 20000;
    constexpr int kLookups = 40000;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<FPM::CProject>();
        for (int i = 0; i < kTasks; ++i) {
            auto *task = new FPM::CTask;
            // Unique ids in file order are mostly rising with gaps; take every third.
            task->SetUID(i * 3);
            project->GetTasks()->Add(task);
        }
        state.ResumeTiming();
        long found = 0;
        for (int i = 0; i < kLookups; ++i)
            found += project->GetTasks()->GetItem((i * 7919) % (kTasks * 3)) != nullptr;
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = kTasks;
    state.counters["lookups"] = kLookups;
}
BENCHMARK(BM_TaskUidLookups)->Unit(benchmark::kMillisecond);

}  // namespace
