#include "storage/KvtUndoStack.h"

#include <QDebug>
#include <QUndoCommand>

CKvtUndoStack::CKvtUndoStack(QObject *parent) : QUndoStack(parent) {}

void CKvtUndoStack::beginMacro(const QString &text) {
    openDeferredMacro();
    QUndoStack::beginMacro(text);
    ++m_macroDepth;
    emit onBeginMacro();
}

void CKvtUndoStack::endMacro() {
    QUndoStack::endMacro();
    if (m_macroDepth > 0)
        --m_macroDepth;
    emit onEndMacro();
}

void CKvtUndoStack::beginDeferredMacro(const QString &text) {
    if (m_macroDepth > 0 || m_deferred) {
        beginMacro(text);
        return;
    }
    m_deferred = true;
    m_deferredWaiting = true;
    m_deferredText = text;
    m_deferredMacro = nullptr;
    ++m_macroDepth;
    emit onBeginMacro();
}

void CKvtUndoStack::openDeferredMacro() {
    if (!m_deferredWaiting)
        return;
    m_deferredWaiting = false;
    QUndoStack::beginMacro(m_deferredText);
    // The macro just opened at the top level is the stack's last command.
    m_deferredMacro = command(count() - 1);
}

bool CKvtUndoStack::endDeferredMacro() {
    // A deferred macro is always the outermost one: a nested one was begun as an ordinary macro.
    if (!m_deferred || m_macroDepth != 1) {
        endMacro();
        return true;
    }
    const bool recorded = !m_deferredWaiting;
    m_deferred = false;
    m_deferredWaiting = false;
    m_deferredMacro = nullptr;
    if (recorded)
        QUndoStack::endMacro();
    if (m_macroDepth > 0)
        --m_macroDepth;
    emit onEndMacro();
    return recorded;
}

void CKvtUndoStack::rollBackToIndex(int target) {
    if (m_macroDepth > 0) {
        qWarning() << "CKvtUndoStack::rollBackToIndex(): cannot set index in the middle of a macro";
        return;
    }
    if (!canUndo() || target >= index())
        return;
    target = qBound(0, target, count());

    // Undo each command here, then mark it obsolete: QUndoStack::undo then only deletes it and
    // keeps the clean index honest (a clean state above the target is forgotten).
    while (index() > target) {
        auto *command = const_cast<QUndoCommand *>(this->command(index() - 1));
        command->undo();
        command->setObsolete(true);
        QUndoStack::undo();
    }
}

void pushUndoCommand(QUndoStack *stack, QUndoCommand *command) {
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(stack))
        kvtStack->openDeferredMacro();
    stack->push(command);
}
