// Tasks: the whole table (joined with Tasks_Attributes) at load, and row by row after a
// database-only change. A task re-read after a change keeps its object, so views and commands
// that hold it stay valid; every stored column is copied into it.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"
#include "model/Task.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <utility>


using namespace kvt::load;

namespace {

// Of the attributes only the two flags: the view settings are read by the views.
const QString kTaskRows =
    QStringLiteral("SELECT Tasks.*, Tasks_Attributes.Expanded_Flag, Tasks_Attributes.Rollup_Flag, "
                   "Tasks_Attributes.ID AS Attributes_Row FROM Tasks "
                   "LEFT OUTER JOIN Tasks_Attributes ON Tasks.ID = Tasks_Attributes.Task_ID");

// The result columns of a task row by index, looked up by name once for all rows of a statement:
// a lookup by name for every column of every row was a tenth of opening a document.
struct TaskColumns {
    explicit TaskColumns(const CSqlQuery &row) {
        const auto at = [&](const char *column) { return row.columnIndex(QString::fromLatin1(column)); };
        id = at("ID");
        parentId = at("Parent_ID");
        number = at("Task_Number");
        name = at("Task_Name");
        notes = at("Task_Notes");
        hyperlink = at("Task_Hyperlink");
        address = at("Task_Address");
        subaddress = at("Task_Subaddress");
        taskType = at("Task_Type");
        constraintType = at("Constraint_Type");
        constraintDate = at("Constraint_Date");
        actualStart = at("Actual_Start");
        actualFinish = at("Actual_Finish");
        actualStop = at("Actual_Stop");
        priority = at("Priority");
        estimated = at("Estimated_Flag");
        milestone = at("Milestone_Flag");
        durationDisplayType = at("Duration_Display_Type");
        calendarId = at("Calendar_ID");
        accrual = at("Task_Accrue_Type");
        fixedCost = at("Fixed_Cost");
        overtimeWork = at("Overtime_Work");
        ignoreResourceCalendars = at("Ignore_Resource_Calendars");
        externalId = at("External_ID");
        externalPath = at("External_Path");
        expanded = at("Expanded_Flag");
        rollup = at("Rollup_Flag");
        attributesRow = at("Attributes_Row");
    }
    int id, parentId, number, name, notes, hyperlink, address, subaddress, taskType, constraintType, constraintDate,
        actualStart, actualFinish, actualStop, priority, estimated, milestone, durationDisplayType, calendarId, accrual,
        fixedCost, overtimeWork, ignoreResourceCalendars, externalId, externalPath, expanded, rollup, attributesRow;
};

TaskRecord readTaskRecord(const CSqlQuery &row, const TaskColumns &c) {
    TaskRecord task;
    task.id = DBOID(row.intAt(c.id));
    task.parentId = DBOID(row.intAt(c.parentId));
    task.number = row.intAt(c.number);
    task.name = checkedText(row, c.name, "Tasks", "Task_Name");
    task.notes = checkedText(row, c.notes, "Tasks", "Task_Notes");
    task.hyperlink = checkedText(row, c.hyperlink, "Tasks", "Task_Hyperlink");
    task.hyperlinkAddress = checkedText(row, c.address, "Tasks", "Task_Address");
    task.hyperlinkSubAddress = checkedText(row, c.subaddress, "Tasks", "Task_Subaddress");
    task.taskType = fromStored<ETaskType>(checkedCode(row, c.taskType, "Tasks", "Task_Type", 1, 5));
    task.constraintType =
        fromStored<ETaskConstraintType>(checkedCode(row, c.constraintType, "Tasks", "Constraint_Type", 1, 8));
    task.constraintDate = checkedDateTime(row, c.constraintDate, "Tasks", "Constraint_Date");
    task.actualStart = checkedDateTime(row, c.actualStart, "Tasks", "Actual_Start");
    task.actualFinish = checkedDateTime(row, c.actualFinish, "Tasks", "Actual_Finish");
    if (c.actualStop >= 0)
        task.actualStop = checkedDateTime(row, c.actualStop, "Tasks", "Actual_Stop");
    task.priority = checkedCode(row, c.priority, "Tasks", "Priority", 0, 1000);
    task.estimated = checkedFlag(row, c.estimated, "Tasks", "Estimated_Flag");
    task.milestone = checkedFlag(row, c.milestone, "Tasks", "Milestone_Flag");
    task.durationDisplayType = DurationType(
        fromStored<EDurationType>(checkedCode(row, c.durationDisplayType, "Tasks", "Duration_Display_Type", 1, 14)));
    task.calendarId = DBOID(row.intAt(c.calendarId));
    task.fixedCostAccrual =
        fromStored<EAccrueAtType>(checkedCodeOr(row, c.accrual, "Tasks", "Task_Accrue_Type", 1, 3, 3));
    task.fixedCost = row.doubleAt(c.fixedCost);
    task.plannedOvertimeWork = Duration(checkedAtLeast(row, c.overtimeWork, "Tasks", "Overtime_Work", 0));
    // The task edit writes this column: a reopened document must schedule as it was saved.
    task.ignoreResourceCalendars = checkedFlag(row, c.ignoreResourceCalendars, "Tasks", "Ignore_Resource_Calendars");
    task.externalId = DBOID(row.intAt(c.externalId));
    task.externalPath = checkedText(row, c.externalPath, "Tasks", "External_Path");
    // NULL for a task without an attributes row: both flags off.
    task.expanded = checkedFlag(row, c.expanded, "Tasks_Attributes", "Expanded_Flag", c.attributesRow);
    task.rollup = checkedFlag(row, c.rollup, "Tasks_Attributes", "Rollup_Flag", c.attributesRow);
    return task;
}

// A stored task whose actual finish or stop lies before its actual start: no edit stores such a
// pair. Scheduled as it stands the task would end before it began, moving its successors; a stop
// before the start would stay stored without any effect, hiding where the work done ends. Returns
// whether the task has an actual finish without an actual start, as earlier builds stored a finish
// typed on a task not started: opening the document gives it its start (repairStartlessFinishes).
bool checkActualDates(const CSqlQuery &row, const TaskColumns &c, const TaskRecord &task) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm");
    if (!task.actualStart.isValid())
        return task.actualFinish.isValid();
    const QString start = task.actualStart.toString(format);
    if (task.actualFinish.isValid() && task.actualFinish < task.actualStart)
        refuseRow(row, "Tasks", row.value(c.id),
                  QCoreApplication::translate("CScheduleEngine", "its actual finish %1 is before its actual start %2.")
                      .arg(task.actualFinish.toString(format), start),
                  QStringLiteral("Actual_Finish \"%1\" is before Actual_Start \"%2\".")
                      .arg(row.value(c.actualFinish).toString(), row.value(c.actualStart).toString()));
    if (task.actualStop.isValid() && task.actualStop < task.actualStart)
        refuseRow(row, "Tasks", row.value(c.id),
                  QCoreApplication::translate("CScheduleEngine",
                                              "the end of its work done (its stop) %1 is before its actual start %2.")
                      .arg(task.actualStop.toString(format), start),
                  QStringLiteral("Actual_Stop \"%1\" is before Actual_Start \"%2\".")
                      .arg(row.value(c.actualStop).toString(), row.value(c.actualStart).toString()));
    return false;
}

TaskRecord readTaskRecord(const CSqlQuery &row) { return readTaskRecord(row, TaskColumns(row)); }

// The stored number of a task row when it is no ID the sheet can show for it: NULL, a text, a real,
// binary data, 0 or a negative number, a number past the range of an ID, or for the project's own
// row (ID 1) anything but 0. Read as it stands such a number hides the task from the sheet and
// from exports, or puts it among the tasks as the project row. Nothing for a sound number.
std::optional<CScheduleEngine::DamagedTaskNumber> damagedNumber(const CSqlQuery &row, int index, const DBOID &id) {
    const auto tr = [](const char *text) { return QCoreApplication::translate("CScheduleEngine", text); };
    const bool projectRow = id == CTask::ProjectSummaryTaskID;
    QString stored;
    switch (row.columnType(index)) {
    case SQLITE_INTEGER: {
        const qint64 number = row.int64At(index);
        if (projectRow ? number == 0 : number >= 1 && number <= std::numeric_limits<int>::max())
            return std::nullopt;
        stored = QString::number(number);
        break;
    }
    case SQLITE_NULL:
        return CScheduleEngine::DamagedTaskNumber{id, tr("the file gave it no ID"), true, projectRow};
    case SQLITE_BLOB:
        return CScheduleEngine::DamagedTaskNumber{id, tr("the file gave it binary data for an ID"), false, projectRow};
    case SQLITE_TEXT:
        stored = QStringLiteral("\"%1\"").arg(row.textAt(index));
        break;
    default:
        stored = row.value(index).toString();
        break;
    }
    return CScheduleEngine::DamagedTaskNumber{id, tr("the file gave it the ID %1").arg(stored), false, projectRow};
}

// Every stored column of fresh into held; scheduling results and visibility stay.
void copyStoredColumns(CTask &held, const CTask &fresh) {
    const TaskRecord stored = fresh.storedRecord();
    held.CopyStoredAttributes(fresh);
    held.setActualStart(stored.actualStart);
    held.setActualFinish(stored.actualFinish);
    held.setActualStop(stored.actualStop);
    held.setPlannedOvertimeWork(stored.plannedOvertimeWork);
    if (held.storedRecord().rollup != stored.rollup)
        held.SetRollupFlag(stored.rollup);
}

}  // namespace

CTask *CScheduleEngine::ReadTaskRow(const CSqlQuery &row) {
    return new CTask(&m_project->tasks(), static_cast<IScheduleEngine *>(this), readTaskRecord(row));
}

void CScheduleEngine::LoadTasks() {
    CTasksContainer &tasks = m_project->tasks();
    // Objects still held from a former load are retired, never freed.
    while (auto *old = tasks.TakeLast())
        detach(old, tasks);
    tasks.reserve(tableRowCount(m_storage, "Tasks"));
    m_startlessFinishes.clear();
    m_damagedTaskNumbers.clear();
    std::optional<TaskColumns> columns;
    forEachRow(m_storage, kTaskRows + QLatin1Char(';'), [&](const CSqlQuery &row) {
        if (!columns)
            columns.emplace(row);
        TaskRecord record = readTaskRecord(row, *columns);
        if (checkActualDates(row, *columns, record))
            m_startlessFinishes.push_back(record.id);
        // Given its ID once the outline is known to be sound (renumberDamagedTasks); until then it
        // is named by its name alone.
        if (auto damaged = damagedNumber(row, columns->number, record.id)) {
            m_damagedTaskNumbers.push_back(std::move(*damaged));
            record.number = CTask::UnknownNumber;
        }
        tasks.add(new CTask(&tasks, static_cast<IScheduleEngine *>(this), std::move(record)));
    });
}

void CScheduleEngine::ReloadTaskRows(const std::map<int, int> &rows) {
    CTasksContainer &tasks = m_project->tasks();
    bool rebuild = false;  // the caches cannot follow: tasks came or went, or moved twice over
    forEachChangedRow(m_storage, rows, kTaskRows + QStringLiteral(" WHERE Tasks.ID = :ID;"),
                      [&](int id, const CSqlQuery *row) {
                          auto *held = dynamic_cast<CTask *>(tasks.findById(DBOID(id)));
                          if (row && held) {
                              // Outside any container: its destructor must not touch the held task.
                              const CTask fresh(nullptr, static_cast<IScheduleEngine *>(this), readTaskRecord(*row));
                              const DBOID parent = held->GetParentID();
                              const int number = held->GetNumber();
                              copyStoredColumns(*held, fresh);
                              // A row read back as it was written keeps every cache of the container:
                              // rebuilding them after each edit made an import quadratic.
                              const bool parentMoved = held->GetParentID() != parent;
                              const bool numberMoved = held->GetNumber() != number;
                              if (parentMoved && numberMoved)
                                  rebuild = true;
                              else if (parentMoved)
                                  tasks.ParentChanged(held, parent);
                              else if (numberMoved)
                                  tasks.NumberChanged(held, number);
                          } else if (row) {
                              tasks.add(ReadTaskRow(*row));
                              rebuild = true;
                          } else if (held) {
                              tasks.Remove(DBOID(id));
                              detach(static_cast<ITask *>(held), tasks);
                              rebuild = true;
                          }
                      });
    if (rebuild)
        tasks.Invalidate();
}

void CScheduleEngine::ReloadTaskAttributeRows(const std::map<int, int> &rows) {
    // The rows are keyed by the attribute row's own identifier: find the tasks they belong to.
    std::map<int, int> taskRows;
    bool anyGone = false;
    forEachChangedRow(m_storage, rows, QStringLiteral("SELECT Task_ID FROM Tasks_Attributes WHERE ID = :ID;"),
                      [&](int, const CSqlQuery *row) {
                          if (row)
                              taskRows.emplace(toInt(row->value(QStringLiteral("Task_ID"))), 2);
                          else
                              anyGone = true;
                      });
    // A deleted attributes row no longer names its task: re-read every task without one.
    if (anyGone)
        forEachRow(m_storage,
                   QStringLiteral("SELECT ID FROM Tasks WHERE ID NOT IN (SELECT Task_ID FROM Tasks_Attributes);"),
                   [&](const CSqlQuery &row) { taskRows.emplace(toInt(row.value(QStringLiteral("ID"))), 2); });
    ReloadTaskRows(taskRows);
}
