#pragma once
// Undo and redo from the main window's commands: the active stack's next step runs, its progress
// shown (CLongStepProgress) when it replays many undo log rows, as undoing the deletion of
// thousands of tasks does, or when its plan is large: the plan is scheduled and shown anew after
// any step, which takes seconds on a busy machine at 100,000 tasks. A short step shows nothing.

#include <cstdint>

class QUndoGroup;
class QWidget;

// Undoes (undo true) or redoes the active stack's next step; window: the progress dialog's parent;
// planTasks: the tasks of the step's plan.
void runUndoStep(QUndoGroup &group, QWidget *window, bool undo, std::int64_t planTasks = 0);
