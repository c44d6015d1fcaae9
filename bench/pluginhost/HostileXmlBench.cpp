// Importing project XML files that are built to be slow, from their files as kvt-tool does: one
// Task element with 200,000 attributes, an unknown element whose name is 64 MB long, and a task
// name of 64 MB. Each must take time and memory in proportion to its size; the counter
// "peak_MB" is the most the heap held during the import. The long task name is also imported by
// kvt-tool itself, as a process, to the saved document.

#include "HeapCounter.h"
#include "PlanDocuments.h"

#include "engine/Document.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

namespace {

QByteArray withTaskChildren(const QByteArray &attributes, const QByteArray &children) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task" + attributes +
           "><UID>1</UID><ID>1</ID>" + children + "</Task></Tasks></Project>\n";
}

void timeImportFile(benchmark::State &state, const QByteArray &bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
    file.close();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = kvt::bench::newDocument();
        kvt::bench::markHeapPeak();
        const double before = double(kvt::bench::heapBytesInUse());
        state.ResumeTiming();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        tool.importFromFile(path);
        state.PauseTiming();
        peak = std::max(peak, double(kvt::bench::heapPeakBytes()) - before);
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ImportManyAttributes(benchmark::State &state) {
    QByteArray attributes;
    for (int i = 0; i < state.range(0); ++i)
        attributes += " a" + QByteArray::number(i) + "=\"x\"";
    timeImportFile(state, withTaskChildren(attributes, "<Name>T</Name>"));
}
BENCHMARK(BM_ImportManyAttributes)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportLongElementName(benchmark::State &state) {
    const QByteArray name = QByteArray(int(state.range(0) << 20), 'n');
    timeImportFile(state, withTaskChildren({}, "<Name>T</Name><" + name + ">x</" + name + ">"));
}
BENCHMARK(BM_ImportLongElementName)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportLongTaskName(benchmark::State &state) {
    timeImportFile(state, withTaskChildren({}, "<Name>" + QByteArray(int(state.range(0) << 20), 'n') + "</Name>"));
}
BENCHMARK(BM_ImportLongTaskName)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same file through the user's command: `kvt-tool import FILE.xml FILE.kvt` run as a process,
// to the saved document. "peak_MB" is the largest resident size of the tool's runs, "kvt_MB" the
// size of the document it wrote.
void BM_ToolImportLongTaskName(benchmark::State &state) {
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("hostile.xml"));
    const QString kvt = dir.filePath(QStringLiteral("hostile.kvt"));
    QFile file(xml);
    const QByteArray bytes = withTaskChildren({}, "<Name>" + QByteArray(int(state.range(0) << 20), 'n') + "</Name>");
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
    file.close();
    // The tool's peak resident size comes from time(1) where it is installed: a child forked from
    // this process would count this process's pages as its own.
    const QString timer = QStringLiteral("/usr/bin/time");
    const QString peakFile = dir.filePath(QStringLiteral("peak.txt"));
    const bool timed = QFileInfo(timer).isExecutable();
    double peak = 0;
    for (auto _ : state) {
        QProcess tool;
        const QStringList command{QStringLiteral("import"), xml, kvt};
        if (timed)
            tool.start(timer, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile,
                                          QStringLiteral(KVT_TOOL_PATH)} + command);
        else
            tool.start(QStringLiteral(KVT_TOOL_PATH), command);
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("kvt-tool import failed");
            return;
        }
        QFile peakText(peakFile);
        if (timed && peakText.open(QIODevice::ReadOnly))
            peak = std::max(peak, peakText.readAll().trimmed().toDouble() / 1024);
    }
    if (timed)
        state.counters["peak_MB"] = peak;
    state.counters["kvt_MB"] = double(QFileInfo(kvt).size()) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ToolImportLongTaskName)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
