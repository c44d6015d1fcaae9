#include "commands/ShiftTaskNumbersCmd.h"

#include "commands/CommandSupport.h"
#include "model/Task.h"
#include "model/TasksContainer.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QMetaObject>

#include <algorithm>

namespace {

const QString kUndoTrigger = QStringLiteral("_Tasks_u_undo_trigger");

// Runs the two statements of a shift with the undo trigger of Tasks set aside: the command undoes
// itself, and logging every row it moves would cost more than moving it. All or nothing: a
// failure leaves numbers and trigger as they were.
void shiftRows(ISqlStorage &storage, int first, int delta) {
    QString trigger;
    {
        CSqlQueryPtr query = storage.GetQuery(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :name;"));
        query->bindValue(QStringLiteral(":name"), kUndoTrigger);
        query->execute();
        if (query->next())
            trigger = query->value(0).toString();
    }
    storage.ExecuteScript(QStringLiteral("SAVEPOINT kvt_shift;"));
    try {
        if (!trigger.isEmpty())
            storage.ExecuteScript(QStringLiteral("DROP TRIGGER %1;").arg(kUndoTrigger));
        CSqlQueryPtr away = storage.GetQuery(
            QStringLiteral("UPDATE Tasks SET Task_Number = -(Task_Number + :delta) WHERE Task_Number >= :first;"));
        away->bindValue(QStringLiteral(":delta"), delta);
        away->bindValue(QStringLiteral(":first"), first);
        away->execute();
        away.reset();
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
    shiftRows(*m_storage, first, delta);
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
            auto *task = dynamic_cast<CTask *>(*at);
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
