// DefragmentTimePhases over 10,000 chunks of one assignment in a document database: runs of five
// chunks of one kind (2,000 merges, 8,000 deletes), and one run of 10,000 (a single merge).

#include "engine/TimePhaseWriter.h"
#include "storage/ComObject.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Chunks = 10000;

void BM_Defragment(benchmark::State &state) {
    const int runLength = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        storage->Open(QString());
        const DBOID assignment(SelectScalarValue(storage.get(), QStringLiteral("SELECT ID FROM Assignments;")).toInt());
        storage->ExecuteScript(QStringLiteral("DELETE FROM Time_Phased;"));
        auto writer = std::make_unique<CTimePhaseWriter>(storage.get());
        DBOID previous;
        for (int i = 0; i < Chunks; ++i) {
            const auto type = (i / runLength) % 2 ? ETimePhaseType::ActualWork : ETimePhaseType::RemainingWork;
            previous = writer->insertTimePhase(assignment, previous, type, Duration(3600), 3600, INVALID_DBOID);
        }
        state.ResumeTiming();
        writer->DefragmentTimePhases(assignment);
        state.PauseTiming();
        writer.reset();  // its prepared statements go before the database
        storage.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Chunks);
}
BENCHMARK(BM_Defragment)->Arg(5)->Arg(Chunks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
