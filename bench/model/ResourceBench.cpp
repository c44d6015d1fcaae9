// Cost and work of 5,000 assignments x 20 time phases each, on merged task/resource calendars
// (tasks on Standard, resources on a calendar working 08-12 and 16-20), with a dated rate that
// splits the project in two.

#include "ResourceTestSupport.h"

#include "model/RateGroupRates.h"

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {

constexpr int Assignments = 5000;
constexpr int PhasesEach = 20;
constexpr int Resources = 50;

std::unique_ptr<CTestEngine> bigProject() {
    auto engine = std::make_unique<CTestEngine>();
    for (int r = 2; r < 2 + Resources; ++r) {
        engine->addResource(r, EResourceType::Work, EAccrueAtType::Prorated, 3);
        CRateGroupRates rates(engine->group(r));
        rates.AddRate(rate(1, 10.0, CResourceRate::PerHour, {}, {}, 5.0, 15.0));
        rates.AddRate(rate(2, 20.0, CResourceRate::PerDay, at(2024, 1, 1), at(2024, 3, 31)));
    }
    for (int i = 0; i < Assignments; ++i) {
        const int task = 1000 + i;
        engine->addTask(task);
        CAssignment &a = engine->addAssignment(i + 1, task, 2 + i % Resources, 100.0);
        // One merged working day (09-12, 16-18) per chunk, weekdays only, from a start spread over a year.
        QDate day = QDate(2024, 1, 1).addDays(i % 250);
        for (int p = 0; p < PhasesEach; ++p) {
            while (day.dayOfWeek() > 5)
                day = day.addDays(1);
            addPhase(a, p < PhasesEach / 2 ? ETimePhaseType::ActualWork : ETimePhaseType::RemainingWork,
                     QDateTime(day, QTime(9, 0), Qt::UTC), QDateTime(day, QTime(18, 0), Qt::UTC), 5 * Hour);
            day = day.addDays(1);
        }
    }
    return engine;
}

void BM_CostOfAllAssignments(benchmark::State &state) {
    auto engine = bigProject();
    const QList<IAssignment *> &all = engine->project.GetAssignmentsList();
    for (auto _ : state) {
        double cost = 0;
        for (const IAssignment *a : all)
            cost += a->GetCost();
        benchmark::DoNotOptimize(cost);
    }
    state.SetItemsProcessed(state.iterations() * Assignments);
}
BENCHMARK(BM_CostOfAllAssignments)->Unit(benchmark::kMillisecond);

void BM_WorkOfAllAssignments(benchmark::State &state) {
    auto engine = bigProject();
    const QList<IAssignment *> &all = engine->project.GetAssignmentsList();
    for (auto _ : state) {
        std::int64_t work = 0;
        for (const IAssignment *a : all)
            work += a->GetWork().value();
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(state.iterations() * Assignments);
}
BENCHMARK(BM_WorkOfAllAssignments)->Unit(benchmark::kMillisecond);

// A month of work in range for every assignment, as a usage view asks it.
void BM_WorkInRangeOfAllAssignments(benchmark::State &state) {
    auto engine = bigProject();
    const QList<IAssignment *> &all = engine->project.GetAssignmentsList();
    const QDateTime from = at(2024, 3, 1), to = at(2024, 4, 1);
    for (auto _ : state) {
        double work = 0;
        for (const IAssignment *a : all)
            work += a->GetWorkInRange(from, to);
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(state.iterations() * Assignments);
}
BENCHMARK(BM_WorkInRangeOfAllAssignments)->Unit(benchmark::kMillisecond);

}  // namespace
