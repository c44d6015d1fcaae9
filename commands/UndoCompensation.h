#pragma once
// Taking back part of an open undo-stack macro. A QUndoStack cannot drop commands from a macro
// that is still open, so the part is taken back by a compensating command pushed into the macro:
// its redo undoes the part (newest first) and its undo redoes it. The macro as a whole then
// undoes and redoes correctly, and the part has no effect while the macro stands.

class QUndoCommand;
class QUndoStack;

// The innermost macro the stack holds open; null when none is open (or the stack is null).
// A macro opened last is the last child of every macro above it, so it is found by following
// last children from the newest top-level command down to a command without children: call it
// right after beginMacro.
const QUndoCommand *innermostNewMacro(QUndoStack *stack);

// Takes back the children of macro from firstChild onwards by pushing a compensating command
// onto the stack (which must hold macro open, innermost). Does nothing when there are none.
void compensateMacroChildren(QUndoStack *stack, const QUndoCommand *macro, int firstChild);
