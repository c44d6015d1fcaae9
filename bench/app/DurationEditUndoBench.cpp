// One Duration typed into the Gantt view's sheet of a large plan open in the main window, then
// Edit > Undo and Edit > Redo, each timed until the window is idle and repainted: the cell's write
// (what Return commits) through the command, the scheduling pass and the views' refresh, and the
// undo's replay of its log through the plan read back and the views' refresh. Plans of 10,000 and
// 100,000 tasks (LayeredPlan.h), the larger also with 50 resources assigned; wall times in
// milliseconds as counters, the figure of a case is its slowest repetition. Goal: each step under
// 2 s at 100,000 tasks on a quiet machine.

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "engine/IDocument.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// resources: work resources assigned 1 to 3 to each plain task; none with 0.
QString durationEditPlan(int tasks, int resources) {
    return savedBenchDocument(QStringLiteral("duration-edit-plan-%1-%2.kvt").arg(tasks).arg(resources), [=] {
        const kvt::bench::LayeredPlan plan(tasks);
        return resources > 0 ? plan.projectXmlWithAssignments(resources) : plan.projectXml();
    });
}

void BM_DurationEditAndUndo(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const int resources = int(state.range(1));
    const QString path = durationEditPlan(tasks, resources);
    double editMs = 0;
    double undoMs = 0;
    double redoMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        CMdiChild *child = openBenchPlan(*window, path, tasks);
        CBaseGanttSheetView *sheet = benchGanttSheet(child);
        const int column = sheet ? shownColumnOf(*sheet, ColumnType::Duration) : -1;
        if (!sheet || column < 0) {
            state.SkipWithError("the plan did not open in the Gantt view with a Duration column");
            break;
        }
        QApplication::setActiveWindow(window.get());
        // Task 3 is a plain task with successors: its new duration moves them and their summaries.
        ITask *task = child->document()->GetProject()->GetTaskByNumber(3);
        const Duration before = task->GetDuration();
        const int row = sheet->modelRowOfTaskId(task->GetID());
        const QModelIndex cell = sheet->model()->index(row, column);
        sheet->setFocus();
        sheet->setCurrentIndex(cell);
        settleBenchWindow(*window);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        sheet->model()->setData(cell, QStringLiteral("12d"), Qt::EditRole);
        settleBenchWindow(*window);
        editMs = std::max(editMs, benchMsSince(timer));
        const bool edited = task->GetDuration() != before;

        timer.restart();
        const bool undone = runBenchWindowCommand(*window, window->ui().action_Edit_Undo);
        settleBenchWindow(*window);
        undoMs = std::max(undoMs, benchMsSince(timer));
        task = child->document()->GetProject()->GetTaskByNumber(3);
        const bool back = task && task->GetDuration() == before;

        timer.restart();
        const bool redone = runBenchWindowCommand(*window, window->ui().action_Edit_Redo);
        settleBenchWindow(*window);
        redoMs = std::max(redoMs, benchMsSince(timer));

        state.PauseTiming();
        closeMainWindowBenchDocuments(*window);
        window.reset();
        if (!edited || !undone || !back || !redone) {
            state.SkipWithError(!edited   ? "the edit changed no duration"
                                : !undone ? "Edit > Undo was not enabled"
                                : !back   ? "the undo did not bring the duration back"
                                          : "Edit > Redo was not enabled");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["resources"] = resources;
    state.counters["edit_ms"] = editMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["redo_ms"] = redoMs;
}
BENCHMARK(BM_DurationEditAndUndo)->Args({10000, 0})->Args({100000, 0})->Args({100000, 50})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
