// Table storage streams at size: a format-12 VarMeta of 1,000,000 items loaded (with its
// Var2Data), and 100,000 FixedData rows cut at their offsets and each found again by offset.

#include "TableWriter.h"

#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

void BM_VarMetaLoad(benchmark::State &state) {
    const int items = int(state.range(0));
    // Ten fields a row; every value is 4 bytes long and shared by ten items.
    std::vector<kvt::test::VarItem> list;
    list.reserve(std::size_t(items));
    QByteArray values;
    for (int i = 0; i < items; ++i) {
        if (i % 10 == 0) {
            kvt::test::appendInt32(values, 4);
            kvt::test::appendInt32(values, i);
        }
        list.push_back({i / 10, (i / 10) * 8, qint16(i % 10)});
    }
    std::shuffle(list.begin(), list.end(), std::mt19937(7));
    CVFileIOStream metaStream, dataStream;
    metaStream.OpenBytes(kvt::test::varMeta12(list));
    dataStream.OpenBytes(values);
    for (auto _ : state) {
        CVVMetaMapVista meta;
        CVVDataMap data(&meta);
        if (!meta.Load(&metaStream) || !data.Load(&dataStream, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(meta.GetOffset(items / 20, 3));
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_VarMetaLoad)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FixedDataCutAndFind(benchmark::State &state) {
    const int rows = int(state.range(0));
    std::vector<qint32> offsets(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        offsets[std::size_t(i)] = i * 40;
    std::shuffle(offsets.begin(), offsets.end(), std::mt19937(11));
    CVFileIOStream metaStream, dataStream;
    metaStream.OpenBytes(kvt::test::fixedMetaForOffsets(offsets, 34 + 2));
    dataStream.OpenBytes(QByteArray(rows * 40, 'x'));
    for (auto _ : state) {
        CVFMetaStreams meta;
        CVFDataStreams data;
        if (!meta.Load(&metaStream, 34) || !data.Load(&meta, &dataStream, nullptr))
            state.SkipWithError("load failed");
        int found = 0;
        for (qint32 offset : offsets)
            found += data.FindOffset(offset) >= 0;
        if (found != rows)
            state.SkipWithError("rows missing");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FixedDataCutAndFind)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
