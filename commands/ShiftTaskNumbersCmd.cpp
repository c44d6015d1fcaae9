#include "commands/ShiftTaskNumbersCmd.h"

#include "commands/CommandSupport.h"
#include "model/Task.h"
#include "model/TasksContainer.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <typeinfo>

namespace {

const QString kUndoTrigger = QStringLiteral("_Tasks_u_undo_trigger");

// Whether Task_Number has a unique index, as the tables of files written by earlier versions do:
// SQLite checks such an index row by row, so no single UPDATE can shift the numbers up.
bool taskNumbersUniquelyIndexed(ISqlStorage &storage) {
    QStringList unique;
    {
        CSqlQueryPtr indexes = storage.GetQuery(QStringLiteral("PRAGMA index_list(Tasks);"));
        indexes->execute();
        while (indexes->next())
            if (indexes->value(QStringLiteral("unique")).toInt() != 0)
                unique << indexes->value(QStringLiteral("name")).toString();
    }
    for (const QString &index : unique) {
        CSqlQueryPtr columns = storage.GetQuery(QStringLiteral("PRAGMA index_info(\"%1\");")
                                                    .arg(QString(index).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
        columns->execute();
        while (columns->next())
            if (columns->value(QStringLiteral("name")).toString() == QLatin1String("Task_Number"))
                return true;
    }
    return false;
}

// Moves the numbers with the undo trigger of Tasks set aside: the command undoes itself, and
// logging every row it moves would cost more than moving it. One UPDATE; a file whose numbers
// are uniquely indexed takes two, the numbers passing through their negatives. All or nothing: a
// failure leaves numbers and trigger as they were. logged keeps the trigger.
void shiftRows(ISqlStorage &storage, int first, int delta, bool logged) {
    QString trigger;
    if (!logged) {
        CSqlQueryPtr query = storage.GetQuery(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :name;"));
        query->bindValue(QStringLiteral(":name"), kUndoTrigger);
        query->execute();
        if (query->next())
            trigger = query->value(0).toString();
    }
    const bool uniquelyIndexed = taskNumbersUniquelyIndexed(storage);
    storage.ExecuteScript(QStringLiteral("SAVEPOINT kvt_shift;"));
    try {
        if (!trigger.isEmpty())
            storage.ExecuteScript(QStringLiteral("DROP TRIGGER %1;").arg(kUndoTrigger));
        CSqlQueryPtr shift = storage.GetQuery(
            uniquelyIndexed
                ? QStringLiteral("UPDATE Tasks SET Task_Number = -(Task_Number + :delta) WHERE Task_Number >= :first;")
                : QStringLiteral("UPDATE Tasks SET Task_Number = Task_Number + :delta WHERE Task_Number >= :first;"));
        shift->bindValue(QStringLiteral(":delta"), delta);
        shift->bindValue(QStringLiteral(":first"), first);
        shift->execute();
        shift.reset();
        if (uniquelyIndexed)
            storage.ExecuteScript(QStringLiteral("UPDATE Tasks SET Task_Number = -Task_Number WHERE Task_Number < 0;"));
        if (!trigger.isEmpty())
            storage.ExecuteScript(trigger + QLatin1Char(';'));
    } catch (...) {
        storage.ExecuteScript(QStringLiteral("ROLLBACK TO kvt_shift; RELEASE kvt_shift;"));
        throw;
    }
    storage.ExecuteScript(QStringLiteral("RELEASE kvt_shift;"));
}

}  // namespace

void CShiftTaskNumbersCmd::shift(int first, int delta) {
    if (!m_storage || delta == 0)
        return;
    shiftRows(*m_storage, first, delta, m_logged);
    // The change report the undo log would have given: an update of every moved row.
    ChangedTablesMap tables;
    ChangedTable &changed = tables[QStringLiteral("Tasks")];
    if (m_tasks) {
        const QList<ITask *> sorted = m_tasks->getSortedObjects();
        const auto begin = std::lower_bound(sorted.cbegin(), sorted.cend(), first, [](const ITask *task, int number) {
            return !task || task->GetNumber() < number;
        });
        // The shift keeps number order, so the container follows all moved tasks at once.
        for (auto at = begin; at != sorted.cend(); ++at) {
            // Tasks are CTask objects: the exact type is checked without a walk of the hierarchy.
            auto *task = *at && typeid(**at) == typeid(CTask) ? static_cast<CTask *>(*at) : dynamic_cast<CTask *>(*at);
            if (!task)
                continue;
            task->setNumber(task->GetNumber() + delta);
            changed.rows.emplace_hint(changed.rows.end(), task->GetID().value(), SQL_MODIFICATION_UPDATE);
        }
        m_tasks->NumbersShifted(first, delta);
    }
    changed.bits = SQL_MODIFICATION_UPDATE;
    if (m_engine)
        QMetaObject::invokeMethod(m_engine, "emitOnProjectModified", Qt::DirectConnection, Q_ARG(bool, false),
                                  Q_ARG(ChangedTablesMap, tables));
}
