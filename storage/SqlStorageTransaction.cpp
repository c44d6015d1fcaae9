/*
 * Ties one level of storage transaction to a scope: commit, rollback and the destructor share one
 * ended flag, so a begun level gets at most one EndTransaction call.
 */
#include "storage/SqlStorageTransaction.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlLog.h"

#include <exception>

CSqlStorageTransaction::CSqlStorageTransaction(ISqlStorage *storage, const QString &name) : m_storage(storage) {
    if (m_storage) {
        m_storage->BeginTransaction(name);
        m_ended = false;
    }
}

CSqlStorageTransaction::~CSqlStorageTransaction() {
    if (m_ended || !m_storage)
        return;
    m_ended = true;
    // Destructors are noexcept by default, so an exception escaping here would terminate the
    // program.
    try {
        m_storage->EndTransaction(false, false);
    } catch (const std::exception &e) {
        qCWarning(lcSql) << "CSqlStorageTransaction: rollback failed:" << e.what();
    }
}

void CSqlStorageTransaction::commit(bool bEmitOnModified) {
    if (m_ended || !m_storage)
        return;
    // Set before the call: if EndTransaction throws, the destructor will not end the level again.
    m_ended = true;
    m_storage->EndTransaction(true, bEmitOnModified);
}

void CSqlStorageTransaction::rollback() {
    if (m_ended || !m_storage)
        return;
    m_ended = true;
    m_storage->EndTransaction(false, false);
}
