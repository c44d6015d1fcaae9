#pragma once
// Undo and redo from the main window's commands: the active stack's next step runs, its progress
// shown (CLongStepProgress) when it replays many undo log rows, as undoing the deletion of
// thousands of tasks does; a short step shows nothing.

class QUndoGroup;
class QWidget;

// Undoes (undo true) or redoes the active stack's next step; window: the progress dialog's parent.
void runUndoStep(QUndoGroup &group, QWidget *window, bool undo);
