// The format-12 resource reader over a generated table: 10,000 and 100,000 resources, each with
// a name, five pay rates in table A and five availability periods.

#include "CompoundTestSupport.h"
#include "ResourceTableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray resourceFile(int count) {
    std::vector<kvt::test::ResourceRow> rows;
    rows.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        kvt::test::ResourceRow row{i, i};
        row.standardRate = 10 + i % 7;
        row.values[1] = kvt::test::utf16Value(QStringLiteral("Resource %1").arg(i));
        std::vector<kvt::test::PayRateEntry> rates;
        std::vector<std::pair<double, qint32>> periods;
        for (int k = 0; k < 5; ++k) {
            rates.push_back({10.0 + k, 1, 15.0 + k, 1, 100.0 * k, k * 14400 * 30});
            periods.push_back({100.0 - 10 * k, k * 14400 * 30});
        }
        periods.push_back({100.0, 6 * 14400 * 30});  // the last stored entry is not read
        row.values[61] = kvt::test::costRateValue(rates);
        row.values[276] = kvt::test::availabilityValue(6, periods);
        rows.push_back(std::move(row));
    }
    kvt::test::CompoundWriter writer;
    kvt::test::addResourceTable(writer, rows);
    return writer.write();
}

void BM_ReadResources12(benchmark::State &state) {
    const int count = int(state.range(0));
    kvt::test::OpenedCompound compound(resourceFile(count));
    if (!compound.opened) {
        state.SkipWithError("the generated file does not open");
        return;
    }
    for (auto _ : state) {
        FPM::CApplication application;
        auto *project = new FPM::CProject;
        application.GetProjects()->Add(project);
        CExtProjManager node;
        CVMPProtection protection;
        CMppReader reader;
        if (!reader.ReadResourcesMPP12(*project, protection, *compound.file.GetRoot(), node) ||
            project->GetResources()->GetCount() != count) {
            state.SkipWithError("the resources were not read");
            return;
        }
        benchmark::DoNotOptimize(project);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadResources12)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
