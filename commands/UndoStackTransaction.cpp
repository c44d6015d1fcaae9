#include "commands/UndoStackTransaction.h"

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
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack))
        kvtStack->beginMacro(text);
    else
        m_undoStack->beginMacro(text);
    m_macro = innermostNewMacro(m_undoStack);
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
        kvtStack->endMacro();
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
}

void CUndoStackTransaction::end() {
    if (m_ended)
        return;
    if (!m_outermost)
        compensateMacroChildren(m_undoStack, m_macro, 0);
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
    if (m_ended || !m_macro) {
        step();
        return;
    }
    const int firstChild = m_macro->childCount();
    try {
        step();
    } catch (...) {
        compensateMacroChildren(m_undoStack, m_macro, firstChild);
        throw;
    }
}
