// Bulk writing of CSqlStorage: one savepoint around many logical transactions, no undo commands.

#include "storage/SqlStorage.h"

#include <stdexcept>
#include <utility>

void CSqlStorage::BeginBulkWrite() {
    if (IsBulkWrite())
        throw std::logic_error("CSqlStorage::BeginBulkWrite() inside a bulk write");
    if (!m_transactionStack.empty())
        throw std::logic_error("CSqlStorage::BeginBulkWrite() inside a transaction");
    const int first = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM main.%1;").arg(kUndoTableName));
    RunScript(QStringLiteral("SAVEPOINT kvt_bulk;"));
    m_bulkFirstLogId = first;
    m_bulkUndoStack = std::exchange(m_undoStack, nullptr);
}

void CSqlStorage::EndBulkWrite(bool commit) {
    if (!IsBulkWrite())
        return;
    const int first = std::exchange(m_bulkFirstLogId, 0);
    m_undoStack = std::exchange(m_bulkUndoStack, nullptr);
    m_transactionStack.clear();
    m_transactionName.clear();
    m_failed = false;
    m_currentTransaction = TransactionID(0, 0);
    if (commit) {
        // No undo command owns the rows of the bulk write.
        RunScript(QStringLiteral("DELETE FROM main.%1 WHERE ID >= %2; RELEASE kvt_bulk;").arg(kUndoTableName).arg(first));
    } else {
        RunScript(QStringLiteral("ROLLBACK TO kvt_bulk; RELEASE kvt_bulk;"));
    }
    m_trimPoint = 0;
}
