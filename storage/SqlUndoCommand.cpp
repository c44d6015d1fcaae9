#include "storage/SqlUndoCommand.h"

#include "storage/SqlLog.h"
#include "storage/SqlStorage.h"

#include <exception>
#include <utility>

CSqlUndoCommand::CSqlUndoCommand(CSqlStorage *storage, TransactionID undoRange, bool emitModified)
    : m_undoRange(undoRange), m_storage(storage), m_emitModified(emitModified) {}

CSqlUndoCommand::~CSqlUndoCommand() {
    if (!m_storage || !m_storage->IsOpen())
        return;
    try {
        m_storage->DeleteUndoRange(m_undoRange, m_redoRange);
    } catch (...) {
        // The rows stay in the log, owned by nobody; nothing depends on them.
    }
}

void CSqlUndoCommand::undo() {
    if (m_storage)
        m_redoRange = m_storage->UndoRange(m_undoRange, m_redoRange, m_emitModified);
}

void CSqlUndoCommand::redo() {
    if (std::exchange(m_skipRedo, false) || !m_storage)
        return;
    try {
        m_storage->RedoRange(m_undoRange, m_redoRange, m_emitModified);
    } catch (const std::exception &e) {
        qCDebug(lcSql) << "CSqlUndoCommand::redo()" << e.what();
        throw;
    }
}
