/*
 * Runs small queries for the storage tests and turns their results into text that can be compared.
 * rows steps through a query and joins the columns, and dumpTables uses it twice per table: for
 * the column names, then for the rows.
 */
#include "SqlTestSupport.h"

#include "storage/ComObject.h"

namespace kvt::test {

std::shared_ptr<CSqlStorage> newDocument(QUndoStack *undoStack) {
    auto storage = CHeapComObject<CSqlStorage>::Create(undoStack);
    storage->Open(QString());
    return storage;
}

QVariant scalar(CSqlStorage &storage, const QString &sql) { return SelectScalarValue(&storage, sql); }

QStringList rows(CSqlStorage &storage, const QString &sql) {
    QStringList result;
    CSqlQueryPtr query = storage.GetQuery(sql);
    query->execute();
    while (query->next()) {
        QStringList columns;
        for (int i = 0; i < query->columnCount(); ++i) {
            const QVariant v = query->value(i);
            // A NULL and the text NULL look alike here, which dumpTables avoids by quoting.
            columns << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
        }
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

QStringList dumpTables(CSqlStorage &storage) {
    QStringList result;
    for (const QString &table : CSqlStorage::GetSchemaTables()) {
        QStringList quoted;
        // quote() writes values as SQL literals, so 1 and '1' stay distinct in a dump.
        for (const QString &column : rows(storage, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table)))
            quoted << QStringLiteral("quote(%1)").arg(column);
        const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid;").arg(quoted.join(QLatin1Char(',')), table);
        for (const QString &row : rows(storage, sql))
            result << table + QLatin1Char(':') + row;
    }
    return result;
}

}  // namespace kvt::test
