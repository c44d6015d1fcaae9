#pragma once
// Opens an undo-stack macro for the guard's lifetime: every compound edit opens its macro through
// this guard, so no exception can leave a macro open (an open macro holds back every later
// rescheduling of the engine).
//
//   {
//       CUndoStackMacroGuard macro(undoStack, tr("Unassign Resource(s)"));
//       ... edits ...
//   }   // the macro ends here, also when an edit throws
//
// On the document's CKvtUndoStack the macro goes through its beginMacro/endMacro, so the engine
// hears of it. When the guard is left by an exception, the outermost guard also rolls the partial
// macro back (undoes and discards it), so a failed compound edit leaves the document as it was;
// a guard inside another open macro (a transaction) takes its own part back with a compensating
// command instead, since an open macro cannot be rolled back.
// An outermost macro that holds no edit when it closes (every change it was opened for turned
// out to change nothing) is taken off the stack: one user action is one step, and an action that
// changes nothing is none.
// A null stack makes the guard do nothing. Debug output marks both ends of a macro.

#include <QString>

class QUndoCommand;
class QUndoStack;

class CUndoStackMacroGuard {
public:
    CUndoStackMacroGuard(QUndoStack *undoStack, const QString &text);
    ~CUndoStackMacroGuard();

    CUndoStackMacroGuard(const CUndoStackMacroGuard &) = delete;
    CUndoStackMacroGuard &operator=(const CUndoStackMacroGuard &) = delete;

private:
    QUndoStack *m_undoStack;  // not owned; may be null
    int m_startIndex = 0;     // the stack's index before the macro
    int m_exceptions = 0;     // exceptions in flight when the macro was opened
    bool m_outermost = false; // no macro was open before this one
    const QUndoCommand *m_macro = nullptr;  // the macro this guard opened (owned by the stack)
};
