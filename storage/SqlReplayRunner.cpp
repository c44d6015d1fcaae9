/*
 * Deletes logged rows by table and rowid over a connection it does not own. A long run is
 * regrouped by table, referring tables first, and each table's rows then go in one statement
 * unless they may refer to each other; otherwise rows go singly in logged order. Both kinds of
 * delete statement are prepared once per table and kept until the runner is destroyed, which has
 * to happen while the connection is still open. A failure at any step throws CSqlException and
 * leaves the remaining rows undeleted.
 */
#include "storage/SqlReplayRunner.h"

#include "storage/SqlException.h"
#include "storage/TableReferenceOrder.h"

#include <sqlite3.h>

namespace {

// Shorter runs keep the logged order, one statement a row: preparing a table's statement (with
// its triggers) costs more than it saves there.
constexpr std::size_t kGroupedRunMinimum = 64;

// Rowids 3 and 17 become "[3,17]", so a set of any length is bound as one parameter and unpacked
// by json_each.
QByteArray jsonArray(const std::vector<qint64> &rows) {
    QByteArray ids;
    ids.reserve(qsizetype(rows.size()) * 8 + 2);
    ids += '[';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            ids += ',';
        ids += QByteArray::number(rows[i]);
    }
    ids += ']';
    return ids;
}

}  // namespace

CSqlReplayRunner::CSqlReplayRunner(sqlite3 *db, const QHash<QString, QSet<QString>> &referenced,
                                   const QHash<QString, QList<RowReference>> &rowReferences)
    : m_db(db), m_referenced(referenced), m_rowReferences(rowReferences) {}

// An entry may be null after a failed prepare; sqlite3_finalize ignores null.
CSqlReplayRunner::~CSqlReplayRunner() {
    for (sqlite3_stmt *statement : std::as_const(m_deletes))
        sqlite3_finalize(statement);
    for (sqlite3_stmt *statement : std::as_const(m_setDeletes))
        sqlite3_finalize(statement);
}

void CSqlReplayRunner::deleteRun(const std::vector<Deletion> &run) {
    const auto inLoggedOrder = [&] {
        for (const Deletion &deletion : run)
            deleteRow(deletion.first, deletion.second);
    };
    if (run.size() < kGroupedRunMinimum)
        return inLoggedOrder();
    QStringList tables;
    QHash<QString, std::vector<qint64>> rows;
    for (const Deletion &deletion : run) {
        auto found = rows.find(deletion.first);
        if (found == rows.end()) {
            tables << deletion.first;
            found = rows.insert(deletion.first, {});
        }
        found->push_back(deletion.second);
    }
    const QStringList ordered = tablesInReferenceOrder(tables, m_referenced, ETableOrder::ReferringFirst);
    // No order puts every referring table first, so the logged order is kept.
    if (ordered.isEmpty())
        return inLoggedOrder();
    for (const QString &table : ordered) {
        const std::vector<qint64> &tableRows = rows.value(table);
        const QByteArray ids = jsonArray(tableRows);
        // One DELETE over a set removes rows in an order SQLite picks, which could take a referred
        // row before the row that refers to it. Such tables go row by row, in the order the run
        // listed them.
        if (tableRows.size() == 1 || refersWithin(table, ids)) {
            for (const qint64 row : tableRows)
                deleteRow(table, row);
        } else {
            deleteRows(table, ids);
        }
    }
}


// True when a listed row may refer to a listed row of the same table. With ids [5,6], a row 6
// whose key column holds 5 gives true; if it holds 9 and nothing else matches, false.
bool CSqlReplayRunner::refersWithin(const QString &table, const QByteArray &ids) {
    if (!m_referenced.value(table).contains(table))
        return false;
    const auto keys = m_rowReferences.constFind(table);
    if (keys == m_rowReferences.cend())
        return true;  // a key of another kind: nothing is known
    QStringList conditions;
    // Each condition reuses ?1, so the single binding below serves them all.
    for (const RowReference &key : *keys)
        if (key.table == table)
            conditions << QStringLiteral("\"%1\" IN (SELECT value FROM json_each(?1))").arg(key.column);
    if (conditions.isEmpty())
        return false;  // it reaches itself only through other tables
    const QString sql = QStringLiteral("SELECT 1 FROM \"%1\" WHERE rowid IN (SELECT value FROM json_each(?1)) AND (%2) "
                                       "LIMIT 1;")
                            .arg(table, conditions.join(QStringLiteral(" OR ")));
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(rc, sql);
    }
    sqlite3_bind_text(statement, 1, ids.constData(), int(ids.size()), SQLITE_STATIC);
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc, sql);
    return rc == SQLITE_ROW;
}

// The cache is keyed by table alone, so each cache must hold one form of statement; sql is used
// only when the entry is still empty.
sqlite3_stmt *CSqlReplayRunner::prepared(QHash<QString, sqlite3_stmt *> &cache, const QString &table,
                                         const QString &sql) {
    sqlite3_stmt *&statement = cache[table];
    if (!statement) {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
        if (rc != SQLITE_OK) {
            // Leaves the entry null, so a later call prepares again instead of finding a dead
            // pointer.
            sqlite3_finalize(std::exchange(statement, nullptr));
            fail(rc, sql);
        }
    }
    return statement;
}

void CSqlReplayRunner::deleteRow(const QString &table, qint64 row) {
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?1;").arg(table);
    sqlite3_stmt *statement = prepared(m_deletes, table, sql);
    sqlite3_bind_int64(statement, 1, row);
    const int rc = sqlite3_step(statement);
    // Reset before the check, so the cached statement can be bound again even after a failure.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        fail(rc, sql);
}

void CSqlReplayRunner::deleteRows(const QString &table, const QByteArray &ids) {
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid IN (SELECT value FROM json_each(?1));").arg(table);
    sqlite3_stmt *statement = prepared(m_setDeletes, table, sql);
    sqlite3_bind_text(statement, 1, ids.constData(), int(ids.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // The binding points into the caller's ids without a copy, so it must not outlive this call.
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE)
        fail(rc, sql);
}

// Takes the connection's latest message, so call it before another statement runs there.
void CSqlReplayRunner::fail(int rc, const QString &sql) {
    throw CSqlException(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
}
