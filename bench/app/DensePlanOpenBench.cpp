// A plan dense in links opened in the program: every task linked to every later one
// (DensePlan.h; 200, 400 and 1,000 tasks: 19,900, 79,800 and 499,500 links), read from project
// XML as the program reads a file named on its command line, scheduled, shown in the Gantt view
// and the events that follow delivered, up to the moment it waits for the user. Wall time; the
// process's CPU time and its peak resident size while opening ("peak_MB": the kernel's high-water
// mark, reset before the open where the kernel allows) as counters.
// Beside it the same file through the command line as processes: `kvt-tool import` and
// `kvt-tool schedule`, each with its peak resident size as time(1) gives it. And the plan closed up
// to its question whether to save, with the memory that takes.

#include "DensePlan.h"
#include "SavedPlans.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "engine/IDocument.h"
#include "engine/IDocumentServices.h"
#include "model/IProject.h"
#include "pluginhost/XmlDocumentServices.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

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

// The views registered once, and project XML read as the program reads it, without the program's
// progress window.
void readAsTheProgramReads() {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    static CXmlDocumentServices xmlServices(documentServices());
    static const bool xmlRead = (setDocumentServices(&xmlServices), true);
    (void)xmlRead;
}

void BM_StartToIdleWithDensePlan(benchmark::State &state) {
    readAsTheProgramReads();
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

// Answers the save question of a close with Cancel, and notes the process's resident size and its
// peak since the close began as the question comes up.
class CancelAndMeasure : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        ++questions;
        QMessageBox box(QMessageBox::Question, QString(), request.text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QTimer::singleShot(1500, &box, [&] {
            rssAtQuestionMb = processStatusMb("VmRSS:");
            peakToQuestionMb = processStatusMb("VmHWM:");
            box.reject();
        });
        box.exec();
        return QMessageBox::Cancel;
    }
    int questions = 0;
    double rssAtQuestionMb = 0;
    double peakToQuestionMb = 0;
};

// The dense plan open and idle (read from project XML, so it has changes to save), then File > Close
// (program 0) or the program's window closed (1) up to its question whether to save (Cancel): the resident size with the plan open, and at the
// question with the peak on the way to it ("peak_to_question_MB", the kernel's high-water mark
// reset before the close where the kernel allows). Closing needs no more memory than the plan open.
void BM_CloseDensePlanUpToItsQuestion(benchmark::State &state) {
    readAsTheProgramReads();
    const int tasks = int(state.range(0));
    const QString path = densePlanXml(tasks);
    auto answers = std::make_shared<CancelAndMeasure>();
    const std::shared_ptr<IMessageBoxSink> previousBoxes = setMessageBoxSink(answers);
    double openMb = 0;
    bool reset = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<CMainWindow>();
        window->resize(1280, 800);
        window->show();
        CMdiChild *child = window->openDocument(path, true);
        settleBenchWindow(*window);
        if (!child || !child->isWindowModified()) {
            state.SkipWithError("the plan did not open with changes to save");
            break;
        }
        openMb = processStatusMb("VmRSS:");
        reset = resetPeakResidentSize();
        state.ResumeTiming();
        if (state.range(1) == 0) {
            window->OnUpdateUIState();
            window->ui().action_File_Close->trigger();
        } else {
            window->close();
        }
        state.PauseTiming();
        const bool stillOpen = window->ui().mdiArea->subWindowList().contains(child);
        closeMainWindowBenchDocuments(*window);
        window.reset();
        if (answers->questions != 1 || !stillOpen) {
            state.SkipWithError("the close did not ask once, or did not stay open on Cancel");
            break;
        }
        answers->questions = 0;
        state.ResumeTiming();
    }
    setMessageBoxSink(previousBoxes);
    state.counters["tasks"] = tasks;
    state.counters["rss_open_MB"] = openMb;
    state.counters["rss_at_question_MB"] = answers->rssAtQuestionMb;
    state.counters["peak_to_question_MB"] = answers->peakToQuestionMb;
    state.counters["peak_reset"] = reset ? 1 : 0;
}
BENCHMARK(BM_CloseDensePlanUpToItsQuestion)->ArgNames({"tasks", "program"})->Args({400, 0})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
