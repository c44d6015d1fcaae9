#pragma once
// Runs a built edit command the way the engine's edits do: with an undo stack the command is
// pushed (the push runs its first redo); without one its redo runs once and the command is
// destroyed, so the edit is made but cannot be undone. A first redo that throws leaves nothing on
// the stack; the command is destroyed and the exception passes on.

#include <QString>

#include <memory>

class QUndoCommand;
class QUndoStack;

void pushEditCommand(QUndoStack *undoStack, std::unique_ptr<QUndoCommand> command, const QString &text);
