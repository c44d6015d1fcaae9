// A plan of 60,000 tasks (bench/support/LayeredPlan.h) saved as Save As saves a workbook, by
// `kvt-tool export` as a process: the plan's load, the project XML of the spreadsheet route and the
// sheets, as the window runs them. Goals: the .xls and the .xlsx each under 15 s, each with a peak
// resident size under twice that of the plan's own load (`kvt-tool schedule` of the same plan,
// counted as load_peak_MB); a plan of 65,537 tasks refused for .xls in under a second (the whole
// process, its load included; load_s is `kvt-tool schedule` of that plan, which loads and prints it).
// Each run's peak resident size is the kernel's count for the child.
//   KVT_BENCH_PLAN_DIR=/tmp/plans build/bench/plugins/spreadsheet/kvt_large_workbook_export_bench

#include "bench/support/LayeredPlan.h"
#include "bench/support/SavedPlans.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct ToolRun {
    int exitCode = -1;
    double seconds = 0;
    double peakMb = 0;
    QByteArray err;
};

// kvt-tool with the arguments, its standard output dropped and its errors kept; the kernel's
// peak resident size of the child.
ToolRun runTool(const QStringList &arguments, const QString &errorFile) {
    std::vector<std::string> words{KVT_TOOL_PATH};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray errorPath = errorFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("kvt-tool could not be started");
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("kvt-tool could not be waited for");
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    QFile errors(errorFile);
    if (errors.open(QIODevice::ReadOnly))
        run.err = errors.readAll();
    return run;
}

QTemporaryDir &scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The generated plan of that many tasks as a saved plan, imported once by kvt-tool.
QString savedPlan(int tasks) {
    const QString xml = kvt::bench::savedBenchText(QStringLiteral("layered-%1.xml").arg(tasks),
                                                   [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
    return kvt::bench::savedBenchPlan(QStringLiteral("layered-%1.kvt").arg(tasks), [&xml](const QString &path) {
        const ToolRun run = runTool({QStringLiteral("import"), xml, path}, scratch().filePath(QStringLiteral("import.err")));
        if (run.exitCode != 0)
            throw std::runtime_error("kvt-tool import failed: " + run.err.toStdString());
    });
}

double loadPeakMb(const QString &plan) {
    const ToolRun run = runTool({QStringLiteral("schedule"), plan}, scratch().filePath(QStringLiteral("load.err")));
    return run.exitCode == 0 ? run.peakMb : 0;
}

void BM_ToolExportLargePlan(benchmark::State &state, const char *suffix) {
    const QString plan = savedPlan(int(state.range(0)));
    const double load = loadPeakMb(plan);
    const QString target = scratch().filePath(QStringLiteral("large.") + QString::fromLatin1(suffix));
    double peak = 0;
    for (auto _ : state) {
        const ToolRun run = runTool({QStringLiteral("export"), plan, target}, scratch().filePath(QStringLiteral("export.err")));
        if (run.exitCode != 0) {
            state.SkipWithError(("kvt-tool export failed: " + run.err.toStdString()).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["load_peak_MB"] = load;
    state.counters["peak_MB"] = peak;
    state.counters["peak_over_load"] = load > 0 ? peak / load : 0;
}
BENCHMARK_CAPTURE(BM_ToolExportLargePlan, xls, "xls")->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ToolExportLargePlan, xlsx, "xlsx")->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// A plan one task past what an .xls task sheet holds (its heading and 65,536 tasks would be 65,537
// rows; 65,537 tasks are 65,538): refused, nothing written.
void BM_ToolRefuseXlsPastItsRows(benchmark::State &state) {
    const QString plan = savedPlan(int(state.range(0)));
    const ToolRun load = runTool({QStringLiteral("schedule"), plan}, scratch().filePath(QStringLiteral("load.err")));
    const QString target = scratch().filePath(QStringLiteral("refused.xls"));
    double peak = 0;
    for (auto _ : state) {
        const ToolRun run = runTool({QStringLiteral("export"), plan, target}, scratch().filePath(QStringLiteral("refuse.err")));
        if (run.exitCode != 1 || !run.err.contains("does not fit in an Excel 97-2003 workbook") || QFile::exists(target)) {
            state.SkipWithError(("not refused: " + run.err.toStdString()).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["load_s"] = load.seconds;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ToolRefuseXlsPastItsRows)->Arg(65537)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
