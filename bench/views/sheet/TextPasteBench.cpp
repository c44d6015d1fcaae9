// n lines of text pasted into the Name cells of the empty rows below a 10,000-task plan, as the
// task sheet's paste writes them: one undo step (one bulk edit), each line a new task, one
// recalculation at the end; and the undo of that step, timed apart.

#include "SheetDocumentFixture.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "views/sheet/models/TaskSheetModel.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kPlanTasks = 10000;

void pasteLines(CBaseDocument &document, CTaskSheetModel &model, int lines) {
    const int first = document.GetProject()->GetLastTaskNumber() + 1;
    if (model.rowCount() < first + lines)
        model.insertRows(model.rowCount(), first + lines - model.rowCount());
    const int name = model.columns().positionOf(0x0003);
    {
        CUndoStackMacroGuard macro(document.GetUndoStack(), QStringLiteral("Paste Cell(s)"));
        CBulkEditScope bulk(document.GetScheduleEngine(), QStringLiteral("Paste Cell(s)"));
        CTaskSheetModel::setNotPastingCells(false);
        for (int line = 0; line < lines; ++line)
            model.setData(model.index(first + line, name), QStringLiteral("Pasted %1").arg(line + 1), Qt::EditRole);
        // The cell writes run from the event loop, as in the program.
        QCoreApplication::processEvents();
        CTaskSheetModel::setNotPastingCells(true);
        bulk.commit();
        document.GetScheduleEngine()->recalculate();
    }
    if (document.GetProject()->GetLastTaskNumber() != first + lines - 1)
        throw std::runtime_error("paste failed");
}

void BM_PasteTextLines(benchmark::State &state) {
    CTestCallDispatcher calls;
    CBaseDocument &document = sharedLargePlan(kPlanTasks);
    CTaskSheetModel model(nullptr, &document);
    model.initCustomColumns();
    for (auto _ : state) {
        pasteLines(document, model, int(state.range(0)));
        state.PauseTiming();
        document.GetUndoStack()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteTextLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoTextLinesPaste(benchmark::State &state) {
    CTestCallDispatcher calls;
    CBaseDocument &document = sharedLargePlan(kPlanTasks);
    CTaskSheetModel model(nullptr, &document);
    model.initCustomColumns();
    for (auto _ : state) {
        state.PauseTiming();
        pasteLines(document, model, int(state.range(0)));
        state.ResumeTiming();
        document.GetUndoStack()->undo();
    }
    if (document.GetProject()->GetLastTaskNumber() != kPlanTasks)
        throw std::runtime_error("undo failed");
}
BENCHMARK(BM_UndoTextLinesPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
