#pragma once
// CSqlReplayRunner: the deletions of a replayed undo-log range, for the rows the range inserted.
// Each deletion by row runs through one statement prepared once per table. A long run of such
// deletions (nothing else replayed between them) is taken table by table instead, each table's
// rows in one statement: stepping one statement per row cost most of undoing a paste of
// thousands of objects. The tables go in an order where a table comes before the tables it
// refers to, so every row still goes before the rows it refers to, as in the logged order; a run
// whose tables refer to each other in a circle, or a table whose rows of the run refer to one
// another, keeps the logged order.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CSqlReplayRunner {
public:
    // A key of one column that holds the ID (the rowid) of a row of table.
    struct RowReference {
        QString column;
        QString table;
    };
    using Deletion = std::pair<QString, qint64>;  // table, rowid

    // referenced: each table -> every table its rows refer to, directly or through others.
    // rowReferences: each table whose keys are all single ID columns -> those keys.
    CSqlReplayRunner(sqlite3 *db, const QHash<QString, QSet<QString>> &referenced,
                     const QHash<QString, QList<RowReference>> &rowReferences);
    ~CSqlReplayRunner();
    CSqlReplayRunner(const CSqlReplayRunner &) = delete;
    CSqlReplayRunner &operator=(const CSqlReplayRunner &) = delete;

    // Deletes the rows, given in logged replay order. Throws CSqlException at the first failure.
    void deleteRun(const std::vector<Deletion> &run);

private:
    void deleteRow(const QString &table, qint64 row);
    void deleteRows(const QString &table, const QByteArray &ids);
    // True when a row among ids refers to another row of the same table.
    bool refersWithin(const QString &table, const QByteArray &ids);
    sqlite3_stmt *prepared(QHash<QString, sqlite3_stmt *> &cache, const QString &table, const QString &sql);
    [[noreturn]] void fail(int rc, const QString &sql);

    sqlite3 *m_db;  // not owned
    const QHash<QString, QSet<QString>> &m_referenced;
    const QHash<QString, QList<RowReference>> &m_rowReferences;
    QHash<QString, sqlite3_stmt *> m_deletes;      // one row by rowid, per table
    QHash<QString, sqlite3_stmt *> m_setDeletes;   // rows by a JSON array of rowids, per table
};
