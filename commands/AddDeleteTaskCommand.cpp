#include "commands/AddDeleteTaskCommand.h"

#include "commands/CommandSupport.h"
#include "model/Task.h"
#include "model/Project.h"
#include "storage/SqlQuery.h"

#include <QMetaObject>
#include <QVariant>

using kvt::commands::inTransaction;
using kvt::commands::reportChange;

namespace {

QVariant idOrNull(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

// A task's texts are stored as empty texts, never as NULL.
QString textOf(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// The first insertion of a task: its Tasks and Tasks_Attributes rows from its stored values.
// Returns the task's identifier (the new one when the task had none).
DBOID insertTaskRows(ISqlStorage *storage, const CTask &task) {
    const TaskRecord record = task.storedRecord();
    CSqlQueryPtr query = storage->GetQuery();
    query->prepare(QStringLiteral(
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Address, "
        "Task_Subaddress, Task_Type, Constraint_Type, Constraint_Date, Actual_Start, Actual_Finish, Priority, "
        "Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Accrue_Type, Fixed_Cost, Calendar_ID, "
        "Overtime_Work, Ignore_Resource_Calendars, External_ID, External_Path) VALUES (:ID, :Parent_ID, "
        ":Task_Number, :Task_Name, :Task_Notes, :Task_Hyperlink, :Task_Address, :Task_Subaddress, :Task_Type, "
        ":Constraint_Type, :Constraint_Date, :Actual_Start, :Actual_Finish, :Priority, :Estimated_Flag, "
        ":Milestone_Flag, :Duration_Display_Type, :Task_Accrue_Type, :Fixed_Cost, :Calendar_ID, :Overtime_Work, "
        ":Ignore_Resource_Calendars, :External_ID, :External_Path);"));
    query->bindValue(QStringLiteral(":ID"), idOrNull(record.id));
    query->bindValue(QStringLiteral(":Parent_ID"),
                     (isValid(record.parentId) ? record.parentId : CTask::ProjectSummaryTaskID).value());
    query->bindValue(QStringLiteral(":Task_Number"), record.number);
    query->bindValue(QStringLiteral(":Task_Name"), textOf(record.name));
    query->bindValue(QStringLiteral(":Task_Notes"), textOf(record.notes));
    query->bindValue(QStringLiteral(":Task_Hyperlink"), textOf(record.hyperlink));
    query->bindValue(QStringLiteral(":Task_Address"),
                     textOf(record.hyperlinkAddress));
    query->bindValue(QStringLiteral(":Task_Subaddress"),
                     textOf(record.hyperlinkSubAddress));
    query->bindValue(QStringLiteral(":Task_Type"), toStored(record.taskType));
    query->bindValue(QStringLiteral(":Constraint_Type"), toStored(record.constraintType));
    query->bindValue(QStringLiteral(":Constraint_Date"), record.constraintDate);
    query->bindValue(QStringLiteral(":Actual_Start"), record.actualStart);
    query->bindValue(QStringLiteral(":Actual_Finish"), record.actualFinish);
    query->bindValue(QStringLiteral(":Priority"), record.priority);
    query->bindValue(QStringLiteral(":Estimated_Flag"), record.estimated);
    query->bindValue(QStringLiteral(":Milestone_Flag"), record.milestone);
    query->bindValue(QStringLiteral(":Duration_Display_Type"), toStored(record.durationDisplayType.value()));
    query->bindValue(QStringLiteral(":Task_Accrue_Type"), toStored(record.fixedCostAccrual));
    query->bindValue(QStringLiteral(":Fixed_Cost"), record.fixedCost);
    query->bindValue(QStringLiteral(":Calendar_ID"), idOrNull(record.calendarId));
    query->bindValue(QStringLiteral(":Overtime_Work"), qlonglong(record.plannedOvertimeWork.value()));
    query->bindValue(QStringLiteral(":Ignore_Resource_Calendars"), record.ignoreResourceCalendars);
    query->bindValue(QStringLiteral(":External_ID"), idOrNull(record.externalId));
    query->bindValue(QStringLiteral(":External_Path"), record.externalPath);
    query->execute();
    const DBOID id = isValid(record.id) ? record.id : DBOID(int(query->lastInsertRowId()));

    query->prepare(QStringLiteral("INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES "
                                  "(:ID, :Task_ID, :Expanded_Flag, :Rollup_Flag);"));
    query->bindValue(QStringLiteral(":ID"), QVariant());
    query->bindValue(QStringLiteral(":Task_ID"), id.value());
    query->bindValue(QStringLiteral(":Expanded_Flag"), record.expanded);
    query->bindValue(QStringLiteral(":Rollup_Flag"), record.rollup);
    query->execute();
    return id;
}

}  // namespace

CBaseAddDeleteTaskCommand::CBaseAddDeleteTaskCommand(QObject *engine, ISqlStorage *storage, CProject *project,
                                                     CTask *task, bool filed)
    : m_engine(engine), m_storage(storage), m_project(project), m_task(task), m_everFiled(filed) {}

CBaseAddDeleteTaskCommand::~CBaseAddDeleteTaskCommand() {
    if (!m_everFiled)
        delete m_task;
}

void CBaseAddDeleteTaskCommand::insertRows() {
    if (!m_task || !m_storage)
        return;
    DBOID id = m_task->GetID();
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        if (m_rows.isEmpty())
            id = insertTaskRows(m_storage, *m_task);
        else
            m_rows.restore(m_storage);
    });
    m_task->setID(id);
    // The texts as stored: '' rather than null, so that an undone text edit writes '' back.
    const TaskRecord stored = m_task->storedRecord();
    m_task->setName(textOf(stored.name));
    m_task->setNotes(textOf(stored.notes));
    m_task->setHyperlink(textOf(stored.hyperlink));
    m_task->setHyperlinkAddress(textOf(stored.hyperlinkAddress));
    m_task->setHyperlinkSubAddress(textOf(stored.hyperlinkSubAddress));
    if (m_project) {
        if (auto *held = dynamic_cast<CTask *>(m_project->tasks().findById(id))) {
            // Already read back by a reload: that object stays, this one retires.
            m_project->retire(m_task);
            m_task = held;
        } else {
            m_project->tasks().add(m_task);
        }
        m_everFiled = true;
    }
    reportChange(m_engine, tables);
    emitEngineSignal("onTaskAdded", m_task->GetNumber());
}

void CBaseAddDeleteTaskCommand::deleteRows() {
    if (!m_task || !m_storage)
        return;
    const DBOID id = m_task->GetID();
    CStoredRows rows;
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        rows.capture(m_storage, QStringLiteral("Tasks"), QStringLiteral("ID"), id.value());
        rows.capture(m_storage, QStringLiteral("Tasks_Attributes"), QStringLiteral("Task_ID"), id.value());
        rows.capture(m_storage, QStringLiteral("Recurrent_Tasks"), QStringLiteral("Task_ID"), id.value());
        CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("DELETE FROM Tasks WHERE (ID = :ID);"));
        query->bindValue(QStringLiteral(":ID"), id.value());
        query->execute();
    });
    m_rows = rows;
    if (m_project) {
        if (auto *held = dynamic_cast<CTask *>(m_project->tasks().findById(id)))
            m_task = held;
        m_project->tasks().Remove(id);
        m_project->retire(m_task);
    }
    reportChange(m_engine, tables);
    emitEngineSignal("onTaskDeleted", m_task->GetNumber());
}

void CBaseAddDeleteTaskCommand::emitEngineSignal(const char *signal, int number) const {
    if (m_engine && m_engine->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(
                        (QByteArray(signal) + "(int)").constData())) >= 0)
        QMetaObject::invokeMethod(m_engine, signal, Qt::DirectConnection, Q_ARG(int, number));
}
