#pragma once
// ITaskAccessor: the task part of the engine's edit interface. Every edit takes the task's
// identifier first; it does nothing when the value is unchanged, otherwise it pushes an undo
// command named after the operation (or runs it at once without an undo stack). Refusals are
// thrown as std::logic_error before anything changes; an identifier that names no task throws
// "Invalid task ID!". The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/DateTimeRange.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"
#include "model/TaskLink.h"
#include "storage/IBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <set>
#include <utility>
#include <vector>

class IAssignment;
class ICalendar;
class ITask;

class ITaskAccessor : public virtual IBase {
public:
    // --- structure and links -----------------------------------------------------------------
    // The invalid identifier gives null.
    virtual ITask *getTask(const DBOID &task) = 0;
    virtual const QList<ITask *> &getSubTasks(const DBOID &task) = 0;
    virtual bool hasSubTasks(const DBOID &task) = 0;
    virtual int getTaskOutlineLevel(const DBOID &task) = 0;
    virtual const QList<TaskLink *> &getPredecessorLinks(const DBOID &task) = 0;
    virtual const QList<TaskLink *> &getSuccessorLinks(const DBOID &task) = 0;
    virtual void addTaskPredecessors(const DBOID &task, const std::vector<TaskLink> &links) = 0;
    virtual void addTaskSuccessors(const DBOID &task, const std::vector<TaskLink> &links) = 0;
    virtual void deletePredecessorLink(const DBOID &task, const DBOID &predecessor) = 0;
    virtual void deletePredecessorLinks(const DBOID &task) = 0;
    virtual void deleteSuccessorLink(const DBOID &task, const DBOID &successor) = 0;
    virtual void deleteSuccessorLinks(const DBOID &task) = 0;
    virtual void editTaskLink(const DBOID &task, const TaskLink &link) = 0;

    // --- assignments and costs ---------------------------------------------------------------
    virtual DBOID assignResourceWithUnits(const DBOID &task, const DBOID &resource, const QString &notes,
                                          double units, bool createWorkPhase) = 0;
    virtual DBOID assignResource(IAssignment *assignment, const DBOID &resource) = 0;
    virtual void unassignResource(const DBOID &task, const DBOID &resource) = 0;
    virtual void unassignResources(const DBOID &task) = 0;
    // Null when the resource is not assigned to the task.
    virtual IAssignment *getAssignment(const DBOID &task, const DBOID &resource) = 0;
    virtual const QList<IAssignment *> &getTaskAssignments(const DBOID &task) = 0;
    virtual double getTaskActualCost(const DBOID &task) = 0;
    virtual double getTaskRemainingCost(const DBOID &task) = 0;
    virtual double getTaskCost(const DBOID &task) = 0;
    virtual double getTaskTotalCost(const DBOID &task) = 0;
    virtual double getTaskActualOvertimeCost(const DBOID &task) = 0;
    virtual double getTaskRemainingOvertimeCost(const DBOID &task) = 0;
    virtual double getTaskOvertimeCost(const DBOID &task) = 0;
    virtual double getTaskActualFixedCost(const DBOID &task) = 0;

    // --- results of the scheduling pass and of the current baseline ----------------------------
    virtual const QDateTime &getTaskEarlyStart(const DBOID &task) = 0;
    virtual const QDateTime &getTaskEarlyFinish(const DBOID &task) = 0;
    virtual const QDateTime &getTaskLateStart(const DBOID &task) = 0;
    virtual const QDateTime &getTaskLateFinish(const DBOID &task) = 0;
    virtual const Duration &getTaskStartSlack(const DBOID &task) = 0;
    virtual const Duration &getTaskFinishSlack(const DBOID &task) = 0;
    virtual const Duration &getTaskFreeSlack(const DBOID &task) = 0;
    virtual const Duration &getTaskTotalSlack(const DBOID &task) = 0;
    virtual bool isTaskCritical(const DBOID &task) = 0;
    virtual const QDateTime &getTaskBaselineStart(const DBOID &task) = 0;
    virtual const QDateTime &getTaskBaselineFinish(const DBOID &task) = 0;
    virtual const Duration &getTaskBaselineDuration(const DBOID &task) = 0;
    virtual double getTaskBaselineCost(const DBOID &task) = 0;

    // --- dates, duration, progress and work ----------------------------------------------------
    virtual void editTaskStartDate(const DBOID &task, const QDateTime &start) = 0;
    virtual void editTaskFinishDate(const DBOID &task, const QDateTime &finish) = 0;
    virtual void editTaskDuration(const DBOID &task, const Duration &duration, bool adjustUnits) = 0;
    virtual void setTaskActualDuration(const DBOID &task, const Duration &duration) = 0;
    virtual void setTaskRemainingDuration(const DBOID &task, const Duration &duration) = 0;
    virtual void editTaskPercentComplete(const DBOID &task, double percent) = 0;
    // The list operations take task numbers.
    virtual void editTasksPercentComplete(const std::set<int> &tasks, double percent) = 0;
    virtual void editTaskPercentWorkComplete(const DBOID &task, double percent) = 0;
    virtual void editTasksPercentWorkComplete(const std::set<int> &tasks, double percent) = 0;
    // Physical percent complete is not kept: both do nothing.
    virtual void editTaskPhysicalPercentComplete(const DBOID &task, int percent) = 0;
    virtual void editTasksPhysicalPercentComplete(const std::set<int> &tasks, int percent) = 0;
    virtual void setTaskWork(const DBOID &task, const Duration &work) = 0;
    virtual void setTaskOvertimeWork(const DBOID &task, const Duration &work) = 0;
    virtual void setTaskActualWork(const DBOID &task, const Duration &work) = 0;
    virtual void setTaskRemainingWork(const DBOID &task, const Duration &work) = 0;

    // --- single-field edits ------------------------------------------------------------------
    virtual void editTaskName(const DBOID &task, const QString &name) = 0;
    virtual void editTaskNotes(const DBOID &task, const QString &notes) = 0;
    virtual void editTaskHyperlink(const DBOID &task, const QString &hyperlink) = 0;
    virtual void editTaskAddress(const DBOID &task, const QString &address) = 0;
    virtual void editTaskSubaddress(const DBOID &task, const QString &subAddress) = 0;
    virtual void editTaskType(const DBOID &task, ETaskType type) = 0;
    // Not offered: always throws.
    virtual void checkTaskForNewConstraintType(const DBOID &task, ETaskConstraintType type) = 0;
    virtual void editTaskConstraintType(const DBOID &task, ETaskConstraintType type) = 0;
    virtual void editTaskConstraintDate(const DBOID &task, const QDateTime &date) = 0;
    virtual bool editTaskActualStart(const DBOID &task, const QDateTime &date) = 0;
    virtual bool editTaskActualFinish(const DBOID &task, const QDateTime &date) = 0;
    virtual void editTaskPriority(const DBOID &task, int priority) = 0;
    virtual void setTaskEstimated(const DBOID &task, bool estimated) = 0;
    virtual void setTaskMilestone(const DBOID &task, bool milestone) = 0;
    // The invalid parent stands for the project summary task.
    virtual void editTaskParent(const DBOID &task, const DBOID &parent) = 0;
    virtual void setTaskExpanded(const DBOID &task, bool expanded) = 0;
    virtual void setTaskRollup(const DBOID &task, bool rollup) = 0;
    virtual void editTaskDurationDisplayType(const DBOID &task, DurationType type) = 0;
    virtual void setTaskIgnoreResourceCalendars(const DBOID &task, bool ignore) = 0;
    virtual void editTaskAccrueType(const DBOID &task, EAccrueAtType accrual) = 0;
    virtual void editTaskFixedCost(const DBOID &task, double cost) = 0;
    virtual void setTaskExternalId(const DBOID &task, const DBOID &externalId) = 0;
    virtual void setTaskExternalPath(const DBOID &task, const QString &path) = 0;
    virtual void editTaskCalendar(const DBOID &task, const DBOID &calendar) = 0;
    // A view's per-task settings blob (not undoable).
    virtual void setTaskViewSettings(const DBOID &task, const QUuid &view, const QByteArray &settings) = 0;
    virtual void getTaskViewSettings(const DBOID &task, const QUuid &view, QByteArray &settings) = 0;
    // A new summary calendar over the task, owned by the caller.
    virtual ICalendar *getTaskCalendar(const DBOID &task) = 0;

    // --- creation, numbering and deletion ----------------------------------------------------
    // number -1 appends after the last task.
    virtual ITask *addTask(int number) = 0;
    virtual ITask *insertTask(int number) = 0;
    virtual void moveTask(const DBOID &task, int newNumber) = 0;
    virtual void deleteTask(const DBOID &task, bool withSubTasks) = 0;
    // Every task numbered from or higher gets its number plus delta, as one undo command "Move
    // Task" of a fixed number of statements, whatever the number of tasks. A negative delta needs
    // the numbers from + delta .. from - 1 free and from + delta at least 1.
    virtual void shiftTaskNumbers(int from, int delta) = 0;
    // Deletes the tasks of the given numbers (each with its subtasks when asked) and closes the
    // gaps they leave, the selected numbers that hold no task up to the last task number
    // included: every following task moves down by the number of gaps below it. One undo step
    // "Delete Task(s)"; the renumbering is one shiftTaskNumbers per run of consecutive gaps.
    // Returns the gaps closed as runs (first number before the deletion, count), ascending.
    virtual std::vector<std::pair<int, int>> deleteTasks(const std::set<int> &numbers, bool withSubTasks) = 0;

    // --- chart edits -------------------------------------------------------------------------
    virtual void shiftTaskWorkTimePhase(const DBOID &task, const QDateTime &oldStart, const QDateTime &oldFinish,
                                        const QDateTime &newStart, const QDateTime &newFinish) = 0;
    virtual bool splitTask(const DBOID &task, const QDateTime &date, DurationType unit) = 0;
    virtual void splitTaskAssignments(const DBOID &task, const QDateTime &from, const QDateTime &to) = 0;
    virtual void resizeTaskChunk(const DBOID &task, int chunkIndex, const QDateTime &newFinish) = 0;
    virtual void resizeTask(const DBOID &task, const QDateTime &from, const QDateTime &to, const QDateTime &limit,
                            ETimePhaseType mode) = 0;
    virtual void editTasksCompleteThrough(const std::set<int> &tasks, const QDateTime &date) = 0;
    virtual void resizeTaskProgress(const DBOID &task, const QDateTime &progressDate) = 0;
};

Q_DECLARE_INTERFACE(ITaskAccessor, "KVT.ITaskAccessor/1.0")
