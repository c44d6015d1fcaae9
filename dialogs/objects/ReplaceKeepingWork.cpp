/*
 * Replaces a resource on a task while keeping the work already recorded, in one of two ways. One
 * cuts the old assignment's chunks after the last stretch of actual work, leaves the first part
 * with the old resource and rebuilds the rest for the new resources behind a gap of the same
 * length. The other hands the whole assignment to a new resource. Both check their conditions
 * before they open the undo macro, so a false result means that nothing was changed.
 */
#include "dialogs/objects/ReplaceKeepingWork.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/CalendarTypes.h"
#include "model/IAssignment.h"
#include "model/ITask.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

namespace {

QString replaceUndoText() { return QCoreApplication::translate("CAssignResourceDialogEx", "Replace Resource"); }

// Makes a new chunk instead of sharing the old pointer, so the lists built here can be handed to
// the engine without altering the chunks they were read from.
std::shared_ptr<TimePhase> phaseOf(ETimePhaseType type, const Duration &duration, std::int64_t load) {
    auto phase = std::make_shared<TimePhase>();
    phase->timeType = type;
    phase->duration = duration;
    phase->load = load;
    phase->loadUnits = 2;
    return phase;
}

// Where the run of work done ends in the chain: the chunks before it are work done and the
// stretches without work between them.
std::size_t endOfWorkDone(const TimePhases &chunks) {
    // Keeps the index after the last actual chunk, so gaps between actual chunks count as done and
    // a trailing gap does not. Actual 480, gap 60, actual 240, remaining 480 gives 3; a chain
    // without actual work gives 0.
    std::size_t end = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i] && chunks[i]->timeType == ETimePhaseType::ActualWork)
            end = i + 1;
    return end;
}

}  // namespace

// A resource that is not on the task gives false, just like one without actual duration.
bool assignmentHasWorkDone(const ITask &task, const DBOID &resource) {
    const IAssignment *assignment = task.GetAssignment(resource);
    return assignment && assignment->GetActualDuration() > Duration(0);
}

bool replaceKeepingWorkDone(IScheduleEngine &engine, QUndoStack *undoStack, ITask &task, const DBOID &replaced,
                            const QList<DBOID> &chosen, const QList<double> &units) {
    const IAssignment *old = task.GetAssignment(replaced);
    if (!old || chosen.size() != units.size())
        return false;
    const TimePhases &chunks = old->GetTimePhases();
    const std::size_t split = endOfWorkDone(chunks);
    TimePhases done;
    // The length of the part that stays, gaps included: 480 + 60 + 240 = 780 in the example above.
    // It becomes the leading gap of each new assignment.
    Duration lead(0);
    for (std::size_t i = 0; i < split; ++i) {
        done.push_back(phaseOf(chunks[i]->timeType, chunks[i]->duration, chunks[i]->load));
        lead = lead + chunks[i]->duration;
    }
    // The work to do, without its unit-dependent load: each new resource works it at its units.
    TimePhases toDo;
    bool work = false;
    for (std::size_t i = split; i < chunks.size(); ++i) {
        if (!chunks[i])
            continue;
        toDo.push_back(phaseOf(chunks[i]->timeType, chunks[i]->duration, 0));
        work = work || chunks[i]->timeType == ETimePhaseType::RemainingWork;
    }
    if (done.empty() || !work)
        return false;

    const DBOID taskId = task.GetID();
    const DBOID oldId = old->GetID();
    CUndoStackMacroGuard macro(undoStack, replaceUndoText());
    engine.setAssignmentTimePhases(oldId, done);
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (engine.getAssignment(taskId, chosen[i]))
            continue;
        const DBOID created = engine.assignResourceWithUnits(taskId, chosen[i], QString(), units[i], false);
        TimePhases phases{phaseOf(ETimePhaseType::Gap, lead, 0)};
        for (const TimePhasePtr &chunk : toDo) {
            // The load is the duration scaled by the percentage and cut to a whole number: 481 at
            // 50 gives 240.5, stored as 240. A gap carries no load.
            const std::int64_t load = chunk->timeType == ETimePhaseType::Gap
                                          ? 0
                                          : std::int64_t(std::trunc(double(chunk->duration.value()) * units[i] / 100.0));
            phases.push_back(phaseOf(chunk->timeType, chunk->duration, load));
        }
        engine.setAssignmentTimePhases(created, phases);
    }
    return true;
}

bool moveWorkDone(IScheduleEngine &engine, QUndoStack *undoStack, ITask &task, const DBOID &replaced,
                  const QList<DBOID> &chosen, const QList<double> &units) {
    const DBOID taskId = task.GetID();
    // Looks for the first chosen resource not yet on the task. It can take over the row; the later
    // ones are added only if they too are missing.
    qsizetype first = 0;
    while (first < chosen.size() && engine.getAssignment(taskId, chosen[first]))
        ++first;
    IAssignment *old = engine.getAssignment(taskId, replaced);
    if (!old || first == chosen.size() || chosen.size() != units.size())
        return false;
    CUndoStackMacroGuard macro(undoStack, replaceUndoText());
    // The row itself goes to the new resource: its chunks, and so the work done, go with it.
    engine.assignResource(old, chosen[first]);
    for (qsizetype i = first + 1; i < chosen.size(); ++i)
        if (!engine.getAssignment(taskId, chosen[i]))
            engine.assignResourceWithUnits(taskId, chosen[i], QString(), units[i], false);
    return true;
}
