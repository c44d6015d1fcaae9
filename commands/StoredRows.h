#pragma once
// CStoredRows: whole database rows copied before an edit deletes them, so that undoing the edit
// puts back every column exactly as it was: identifiers, NULLs, texts, blobs and the columns
// that no model object holds (view settings, actual dates, recurrences).
//
//   CStoredRows rows;
//   rows.capture(storage, "Tasks_Attributes", "Task_ID", id);   // before the DELETE
//   ...
//   rows.restore(storage);                                     // inside the undo's transaction
//
// Table and column names come from the program, never from outside input. Every statement is
// checked: a failure throws CSqlException and the caller's transaction rolls back.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

class ISqlStorage;

class CStoredRows {
public:
    // Appends every row of table whose key column equals value, in rowid order.
    void capture(ISqlStorage *storage, const QString &table, const QString &key, const QVariant &value);
    // Inserts the captured rows again, in the order they were captured.
    void restore(ISqlStorage *storage) const;

    bool isEmpty() const { return m_rows.empty(); }
    void clear() { m_rows.clear(); }

private:
    struct Row {
        QString table;        // the table the row came from
        QStringList columns;  // its column names, in table order
        QVariantList values;  // the stored values, typed as SQLite holds them
    };
    std::vector<Row> m_rows;  // in capture order
};
