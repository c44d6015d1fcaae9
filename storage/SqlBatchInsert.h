#pragma once
// CSqlBatchInsert: new rows of one table written many to a statement ("INSERT INTO T (a, b) VALUES
// (?, ?), (?, ?), ..."), for bulk writers: a statement's start, its AUTOINCREMENT bookkeeping and
// its statement journal serve many rows instead of one each. Rows are queued (add) and written by
// flush. When the database refuses a statement, its rows are written again one at a time by a
// statement that binds each value by its column name, as a row-by-row writer binds them: the
// failing row throws the same CSqlException (the message names the column and the value), after
// the rows before it were written.
//
// The table's ID is left to the database: the rows of one flush get consecutive IDs in the order
// they were added, and flush returns the first.
//
//   CSqlBatchInsert links(storage, "Tasks_Linkage", {"Predecessor_Task_ID", "Successor_Task_ID"});
//   links.add({qint64(2), qint64(3)});
//   const qint64 first = links.flush();

#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <variant>
#include <vector>

class ISqlStorage;

class CSqlBatchInsert {
public:
    // NULL, an integer, a real or a text; a flag is the text "true" or "false", as bindValue binds it.
    using Value = std::variant<std::monostate, qint64, double, QString>;
    static constexpr int kRowsPerStatement = 64;

    // table and columns are the schema's own names (never outside input).
    CSqlBatchInsert(ISqlStorage *storage, const QString &table, const QStringList &columns);

    // Room for rows more queued rows, when their count is known.
    void reserve(std::size_t rows) { m_values.reserve(m_values.size() + rows * std::size_t(m_columns.size())); }
    // Queues a row: one value per column, in the order of the columns.
    void add(std::initializer_list<Value> values);
    std::size_t queued() const { return m_values.size() / std::size_t(m_columns.size()); }
    // Writes the queued rows; returns the ID of the first (0 when none were queued). Throws
    // CSqlException as described above, and std::logic_error when the IDs given do not follow
    // one another (another writer wrote in between).
    qint64 flush();

private:
    // The statement of count rows.
    CSqlQueryPtr statement(int count);
    // Writes rows [first, first + count) one at a time, binding by name.
    void writeOneByOne(std::size_t first, std::size_t count);

    ISqlStorage *m_storage;  // not owned
    QString m_table;
    QStringList m_columns;
    std::vector<Value> m_values;  // the queued rows, row after row
    CSqlQueryPtr m_full;          // the statement of kRowsPerStatement rows, prepared on first use
};
