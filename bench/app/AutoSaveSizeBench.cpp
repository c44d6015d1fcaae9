// A plan left open for an hour with one unsaved edit: the main window's auto-save tick run 60
// times, as its timer runs it once a minute, against a fresh save of the same plan. Plans of 10
// and 1,000 tasks (LayeredPlan.h) open in the Gantt view; one task renamed. Counters: the size in
// bytes of a fresh save (the plan opened, edited and saved at once with Ctrl+S's code), of the
// first copy and of the copy after the 60th tick, and the milliseconds of the slowest tick.

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kTicks = 60;  // an hour of the one-minute timer

QString autoSavePlan(int tasks) {
    return savedBenchDocument(QStringLiteral("auto-save-plan-%1.kvt").arg(tasks),
                              [=] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

// Opens a copy of the plan at path in a new window, renames its first task and marks the window
// modified, as the sheet's edit does; null when it did not open.
CMdiChild *openEdited(CMainWindow &window, const QString &path, int tasks) {
    CMdiChild *child = openBenchPlan(window, path, tasks);
    if (!child)
        return nullptr;
    IScheduleEngine *engine = child->document()->GetScheduleEngine();
    ITask *first = child->document()->GetProject()->GetTaskByNumber(1);
    if (!first)
        return nullptr;
    engine->editTaskName(first->GetID(), QStringLiteral("Renamed while open"));
    child->setWindowModified(true);
    settleBenchWindow(window);
    return child;
}

void BM_AutoSaveCopySizeAfterAnHourOpen(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString plan = autoSavePlan(tasks);
    QTemporaryDir temp;
    CBaseDocument::SetAutoSaveFolder(temp.filePath(QStringLiteral("AutoSave")));
    double freshBytes = 0;
    double firstCopyBytes = 0;
    double lastCopyBytes = 0;
    double slowestTickMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The fresh save: a copy of the plan opened, edited and saved to its own path.
        const QString fresh = temp.filePath(QStringLiteral("fresh.kvt"));
        QFile::remove(fresh);
        QFile::copy(plan, fresh);
        {
            auto window = shownBenchWindow();
            CMdiChild *child = openEdited(*window, fresh, tasks);
            if (!child || !child->save()) {
                state.SkipWithError("the plan did not open or save");
                break;
            }
            freshBytes = double(QFileInfo(fresh).size());
            closeMainWindowBenchDocuments(*window);
        }
        auto window = shownBenchWindow();
        CMdiChild *child = openEdited(*window, plan, tasks);
        if (!child) {
            state.SkipWithError("the plan did not open");
            break;
        }
        state.ResumeTiming();

        for (int tick = 0; tick < kTicks; ++tick) {
            QElapsedTimer timer;
            timer.start();
            window->on_autoSaveTimer();
            slowestTickMs = std::max(slowestTickMs, double(timer.nsecsElapsed()) / 1e6);
            const double bytes = double(QFileInfo(child->baseDocument()->GetLastAutoSaveFile()).size());
            if (tick == 0)
                firstCopyBytes = bytes;
            lastCopyBytes = bytes;
        }

        state.PauseTiming();
        child->baseDocument()->DiscardAutoSaveCopy();
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    CBaseDocument::SetAutoSaveFolder(QString());
    state.counters["tasks"] = tasks;
    state.counters["fresh_save_bytes"] = freshBytes;
    state.counters["first_copy_bytes"] = firstCopyBytes;
    state.counters["copy_after_60_bytes"] = lastCopyBytes;
    state.counters["slowest_tick_ms"] = slowestTickMs;
}

}  // namespace

BENCHMARK(BM_AutoSaveCopySizeAfterAnHourOpen)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
