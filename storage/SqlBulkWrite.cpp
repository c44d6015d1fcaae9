// Bulk writing of CSqlStorage: one savepoint around many logical transactions, no undo commands.

#include "storage/SqlStorage.h"
#include "storage/KvtUndoStack.h"

#include "storage/SqlLog.h"
#include "storage/SqlUndoCommand.h"

#include <QUndoStack>

#include <memory>

#include <stdexcept>
#include <utility>

namespace {

constexpr int kUsualCacheKiB = 2000;      // SQLite's default page cache
constexpr int kBulkCacheKiB = 512 * 1024; // an upper bound: pages are taken only as they are used

}  // namespace

void CSqlStorage::BeginBulkWrite(const QString &undoText) {
    if (IsBulkWrite())
        throw std::logic_error("CSqlStorage::BeginBulkWrite() inside a bulk write");
    if (!m_transactionStack.empty())
        throw std::logic_error("CSqlStorage::BeginBulkWrite() inside a transaction");
    // An undo step: as a named transaction begins, the rows of undone steps go first.
    if (!undoText.isEmpty())
        TrimUndoLog();
    const int first = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM main.%1;").arg(kUndoTableName));
    // A bulk write changes more pages than the usual cache holds: without room SQLite would copy
    // every page it must let go to the memory file and read it back at the next touch.
    RunScript(QStringLiteral("PRAGMA cache_size = -%1; SAVEPOINT kvt_bulk;").arg(kBulkCacheKiB));
    m_bulkFirstLogId = first;
    m_bulkUndoStack = std::exchange(m_undoStack, nullptr);
    m_bulkUndoText = undoText;
}

TransactionID CSqlStorage::BulkWriteRange() {
    if (!IsBulkWrite())
        return TransactionID(0, 0);
    return TransactionID(m_bulkFirstLogId,
                         SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM main.%1;").arg(kUndoTableName), true));
}

void CSqlStorage::EndUndoableBulkWrite(int first) {
    const int last = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM main.%1;").arg(kUndoTableName), true);
    RunScript(QStringLiteral("RELEASE kvt_bulk;"));
    if (last < first)
        return;  // nothing was written: no undo step
    auto command = std::make_unique<CSqlUndoCommand>(this, TransactionID(first, last), true);
    command->setText(std::exchange(m_bulkUndoText, QString()));
    command->skipNextRedo();
    if (m_undoStack) {
        pushUndoCommand(m_undoStack, command.release());
        return;
    }
    // Without an undo stack the step is made and cannot be undone: the command takes its rows
    // out of the log as it goes.
    command->redo();
}

void CSqlStorage::EndBulkWrite(bool commit) {
    if (!IsBulkWrite())
        return;
    if (commit) {
        // Checks still set aside are run before anything is kept (a failure leaves the write open).
        QStringList suspended;
        for (const auto &entry : m_suspendedChecks)
            suspended << entry.first;
        ResumeReferenceChecks(suspended);
    }
    // A rollback brings the dropped triggers back with the rows.
    m_suspendedChecks.clear();
    const int first = std::exchange(m_bulkFirstLogId, 0);
    m_undoStack = std::exchange(m_bulkUndoStack, nullptr);
    m_transactionStack.clear();
    m_transactionName.clear();
    m_failed = false;
    m_currentTransaction = TransactionID(0, 0);
    const bool undoable = !m_bulkUndoText.isEmpty();
    if (commit && undoable) {
        EndUndoableBulkWrite(first);
    } else if (commit) {
        // No undo command owns the rows of the bulk write.
        RunScript(QStringLiteral("DELETE FROM main.%1 WHERE ID >= %2; RELEASE kvt_bulk;").arg(kUndoTableName).arg(first));
        // When those rows were a good part of the pages written, the document would keep them as
        // free pages, in memory and in every file it saves: a vacuum gives them back (it keeps
        // every row's ID). A write that logged little is not worth copying the whole database.
        try {
            const int freePages = SelectInt(QStringLiteral("PRAGMA freelist_count;"));
            const int pages = SelectInt(QStringLiteral("PRAGMA page_count;"));
            if (freePages > 0 && freePages >= pages / 8)
                RunScript(QStringLiteral("VACUUM;"));
        } catch (const std::exception &error) {
            qCWarning(lcSql) << "The document could not be compacted after a bulk write:" << error.what();
        }
    } else {
        RunScript(QStringLiteral("ROLLBACK TO kvt_bulk; RELEASE kvt_bulk;"));
    }
    // After an undo step the log's end is where the next one begins; the rows of a plain bulk
    // write are gone.
    if (undoable)
        UpdateNextUndoID();
    else
        m_trimPoint = 0;
    m_bulkUndoText.clear();
    // Back to the usual cache; the pages above it are given back.
    RunScript(QStringLiteral("PRAGMA cache_size = -%1; PRAGMA shrink_memory;").arg(kUsualCacheKiB));
}

void CSqlStorage::SuspendUndoLog(const QStringList &tables) {
    if (!IsBulkWrite())
        throw std::logic_error("CSqlStorage::SuspendUndoLog() outside a bulk write");
    if (!m_bulkUndoText.isEmpty())
        return;  // an undo step logs every row
    QString script;
    for (const QString &table : tables) {
        if (!GetSchemaTables().contains(table))
            throw std::invalid_argument("CSqlStorage::SuspendUndoLog(): not a table of the schema");
        script += DropUndoTriggersScript(table);
    }
    RunScript(script);
}

void CSqlStorage::ResumeUndoLog(const QStringList &tables) {
    if (!IsBulkWrite())
        throw std::logic_error("CSqlStorage::ResumeUndoLog() outside a bulk write");
    if (!m_bulkUndoText.isEmpty())
        return;
    for (const QString &table : tables)
        if (!GetSchemaTables().contains(table))
            throw std::invalid_argument("CSqlStorage::ResumeUndoLog(): not a table of the schema");
    CreateUndoTriggers(tables);
}
