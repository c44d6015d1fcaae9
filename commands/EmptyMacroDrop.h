#pragma once
// An undo-stack entry that changed nothing: a macro that holds no command, or only macros that
// hold none. Such an entry would offer an Undo that does nothing, so it is taken off the stack.

class QUndoCommand;
class QUndoStack;

// False for a macro whose commands are all macros without commands (an empty macro included).
bool holdsEdits(const QUndoCommand *command);
// Deletes the stack's newest entry when it is the current one and holds no edits.
void dropEmptyLastEntry(QUndoStack *stack);
