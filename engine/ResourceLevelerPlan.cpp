// CResourceLeveler: the planned load. While detecting, the leveller lays every collected
// allocation out again where the commands found so far would put it (a move delays the whole
// task by its amount of working time, a split delays what follows the split date by its gap, on
// the task's calendar, as applying the commands does; the tasks linked after a delayed task move
// as far as their links need) and looks for the next conflict in that load, so a task delayed
// into another delayed task's time is seen and delayed again.

#include "engine/ResourceLeveler.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"

#include <algorithm>

#include <utility>

namespace {

// Where a start moment goes when the work before it is delayed by `amount` of working time: the
// first working moment after that work (never the end of a shift, where no work begins).
QDateTime plannedStartAfter(const ICalendar &calendar, const QDateTime &moment, int amount) {
    return calendar.addWorkTimeSpan(moment, Duration(std::int64_t(amount) + 1), true).addSecs(-1);
}

// Where a finish moment goes under the same delay (it may be the end of a shift).
QDateTime plannedFinishAfter(const ICalendar &calendar, const QDateTime &moment, int amount) {
    return calendar.addWorkTimeSpan(moment, Duration(amount), true);
}

// What one task's command does to its times, as applying the command would.
struct PlannedDelay {
    enum Shape { None, Whole, Split } shape = None;
    const ICalendar *calendar = nullptr;
    int amount = 0;
    QDateTime splitDate;

    PlannedDelay(const LevelingCommand *command, const ICalendar *taskCalendar, const QDateTime &taskStart,
                 const QDateTime &taskFinish)
        : calendar(taskCalendar) {
        if (!command || !calendar || command->amount <= 0)
            return;
        amount = command->amount;
        if (command->kind == LevelingCommand::MoveRight || !command->splitDate.isValid() ||
            command->splitDate <= taskStart) {
            shape = Whole;
        } else if (command->splitDate < taskFinish) {
            shape = Split;
            splitDate = command->splitDate;
        }
    }

    QDateTime start(const QDateTime &moment) const {
        return shape == Whole || (shape == Split && moment >= splitDate) ? plannedStartAfter(*calendar, moment, amount)
                                                                          : moment;
    }
    QDateTime finish(const QDateTime &moment) const {
        return shape == Whole || (shape == Split && moment > splitDate) ? plannedFinishAfter(*calendar, moment, amount)
                                                                         : moment;
    }
    // The pieces of [from, to) after the delay.
    std::vector<std::pair<QDateTime, QDateTime>> pieces(const QDateTime &from, const QDateTime &to) const {
        if (shape == Split && from < splitDate && splitDate < to)
            return {{from, splitDate}, {start(splitDate), finish(to)}};
        return {{start(from), finish(to)}};
    }
};

}  // namespace

void CResourceLeveler::startPlan() {
    m_planned = m_resources;
    m_allocationsOfResource.clear();
    m_allocationsOfTask.clear();
    m_followerShift.clear();
    m_plannedAllocations.assign(m_allocations.size(), PlannedAllocation());
    for (std::size_t i = 0; i < m_allocations.size(); ++i) {
        const Allocation &allocation = m_allocations[i];
        m_allocationsOfResource[allocation.resourceId].push_back(i);
        m_allocationsOfTask[allocation.task.taskId].push_back(i);
        m_plannedAllocations[i].task = allocation.task;
        m_plannedAllocations[i].pieces = {{allocation.start, allocation.finish}};
    }
}

// What the commands found so far do to the task: its own command, or the shift its links pass on
// from delayed predecessors; none without either.
LevelingCommand CResourceLeveler::plannedDelayOf(int taskId) const {
    const auto command = m_commandOfTask.find(taskId);
    if (command != m_commandOfTask.end())
        return m_commands[command->second];
    LevelingCommand shift;
    const auto follows = m_followerShift.find(taskId);
    shift.amount = follows == m_followerShift.end() ? 0 : follows->second;
    return shift;
}

std::pair<QDateTime, QDateTime> CResourceLeveler::plannedDates(const ITask &task) const {
    const LevelingCommand delay = plannedDelayOf(task.GetID().value());
    const PlannedDelay planned(&delay, task.GetCalendar(), task.GetStart(), task.GetFinish());
    return {planned.start(task.GetStart()), planned.finish(task.GetFinish())};
}

// How far the task's links push it (working time on its calendar) from where its predecessors
// would be after the commands: as far as the latest of them needs, never earlier than it is.
int CResourceLeveler::followerShift(const ITask &task) const {
    const ICalendar *calendar = task.GetCalendar();
    if (!calendar || task.IsSummary())
        return 0;
    int shift = 0;
    for (const TaskLink *link : task.GetPredecessors()) {
        const ITask *predecessor = link ? m_project->GetTask(link->PredecessorID) : nullptr;
        if (!predecessor)
            continue;
        const auto [start, finish] = plannedDates(*predecessor);
        if (start == predecessor->GetStart() && finish == predecessor->GetFinish())
            continue;
        const bool fromFinish = link->LinkType == TaskLink::FinishToStart || link->LinkType == TaskLink::FinishToFinish;
        const bool toStart = link->LinkType == TaskLink::FinishToStart || link->LinkType == TaskLink::StartToStart;
        QDateTime needed = fromFinish ? finish : start;
        if (link->Lag != 0)
            needed = calendar->addWorkTimeSpan(needed, Duration(link->Lag), true);
        const QDateTime own = toStart ? task.GetStart() : task.GetFinish();
        shift = std::max(shift, int(calendar->workTimeBetween(own, needed).value()));
    }
    return shift;
}

// Lays the tasks' allocations out again under their commands, and those of the tasks their links
// move along with them, then rebuilds the planned profile of every resource they belong to, once.
void CResourceLeveler::replanTasks(const std::vector<int> &taskIds) {
    std::set<int> resources;
    std::vector<int> queue = taskIds;
    // Links never form a circle in a scheduled plan; the bound only guards the walk.
    for (std::size_t next = 0; next < queue.size() && next < 16 * (m_allocations.size() + 64); ++next) {
        const int id = queue[next];
        const ITask *task = m_project->GetTask(DBOID(id));
        const auto found = m_allocationsOfTask.find(id);
        if (found != m_allocationsOfTask.end()) {
            const LevelingCommand delay = plannedDelayOf(id);
            for (std::size_t index : found->second) {
                const Allocation &allocation = m_allocations[index];
                PlannedAllocation &planned = m_plannedAllocations[index];
                const PlannedDelay laid(&delay, task->GetCalendar(), allocation.task.start, allocation.task.finish);
                planned.task.start = laid.start(allocation.task.start);
                planned.task.finish = laid.finish(allocation.task.finish);
                planned.pieces = laid.pieces(allocation.start, allocation.finish);
                resources.insert(allocation.resourceId);
            }
        }
        for (const TaskLink *link : task->GetSuccessors()) {
            if (!link)
                continue;
            const int successorId = link->SuccessorID.value();
            const ITask *successor = m_project->GetTask(link->SuccessorID);
            if (!successor || m_commandOfTask.count(successorId))
                continue;
            const int shift = followerShift(*successor);
            const auto known = m_followerShift.find(successorId);
            if (shift == (known == m_followerShift.end() ? 0 : known->second))
                continue;
            m_followerShift[successorId] = shift;
            queue.push_back(successorId);
        }
    }
    for (int resourceId : resources)
        replanResource(resourceId);
}

// Builds the resource's planned profile again from its allocations, in the order collected.
void CResourceLeveler::replanResource(int resourceId) {
    const auto collected = m_resources.find(resourceId);
    if (collected == m_resources.end())
        return;
    ResourceLoad load;
    load.maxUnits = collected->second.maxUnits;
    load.name = collected->second.name;
    for (std::size_t index : m_allocationsOfResource[resourceId]) {
        const PlannedAllocation &planned = m_plannedAllocations[index];
        for (const auto &[from, to] : planned.pieces)
            if (from < to)
                insertInterval(load, from, to, m_allocations[index].units, {planned.task});
    }
    m_planned[resourceId] = std::move(load);
}

bool CResourceLeveler::nextConflict(const LevelingExceptionMap &exceptions, const std::set<PeriodKey> &passed,
                                    int &resourceId, LoadPeriod &period) const {
    const LoadPeriod *earliest = nullptr;
    for (const auto &[id, load] : m_planned) {
        if (!(load.maxUnits < load.peakUnits))
            continue;
        for (const LoadPeriod &candidate : load.periods) {
            if (!(candidate.units > load.maxUnits) || (earliest && candidate.startKey >= earliest->startKey))
                continue;
            if (passed.count({id, candidate.startKey, candidate.finishKey, candidate.units}) ||
                isCoveredByException(exceptions, id, candidate))
                continue;
            earliest = &candidate;
            resourceId = id;
        }
    }
    if (earliest)
        period = *earliest;
    return earliest != nullptr;
}
