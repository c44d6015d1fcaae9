// Tasks: the whole table (joined with Tasks_Attributes) at load, and row by row after a
// database-only change. A task re-read after a change keeps its object, so views and commands
// that hold it stay valid; every stored column is copied into it.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"
#include "model/Task.h"


using namespace kvt::load;

namespace {

const QString kTaskRows = QStringLiteral(
    "SELECT Tasks.*, Tasks_Attributes.* FROM Tasks LEFT OUTER JOIN Tasks_Attributes ON Tasks.ID = Tasks_Attributes.Task_ID");

TaskRecord readTaskRecord(const CSqlQuery &row) {
    auto text = [&](const char *column) { return toText(row.value(QString::fromLatin1(column))); };
    auto integer = [&](const char *column) { return toInt(row.value(QString::fromLatin1(column))); };
    auto flag = [&](const char *column) { return toBool(row.value(QString::fromLatin1(column))); };
    auto date = [&](const char *column) { return toDateTime(row.value(QString::fromLatin1(column))); };

    TaskRecord task;
    // Reading "ID" by name takes the first of the two ID columns, the task's own.
    task.id = DBOID(integer("ID"));
    task.parentId = DBOID(integer("Parent_ID"));
    task.number = integer("Task_Number");
    task.name = text("Task_Name");
    task.notes = text("Task_Notes");
    task.hyperlink = text("Task_Hyperlink");
    task.hyperlinkAddress = text("Task_Address");
    task.hyperlinkSubAddress = text("Task_Subaddress");
    task.taskType = fromStored<ETaskType>(checkedCode(row, "Tasks", "Task_Type", 1, 5));
    task.constraintType = fromStored<ETaskConstraintType>(checkedCode(row, "Tasks", "Constraint_Type", 1, 8));
    task.constraintDate = date("Constraint_Date");
    task.actualStart = date("Actual_Start");
    task.actualFinish = date("Actual_Finish");
    task.priority = integer("Priority");
    task.estimated = flag("Estimated_Flag");
    task.milestone = flag("Milestone_Flag");
    task.durationDisplayType =
        DurationType(fromStored<EDurationType>(checkedCode(row, "Tasks", "Duration_Display_Type", 1, 14)));
    task.calendarId = DBOID(integer("Calendar_ID"));
    task.fixedCostAccrual = fromStored<EAccrueAtType>(checkedCodeOr(row, "Tasks", "Task_Accrue_Type", 1, 3, 3));
    task.fixedCost = toDouble(row.value(QStringLiteral("Fixed_Cost")));
    task.plannedOvertimeWork = Duration(toInt64(row.value(QStringLiteral("Overtime_Work"))));
    // The task edit writes this column: a reopened document must schedule as it was saved.
    task.ignoreResourceCalendars = flag("Ignore_Resource_Calendars");
    task.externalId = DBOID(integer("External_ID"));
    task.externalPath = text("External_Path");
    // NULL for a task without an attributes row: both flags off.
    task.expanded = flag("Expanded_Flag");
    task.rollup = flag("Rollup_Flag");
    return task;
}

// Every stored column of fresh into held; scheduling results and visibility stay.
void copyStoredColumns(CTask &held, const CTask &fresh) {
    const TaskRecord stored = fresh.storedRecord();
    held.CopyStoredAttributes(fresh);
    held.setActualStart(stored.actualStart);
    held.setActualFinish(stored.actualFinish);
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
    forEachRow(m_storage, kTaskRows + QLatin1Char(';'), [&](const CSqlQuery &row) { tasks.add(ReadTaskRow(row)); });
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
