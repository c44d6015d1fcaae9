// The shared lookups of the format-9 table readers at size: a VarMeta of 1,000,000 items loaded
// into its index, and the unique-id index of 100,000 fixed rows.

#include "TableWriter.h"

#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/VarMetaMap9.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

void BM_VarMeta9Load(benchmark::State &state) {
    const int items = int(state.range(0));
    // Ten fields a row, rows in shuffled order.
    std::vector<int> order(static_cast<std::size_t>(items));
    for (int i = 0; i < items; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    QByteArray bytes;
    for (qint32 v : {qint32(0xFADFADBA), 0, items, 0, 0, 0})
        kvt::test::appendInt32(bytes, v);
    for (int i : order) {
        const int row = i / 10;
        kvt::test::appendInt16(bytes, qint16(row & 0xFFFF));
        bytes.append(char(row >> 16));
        bytes.append(char(i % 10));
        kvt::test::appendInt32(bytes, row * 8);
    }
    CVFileIOStream stream;
    stream.OpenBytes(bytes);
    for (auto _ : state) {
        CVVMetaMap9 meta;
        if (!meta.Load(&stream))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(meta.GetOffset(items / 20, 3));
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_VarMeta9Load)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_UniqueIdIndex(benchmark::State &state) {
    const int rows = int(state.range(0));
    std::vector<qint32> offsets(static_cast<std::size_t>(rows));
    QByteArray data(rows * 40, 'x');
    for (int i = 0; i < rows; ++i) {
        offsets[std::size_t(i)] = i * 40;
        qToLittleEndian<qint32>((i * 7919) % rows, data.data() + i * 40);
    }
    CVFileIOStream metaStream, dataStream;
    metaStream.OpenBytes(kvt::test::fixedMetaForOffsets(offsets, 36));
    dataStream.OpenBytes(data);
    CVFMetaStreams meta;
    CVFDataStreams records;
    if (!meta.Load(&metaStream, 34) || !records.Load(&meta, &dataStream, nullptr)) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        std::map<int, int> index;
        BuildUniqueIdIndex(records, index, UniqueIdIndexKind::Tasks);
        benchmark::DoNotOptimize(index.size());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_UniqueIdIndex)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
