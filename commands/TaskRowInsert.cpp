#include "commands/TaskRowInsert.h"

#include "model/Task.h"
#include "model/TaskRecord.h"
#include "storage/SqlQuery.h"

#include <stdexcept>

namespace {

// The parameters of the Tasks statement, numbered in the order the text names them.
enum TaskRowParameter {
    kTaskRowId = 1, kTaskRowParent, kTaskRowNumber, kTaskRowName, kTaskRowNotes, kTaskRowHyperlink, kTaskRowAddress,
    kTaskRowSubaddress, kTaskRowType, kTaskRowConstraintType, kTaskRowConstraintDate, kTaskRowActualStart,
    kTaskRowActualFinish, kTaskRowPriority, kTaskRowEstimated, kTaskRowMilestone, kTaskRowDurationDisplay,
    kTaskRowAccrue, kTaskRowFixedCost, kTaskRowCalendar, kTaskRowOvertimeWork, kTaskRowIgnoreCalendars,
    kTaskRowExternalId, kTaskRowExternalPath
};

// A task's texts are stored as empty texts, never as NULL.
QString taskRowText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

void bindTaskRowIdOrNull(CSqlQuery &query, int index, const DBOID &id) {
    if (isValid(id))
        query.bindIntAt(index, id.value());
    else
        query.bindNullAt(index);
}

}  // namespace

DBOID CTaskRowInsert::insert(const TaskRecord &record) {
    if (!m_task) {
        m_task = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Address, "
            "Task_Subaddress, Task_Type, Constraint_Type, Constraint_Date, Actual_Start, Actual_Finish, Priority, "
            "Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Accrue_Type, Fixed_Cost, Calendar_ID, "
            "Overtime_Work, Ignore_Resource_Calendars, External_ID, External_Path) VALUES (:ID, :Parent_ID, "
            ":Task_Number, :Task_Name, :Task_Notes, :Task_Hyperlink, :Task_Address, :Task_Subaddress, :Task_Type, "
            ":Constraint_Type, :Constraint_Date, :Actual_Start, :Actual_Finish, :Priority, :Estimated_Flag, "
            ":Milestone_Flag, :Duration_Display_Type, :Task_Accrue_Type, :Fixed_Cost, :Calendar_ID, :Overtime_Work, "
            ":Ignore_Resource_Calendars, :External_ID, :External_Path);"));
    }
    CSqlQuery &task = *m_task;
    bindTaskRowIdOrNull(task, kTaskRowId, record.id);
    task.bindIntAt(kTaskRowParent, (isValid(record.parentId) ? record.parentId : CTask::ProjectSummaryTaskID).value());
    task.bindIntAt(kTaskRowNumber, record.number);
    task.bindTextAt(kTaskRowName, taskRowText(record.name));
    task.bindTextAt(kTaskRowNotes, taskRowText(record.notes));
    task.bindTextAt(kTaskRowHyperlink, taskRowText(record.hyperlink));
    task.bindTextAt(kTaskRowAddress, taskRowText(record.hyperlinkAddress));
    task.bindTextAt(kTaskRowSubaddress, taskRowText(record.hyperlinkSubAddress));
    task.bindIntAt(kTaskRowType, toStored(record.taskType));
    task.bindIntAt(kTaskRowConstraintType, toStored(record.constraintType));
    task.bindDateTimeAt(kTaskRowConstraintDate, record.constraintDate);
    task.bindDateTimeAt(kTaskRowActualStart, record.actualStart);
    task.bindDateTimeAt(kTaskRowActualFinish, record.actualFinish);
    task.bindIntAt(kTaskRowPriority, record.priority);
    task.bindBoolAt(kTaskRowEstimated, record.estimated);
    task.bindBoolAt(kTaskRowMilestone, record.milestone);
    task.bindIntAt(kTaskRowDurationDisplay, toStored(record.durationDisplayType.value()));
    task.bindIntAt(kTaskRowAccrue, toStored(record.fixedCostAccrual));
    task.bindDoubleAt(kTaskRowFixedCost, record.fixedCost);
    bindTaskRowIdOrNull(task, kTaskRowCalendar, record.calendarId);
    task.bindIntAt(kTaskRowOvertimeWork, record.plannedOvertimeWork.value());
    task.bindBoolAt(kTaskRowIgnoreCalendars, record.ignoreResourceCalendars);
    bindTaskRowIdOrNull(task, kTaskRowExternalId, record.externalId);
    task.bindTextAt(kTaskRowExternalPath, record.externalPath);
    task.executeBound();
    const DBOID id = isValid(record.id) ? record.id : DBOID(int(task.lastInsertRowId()));

    const bool continues = m_queuedCount > 0 && id.value() == m_queuedFirst + m_queuedCount &&
                           record.expanded == m_queuedExpanded && record.rollup == m_queuedRollup;
    if (!continues) {
        writeQueued();
        m_queuedFirst = id.value();
        m_queuedExpanded = record.expanded;
        m_queuedRollup = record.rollup;
    }
    ++m_queuedCount;
    if (!m_queueAttributes)
        writeQueued();
    return id;
}

void CTaskRowInsert::writeQueued() {
    if (m_queuedCount == 0)
        return;
    if (!m_attributes)
        m_attributes = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) SELECT NULL, ID, ?1, ?2 FROM Tasks "
            "WHERE ID >= ?3 AND ID <= ?4 ORDER BY ID;"));
    CSqlQuery &attributes = *m_attributes;
    attributes.bindBoolAt(1, m_queuedExpanded);
    attributes.bindBoolAt(2, m_queuedRollup);
    attributes.bindIntAt(3, m_queuedFirst);
    attributes.bindIntAt(4, m_queuedFirst + m_queuedCount - 1);
    attributes.executeBound();
    if (attributes.changes() != m_queuedCount)
        throw std::logic_error("The attribute rows of new tasks were not all written.");
    m_queuedCount = 0;
}
