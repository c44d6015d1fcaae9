// CResourceLeveler: the planned load. While detecting, the leveller lays every collected
// allocation out again where the commands found so far would put it (a move delays the whole
// task by its amount of working time, a split delays what follows the split date by its gap, on
// the task's calendar, as applying the commands does) and looks for the next conflict in that
// load, so a task delayed into another delayed task's time is seen and delayed again.

#include "engine/ResourceLeveler.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"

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
    m_plannedAllocations.assign(m_allocations.size(), PlannedAllocation());
    for (std::size_t i = 0; i < m_allocations.size(); ++i) {
        const Allocation &allocation = m_allocations[i];
        m_allocationsOfResource[allocation.resourceId].push_back(i);
        m_allocationsOfTask[allocation.task.taskId].push_back(i);
        m_plannedAllocations[i].task = allocation.task;
        m_plannedAllocations[i].pieces = {{allocation.start, allocation.finish}};
    }
}

// Lays the task's allocations out again under its command, then rebuilds the planned profile of
// every resource they belong to.
void CResourceLeveler::replanTask(int taskId) {
    const auto found = m_allocationsOfTask.find(taskId);
    if (found == m_allocationsOfTask.end())
        return;
    const auto command = m_commandOfTask.find(taskId);
    const ITask *edited = m_project->GetTask(DBOID(taskId));
    std::set<int> resources;
    for (std::size_t index : found->second) {
        const Allocation &allocation = m_allocations[index];
        PlannedAllocation &planned = m_plannedAllocations[index];
        const PlannedDelay delay(command == m_commandOfTask.end() ? nullptr : &m_commands[command->second],
                                 edited->GetCalendar(), allocation.task.start, allocation.task.finish);
        planned.task.start = delay.start(allocation.task.start);
        planned.task.finish = delay.finish(allocation.task.finish);
        planned.pieces = delay.pieces(allocation.start, allocation.finish);
        resources.insert(allocation.resourceId);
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
