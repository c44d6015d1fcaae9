// Opening a document whose project row is stored on another row than its own: the row without a
// parent that holds the tasks is not row 1. The program knows the project row by its row (the
// project summary task, the exports' project, the sheets' row 0), so such a plan opened as it
// stands had no project: its row was read as a task, and every export failed. The row is moved to
// its own place in the document's database before the model is read, the tasks below it, its
// assignments, links, values and baseline values with it, without an undo step (opening is no
// edit); the file changes when the document is saved, and the opening warning says so. Which row
// is the project's is said by the rule the stored counts follow (StoredProjectRow.h).

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/BaseLine.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/StoredProjectRow.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>

using namespace kvt::load;

namespace {

// The columns of a table, in their order.
QStringList columnsOf(ISqlStorage *storage, const QString &table) {
    QStringList columns;
    forEachRow(storage, QStringLiteral("PRAGMA table_info(\"%1\");").arg(table),
               [&](const CSqlQuery &row) { columns << row.value(QStringLiteral("name")).toString(); });
    return columns;
}

QString quoted(const QString &column) { return QLatin1Char('"') + column + QLatin1Char('"'); }

QString quotedList(const QStringList &columns) {
    QStringList named;
    for (const QString &column : columns)
        named << quoted(column);
    return named.join(QStringLiteral(", "));
}

void execute(ISqlStorage *storage, const QString &sql, qint64 from) {
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(QStringLiteral(":From"), from);
    query->execute();
}

// A task number no row holds: files of earlier versions keep the numbers in a UNIQUE index, so
// the copy of the project's row holds this one while the row it was stored on still exists.
qint64 numberNoRowHolds(ISqlStorage *storage, qint64 from) {
    for (qint64 number = from > 0 ? -from : -1;; --number) {
        bool taken = false;
        forEachRow(storage, QStringLiteral("SELECT 1 FROM Tasks WHERE Task_Number = :Number LIMIT 1;"),
                   QStringLiteral(":Number"), QVariant(number), [&](const CSqlQuery &) { taken = true; });
        if (!taken)
            return number;
    }
}

}  // namespace

void CScheduleEngine::moveProjectRowHome() {
    const qint64 home = CTask::ProjectSummaryTaskID.value();
    std::optional<qint64> stored;
    forEachRow(m_storage, QStringLiteral("SELECT (%1);").arg(storedProjectRowSql(QStringLiteral("Tasks"))),
               [&](const CSqlQuery &row) {
                   if (!row.value(0).isNull())
                       stored = row.int64At(0);
               });
    // On its own row already, or none is the project's: nothing says which row to move.
    if (!stored || *stored == home)
        return;
    const qint64 from = *stored;
    QString name;
    QVariant number;
    forEachRow(m_storage, QStringLiteral("SELECT Task_Name, Task_Number FROM Tasks WHERE ID = :ID;"), QStringLiteral(":ID"),
               QVariant(from), [&](const CSqlQuery &row) {
                   name = row.value(0).toString();
                   number = row.value(1);
               });
    const qint64 aside = numberNoRowHolds(m_storage, from);

    const QStringList taskColumns = columnsOf(m_storage, QStringLiteral("Tasks"));
    QStringList values;
    for (const QString &column : taskColumns)
        values << (column == QLatin1String("ID")            ? QString::number(home)
                   : column == QLatin1String("Task_Number") ? QString::number(aside)
                                                            : quoted(column));
    QStringList attributeColumns = columnsOf(m_storage, QStringLiteral("Tasks_Attributes"));
    attributeColumns.removeAll(QStringLiteral("ID"));
    QStringList attributeValues;
    for (const QString &column : attributeColumns)
        attributeValues << (column == QLatin1String("Task_ID") ? QString::number(home) : quoted(column));
    writeWithoutUndoStep(m_storage, [&] {
        // A copy on the project's own row first, so that every reference may point at it; then
        // the references; then the row it was stored on goes, and the copy takes its number.
        execute(m_storage,
                QStringLiteral("INSERT INTO Tasks (%1) SELECT %2 FROM Tasks WHERE ID = :From;")
                    .arg(quotedList(taskColumns), values.join(QStringLiteral(", "))),
                from);
        const QString to = QString::number(home);
        for (const auto &[table, column] : {std::pair{"Tasks", "Parent_ID"}, std::pair{"Assignments", "Task_ID"},
                                            std::pair{"Tasks_Linkage", "Predecessor_Task_ID"},
                                            std::pair{"Tasks_Linkage", "Successor_Task_ID"},
                                            std::pair{"Recurrent_Tasks", "Task_ID"}, std::pair{"Issues", "Task_ID"}}) {
            // Documents of earlier versions may lack a table or a column.
            if (!columnsOf(m_storage, QLatin1String(table)).contains(QLatin1String(column)))
                continue;
            execute(m_storage,
                    QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = :From;")
                        .arg(QLatin1String(table), QLatin1String(column), to),
                    from);
        }
        // Its values may not change their task: they are written again for the project's row.
        if (attributeColumns.contains(QStringLiteral("Task_ID")))
            execute(m_storage,
                    QStringLiteral("INSERT INTO Tasks_Attributes (%1) SELECT %2 FROM Tasks_Attributes WHERE Task_ID = :From;")
                        .arg(quotedList(attributeColumns), attributeValues.join(QStringLiteral(", "))),
                    from);
        execute(m_storage, QStringLiteral("DELETE FROM Tasks WHERE ID = :From;"), from);
        CSqlQueryPtr renumber = m_storage->GetQuery(QStringLiteral("UPDATE Tasks SET Task_Number = :Number WHERE ID = :ID;"));
        renumber->bindValue(QStringLiteral(":Number"), number);
        renumber->bindValue(QStringLiteral(":ID"), home);
        renumber->execute();
    });
    // The baselines name tasks by their rows: the project's values follow it to its own row.
    if (from >= std::numeric_limits<std::int32_t>::min() && from <= std::numeric_limits<std::int32_t>::max())
        for (CBaseLine *baseLine : m_project->GetBaseLines())
            baseLine->MoveEntry(std::int32_t(from), std::int32_t(home));
    m_openingRepairs << QCoreApplication::translate("CScheduleEngine",
                                                    "The project summary task \"%1\": the file stored it on row %2, not "
                                                    "on the project's own row; it is on its own row again.")
                            .arg(name)
                            .arg(from);
}
