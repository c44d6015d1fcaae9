/*
 * Inserts new tasks with as few statements as possible: Tasks rows of known ID are collected into
 * multi-row INSERTs, and the attribute rows of consecutive IDs with equal flags are written by one
 * INSERT from SELECT. insert decides whether a row waits or is written at once, and extends or
 * closes the current run of attribute rows. writeQueued writes the waiting Tasks rows before the
 * attribute rows that are selected from them. When queuing is on, call writeQueued after the last
 * insert, as the final rows may still be waiting.
 */
#include "commands/TaskRowInsert.h"

#include "model/Task.h"
#include "model/TaskRecord.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"

#include <stdexcept>

namespace {

// The parameters of the Tasks statement, numbered in the order the text names them.
enum TaskRowParameter {
    // Starts at 1 because SQLite numbers parameters from 1. A new column must take the same place
    // here, in kTaskRowColumns and in insertOne's VALUES list, or values land in the wrong
    // columns.
    kTaskRowId = 1, kTaskRowParent, kTaskRowNumber, kTaskRowName, kTaskRowNotes, kTaskRowHyperlink, kTaskRowAddress,
    kTaskRowSubaddress, kTaskRowType, kTaskRowConstraintType, kTaskRowConstraintDate, kTaskRowActualStart,
    kTaskRowActualFinish, kTaskRowPriority, kTaskRowEstimated, kTaskRowMilestone, kTaskRowDurationDisplay,
    kTaskRowAccrue, kTaskRowFixedCost, kTaskRowCalendar, kTaskRowOvertimeWork, kTaskRowIgnoreCalendars,
    kTaskRowExternalId, kTaskRowExternalPath
};

// A task's texts are stored as empty texts, never as NULL.
QString taskRowText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// For the row's own ID, NULL makes SQLite assign one, which insert then reads back; for a calendar
// or external ID it stores that there is none.
void bindTaskRowIdOrNull(CSqlQuery &query, int index, const DBOID &id) {
    if (isValid(id))
        query.bindIntAt(index, id.value());
    else
        query.bindNullAt(index);
}

// The columns of the Tasks statement, in the order of TaskRowParameter.
const char *const kTaskRowColumns =
    "ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Address, Task_Subaddress, Task_Type, "
    "Constraint_Type, Constraint_Date, Actual_Start, Actual_Finish, Priority, Estimated_Flag, Milestone_Flag, "
    "Duration_Display_Type, Task_Accrue_Type, Fixed_Cost, Calendar_ID, Overtime_Work, Ignore_Resource_Calendars, "
    "External_ID, External_Path";
// Holds as long as the external path is the last enumerator: 24 parameters a row.
constexpr int kTaskRowParameters = kTaskRowExternalPath;

// Binds the row's values to the parameters after offset (the parameters of one row of a statement).
void bindTaskRow(CSqlQuery &task, int offset, const TaskRecord &record) {
    // In a multi-row statement the third row has offset 48, so its Task_Number is parameter 48 + 3
    // = 51. A single row uses offset 0.
    bindTaskRowIdOrNull(task, offset + kTaskRowId, record.id);
    // A record without a parent is placed under the project summary task, so the column does not
    // become NULL.
    task.bindIntAt(offset + kTaskRowParent,
                   (isValid(record.parentId) ? record.parentId : CTask::ProjectSummaryTaskID).value());
    task.bindIntAt(offset + kTaskRowNumber, record.number);
    task.bindTextAt(offset + kTaskRowName, taskRowText(record.name));
    task.bindTextAt(offset + kTaskRowNotes, taskRowText(record.notes));
    task.bindTextAt(offset + kTaskRowHyperlink, taskRowText(record.hyperlink));
    task.bindTextAt(offset + kTaskRowAddress, taskRowText(record.hyperlinkAddress));
    task.bindTextAt(offset + kTaskRowSubaddress, taskRowText(record.hyperlinkSubAddress));
    task.bindIntAt(offset + kTaskRowType, toStored(record.taskType));
    task.bindIntAt(offset + kTaskRowConstraintType, toStored(record.constraintType));
    task.bindDateTimeAt(offset + kTaskRowConstraintDate, record.constraintDate);
    task.bindDateTimeAt(offset + kTaskRowActualStart, record.actualStart);
    task.bindDateTimeAt(offset + kTaskRowActualFinish, record.actualFinish);
    task.bindIntAt(offset + kTaskRowPriority, record.priority);
    task.bindBoolAt(offset + kTaskRowEstimated, record.estimated);
    task.bindBoolAt(offset + kTaskRowMilestone, record.milestone);
    task.bindIntAt(offset + kTaskRowDurationDisplay, toStored(record.durationDisplayType.value()));
    task.bindIntAt(offset + kTaskRowAccrue, toStored(record.fixedCostAccrual));
    task.bindDoubleAt(offset + kTaskRowFixedCost, record.fixedCost);
    bindTaskRowIdOrNull(task, offset + kTaskRowCalendar, record.calendarId);
    task.bindIntAt(offset + kTaskRowOvertimeWork, record.plannedOvertimeWork.value());
    task.bindBoolAt(offset + kTaskRowIgnoreCalendars, record.ignoreResourceCalendars);
    bindTaskRowIdOrNull(task, offset + kTaskRowExternalId, record.externalId);
    task.bindTextAt(offset + kTaskRowExternalPath, record.externalPath);
}

}  // namespace

// The statement is prepared at the first call and reused. SQLite numbers named parameters by first
// appearance, which lets bindTaskRow fill them by index just like the ? marks of a batch.
void CTaskRowInsert::insertOne(const TaskRecord &record) {
    if (!m_task) {
        m_task = m_storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (%1) VALUES (:ID, :Parent_ID, "
            ":Task_Number, :Task_Name, :Task_Notes, :Task_Hyperlink, :Task_Address, :Task_Subaddress, :Task_Type, "
            ":Constraint_Type, :Constraint_Date, :Actual_Start, :Actual_Finish, :Priority, :Estimated_Flag, "
            ":Milestone_Flag, :Duration_Display_Type, :Task_Accrue_Type, :Fixed_Cost, :Calendar_ID, :Overtime_Work, "
            ":Ignore_Resource_Calendars, :External_ID, :External_Path);").arg(QLatin1String(kTaskRowColumns)));
    }
    bindTaskRow(*m_task, 0, record);
    m_task->executeBound();
}

void CTaskRowInsert::writeBatchedRows() {
    if (m_batched.empty())
        return;
    const int count = int(m_batched.size());
    const auto make = [this](int rows) {
        QString text = QStringLiteral("INSERT INTO Tasks (%1) VALUES ").arg(QLatin1String(kTaskRowColumns));
        const QString row = QStringLiteral("(?") + QStringLiteral(", ?").repeated(kTaskRowParameters - 1) + QLatin1Char(')');
        for (int i = 0; i < rows; ++i)
            text += (i > 0 ? QStringLiteral(", ") : QString()) + row;
        return m_storage->GetQuery(text + QLatin1Char(';'));
    };
    // Two statements are cached: one for full batches, one for the last shorter batch. The shorter
    // one is rebuilt only when its row count differs, since the number of rows is part of the SQL
    // text.
    if (count == kRowsPerStatement && !m_batch)
        m_batch = make(count);
    if (count != kRowsPerStatement && (!m_tail || m_tailCount != count)) {
        m_tail = make(count);
        m_tailCount = count;
    }
    const CSqlQueryPtr &statement = count == kRowsPerStatement ? m_batch : m_tail;
    for (int i = 0; i < count; ++i)
        bindTaskRow(*statement, i * kTaskRowParameters, m_batched[std::size_t(i)]);
    try {
        statement->executeBound();
    } catch (const CSqlException &) {
        // The refused statement wrote nothing: the rows one at a time fail as they always did.
        for (const TaskRecord &record : m_batched)
            insertOne(record);
        // Reached only if each row went in on its own; the batch's error is still passed on.
        throw;
    }
    m_batched.clear();
}

DBOID CTaskRowInsert::insert(const TaskRecord &record) {
    // A task of a known ID waits in the batch, when the attribute rows wait too.
    const bool batched = m_queueAttributes && isValid(record.id);
    DBOID id = record.id;
    // The ID of such a row may come from the database, so it cannot wait. Waiting rows go first:
    // SQLite could otherwise hand out an ID that one of them already carries, and the rows would
    // lose their order.
    if (!batched) {
        writeBatchedRows();
        insertOne(record);
        if (!isValid(id))
            id = DBOID(int(m_task->lastInsertRowId()));
    }

    // The run is kept as a first ID and a count. With first 10 and count 3 it covers 10 to 12: ID
    // 13 with the same two flags extends it, while ID 14 or a changed flag closes it and starts a
    // new one.
    const bool continues = m_queuedCount > 0 && id.value() == m_queuedFirst + m_queuedCount &&
                           record.expanded == m_queuedExpanded && record.rollup == m_queuedRollup;
    if (!continues) {
        writeQueued();
        m_queuedFirst = id.value();
        m_queuedExpanded = record.expanded;
        m_queuedRollup = record.rollup;
    }
    ++m_queuedCount;
    // The record joins the batch only after an old run has been closed, so closing that run does
    // not write this row early. A full batch writes Tasks rows alone; the run of attribute rows
    // stays open across batches.
    if (batched) {
        m_batched.push_back(record);
        if (int(m_batched.size()) == kRowsPerStatement)
            writeBatchedRows();
    }
    // Without queuing each task's attribute row is written before insert returns, so every run has
    // length one.
    if (!m_queueAttributes)
        writeQueued();
    return id;
}

void CTaskRowInsert::writeQueued() {
    // The attribute INSERT selects from Tasks, so rows still waiting there would get no
    // attributes.
    writeBatchedRows();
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
    // The range includes both ends: first 10 and count 3 give 10 to 12.
    attributes.bindIntAt(4, m_queuedFirst + m_queuedCount - 1);
    attributes.executeBound();
    // An ID in the range without a Tasks row makes the count fall short, and this stops the insert
    // instead of leaving a task without attributes.
    if (attributes.changes() != m_queuedCount)
        throw std::logic_error("The attribute rows of new tasks were not all written.");
    m_queuedCount = 0;
}
