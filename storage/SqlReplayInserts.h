#pragma once
// CSqlReplayInserts: the logged statements of a replayed undo-log range that put deleted rows back
// ("INSERT INTO <table>(rowid,<columns>) VALUES(<literals>);", one row each), gathered while the
// replay runs and written out as a script. A short run keeps the logged statements as they are. A
// long run (undoing the deletion of thousands of tasks) becomes few statements of many rows each:
// preparing a statement compiles the table's triggers, and doing that once per row cost most of
// such an undo. The rows go table by table, a table after the tables it refers to, so every row
// still comes after the rows it refers to; each table's rows keep their logged order, and each row
// still passes through the table's triggers one at a time. A run whose tables refer to each other
// in a circle keeps the logged order (neighbouring rows of one table still share a statement).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class CSqlReplayInserts {
public:
    // referenced: each table -> every table its rows refer to, directly or through others.
    explicit CSqlReplayInserts(const QHash<QString, QSet<QString>> &referenced) : m_referenced(referenced) {}

    // Takes the statement when it puts one row back; false (nothing taken) for any other text.
    bool add(const QString &sql);
    bool isEmpty() const { return m_rows.empty(); }
    // The rows taken since the last call as a script; nothing is held afterwards.
    QString takeScript();

    // Runs shorter than this keep their logged statements.
    static constexpr std::size_t kGroupedRunMinimum = 64;
    // Rows at most in one statement.
    static constexpr int kRowsPerStatement = 256;

private:
    struct Row {
        QString sql;
        qsizetype head;  // length of "INSERT INTO <table>(<columns>) VALUES"
        QString table;
    };

    const QHash<QString, QSet<QString>> &m_referenced;
    std::vector<Row> m_rows;  // in logged order
};
