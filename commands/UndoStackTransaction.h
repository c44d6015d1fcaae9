#pragma once
// Turns the edits of an object dialog into one undo-stack entry that is rolled back unless it is
// committed. The macro opens with the transaction; commit() closes it and keeps it as one entry;
// end() (as a rule when the dialog is destroyed, also from the destructor) closes it and, when it
// was not committed, takes back everything done inside it:
//
//   CUndoStackTransaction transaction(undoStack, tr("Edit Resource"));
//   ... edits, each through transaction.run(...) ...
//   transaction.commit();   // or nothing: the destructor rolls everything back
//
// On the document's stack (CKvtUndoStack) the macro enters the stack only with the first edit:
// a transaction that records nothing leaves no entry and keeps the redo history. When the stack
// holds commands to redo at that first edit, the macro is parked off the stack until commit, so a
// transaction that is not committed keeps the redo history too.
// An outermost transaction rolls the stack back to its start index (the commands leave the stack
// and cannot be redone). A transaction opened inside another open macro (a dialog opened from a
// dialog) cannot roll the stack back; it takes its part back with a compensating command inside
// the enclosing macro.
//
// run() executes one step of the transaction; when the step throws, what it did is taken back at
// once and the exception goes on to the caller, while the transaction stays open for the next
// step. A null stack makes the transaction do nothing (the edits are made without a macro).
// Debug output in the macro trace ("kvt.undo.macro") marks both ends of a transaction.

#include <QString>

#include <functional>

class QUndoCommand;
class QUndoStack;

class CUndoStackTransaction {
public:
    CUndoStackTransaction(QUndoStack *undoStack, const QString &text);
    ~CUndoStackTransaction();

    CUndoStackTransaction(const CUndoStackTransaction &) = delete;
    CUndoStackTransaction &operator=(const CUndoStackTransaction &) = delete;

    // Closes the macro and keeps it as one entry.
    void commit();
    // Closes the macro and, unless committed, takes back everything done inside it. Does nothing
    // once the transaction has ended.
    void end();
    // Runs one step inside the open transaction; a step that throws leaves nothing behind.
    void run(const std::function<void()> &step);

    bool isCommitted() const { return m_committed; }
    bool isEnded() const { return m_ended; }
    // The stack's index when the transaction began; -1 without a stack.
    int startIndex() const { return m_startIndex; }

private:
    void closeMacro();
    // The open macro; null while a deferred one waits for its first edit.
    const QUndoCommand *macro();

    QUndoStack *m_undoStack;                // not owned; may be null
    int m_startIndex = -1;                  // the stack's index before the macro
    bool m_committed = false;
    bool m_ended = false;
    bool m_outermost = false;               // no macro was open before this one
    const QUndoCommand *m_macro = nullptr;  // the open macro (owned by the stack)
};
