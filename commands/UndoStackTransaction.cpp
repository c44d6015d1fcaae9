#include "commands/UndoStackTransaction.h"

#include "commands/EmptyMacroDrop.h"
#include "commands/UndoCompensation.h"
#include "storage/KvtUndoStack.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QUndoCommand>
#include <QVariant>

#include <exception>

namespace {

// Open macros are counted on the stack itself, shared with CUndoStackMacroGuard.
const char *const MacroDepth = "kvtMacroDepth";

}  // namespace

// Traced with the macros, for debugging only: QT_LOGGING_RULES="kvt.undo.macro.debug=true".
Q_LOGGING_CATEGORY(lcUndoTransaction, "kvt.undo.macro", QtInfoMsg)

CUndoStackTransaction::CUndoStackTransaction(QUndoStack *undoStack, const QString &text) : m_undoStack(undoStack) {
    if (!m_undoStack) {
        m_ended = true;
        return;
    }
    m_startIndex = m_undoStack->index();
    const int depth = m_undoStack->property(MacroDepth).toInt();
    m_outermost = depth == 0;
    m_undoStack->setProperty(MacroDepth, depth + 1);
    qCDebug(lcUndoTransaction).noquote() << "Beginning UndoStack transaction.";
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack)) {
        // The macro enters the stack with the first edit: a dialog closed without one keeps the
        // redo history and leaves no entry.
        kvtStack->beginDeferredMacro(text);
        if (!m_outermost)
            m_macro = innermostNewMacro(m_undoStack);
    } else {
        m_undoStack->beginMacro(text);
        m_macro = innermostNewMacro(m_undoStack);
    }
}

const QUndoCommand *CUndoStackTransaction::macro() {
    if (!m_macro && !m_ended)
        if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack))
            m_macro = kvtStack->deferredMacro();
    return m_macro;
}

CUndoStackTransaction::~CUndoStackTransaction() {
    try {
        end();
    } catch (const std::exception &error) {
        qCritical() << "Ending an undo-stack transaction failed:" << error.what();
    } catch (...) {
        qCritical() << "Ending an undo-stack transaction failed";
    }
}

void CUndoStackTransaction::closeMacro() {
    m_ended = true;
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack))
        kvtStack->endDeferredMacro(m_committed);
    else
        m_undoStack->endMacro();
    m_undoStack->setProperty(MacroDepth, m_undoStack->property(MacroDepth).toInt() - 1);
    qCDebug(lcUndoTransaction).noquote() << "Ending UndoStack transaction.";
}

void CUndoStackTransaction::commit() {
    if (m_ended)
        return;
    m_committed = true;
    closeMacro();
    if (m_outermost)
        dropEmptyLastEntry(m_undoStack);
}

void CUndoStackTransaction::end() {
    if (m_ended)
        return;
    if (!m_outermost)
        compensateMacroChildren(m_undoStack, macro(), 0);
    closeMacro();
    if (!m_outermost)
        return;
    if (m_undoStack->index() <= m_startIndex)
        return;
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack)) {
        kvtStack->rollBackToIndex(m_startIndex);
    } else {
        while (m_undoStack->index() > m_startIndex && m_undoStack->canUndo())
            m_undoStack->undo();
    }
}

void CUndoStackTransaction::run(const std::function<void()> &step) {
    if (m_ended) {
        step();
        return;
    }
    // A deferred macro may enter the stack during the step: then everything in it is the step's.
    const QUndoCommand *before = macro();
    const int firstChild = before ? before->childCount() : 0;
    try {
        step();
    } catch (...) {
        compensateMacroChildren(m_undoStack, macro(), firstChild);
        throw;
    }
}
