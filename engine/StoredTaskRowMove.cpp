#include "engine/StoredTaskRowMove.h"

#include "engine/ModelLoader.h"

#include "model/BaseLine.h"
#include "model/Project.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <utility>

using namespace kvt::load;

namespace {

// The columns of a table, in their order.
QStringList rowMoveColumnsOf(ISqlStorage *storage, const QString &table) {
    QStringList columns;
    forEachRow(storage, QStringLiteral("PRAGMA table_info(\"%1\");").arg(table),
               [&](const CSqlQuery &row) { columns << row.value(QStringLiteral("name")).toString(); });
    return columns;
}

QString rowMoveQuoted(const QString &column) { return QLatin1Char('"') + column + QLatin1Char('"'); }

QString rowMoveQuotedList(const QStringList &columns) {
    QStringList named;
    for (const QString &column : columns)
        named << rowMoveQuoted(column);
    return named.join(QStringLiteral(", "));
}

void rowMoveExecute(ISqlStorage *storage, const QString &sql, qint64 from, qint64 to) {
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(QStringLiteral(":From"), from);
    if (sql.contains(QLatin1String(":To")))
        query->bindValue(QStringLiteral(":To"), to);
    query->execute();
}

// A task number no row holds: files of earlier versions keep the numbers in a UNIQUE index, so
// the copy of the row holds this one while the row it was stored on still exists.
qint64 numberNoRowHolds(ISqlStorage *storage, qint64 from) {
    for (qint64 number = from > 0 ? -from : -1;; --number) {
        bool taken = false;
        forEachRow(storage, QStringLiteral("SELECT 1 FROM Tasks WHERE Task_Number = :Number LIMIT 1;"),
                   QStringLiteral(":Number"), QVariant(number), [&](const CSqlQuery &) { taken = true; });
        if (!taken)
            return number;
    }
}

bool fitsARow(qint64 row) {
    return row >= std::numeric_limits<std::int32_t>::min() && row <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void moveStoredTaskRow(ISqlStorage *storage, CProject &project, qint64 from, qint64 to) {
    QVariant number;
    forEachRow(storage, QStringLiteral("SELECT Task_Number FROM Tasks WHERE ID = :ID;"), QStringLiteral(":ID"),
               QVariant(from), [&](const CSqlQuery &row) { number = row.value(0); });
    const qint64 aside = numberNoRowHolds(storage, from);

    const QStringList taskColumns = rowMoveColumnsOf(storage, QStringLiteral("Tasks"));
    QStringList values;
    for (const QString &column : taskColumns)
        values << (column == QLatin1String("ID")            ? QStringLiteral(":To")
                   : column == QLatin1String("Task_Number") ? QString::number(aside)
                                                            : rowMoveQuoted(column));
    QStringList attributeColumns = rowMoveColumnsOf(storage, QStringLiteral("Tasks_Attributes"));
    attributeColumns.removeAll(QStringLiteral("ID"));
    QStringList attributeValues;
    for (const QString &column : attributeColumns)
        attributeValues << (column == QLatin1String("Task_ID") ? QStringLiteral(":To") : rowMoveQuoted(column));

    // A copy on the new row first, so that every reference may point at it; then the references;
    // then the row it was stored on goes, and the copy takes its number.
    rowMoveExecute(storage,
                   QStringLiteral("INSERT INTO Tasks (%1) SELECT %2 FROM Tasks WHERE ID = :From;")
                       .arg(rowMoveQuotedList(taskColumns), values.join(QStringLiteral(", "))),
                   from, to);
    for (const auto &[table, column] : {std::pair{"Tasks", "Parent_ID"}, std::pair{"Assignments", "Task_ID"},
                                        std::pair{"Tasks_Linkage", "Predecessor_Task_ID"},
                                        std::pair{"Tasks_Linkage", "Successor_Task_ID"},
                                        std::pair{"Recurrent_Tasks", "Task_ID"}, std::pair{"Issues", "Task_ID"}}) {
        if (!rowMoveColumnsOf(storage, QLatin1String(table)).contains(QLatin1String(column)))
            continue;
        // A task stored as its own summary task (a file whose checks were set aside) keeps that
        // parent, which names no task once the row has moved: it is no subtask of its copy.
        const QString ownRow = QLatin1String(table) == QLatin1String("Tasks") ? QStringLiteral(" AND ID <> :To") : QString();
        rowMoveExecute(storage,
                       QStringLiteral("UPDATE %1 SET %2 = :To WHERE %2 = :From%3;")
                           .arg(QLatin1String(table), QLatin1String(column), ownRow),
                       from, to);
    }
    // Its values may not change their task: they are written again for the new row.
    if (attributeColumns.contains(QStringLiteral("Task_ID")))
        rowMoveExecute(storage,
                       QStringLiteral("INSERT INTO Tasks_Attributes (%1) SELECT %2 FROM Tasks_Attributes WHERE Task_ID = :From;")
                           .arg(rowMoveQuotedList(attributeColumns), attributeValues.join(QStringLiteral(", "))),
                       from, to);
    rowMoveExecute(storage, QStringLiteral("DELETE FROM Tasks_Attributes WHERE Task_ID = :From;"), from, to);
    rowMoveExecute(storage, QStringLiteral("DELETE FROM Tasks WHERE ID = :From;"), from, to);
    CSqlQueryPtr renumber = storage->GetQuery(QStringLiteral("UPDATE Tasks SET Task_Number = :Number WHERE ID = :ID;"));
    renumber->bindValue(QStringLiteral(":Number"), number);
    renumber->bindValue(QStringLiteral(":ID"), to);
    renumber->execute();
    // The baselines name tasks by their rows: the values follow the task to its new row.
    if (fitsARow(from) && fitsARow(to))
        for (CBaseLine *baseLine : project.GetBaseLines())
            baseLine->MoveEntry(std::int32_t(from), std::int32_t(to));
}
