// The engine's task date, duration and progress edits. None writes a column itself: each turns
// the user's intent into constraint edits, resizes of the task's working time, progress dates or
// new assignment units, grouped under one undo-stack macro.

#include "engine/ScheduleEngine.h"
#include "engine/MilestoneWork.h"
#include "engine/ProgressActualDates.h"
#include "engine/ScheduleEngineEditChecks.h"
#include "storage/MessageError.h"

#include "commands/UndoStackMacroGuard.h"
#include "model/Project.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "storage/SqlStorageTransaction.h"

#include <QDebug>

#include <cmath>
#include <stdexcept>

namespace {

const ICalendar &taskCalendar(const ITask &task) {
    const ICalendar *calendar = task.GetCalendar();
    if (!calendar)
        throw std::logic_error("The task has no calendar.");
    return *calendar;
}

}  // namespace

void CScheduleEngine::recalculateFresh() {
    resetCachedValues();
    recalculate();
}

// --- start and finish ------------------------------------------------------------------------------

void CScheduleEngine::editTaskStartDate(const DBOID &task, const QDateTime &start) {
    if (!start.isValid())
        throw std::invalid_argument("Invalid argument");
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (t->GetPercentComplete() > 0)
        throw std::logic_error(
            tr("You can't change task start date, because task already has actual work.").toStdString());
    const QDateTime date = taskCalendar(*t).nearestFutureWorktime(start);
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Start Date"));
    // A task begun at a recorded actual start starts there: a new start moves that actual start
    // with it, in the same step.
    const auto *begun = dynamic_cast<const CTask *>(t);
    const bool moveActualStart = begun && begun->GetRecordedActualStart().isValid();
    editTaskConstraintDate(task, date);
    editTaskConstraintType(task, ETaskConstraintType::StartNoEarlierThan);
    if (moveActualStart)
        editTaskActualStart(task, date);
}

void CScheduleEngine::editTaskFinishDate(const DBOID &task, const QDateTime &finish) {
    if (!finish.isValid())
        throw std::invalid_argument("Invalid argument");
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (t->GetPercentComplete() > 0)
        throw std::logic_error(
            tr("You can't change task finish date, because task already has actual work.").toStdString());
    const QDateTime date = taskCalendar(*t).nearestPastWorktime(finish);
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Finish Date"));
    editTaskConstraintDate(task, date);
    editTaskConstraintType(task, ETaskConstraintType::FinishNoEarlierThan);
}

// --- duration --------------------------------------------------------------------------------------

void CScheduleEngine::editTaskDuration(const DBOID &task, const Duration &duration, bool adjustUnits) {
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    const Duration old = t->GetDuration();
    const Duration oldWork = t->GetWork();
    if (duration == old) {
        // A milestone shows 0 whatever its assignments hold: a duration of 0 leaves them no work.
        if (duration == Duration(0) && t->IsMilestone() && !t->IsSummary() && milestoneHoldsWork(*t)) {
            CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Duration"));
            clearMilestoneWork(m_storage, *t, tr("Edit Task Duration"));
        }
        return;
    }
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Duration"));
    const DateTimeRanges intervals = t->GetWorkIntervals();
    if (duration < old) {
        std::int64_t sum = 0;
        for (const DateTimeRange &interval : intervals) {
            sum += interval.first.secsTo(interval.second);
            if (sum > duration.value()) {
                const QDateTime end = interval.second.addSecs(-(sum - duration.value()));
                t->ResizeTask(end, intervals.back().second, ETimePhaseType::Gap);
                break;
            }
        }
    } else {
        const QDateTime finish = t->GetFinish();
        const QDateTime end = taskCalendar(*t).addWorkTimeSpan(finish, duration - old, false);
        t->ResizeTask(finish, end, ETimePhaseType::RemainingWork);
    }
    if (oldWork.value() > 0 && t->GetTaskType() == ETaskType::FixedWork && adjustUnits) {
        recalculateFresh();
        const Duration newWork = t->GetWork();
        if (newWork.value() > 0) {
            const double ratio = double(oldWork.value()) / double(newWork.value());
            const QList<IAssignment *> assignments = t->GetAssignments();
            for (IAssignment *a : assignments) {
                if (!engineedit::isWorkResource(a))
                    continue;
                editAssignmentUnitsOnly(a->GetID(), a->GetUnits() * ratio);
                recalculateFresh();
            }
        }
    }
}

namespace {

// Shared by the actual and the remaining duration: percent = toPercent(value, duration) unless
// the value exceeds the duration, in which case the duration grows to it first and the percent
// is `above`.
template <class ToPercent>
void setDurationShare(CScheduleEngine &engine, ITask &task, const DBOID &id, const Duration &value, double above,
                      ToPercent toPercent) {
    const Duration duration = task.GetDuration();
    double percent = 0.0;
    if (duration < value) {
        engine.editTaskDuration(id, value, true);
        // The progress search reads the lengthened chain: lay it out first.
        engine.recalculateFresh();
        percent = above;
    } else {
        percent = toPercent(double(value.value()), double(duration.value()));
    }
    engine.editTaskPercentComplete(id, percent);
}

}  // namespace

void CScheduleEngine::setTaskActualDuration(const DBOID &task, const Duration &duration) {
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (duration == t->GetActualDuration())
        return;
    if (t->IsMilestone())
        throw CMessageError(tr("You can't set actual duration for milestone task."));
    // One undo step; a macro rather than one storage transaction, so that the lengthened chain
    // is in the model before the progress is placed on it.
    CUndoStackMacroGuard macro(m_undoStack, tr("Set Task Actual Duration"));
    setDurationShare(*this, *t, task, duration, 100.0,
                     [](double a, double d) { return a == d ? 100.0 : a * 100.0 / d; });
}

void CScheduleEngine::setTaskRemainingDuration(const DBOID &task, const Duration &duration) {
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (duration == t->GetRemainingDuration())
        return;
    if (t->IsMilestone())
        throw CMessageError(tr("You can't set remaining duration for milestone task"));
    CUndoStackMacroGuard macro(m_undoStack, tr("Set Task Remaining Duration"));
    setDurationShare(*this, *t, task, duration, 0.0,
                     [](double r, double d) { return r == d ? 0.0 : 100.0 - r * 100.0 / d; });
}

// --- percent complete ------------------------------------------------------------------------------

void CScheduleEngine::editTaskPercentComplete(const DBOID &task, double percent) {
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Percent Completed"));
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (t->IsSummary())
        return;
    t->ResizeTaskProgress(progressDateForPercent(t, percent));
}

void CScheduleEngine::editTaskPercentWorkComplete(const DBOID &task, double percent) {
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Percent Work Completed"));
    ITask *t = getTask(task);
    if (!t)
        throw std::logic_error("Invalid task ID!");
    if (t->IsSummary())
        return;
    const QDateTime date = workProgressDateForPercent(t, percent);
    if (!date.isValid())
        return;
    // The assignments' progress edits nest in one storage transaction: the model reloads once.
    CSqlStorageTransaction transaction(m_storage, tr("Edit Task Percent Work Completed"));
    QList<IAssignment *> working;
    for (IAssignment *a : t->GetAssignments())
        if (engineedit::isWorkResource(a))
            working << a;
    if (date != t->GetProgressDate() && !working.isEmpty()) {
        const CProgressActualDates dates(*t, working, date);
        for (IAssignment *a : working)
            writeAssignmentProgress(a->GetID(), date);
        dates.record(*this);
    }
    transaction.commit(true);
}

namespace {

// The tasks of a list of task numbers; numbers without a task are skipped.
QList<ITask *> tasksByNumber(IProject &project, const std::set<int> &numbers) {
    QList<ITask *> tasks;
    for (int number : numbers)
        if (ITask *task = project.GetTaskByNumber(number))
            tasks << task;
    return tasks;
}

}  // namespace

void CScheduleEngine::editTasksPercentComplete(const std::set<int> &tasks, double percent) {
    if (tasks.empty() || !m_undoStack)
        return;
    const QList<ITask *> list = tasksByNumber(*m_project, tasks);
    if (std::all_of(list.begin(), list.end(),
                    [percent](const ITask *t) { return qFuzzyCompare(double(t->GetPercentComplete()), percent); }))
        return;
    const QString macroText = tr("Edit Task Percent Completed");
    CUndoStackMacroGuard macro(m_undoStack, macroText);
    // One storage transaction for the whole list: the model reloads and reschedules once, when
    // the macro ends. A task's progress relabels its own rows only, so no task of the list reads
    // what another one's edit changed.
    CSqlStorageTransaction transaction(m_storage, macroText);
    for (ITask *t : list)
        editTaskPercentComplete(t->GetID(), percent);
    transaction.commit(true);
}

void CScheduleEngine::editTasksPercentWorkComplete(const std::set<int> &tasks, double percent) {
    if (tasks.empty() || !m_undoStack)
        return;
    const QList<ITask *> list = tasksByNumber(*m_project, tasks);
    if (std::all_of(list.begin(), list.end(),
                    [percent](const ITask *t) { return qFuzzyCompare(double(t->GetPercentWorkComplete()), percent); }))
        return;
    const QString macroText = tr("Edit Task Percent Work Completed");
    CUndoStackMacroGuard macro(m_undoStack, macroText);
    // One storage transaction for the whole list: the model reloads and reschedules once, when
    // the macro ends. A task's progress relabels its own rows only, so no task of the list reads
    // what another one's edit changed.
    CSqlStorageTransaction transaction(m_storage, macroText);
    for (ITask *t : list)
        editTaskPercentWorkComplete(t->GetID(), percent);
    transaction.commit(true);
}

void CScheduleEngine::editTasksCompleteThrough(const std::set<int> &tasks, const QDateTime &date) {
    if (tasks.empty() || !m_undoStack || !date.isValid())
        return;
    const QList<ITask *> list = tasksByNumber(*m_project, tasks);
    if (std::none_of(list.begin(), list.end(), [&date](const ITask *t) { return t->GetProgressDate() != date; }))
        return;
    const QString macroText = tr("Edit Task Percent Completed");
    CUndoStackMacroGuard macro(m_undoStack, macroText);
    CSqlStorageTransaction transaction(m_storage, macroText);
    for (ITask *t : list)
        if (t->GetProgressDate() != date)
            resizeTaskProgress(t->GetID(), date);
    transaction.commit(true);
}
