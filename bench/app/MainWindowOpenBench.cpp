// Opening a saved plan of 1,000, 10,000 and 100,000 tasks (LayeredPlan.h) in the main window, as
// the program does with a file named on its command line: the document is read and scheduled, its
// window made and shown with the Gantt view (task sheet and chart), and the event loop run until
// the change notices it posted are delivered. Then one task name edited through the engine, with
// the refresh of both views that follows. And the program's start to idle with a plan of 10,000 or
// 100,000 tasks, saved or as project XML. Wall times; `KVT_BENCH_PLAN_DIR` keeps the saved plans.
// Also a project XML file with a task name of 16 or 64 MB opened the same way.

#include "LayeredPlan.h"
#include "SavedPlans.h"

#include "MainWindowBenchDocuments.h"

#include "app/GuiServices.h"
#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "engine/IDocumentServices.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XmlDocumentServices.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

QString mainWindowBenchPlan(int tasks) {
    return savedBenchDocument(QStringLiteral("window-plan-%1.kvt").arg(tasks),
                              [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

void BM_OpenPlanInMainWindow(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString path = mainWindowBenchPlan(tasks);
    double editMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        state.ResumeTiming();
        CMdiChild *child = window->openDocument(path, true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        IDocument *document = child ? child->document() : nullptr;
        if (!document || document->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1) {
            state.SkipWithError("the plan did not open");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        IScheduleEngine *engine = document->GetScheduleEngine();
        engine->editTaskName(document->GetProject()->GetTaskByNumber(2)->GetID(), QStringLiteral("Renamed"));
        QCoreApplication::processEvents();
        editMs = double(timer.nsecsElapsed()) / 1e6;
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["name_edit_ms"] = editMs;
}
BENCHMARK(BM_OpenPlanInMainWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A project XML file whose one task has a name of 16 or 64 MB, opened in the main window as File >
// Open does: imported with its progress window (the name cut to its limit) and shown in the
// Gantt view.
// Answers every message box at once and keeps its text: a box would stop the run.
class BenchMessageBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        return QMessageBox::Ok;
    }
    QStringList texts;
};

void BM_OpenLongTaskNameInMainWindow(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    // The program's import route, as its start registers it.
    static const bool registered = (registerViews(), registerGuiServices(), true);
    (void)registered;
    const auto boxes = std::make_shared<BenchMessageBoxes>();
    const std::shared_ptr<IMessageBoxSink> previous = setMessageBoxSink(boxes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long-name.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task><UID>1</UID><ID>1</ID><Name>");
        file.write(QByteArray(int(state.range(0) << 20), 'n'));
        file.write("</Name></Task></Tasks></Project>\n");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        state.ResumeTiming();
        CMdiChild *child = window->openDocument(path, true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!child || child->document()->GetProject()->GetTasksList().size() != 2) {
            setMessageBoxSink(previous);
            const std::string reason = ("the file did not open: " + boxes->texts.join(u'\n')).toStdString();
            state.SkipWithError(reason.c_str());
            return;
        }
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    setMessageBoxSink(previous);
    state.SetBytesProcessed(int64_t(state.iterations()) * (state.range(0) << 20));
}
BENCHMARK(BM_OpenLongTaskNameInMainWindow)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

QString mainWindowBenchXml(int tasks) {
    return kvt::bench::savedBenchText(QStringLiteral("window-plan-%1.xml").arg(tasks),
                                      [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

// The program's start with a plan named on its command line, up to the moment it waits for the
// user: the main window made and shown, the plan read (a saved plan, or project XML imported) and
// scheduled, its window laid out in the Gantt view, and the events that follow delivered. Wall
// time; the process's CPU time as a counter.
void BM_StartToIdleWithPlan(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    // Project XML is read as the program reads it, without the program's progress window.
    static CXmlDocumentServices xmlServices(documentServices());
    static const bool xmlRead = (setDocumentServices(&xmlServices), true);
    (void)xmlRead;
    const int tasks = int(state.range(0));
    const bool xml = state.range(1) != 0;
    const QString path = xml ? mainWindowBenchXml(tasks) : mainWindowBenchPlan(tasks);
    double cpuMs = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        auto window = std::make_unique<CMainWindow>();
        window->resize(1280, 800);
        window->show();
        CMdiChild *child = window->openDocument(path, true);
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        state.PauseTiming();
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
    state.counters["cpu_ms"] = cpuMs;
}
BENCHMARK(BM_StartToIdleWithPlan)
    ->ArgNames({"tasks", "xml"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
