// One link change followed by reading every task's predecessor list: the per-task lists must be
// rebuilt in one pass, not one pass per task.
#include "model/TasksLinksCache.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_ChangeThenReadAllPredecessors(benchmark::State &state) {
    const int tasks = int(state.range(0));
    const int links = 2 * tasks;
    CTasksLinksCache cache;
    std::vector<TaskLink> records;
    records.reserve(std::size_t(links));
    for (int i = 0; i < links; ++i) {
        // Each task has two predecessors among the tasks before it (task 1 has none).
        const int successor = 2 + i / 2;
        const int predecessor = 1 + (i * 7919) % (successor - 1);
        TaskLink link{DBOID(predecessor), DBOID(successor)};
        link.ID = DBOID(i + 1);
        records.push_back(link);
    }
    cache.AddLinks(records);
    TaskLink changed = records.front();
    for (auto _ : state) {
        changed.Lag += 60;
        cache.UpdateLink(changed);
        std::size_t total = 0;
        for (int task = 1; task <= tasks; ++task)
            total += std::size_t(cache.GetPredecessorLinks(DBOID(task)).size());
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(tasks);
    state.counters["links"] = links;
}
BENCHMARK(BM_ChangeThenReadAllPredecessors)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
