// The format-12 task and link readers over a generated file: 10,000 and 100,000 tasks, each with
// a name, notes and two custom fields, and as many finish-to-start links.

#include "CompoundTestSupport.h"
#include "ResourceTableWriter.h"
#include "TaskTableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Tasks.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray taskFile(int count) {
    std::vector<kvt::test::TaskRow> rows;
    std::vector<kvt::test::LinkRow> links;
    rows.reserve(std::size_t(count));
    links.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        kvt::test::TaskRow row{i, i, i % 10 == 1 ? 0 : i - i % 10 + 1};
        row.fixed[40] = kvt::test::int16Bytes(qint16(i % 10 == 1 ? 1 : 2));
        row.fixed[64] = kvt::test::int16Bytes(7);
        row.fixed[70] = kvt::test::int32Bytes(4800);
        row.values[14] = kvt::test::utf16Value(QStringLiteral("Task %1").arg(i));
        row.values[15] = QByteArray("Notes of the task");
        row.values[51] = kvt::test::utf16Value(QStringLiteral("Text %1").arg(i));  // Text1
        row.values[106] = kvt::test::doubleBytes(i * 100.0);                       // Cost1
        rows.push_back(std::move(row));
        // Each task follows the one before; the first links to the last.
        links.push_back({i == 1 ? count : i - 1, i});
    }
    kvt::test::CompoundWriter writer;
    kvt::test::addTaskTable(writer, rows);
    kvt::test::addLinkTable(writer, links);
    return writer.write();
}

void BM_ReadTasksAndLinks12(benchmark::State &state) {
    const int count = int(state.range(0));
    kvt::test::OpenedCompound compound(taskFile(count));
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
        if (!reader.ReadTasksMPP12(*project, protection, *compound.file.GetRoot(), node) ||
            !reader.ReadConstraintsMPP12(*project, protection, *compound.file.GetRoot(), node) ||
            project->GetTasks()->GetCount() != count || project->GetTasks()->GetDependencies()->GetCount() != count) {
            state.SkipWithError("the tasks and links were not read");
            return;
        }
        benchmark::DoNotOptimize(project);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadTasksAndLinks12)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
