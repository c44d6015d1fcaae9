// Resource levelling speed on the Standard calendar: collecting the load profile of one resource
// with 5,000 allocations, a whole automatic levelling run over 2,000 tasks on 50 resources, the
// proposal for a queue of tasks that all start at once on one resource, and
// the automatic levelling of a flush over 10,000 tasks where nothing is over-allocated (it must
// stop after collecting).

#include "LevelingFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace kvt::test;

namespace {

QByteArray dayAt(int workday, int hour) {
    // Workdays counted from Monday 2024-01-08, weekends skipped.
    const QDate date = QDate(2024, 1, 8).addDays(workday / 5 * 7 + workday % 5);
    return QDateTime(date, QTime(hour, 0), Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1();
}

// One resource of 100 % with n tasks of 8 h, two a day: every day is over-allocated.
void BM_CollectOneResource(benchmark::State &state) {
    const int n = int(state.range(0));
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    for (int i = 0; i < n; ++i)
        f.task(QStringLiteral("T%1").arg(i), 8, {{r, 100}}, dayAt(i / 2, 9).constData());
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    for (auto _ : state) {
        leveler.clear();
        leveler.collect();
    }
    state.counters["periods"] = double(leveler.resourceTasks(r->GetID().value()).periods.size());
}
BENCHMARK(BM_CollectOneResource)->Arg(5000)->Unit(benchmark::kMillisecond);

// 2,000 tasks on 50 resources of 100 %: per resource 40 tasks of 4 to 16 h in pairs that start
// together, each pair a day after the one before, with random priorities.
std::unique_ptr<LevelingFixture> overallocatedProject(int tasks, int resources) {
    auto f = std::make_unique<LevelingFixture>();
    std::mt19937 random(11);
    QList<CResource *> pool;
    for (int i = 0; i < resources; ++i)
        pool << f->resource(QStringLiteral("R%1").arg(i), 100);
    for (int i = 0; i < tasks; ++i) {
        const int perResource = i / resources;
        f->task(QStringLiteral("T%1").arg(i), 4 + int(random() % 13), {{pool[i % resources], 100}},
                dayAt(perResource / 2 * 2, 9).constData(), 100 * (1 + int(random() % 9)));
    }
    f->schedule();
    f->setMode(0);
    return f;
}

void BM_AutomaticLevelingRun(benchmark::State &state) {
    int messages = 0;
    qsizetype edits = 0;
    QString last;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = overallocatedProject(int(state.range(0)), int(state.range(1)));
        state.ResumeTiming();
        f->engine->runAutomaticLeveling();
        state.PauseTiming();
        messages = int(f->tray->messages.size());
        last = f->tray->messages.isEmpty() ? QString() : f->tray->messages.last();
        edits = f->engine->startEdits.size() + f->engine->splitEdits.size();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["edits"] = double(edits);
    state.counters["messages"] = messages;
    state.SetLabel(last.toStdString());
}
BENCHMARK(BM_AutomaticLevelingRun)->Args({2000, 50})->Unit(benchmark::kMillisecond)->Iterations(1);

// n tasks of 8 h on one resource of 100 %, all from the same Monday: the proposal queues them one
// after another, one conflict at a time in the load the earlier commands leave.
void BM_DetectQueueOfSimultaneousTasks(benchmark::State &state) {
    const int n = int(state.range(0));
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    for (int i = 0; i < n; ++i)
        f.task(QStringLiteral("T%1").arg(i), 8, {{r, 100}}, dayAt(0, 9).constData());
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    for (auto _ : state)
        leveler.detectConflicts();
    state.counters["commands"] = double(leveler.commands().size());
}
BENCHMARK(BM_DetectQueueOfSimultaneousTasks)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// 10,000 tasks on 100 resources, one after another on each resource: nothing is over-allocated.
std::unique_ptr<LevelingFixture> calmProject(int tasks, int resources) {
    auto f = std::make_unique<LevelingFixture>();
    QList<CResource *> pool;
    for (int i = 0; i < resources; ++i)
        pool << f->resource(QStringLiteral("R%1").arg(i), 100);
    for (int i = 0; i < tasks; ++i)
        f->task(QStringLiteral("T%1").arg(i), 8, {{pool[i % resources], 100}}, dayAt(i / resources, 9).constData());
    f->schedule();
    f->setMode(0);
    return f;
}

// Only the levelling part of the flush: collect, find nothing, stop.
void BM_Mode0LevelingNothingOverallocated(benchmark::State &state) {
    auto f = calmProject(int(state.range(0)), 100);
    for (auto _ : state)
        f->engine->runAutomaticLeveling();
    if (!f->tray->messages.isEmpty() || !f->engine->startEdits.isEmpty())
        state.SkipWithError("levelling did something");
}
BENCHMARK(BM_Mode0LevelingNothingOverallocated)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole recalculating flush in mode 0 (scheduling pass plus levelling), for comparison.
void BM_Mode0Flush(benchmark::State &state) {
    auto f = calmProject(int(state.range(0)), 100);
    for (auto _ : state)
        f->engine->markProjectModified(true);
    if (!f->tray->messages.isEmpty())
        state.SkipWithError("levelling did something");
}
BENCHMARK(BM_Mode0Flush)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

