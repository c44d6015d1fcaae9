// Opening a 100 MB compound document and reading every stream: the file read, the sector tables,
// the directory and every stream's bytes. Memory held afterwards should be about the file's size
// plus 4 bytes a sector (the sector table); stream sector lists are runs and cost next to nothing.

#include "CompoundWriter.h"
#include "HeapCounter.h"

#include "plugins/foreignimport/CompoundFile.h"
#include "plugins/foreignimport/FileStream.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 50 storages, each with 10 streams of 200 KB and 20 streams of 1 KB in the mini stream.
QString generatedDocument(int shift) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc-%1.cfb").arg(shift));
    if (QFile::exists(path))
        return path;
    kvt::test::CompoundWriter writer(shift);
    QByteArray big(200 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    const QByteArray small = big.left(1024);
    for (int s = 0; s < 50; ++s) {
        for (int k = 0; k < 10; ++k)
            writer.addStream(QStringLiteral("   112/T%1/Data%2").arg(s).arg(k), big);
        for (int k = 0; k < 20; ++k)
            writer.addStream(QStringLiteral("   112/T%1/Meta%2").arg(s).arg(k), small);
    }
    QFile file(path);
    const QByteArray bytes = writer.write();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void BM_OpenAndReadEveryStream(benchmark::State &state) {
    const int shift = int(state.range(0));
    const QString path = generatedDocument(shift);
    double held = 0, peak = 0, fileBytes = 0;
    qint64 streamBytes = 0;
    std::vector<char> buffer(256 * 1024);
    for (auto _ : state) {
        const std::size_t before = kvt::bench::heapBytesInUse();
        kvt::bench::markHeapPeak();
        CVFileIOStream source;
        if (!source.Open(path)) {
            state.SkipWithError("cannot read the document");
            return;
        }
        CompoundFile file(&source);
        if (!file.Open()) {
            state.SkipWithError("cannot open the document");
            return;
        }
        streamBytes = 0;
        file.ForEachEntry([&](CompoundEntry *entry) {
            if (!entry->IsStorage())
                streamBytes += entry->GetStream()->Read(buffer.data(), int(buffer.size()));
        });
        state.PauseTiming();
        fileBytes = source.Size();
        held = double(kvt::bench::heapBytesInUse() - before);
        peak = double(kvt::bench::heapPeakBytes() - before);
        state.ResumeTiming();
    }
    const double sectors = fileBytes / (1 << shift);
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["stream_MB"] = double(streamBytes) / 1e6;
    state.counters["held_over_file_B_per_sector"] = (held - fileBytes) / sectors;
    state.counters["peak_over_file_B_per_sector"] = (peak - fileBytes) / sectors;
}
BENCHMARK(BM_OpenAndReadEveryStream)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
