#include "app/mainwindow/UndoStepProgress.h"

#include "storage/SqlUndoCommand.h"
#include "ui/LongStepProgress.h"

#include <QCoreApplication>
#include <QString>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>
#include <cstdint>

namespace {

// A step that replays this many undo log rows or more shows its progress: about a second on a
// slow machine.
constexpr std::int64_t kLongReplayFrom = 20000;
// Any step on a plan of this many tasks counts as long as one of kLongReplayFrom rows: the pass
// and the views' refresh after it take about a second on a slow machine.
constexpr std::int64_t kLongPlanFrom = 50000;

}  // namespace

void runUndoStep(QUndoGroup &group, QWidget *window, bool undo, std::int64_t planTasks) {
    const QUndoStack *stack = group.activeStack();
    const int at = stack ? (undo ? stack->index() - 1 : stack->index()) : -1;
    const QUndoCommand *command = stack && at >= 0 && at < stack->count() ? stack->command(at) : nullptr;
    const std::int64_t rows = command ? replayedRows(*command, undo) : 0;
    const QString text = undo ? QCoreApplication::translate("CMainWindow", "Undoing \"%1\"...").arg(stack ? stack->undoText() : QString())
                              : QCoreApplication::translate("CMainWindow", "Redoing \"%1\"...").arg(stack ? stack->redoText() : QString());
    const std::int64_t size = std::max(rows, planTasks * kLongReplayFrom / kLongPlanFrom);
    const CLongStepProgress progress(window, text, size, kLongReplayFrom);
    const CReplayProgressScope replayed(progress.isShown() ? rows : 0);
    if (undo)
        group.undo();
    else
        group.redo();
}
