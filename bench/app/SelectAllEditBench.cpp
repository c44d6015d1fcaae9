// A duration typed into one cell of the Gantt view's sheet of a large plan open in the main
// window, timed from the cell's write (what Return commits) through the move to the cell below to
// the repainted window: once with only that cell selected and once with the whole sheet selected
// (Edit > Select All, what Ctrl+A does). The edit moves the task's successors, so the sheet is laid out again under the selection.
// Plans of 10,000 tasks (LayeredPlan.h); wall times in milliseconds as counters, the figure of a
// case is its slowest repetition.

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QString selectAllEditPlan(int tasks) {
    return savedBenchDocument(QStringLiteral("select-all-edit-plan-%1.kvt").arg(tasks),
                              [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

void BM_CellEditWithWholeSheetSelected(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString path = selectAllEditPlan(tasks);
    double oneCellMs = 0;
    double wholeSheetMs = 0;
    double selectedCells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        CMdiChild *child = openBenchPlan(*window, path, tasks);
        CBaseGanttSheetView *sheet = benchGanttSheet(child);
        const int column = sheet ? shownColumnOf(*sheet, ColumnType::Duration) : -1;
        if (!sheet || column < 0) {
            state.SkipWithError("the plan did not open in the Gantt view with a Duration column");
            return;
        }
        state.ResumeTiming();
        // Tasks 3, 5, 7, ... (plain tasks with successors) get a new duration each turn.
        for (int turn = 0; turn < 6; ++turn) {
            const bool whole = turn % 2 == 1;
            const int row = sheet->modelRowOfTaskId(child->document()->GetProject()->GetTaskByNumber(3 + 2 * turn)->GetID());
            const QModelIndex cell = sheet->model()->index(row, column);
            sheet->setCurrentIndex(cell);
            if (whole) {
                sheet->selectAll();
                selectedCells = double(sheet->selectionModel()->selectedIndexes().size());
            }
            QElapsedTimer timer;
            timer.start();
            sheet->model()->setData(cell, QStringLiteral("%1d").arg(10 + turn), Qt::EditRole);
            settleBenchWindow(*window);
            // Return goes on to the cell below, which becomes the selection.
            sheet->setCurrentIndex(sheet->model()->index(row + 1, column));
            settleBenchWindow(*window);
            double &figure = whole ? wholeSheetMs : oneCellMs;
            figure = std::max(figure, double(timer.nsecsElapsed()) / 1e6);
        }
        state.PauseTiming();
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["selected_cells"] = selectedCells;
    state.counters["one_cell_selected_ms"] = oneCellMs;
    state.counters["whole_sheet_selected_ms"] = wholeSheetMs;
}
BENCHMARK(BM_CellEditWithWholeSheetSelected)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
