/*
 * Lends out compiled statements by taking them off a per-text idle list, so one in use belongs to
 * its borrower and clear() does not reach it until release() puts it back.
 */
#include "storage/SqlStatementCache.h"

#include <sqlite3.h>

CSqlStatementCache::~CSqlStatementCache() { clear(); }

int CSqlStatementCache::acquire(sqlite3 *db, const QByteArray &sql, sqlite3_stmt **stmt) {
    const auto idle = m_idle.find(sql);
    if (idle != m_idle.end() && !idle->empty()) {
        *stmt = idle->back();
        idle->pop_back();
        return SQLITE_OK;
    }
    *stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK && *stmt) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    return rc;
}

void CSqlStatementCache::release(const QByteArray &sql, sqlite3_stmt *stmt) {
    if (!stmt)
        return;
    // A nonzero result here would repeat the error of the last step, not report a failed reset.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto idle = m_idle.find(sql);
    if (idle == m_idle.end()) {
        // Entries emptied by acquire() count too. With 512 texts held, a 513th empties the map
        // before its own entry goes in.
        if (m_idle.size() >= kMaxTexts)
            clear();
        idle = m_idle.insert(sql, {});
    }
    // With four already idle, a fifth is finalized.
    if (idle->size() >= kMaxPerText) {
        sqlite3_finalize(stmt);
        return;
    }
    idle->push_back(stmt);
}

void CSqlStatementCache::clear() {
    for (const std::vector<sqlite3_stmt *> &statements : std::as_const(m_idle))
        for (sqlite3_stmt *stmt : statements)
            sqlite3_finalize(stmt);
    m_idle.clear();
}
