#pragma once
// BulkUnloggedTables: the undo log of some tables suspended while a batch of a bulk import writes
// them (CSqlStorage::SuspendUndoLog). The bulk import drops every logged row at its end, and such a
// batch needs none: it reads no change back through the log and opens no storage transaction on
// those tables. The reference checks on inserting into them are set aside too and run once over
// the rows written when the batch resumes (CSqlStorage::SuspendReferenceChecks): a row with a
// missing reference throws there with the message its insert would have thrown. Without a
// CSqlStorage the rows are logged and checked as usual. The destructor resumes the log and the
// checks; a failure there is left to the bulk import's rollback, which brings the triggers back.

#include "storage/SqlStorage.h"

#include <QStringList>

#include <utility>

class BulkUnloggedTables {
public:
    BulkUnloggedTables(ISqlStorage *storage, QStringList tables)
        : m_storage(dynamic_cast<CSqlStorage *>(storage)), m_tables(std::move(tables)) {
        if (m_storage) {
            m_storage->SuspendUndoLog(m_tables);
            m_storage->SuspendReferenceChecks(m_tables);
        }
    }
    ~BulkUnloggedTables() {
        try {
            resume();
        } catch (...) {
            // Already failing: the bulk import's rollback brings the triggers back.
        }
    }
    BulkUnloggedTables(const BulkUnloggedTables &) = delete;
    BulkUnloggedTables &operator=(const BulkUnloggedTables &) = delete;

    void resume() {
        if (CSqlStorage *storage = std::exchange(m_storage, nullptr)) {
            storage->ResumeUndoLog(m_tables);
            storage->ResumeReferenceChecks(m_tables);
        }
    }

private:
    CSqlStorage *m_storage;  // not owned; null once resumed
    QStringList m_tables;
};

