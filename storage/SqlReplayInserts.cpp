#include "storage/SqlReplayInserts.h"

#include "storage/TableReferenceOrder.h"

#include <QStringView>

#include <utility>

namespace {

const QString &insertStart() {
    static const QString start = QStringLiteral("INSERT INTO ");
    return start;
}

// The length of the head "INSERT INTO <table>(<columns>) VALUES" of a statement that puts one row
// back, the rest being "(<literals>);"; 0 for any other text. The table and the column names are
// plain identifiers (the undo triggers are made only for such), so no literal is in the head.
qsizetype insertHeadLength(const QString &sql) {
    static const QString values = QStringLiteral(") VALUES(");
    if (!sql.startsWith(insertStart()) || !sql.endsWith(QLatin1String(");")))
        return 0;
    const qsizetype at = sql.indexOf(values, insertStart().size());
    if (at < 0)
        return 0;
    bool columns = false;  // past the '(' that opens the column names
    for (qsizetype i = insertStart().size(); i < at; ++i) {
        const char16_t c = sql.at(i).unicode();
        const bool word = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (c == u'(' && !columns && i > insertStart().size())
            columns = true;
        else if (!word && !(c == u',' && columns))
            return 0;
    }
    return columns ? at + values.size() - 1 : 0;
}

// Appends the row's statement to the script, into the statement the script ends with when that
// one inserts into the same columns and has room (rows counts its rows; 0: another kind).
void appendRow(QString &script, int &rows, QStringView &head, const QString &sql, qsizetype headLength) {
    const QStringView rowHead = QStringView(sql).left(headLength);
    if (rows > 0 && rows < CSqlReplayInserts::kRowsPerStatement && rowHead == head) {
        script.chop(1);  // the ';'
        script += QLatin1Char(',');
        script += QStringView(sql).mid(headLength);
        ++rows;
        return;
    }
    script += sql;
    head = rowHead;
    rows = 1;
}

}  // namespace

bool CSqlReplayInserts::add(const QString &sql) {
    const qsizetype head = insertHeadLength(sql);
    if (head == 0)
        return false;
    const qsizetype open = sql.indexOf(QLatin1Char('('), insertStart().size());
    m_rows.push_back({sql, head, sql.mid(insertStart().size(), open - insertStart().size())});
    return true;
}

QString CSqlReplayInserts::takeScript() {
    const std::vector<Row> rows = std::exchange(m_rows, {});
    QString script;
    if (rows.size() < kGroupedRunMinimum) {
        for (const Row &row : rows)
            script += row.sql;
        return script;
    }
    QStringList tables;
    QHash<QString, std::vector<const Row *>> byTable;
    for (const Row &row : rows) {
        auto found = byTable.find(row.table);
        if (found == byTable.end()) {
            tables << row.table;
            found = byTable.insert(row.table, {});
        }
        found->push_back(&row);
    }
    int statementRows = 0;
    QStringView head;
    const QStringList ordered = tablesInReferenceOrder(tables, m_referenced, ETableOrder::ReferredFirst);
    if (ordered.isEmpty()) {
        for (const Row &row : rows)
            appendRow(script, statementRows, head, row.sql, row.head);
        return script;
    }
    for (const QString &table : ordered)
        for (const Row *row : byTable.value(table))
            appendRow(script, statementRows, head, row->sql, row->head);
    return script;
}

