#include "commands/TaskRowInsert.h"

#include "model/Task.h"
#include "model/TaskRecord.h"
#include "storage/SqlQuery.h"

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
        m_attributes = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES (NULL, ?1, ?2, ?3);"));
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

    CSqlQuery &attributes = *m_attributes;
    attributes.bindIntAt(1, id.value());
    attributes.bindBoolAt(2, record.expanded);
    attributes.bindBoolAt(3, record.rollup);
    attributes.executeBound();
    return id;
}
