#pragma once
// Guard of a storage transaction: begins it on construction and rolls it back on destruction
// unless it was committed or rolled back explicitly.
//
//   CSqlStorageTransaction transaction(storage, tr("Edit Resource Name"));
//   ... queries ...
//   transaction.commit(true);

#include <QString>

class ISqlStorage;

class CSqlStorageTransaction {
public:
    // storage may be null (then the guard does nothing). An exception of BeginTransaction leaves
    // the guard ended.
    CSqlStorageTransaction(ISqlStorage *storage, const QString &name = QString());
    // Rolls back when still open. A failure of that rollback is logged, never thrown.
    virtual ~CSqlStorageTransaction();

    CSqlStorageTransaction(const CSqlStorageTransaction &) = delete;
    CSqlStorageTransaction &operator=(const CSqlStorageTransaction &) = delete;

    void commit(bool bEmitOnModified = false);
    void rollback();

private:
    bool m_ended = true;             // begun and not yet ended
    ISqlStorage *m_storage;          // not owned
};
