// Setting a task's work, overtime work, actual work and remaining work. None of them writes a
// column of the task: the work is shared over the task's assignments (their units, durations or
// overtime), over the subtasks of a summary task, or turned into a percentage of work complete.
// Each setter that has a name runs in a named storage transaction committed with notification
// inside an undo macro of the same name, so the whole change is one undo step and one
// rescheduling. Refusals are thrown as CMessageError before anything is written.

#include "commands/UndoStackMacroGuard.h"
#include "engine/ScheduleEngineEditChecks.h"
#include "engine/ScheduleEngine.h"
#include "storage/MessageError.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/SqlStorageTransaction.h"

#include <cmath>
#include <cstdint>

namespace {

// part / whole x value, in floating point, cut toward zero.
Duration share(const Duration &part, const Duration &whole, const Duration &value) {
    return Duration(std::int64_t(std::trunc(double(part.value()) / double(whole.value()) * double(value.value()))));
}

// The assignments as a copy: edits reload the model while the walk runs.
QList<IAssignment *> assignmentsOf(const ITask *task) { return task->GetAssignments(); }

// Runs body inside an undo macro and a named storage transaction that notifies the engine on
// commit. An exception rolls both back and passes on.
template <class Body>
void namedWorkEdit(CScheduleEngine &engine, const QString &name, Body &&body) {
    CUndoStackMacroGuard macro(engine.undoStack(), name);
    CSqlStorageTransaction transaction(engine.storage(), name);
    body();
    transaction.commit(true);
}

[[noreturn]] void refuseWorkEdit(const char *text) { throw CMessageError(CScheduleEngine::tr(text)); }


// Shares an amount of work among the subtasks of a summary task in proportion to their work, as
// one named step: edit is the engine's setter for one subtask; reset forgets the cached values
// before each subtask's share is read.
template <class Reset>
void shareAmongSubtasks(CScheduleEngine &engine, ITask &summary, const Duration &work, const Duration &amount,
                        const QString &name, void (CScheduleEngine::*edit)(const DBOID &, const Duration &),
                        Reset &&reset) {
    if (work == Duration(0))
        refuseWorkEdit("The work of a summary task without work cannot be shared among its subtasks.");
    const QList<ITask *> children = summary.GetChildren();
    namedWorkEdit(engine, name, [&] {
        for (ITask *child : children) {
            reset();
            (engine.*edit)(child->GetID(), share(child->GetWork(), work, amount));
        }
    });
}

}  // namespace

void CScheduleEngine::setTaskWork(const DBOID &task, const Duration &work) {
    ITask *target = engineedit::existingTask(*this, task);
    resetCachedValues();
    const Duration regular = target->GetRegularWork();
    if (regular == work)
        return;
    const QString name = tr("Set Task Work");

    if (target->IsSummary()) {
        if (regular == Duration(0))
            refuseWorkEdit("The work of a summary task without work cannot be shared among its subtasks.");
        const QList<ITask *> children = target->GetChildren();
        namedWorkEdit(*this, name, [&] {
            for (ITask *child : children) {
                resetCachedValues();
                setTaskWork(child->GetID(), share(child->GetRegularWork(), regular, work));
            }
        });
        return;
    }
    if (target->IsUnassigned())
        return;

    const QList<IAssignment *> assignments = assignmentsOf(target);
    int workAssignments = 0;
    for (const IAssignment *assignment : assignments)
        workAssignments += engineedit::isWorkResource(assignment) ? 1 : 0;

    switch (target->GetTaskType()) {
    case ETaskType::FixedDuration:
    case ETaskType::FixedDurationEffortDriven: {
        const Duration duration = target->GetDuration();
        if (regular == Duration(0) && duration == Duration(0))
            refuseWorkEdit("Task has fixed duration type.\nPlease set task duration before setting work.");
        if (regular == Duration(0) && workAssignments == 0)
            refuseWorkEdit("The task has no work resource to take the work.");
        namedWorkEdit(*this, name, [&] {
            for (IAssignment *assignment : assignments) {
                if (regular != Duration(0)) {
                    if (engineedit::isWorkResource(assignment))
                        editAssignmentUnitsOnly(assignment->GetID(), assignment->GetUnits() * double(work.value()) /
                                                                         double(regular.value()));
                } else if (engineedit::isWorkResource(assignment)) {
                    // A material's units are its quantity, not a share of the work.
                    editAssignmentUnitsOnly(assignment->GetID(),
                                            double(work.value()) / double(duration.value()) / workAssignments * 100.0);
                }
            }
        });
        return;
    }
    case ETaskType::FixedUnits:
    case ETaskType::FixedUnitsEffortDriven:
        if (regular == Duration(0) && workAssignments == 0)
            return;  // no work resource to give the work to
        namedWorkEdit(*this, name, [&] {
            for (IAssignment *assignment : assignments) {
                if (regular != Duration(0)) {
                    assignment->SetDuration(
                        share(assignment->GetActualDuration() + assignment->GetRemainingDuration(), regular, work));
                } else {
                    if (engineedit::isWorkResource(assignment))
                        editAssignmentUnitsOnly(assignment->GetID(), 100.0);
                    assignment->SetDuration(Duration(work.value() / workAssignments));
                }
            }
            if (regular == Duration(0))
                target->SetMilestone(false);
        });
        return;
    case ETaskType::FixedWork:
        refuseWorkEdit("You can't manually set work field for FIXED WORK EFFORT DRIVEN task.");
    }
}

void CScheduleEngine::setTaskOvertimeWork(const DBOID &task, const Duration &overtime) {
    ITask *target = engineedit::existingTask(*this, task);
    if (target->IsSummary())
        return;
    QList<IAssignment *> working;
    for (IAssignment *assignment : assignmentsOf(target))
        if (engineedit::isWorkResource(assignment) && assignment->GetResourceID() != DBOID(1))
            working << assignment;
    if (working.isEmpty())
        return;
    // One undo step for the overtime of every assignment and the work that follows from it.
    CUndoStackMacroGuard macro(m_undoStack, tr("Set Task Overtime Work"));
    const Duration each(overtime.value() / working.size());
    for (IAssignment *assignment : working)
        assignment->SetOvertimeWork(each);
    resetCachedValues();
    const Duration rest = target->GetWork() - target->GetOvertimeWork() - overtime;
    if (rest < Duration(1))
        target->SetDuration(Duration(0), true);
    else
        target->SetWork(rest);
}

void CScheduleEngine::setTaskActualWork(const DBOID &task, const Duration &actual) {
    ITask *target = engineedit::existingTask(*this, task);
    resetCachedValues();
    const Duration work = target->GetWork();
    const QString name = tr("Set Task Actual Work");
    if (target->IsSummary()) {
        shareAmongSubtasks(*this, *target, work, actual, name, &CScheduleEngine::setTaskActualWork,
                           [this] { resetCachedValues(); });
        return;
    }
    if (target->IsUnassigned())
        return;
    namedWorkEdit(*this, name, [&] {
        if (actual < work) {
            editTaskPercentWorkComplete(task, double(actual.value()) * 100.0 / double(work.value()));
        } else if (actual == work) {
            editTaskPercentWorkComplete(task, 100.0);
        } else {
            setTaskWork(task, actual);
            recalculate();
            editTaskPercentWorkComplete(task, 100.0);
        }
    });
}

void CScheduleEngine::setTaskRemainingWork(const DBOID &task, const Duration &remaining) {
    ITask *target = engineedit::existingTask(*this, task);
    resetCachedValues();
    const Duration work = target->GetWork();
    const QString name = tr("Set Task Remaining Work");
    if (target->IsSummary()) {
        shareAmongSubtasks(*this, *target, work, remaining, name, &CScheduleEngine::setTaskRemainingWork,
                           [this] { resetCachedValues(); });
        return;
    }
    if (target->IsUnassigned())
        return;
    namedWorkEdit(*this, name, [&] {
        if (remaining < work) {
            editTaskPercentWorkComplete(task, double((work - remaining).value()) * 100.0 / double(work.value()));
        } else if (remaining == work) {
            editTaskPercentWorkComplete(task, 0.0);
        } else {
            setTaskWork(task, remaining);
            editTaskPercentWorkComplete(task, 0.0);
        }
    });
}
