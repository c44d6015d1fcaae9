// The whole open of a generated format-12 project file of 1,000, 10,000 and 100,000 tasks (a link
// and two assignments with time-phased work a task, a resource per ten tasks, a calendar with
// exceptions and a work week, the view tables): every table reader in the open's order. The heap
// the opened project holds is reported per task.

#include "HeapCounter.h"
#include "ProjectFileWriter.h"

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Tasks.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_OpenWholeProject12(benchmark::State &state) {
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.mpp"));
    {
        QFile file(path);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the generated file cannot be written");
            return;
        }
        file.write(kvt::test::wholeProjectFile(count));
    }
    double heldPerTask = 0, peakPerTask = 0;
    for (auto _ : state) {
        const std::size_t before = kvt::bench::heapBytesInUse();
        kvt::bench::markHeapPeak();
        FPM::CApplication application;
        if (!application.FileOpen(path.toStdWString()) ||
            application.GetActiveProject()->GetTasks()->GetCount() != count + 1) {
            state.SkipWithError("the generated file does not open whole");
            return;
        }
        heldPerTask = double(kvt::bench::heapBytesInUse() - before) / count;
        peakPerTask = double(kvt::bench::heapPeakBytes() - before) / count;
        benchmark::DoNotOptimize(application.GetActiveProject());
    }
    state.counters["held_bytes_per_task"] = heldPerTask;
    state.counters["peak_bytes_per_task"] = peakPerTask;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenWholeProject12)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
