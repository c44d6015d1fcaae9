// A plan dense in links opened in the program: every task linked to every later one
// (DensePlan.h; 200, 400 and 1,000 tasks: 19,900, 79,800 and 499,500 links), read from project
// XML as the program reads a file named on its command line, scheduled, shown in the Gantt view
// and the events that follow delivered, up to the moment it waits for the user. Wall time; the
// process's CPU time and its peak resident size while opening ("peak_MB": the kernel's high-water
// mark, reset before the open where the kernel allows) as counters.
// Beside it the same file through the command line as processes: `kvt-tool import` and
// `kvt-tool schedule`, each with its peak resident size as time(1) gives it.

#include "DensePlan.h"
#include "SavedPlans.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "engine/IDocumentServices.h"
#include "model/IProject.h"
#include "pluginhost/XmlDocumentServices.h"
#include "views/framework/document/MdiChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

namespace {

QString densePlanXml(int tasks) {
    return kvt::bench::savedBenchText(QStringLiteral("dense-plan-%1.xml").arg(tasks),
                                      [tasks] { return kvt::bench::DensePlan(tasks).projectXml(); });
}

void BM_StartToIdleWithDensePlan(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    // Project XML is read as the program reads it, without the program's progress window.
    static CXmlDocumentServices xmlServices(documentServices());
    static const bool xmlRead = (setDocumentServices(&xmlServices), true);
    (void)xmlRead;
    const int tasks = int(state.range(0));
    const QString path = densePlanXml(tasks);
    double cpuMs = 0;
    double peakMb = 0;
    double beforeMb = 0;
    bool reset = false;
    for (auto _ : state) {
        state.PauseTiming();
        reset = resetPeakResidentSize();
        beforeMb = processStatusMb("VmRSS:");
        state.ResumeTiming();
        const std::clock_t cpuStart = std::clock();
        auto window = std::make_unique<CMainWindow>();
        window->resize(1280, 800);
        window->show();
        CMdiChild *child = window->openDocument(path, true);
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        window->repaint();
        cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        state.PauseTiming();
        peakMb = processStatusMb("VmHWM:");
        IDocument *document = child ? child->document() : nullptr;
        if (!document || document->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1) {
            state.SkipWithError("the plan did not open");
            return;
        }
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["links"] = double(kvt::bench::DensePlan(tasks).linkCount());
    state.counters["cpu_ms"] = cpuMs;
    state.counters["peak_MB"] = peakMb;
    state.counters["rss_before_MB"] = beforeMb;
    state.counters["peak_reset"] = reset ? 1 : 0;
}
BENCHMARK(BM_StartToIdleWithDensePlan)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// `kvt-tool import FILE.xml FILE.kvt` (range(1) 0) or `kvt-tool schedule FILE.xml` (1) on the
// same plan, run as a process under time(1) where it is installed.
void BM_ToolWithDensePlan(benchmark::State &state) {
    const int tasks = int(state.range(0));
    const bool schedule = state.range(1) != 0;
    const QString xml = densePlanXml(tasks);
    QTemporaryDir dir;
    const QString kvt = dir.filePath(QStringLiteral("dense.kvt"));
    const QString timer = QStringLiteral("/usr/bin/time");
    const QString peakFile = dir.filePath(QStringLiteral("peak.txt"));
    const bool timed = QFileInfo(timer).isExecutable();
    double peak = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        const QStringList command = schedule ? QStringList{QStringLiteral("schedule"), xml}
                                             : QStringList{QStringLiteral("import"), xml, kvt};
        if (timed)
            tool.start(timer, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile,
                                          QStringLiteral(KVT_TOOL_PATH)} + command);
        else
            tool.start(QStringLiteral(KVT_TOOL_PATH), command);
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("kvt-tool failed");
            return;
        }
        QFile peakText(peakFile);
        if (timed && peakText.open(QIODevice::ReadOnly))
            peak = std::max(peak, peakText.readAll().trimmed().toDouble() / 1024);
    }
    state.counters["tasks"] = tasks;
    if (timed)
        state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ToolWithDensePlan)
    ->ArgNames({"tasks", "schedule"})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
