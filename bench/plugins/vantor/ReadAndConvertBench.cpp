// Reading and converting together: the format-12 task and link tables of a generated file (10,000
// and 100,000 tasks with names, notes and a finish-to-start link each, written by the tests'
// table writers) are read into a foreign project and written as project XML.

#include "CompoundTestSupport.h"
#include "ResourceTableWriter.h"
#include "TaskTableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/vantor/MppXmlConverter.h"

#include <benchmark/benchmark.h>

namespace {

// Collects all rows and links first, then hands both tables to one compound writer, whose write()
// returns the bytes of the finished file.
QByteArray generatedTaskFile(int count) {
    std::vector<kvt::test::TaskRow> rows;
    std::vector<kvt::test::LinkRow> links;
    rows.reserve(std::size_t(count));
    links.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        kvt::test::TaskRow row{i, i, i % 10 == 1 ? 0 : i - i % 10 + 1};
        // This number is 1 for rows 1, 11, 21 and so on, the same rows whose third value above is
        // 0, and 2 for the others.
        row.fixed[40] = kvt::test::int16Bytes(qint16(i % 10 == 1 ? 1 : 2));
        row.fixed[64] = kvt::test::int16Bytes(7);
        row.fixed[70] = kvt::test::int32Bytes(4800);
        row.values[14] = kvt::test::utf16Value(QStringLiteral("Task %1 & more").arg(i));
        // The notes go in as plain bytes, while the name goes through utf16Value.
        row.values[15] = QByteArray("Notes of the task");
        rows.push_back(std::move(row));
        // Row 1 has nothing before it, so count rows give count - 1 links: 1 to 2, 2 to 3 and so
        // on.
        if (i > 1)
            links.push_back({i - 1, i});
    }
    kvt::test::CompoundWriter writer;
    kvt::test::addTaskTable(writer, rows);
    kvt::test::addLinkTable(writer, links);
    return writer.write();
}

// The file is generated and opened once, outside the timing. Each iteration then reads both tables
// into an empty project and converts it, so the time is the sum of the two steps.
void BM_ReadAndConvertTasksAndLinks12(benchmark::State &state) {
    const int count = int(state.range(0));
    kvt::test::OpenedCompound compound(generatedTaskFile(count));
    if (!compound.opened) {
        state.SkipWithError("the generated file does not open");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The application and project are new in each iteration. A project kept from the run
        // before would already hold its tasks, and the comparison with count below would no longer
        // fit.
        FPM::CApplication application;
        auto *project = new FPM::CProject;
        application.GetProjects()->Add(project);
        CExtProjManager node;
        CVMPProtection protection;
        CMppReader reader;
        // The tasks are read before the links, and the links only if the tasks succeeded. The
        // count is compared as well, so a reader that reports success but leaves tasks out still
        // ends the benchmark with an error.
        if (!reader.ReadTasksMPP12(*project, protection, *compound.file.GetRoot(), node) ||
            !reader.ReadConstraintsMPP12(*project, protection, *compound.file.GetRoot(), node) ||
            project->GetTasks()->GetCount() != count) {
            state.SkipWithError("the tasks and links were not read");
            return;
        }
        MppXmlConverter converter(L"generated.mpp", nullptr);
        const CPluginString xml = converter.convertApplication(application);
        // Overwritten in each iteration, so the counter gives the text length of the last run, in
        // millions.
        bytes = xml.length();
        benchmark::DoNotOptimize(xml.c_str());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ReadAndConvertTasksAndLinks12)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
