// Scheduling speed on the Standard calendar: full reschedules (graph rebuilt, both passes, roll-up)
// of large networks, the full pass on a built graph and the incremental pass after a local edit at
// 1,000, 10,000 and 100,000 tasks, a summary-to-summary link over 1,000 x 1,000 plain tasks, and
// links added one by one through the guarded edit (cycle test, stored row, cache).

#include "ScheduleFixture.h"

#include "engine/ScheduleState.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace kvt::test;

namespace {

// n plain tasks of 1 to 16 hours in layers of 1,000: task i follows task i-1000 and, for every
// other task, one task of the layer before that at random, with a random link type and a lag of
// -2 to +2 hours: about 1.5 n links, and a network only n/1000 layers deep (so its dates stay
// inside the calendar's years).
std::unique_ptr<ScheduleFixture> network(int n) {
    constexpr int Width = 1000;
    auto f = std::make_unique<ScheduleFixture>();
    std::mt19937 random(7);
    std::vector<CTask *> tasks;
    tasks.reserve(n);
    for (int i = 0; i < n; ++i)
        tasks.push_back(f->task(1 + int(random() % 16), i < Width ? "2024-01-08 09:00" : nullptr));
    std::vector<TaskLink> links;
    links.reserve(size_t(n) * 3 / 2);
    for (int i = Width; i < n; ++i) {
        TaskLink chain(tasks[i - Width]->GetID(), tasks[i]->GetID());
        chain.ID = DBOID(int(links.size()) + 1);
        links.push_back(chain);
        if (i % 2 == 0 || i < 2 * Width) {
            const int from = std::max(0, i - 2 * Width);
            TaskLink extra(tasks[from + int(random() % (i - Width - from + 1))]->GetID(), tasks[i]->GetID());
            if (extra.PredecessorID == chain.PredecessorID)
                continue;
            extra.ID = DBOID(int(links.size()) + 1);
            extra.LinkType = 1 + int(random() % 4);
            extra.Lag = (int(random() % 5) - 2) * int(H);
            links.push_back(extra);
        }
    }
    f->project().taskLinks().AddLinks(links);
    return f;
}

void BM_FullReschedule(benchmark::State &state) {
    auto f = network(int(state.range(0)));
    for (auto _ : state) {
        f->engine->invalidateTaskGraph();
        f->schedule();
    }
    state.counters["links"] = double(f->project().taskLinks().objects().size());
}
BENCHMARK(BM_FullReschedule)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The full pass on a built graph: what a flush costs when the change is not local.
void BM_RescheduleWithBuiltGraph(benchmark::State &state) {
    auto f = network(int(state.range(0)));
    f->schedule();
    for (auto _ : state)
        f->schedule();
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_RescheduleWithBuiltGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A local edit: the plain task with the most free slack in the middle of the network loses and
// gets back an hour of work in turn, and the flush's pass runs (the incremental one: the change
// stays inside the task's slack, so only the task and its predecessors' slack are recomputed).
void BM_RescheduleAfterLocalEdit(benchmark::State &state) {
    const int n = int(state.range(0));
    auto f = network(n);
    f->schedule();
    CTask *edited = nullptr;
    for (ITask *task : f->project().GetTasksList()) {
        auto *plain = static_cast<CTask *>(task);
        if (plain->GetID().value() < n / 3 || plain->GetID().value() > 2 * n / 3 || plain->IsSummary())
            continue;
        if (!edited || plain->GetFreeSlack() > edited->GetFreeSlack())
            edited = plain;
    }
    if (!edited || edited->GetFreeSlack() < Duration(H)) {
        state.SkipWithError("no task with an hour of free slack");
        return;
    }
    TimePhase &chunk = *edited->GetAssignments().first()->GetTimePhases().front();
    const Duration full = chunk.duration;
    const quint64 before = f->engine->incrementalPassCount();
    bool shorter = true;
    for (auto _ : state) {
        chunk.duration = shorter ? full - Duration(H) : full;
        chunk.load = chunk.duration.value();
        shorter = !shorter;
        f->engine->scheduleState().seedTask(edited->GetID().value());
        f->engine->rescheduleChanges();
    }
    const quint64 served = f->engine->incrementalPassCount() - before;
    if (served != quint64(state.iterations()))
        state.SkipWithError("the incremental pass did not serve every edit");
    state.counters["tasks"] = double(n);
}
BENCHMARK(BM_RescheduleAfterLocalEdit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_BuildTaskGraph(benchmark::State &state) {
    auto f = network(int(state.range(0)));
    for (auto _ : state) {
        f->engine->invalidateTaskGraph();
        f->engine->buildTaskGraph();
    }
}
BENCHMARK(BM_BuildTaskGraph)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryToSummaryLink(benchmark::State &state) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *y = f.summary();
    for (int i = 0; i < 1000; ++i)
        f.task(8, "2024-01-08 09:00", x->GetID().value());
    for (int i = 0; i < 1000; ++i)
        f.task(8, nullptr, y->GetID().value());
    f.link(x, y);
    for (auto _ : state) {
        f.engine->invalidateTaskGraph();
        f.schedule();
    }
}
BENCHMARK(BM_SummaryToSummaryLink)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddLinksOneByOne(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        ScheduleFixture f;
        std::vector<CTask *> tasks;
        QStringList rows;
        for (int i = 0; i < 1001; ++i) {
            tasks.push_back(f.task(8));
            rows << QStringLiteral("(%1, 1, %2, 'false', 'false')").arg(tasks.back()->GetID().value()).arg(i + 1);
        }
        f.storage->ExecuteScript(QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, "
                                                "Milestone_Flag) VALUES %1;").arg(rows.join(QLatin1Char(','))));
        state.ResumeTiming();
        for (int i = 1; i <= 1000; ++i)
            f.engine->addTaskPredecessors(tasks[i]->GetID(), {TaskLink(tasks[i - 1]->GetID(), tasks[i]->GetID())});
    }
}
BENCHMARK(BM_AddLinksOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

