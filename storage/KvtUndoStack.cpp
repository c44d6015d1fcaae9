#include "storage/KvtUndoStack.h"

#include <QDebug>
#include <QUndoCommand>

CKvtUndoStack::CKvtUndoStack(QObject *parent) : QUndoStack(parent) {}

void CKvtUndoStack::beginMacro(const QString &text) {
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
