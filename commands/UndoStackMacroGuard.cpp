#include "commands/UndoStackMacroGuard.h"

#include "commands/EmptyMacroDrop.h"
#include "commands/UndoCompensation.h"
#include "storage/KvtUndoStack.h"

#include <QLoggingCategory>
#include <QVariant>

#include <exception>

// Macro boundaries are traced for debugging only: enable with QT_LOGGING_RULES="kvt.undo.macro.debug=true".
Q_LOGGING_CATEGORY(lcUndoMacro, "kvt.undo.macro", QtInfoMsg)

CUndoStackMacroGuard::CUndoStackMacroGuard(QUndoStack *undoStack, const QString &text) : m_undoStack(undoStack) {
    if (!m_undoStack)
        return;
    m_startIndex = m_undoStack->index();
    m_exceptions = std::uncaught_exceptions();
    // QUndoStack does not tell whether a macro is open: the guards count their nesting on the
    // stack itself, in a dynamic property.
    m_outermost = !m_undoStack->property("kvtMacroDepth").toInt();
    m_undoStack->setProperty("kvtMacroDepth", m_undoStack->property("kvtMacroDepth").toInt() + 1);
    qCDebug(lcUndoMacro).noquote() << "Beginning UndoStack macro.";
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack))
        kvtStack->beginMacro(text);
    else
        m_undoStack->beginMacro(text);
    m_macro = innermostNewMacro(m_undoStack);
}

CUndoStackMacroGuard::~CUndoStackMacroGuard() {
    if (!m_undoStack)
        return;
    auto *kvtStack = qobject_cast<CKvtUndoStack *>(m_undoStack);
    const bool failed = std::uncaught_exceptions() > m_exceptions;
    if (failed && !m_outermost) {
        // Inside an enclosing macro the stack cannot roll back: take this macro's part back with a
        // compensating command, so the enclosing macro goes on without it.
        try {
            compensateMacroChildren(m_undoStack, m_macro, 0);
        } catch (const std::exception &error) {
            qCritical() << "Taking back a failed undo-stack macro failed:" << error.what();
        } catch (...) {
            qCritical() << "Taking back a failed undo-stack macro failed";
        }
    }
    if (kvtStack)
        kvtStack->endMacro();
    else
        m_undoStack->endMacro();
    m_undoStack->setProperty("kvtMacroDepth", m_undoStack->property("kvtMacroDepth").toInt() - 1);
    qCDebug(lcUndoMacro).noquote() << "Ending UndoStack macro.";
    if (m_outermost && !failed) {
        // An edit that found nothing to change leaves no step to undo.
        if (m_undoStack->index() == m_startIndex + 1)
            dropEmptyLastEntry(m_undoStack);
        return;
    }
    if (!m_outermost || !kvtStack)
        return;
    try {
        kvtStack->rollBackToIndex(m_startIndex);
    } catch (const std::exception &error) {
        qCritical() << "Rolling back a failed undo-stack macro failed:" << error.what();
    } catch (...) {
        qCritical() << "Rolling back a failed undo-stack macro failed";
    }
}
