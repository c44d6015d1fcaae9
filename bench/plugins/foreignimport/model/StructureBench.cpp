// Foreign project structure pass: 20,000 tasks of which 2,000 are placeholders of an inserted
// project's tasks, with a link per task and a two-level outline (goal: under 50 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "plugins/foreignimport/model/Project.h"

namespace {

using namespace FPM;

std::unique_ptr<CProject> masterWithPlaceholders() {
    constexpr int kMaster = 18000;
    constexpr int kInserted = 2000;
    auto project = std::make_unique<CProject>();
    project->GetInsertedProjectUIDOffsets()[0x00010000] = 0x800000 - 0x00010000;
    CTask *previous = nullptr;
    int placeholders = 0;
    for (int uid = 0; uid < kMaster; ++uid) {
        auto *task = new CTask;
        task->SetUID(uid);
        task->SetParentTaskUID(uid % 100 == 0 ? 0 : uid - uid % 100);
        if (uid % 9 == 4 && placeholders < kInserted) {
            task->SetTaskFlags(CTask::ExternalFlag);
            task->SetOriginalUID(0x00010000 + placeholders++);
        }
        project->GetTasks()->Add(task);
        if (previous) {
            auto *link = new CTaskDependency;
            link->SetFrom(previous);
            link->SetTo(task);
            project->GetTasks()->GetDependencies()->Add(link);
            previous->GetSuccessorTasks()->GetVector().push_back(link);
            task->GetPredecessorTasks()->GetVector().push_back(link);
        }
        previous = task;
    }
    for (int k = 0; k < kInserted; ++k) {
        auto *task = new CTask;
        task->SetUID(0x800000 + k);
        task->SetParentTaskUID(0x800000);
        project->GetTasks()->Add(task);
    }
    return project;
}

void BM_UpdateStructure(benchmark::State &state) {
    std::size_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CProject> project = masterWithPlaceholders();
        state.ResumeTiming();
        project->UpdateStructure();
        benchmark::DoNotOptimize(project->GetTasks()->GetCount());
        replaced = project->GetTasks()->GetOriginalUIDs().size();
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = 20000;
    state.counters["placeholders"] = 2000;
    state.counters["replaced"] = static_cast<double>(replaced);
}
BENCHMARK(BM_UpdateStructure)->Unit(benchmark::kMillisecond);

}  // namespace
