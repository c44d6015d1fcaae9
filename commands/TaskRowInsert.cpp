#include "commands/TaskRowInsert.h"

#include "model/Task.h"
#include "model/TaskRecord.h"
#include "storage/SqlQuery.h"

#include <QVariant>

namespace {

QVariant taskRowIdOrNull(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

// A task's texts are stored as empty texts, never as NULL.
QString taskRowText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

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
            "INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:ID, :Task_ID, "
            ":Expanded_Flag, :Rollup_Flag);"));
    }
    CSqlQuery *query = m_task.get();
    query->bindValue(QStringLiteral(":ID"), taskRowIdOrNull(record.id));
    query->bindValue(QStringLiteral(":Parent_ID"),
                     (isValid(record.parentId) ? record.parentId : CTask::ProjectSummaryTaskID).value());
    query->bindValue(QStringLiteral(":Task_Number"), record.number);
    query->bindValue(QStringLiteral(":Task_Name"), taskRowText(record.name));
    query->bindValue(QStringLiteral(":Task_Notes"), taskRowText(record.notes));
    query->bindValue(QStringLiteral(":Task_Hyperlink"), taskRowText(record.hyperlink));
    query->bindValue(QStringLiteral(":Task_Address"), taskRowText(record.hyperlinkAddress));
    query->bindValue(QStringLiteral(":Task_Subaddress"), taskRowText(record.hyperlinkSubAddress));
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
    query->bindValue(QStringLiteral(":Calendar_ID"), taskRowIdOrNull(record.calendarId));
    query->bindValue(QStringLiteral(":Overtime_Work"), qlonglong(record.plannedOvertimeWork.value()));
    query->bindValue(QStringLiteral(":Ignore_Resource_Calendars"), record.ignoreResourceCalendars);
    query->bindValue(QStringLiteral(":External_ID"), taskRowIdOrNull(record.externalId));
    query->bindValue(QStringLiteral(":External_Path"), record.externalPath);
    query->execute();
    const DBOID id = isValid(record.id) ? record.id : DBOID(int(query->lastInsertRowId()));

    query = m_attributes.get();
    query->bindValue(QStringLiteral(":ID"), QVariant());
    query->bindValue(QStringLiteral(":Task_ID"), id.value());
    query->bindValue(QStringLiteral(":Expanded_Flag"), record.expanded);
    query->bindValue(QStringLiteral(":Rollup_Flag"), record.rollup);
    query->execute();
    return id;
}
