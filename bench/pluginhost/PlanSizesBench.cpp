// Generated plans of 1,000, 10,000 and 100,000 tasks (LayeredPlan.h: about 1.5 finish-to-start
// links a plain task, one calendar with a lunch break):
//   - BM_ImportAndSchedule: project XML text read into a new document, scheduled;
//   - BM_OpenDocument: the imported plan saved, then opened (read, model built, scheduled); the
//     counters give the heap the open document holds and the most it held while opening, per task.
// Creating and destroying the documents is not timed.

#include "HeapCounter.h"
#include "LayeredPlan.h"
#include "PlanDocuments.h"
#include "SavedPlans.h"

#include "engine/Document.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"


#include <benchmark/benchmark.h>

#include <map>

namespace {

using kvt::bench::LayeredPlan;
using kvt::bench::newDocument;

struct GeneratedPlan {
    int links = 0;
    QString xml;
};

const GeneratedPlan &generatedPlan(int tasks) {
    static std::map<int, GeneratedPlan> plans;
    GeneratedPlan &plan = plans[tasks];
    if (plan.xml.isEmpty()) {
        const LayeredPlan layered(tasks);
        plan.links = layered.links;
        plan.xml = layered.projectXml();
    }
    return plan;
}

void BM_ImportAndSchedule(benchmark::State &state) {
    const int tasks = int(state.range(0));
    const GeneratedPlan &plan = generatedPlan(tasks);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = newDocument();
        state.ResumeTiming();
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(plan.xml);
        state.PauseTiming();
        if (document->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1)
            state.SkipWithError("tasks missing");
        document.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["links"] = plan.links;
}
BENCHMARK(BM_ImportAndSchedule)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The plan of that size imported and saved (SavedPlans.h).
QString savedPlan(int tasks) {
    return kvt::bench::savedBenchPlan(QStringLiteral("plan-%1.kvt").arg(tasks), [tasks](const QString &path) {
        auto document = newDocument();
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(generatedPlan(tasks).xml);
        document->Save(path);
    });
}

void BM_OpenDocument(benchmark::State &state) {
    const int tasks = int(state.range(0));
    const QString path = savedPlan(tasks);
    double held = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        const std::size_t before = kvt::bench::heapBytesInUse();
        kvt::bench::markHeapPeak();
        state.ResumeTiming();
        document->Open(path);
        state.PauseTiming();
        held = double(kvt::bench::heapBytesInUse() - before);
        peak = double(kvt::bench::heapPeakBytes() - before);
        if (document->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1)
            state.SkipWithError("tasks missing");
        document.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["held_KiB_per_task"] = held / 1024.0 / tasks;
    state.counters["peak_KiB_per_task"] = peak / 1024.0 / tasks;
}
BENCHMARK(BM_OpenDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
