/*
 * Copies whole rows out of a table and writes them back later by building the INSERT from the
 * column names each row was read with. Because nothing is fixed in advance, a column added to a
 * table is carried along without a change here.
 */
#include "commands/StoredRows.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QByteArray>

namespace {

// A quote inside a name is doubled, so a"b becomes "a""b" and stays one identifier.
QString quoted(const QString &name) {
    QString text = name;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

// Rows are added to those already held, so several tables can be captured in turn; restore follows
// that order, so capture a table before those whose rows refer to it.
void CStoredRows::capture(ISqlStorage *storage, const QString &table, const QString &key, const QVariant &value) {
    CSqlQueryPtr query =
        storage->GetQuery(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key ORDER BY rowid;").arg(quoted(table), quoted(key)));
    query->bindValue(QStringLiteral(":key"), value);
    query->execute();
    while (query->next()) {
        Row row;
        row.table = table;
        for (int i = 0; i < query->columnCount(); ++i) {
            QVariant stored = query->value(i);
            // A zero-length blob reads as a null array, which would bind NULL.
            if (stored.typeId() == QMetaType::QByteArray && stored.toByteArray().isNull())
                stored = QVariant(QByteArray("", 0));
            row.columns.append(query->columnName(i));
            row.values.append(stored);
        }
        m_rows.push_back(std::move(row));
    }
}

void CStoredRows::restore(ISqlStorage *storage) const {
    for (const Row &row : m_rows) {
        QStringList columns;
        QStringList placeholders;
        // Parameters are numbered :c0, :c1 and so on, since a column name may not be a valid
        // parameter name.
        for (qsizetype i = 0; i < row.columns.size(); ++i) {
            columns.append(quoted(row.columns.at(i)));
            placeholders.append(QStringLiteral(":c%1").arg(i));
        }
        CSqlQueryPtr query = storage->GetQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                                                   .arg(quoted(row.table), columns.join(QLatin1String(", ")),
                                                        placeholders.join(QLatin1String(", "))));
        for (qsizetype i = 0; i < row.values.size(); ++i)
            query->bindValue(placeholders.at(i), row.values.at(i));
        query->execute();
    }
}
