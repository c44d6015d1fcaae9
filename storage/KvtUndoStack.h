#pragma once
// The document's undo stack: a QUndoStack that announces every macro it opens and closes, and
// can roll itself back to an earlier index, undoing and discarding the commands above it.
//
// Open and close macros only through beginMacro/endMacro of this class (never through a
// QUndoStack pointer), so that listeners see every macro.
//
// A deferred macro (beginDeferredMacro) is announced at once but enters the stack only with its
// first command: QUndoStack drops the redo history as a macro opens, and a dialog that opens its
// macro when it comes up and records nothing must leave both histories as they were. Commands
// reach an open deferred macro when they are pushed through pushUndoCommand (or when a macro is
// begun inside it); a command pushed past it lands beside it on the stack.
//
// A deferred macro whose first command comes while the stack holds commands to redo is parked:
// it is built on a private stack, so the redo history stays until the macro is kept. Ending it
// with keep pushes it onto this stack as one entry (which then drops the redo history, as any
// new edit does); ending it without keep undoes it and leaves this stack as it was.

#include <QString>
#include <QUndoStack>

#include <memory>

class CKvtUndoStack : public QUndoStack {
    Q_OBJECT

public:
    explicit CKvtUndoStack(QObject *parent = nullptr);
    ~CKvtUndoStack() override;

    // QUndoStack::beginMacro, then onBeginMacro(). A deferred macro waiting for its first
    // command enters the stack first.
    void beginMacro(const QString &text);
    // QUndoStack::endMacro, then onEndMacro().
    void endMacro();
    // Undoes the commands between target and the current index, newest first, and deletes them
    // (they cannot be redone). Does nothing inside a macro (with a warning), when nothing can be
    // undone, or when target is not below the current index; a negative target means 0.
    // The stack is clean afterwards only when the reached index is the one last marked clean.
    void rollBackToIndex(int target);

    // Announces a macro (onBeginMacro) that enters the stack with its first command. Inside an
    // open macro it is an ordinary macro.
    void beginDeferredMacro(const QString &text);
    // Ends the deferred macro (onEndMacro). False when no command came: nothing was recorded.
    // A parked macro is pushed onto the stack when keep is true, else undone and deleted; a macro
    // on the stack stays there either way (the caller rolls the stack back).
    bool endDeferredMacro(bool keep = true);
    // Lets the waiting deferred macro enter the stack (or park); does nothing without one.
    void openDeferredMacro();
    // The deferred macro once it has entered the stack or parked; null while it waits (or
    // without one).
    const QUndoCommand *deferredMacro() const { return m_deferredMacro; }
    // Whether the open deferred macro is parked off the stack.
    bool isParked() const { return bool(m_parked); }
    // The newest top-level command: the parked macro while there is one, else the stack's last.
    const QUndoCommand *lastCommand() const;
    // QUndoStack::push, into the parked macro while there is one.
    void pushCommand(QUndoCommand *command);

signals:
    void onBeginMacro();
    void onEndMacro();

private:
    int m_macroDepth = 0;                      // macros open through this class, deferred ones too
    bool m_deferred = false;                   // a deferred macro is announced and not ended
    bool m_deferredWaiting = false;            // ... and has not entered the stack yet
    QString m_deferredText;
    const QUndoCommand *m_deferredMacro = nullptr;  // owned by the stack or by m_parked
    std::unique_ptr<QUndoStack> m_parked;      // holds the parked deferred macro; null otherwise
};

// QUndoStack::push, after a waiting deferred macro of a CKvtUndoStack has entered the stack so
// that the command goes into it.
void pushUndoCommand(QUndoStack *stack, QUndoCommand *command);
