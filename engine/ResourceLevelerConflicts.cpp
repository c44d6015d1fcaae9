// CResourceLeveler: turning over-allocated periods into levelling commands (or levelling
// exceptions) and applying the commands.

#include "engine/ResourceLeveler.h"

#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include "storage/MessageError.h"

#include <algorithm>

namespace {

// Working seconds between two moments on the task's calendar (0 without a calendar).
int workTime(const ITask &task, const QDateTime &from, const QDateTime &to) {
    const ICalendar *calendar = task.GetCalendar();
    return calendar ? int(calendar->workTimeBetween(from, to).value()) : 0;
}

// True when the moment is the end of a working day (a 00:00 moment ends the day before it).
bool isEndOfWorkDay(const ICalendar &calendar, const QDateTime &moment) {
    const QTime midnight(0, 0);
    if (moment.time() == midnight) {
        const QTime end = calendar.endOfWorkTime(moment.date().addDays(-1));
        return end.isValid() && end == midnight;
    }
    const QTime end = calendar.endOfWorkTime(moment.date());
    return end.isValid() && end != midnight && moment.time() == end;
}

}  // namespace

bool CResourceLeveler::detectConflicts() {
    m_commands.clear();
    m_commandOfTask.clear();
    bool result = true;
    for (const auto &[resourceId, load] : m_resources) {
        if (!(load.maxUnits < load.peakUnits))
            continue;
        for (const LoadPeriod &period : load.periods) {
            if (!(period.units > load.maxUnits))
                continue;
            if (isCoveredByException(resourceId, period))
                continue;
            if (!isSolvable(period, load.maxUnits)) {
                recordException(resourceId, period);
                result = false;
                continue;
            }
            if (period.tasks.size() == 2)
                applyPairRule(resourceId, period);
            else if (period.tasks.size() > 2)
                applyPriorityRule(resourceId, period);
        }
    }
    m_commandOfTask.clear();
    return result;
}

bool CResourceLeveler::isCoveredByException(int resourceId, const LoadPeriod &period) const {
    if (!m_exceptions)
        return false;
    const auto found = m_exceptions->find(DBOID(resourceId));
    if (found == m_exceptions->end())
        return false;
    const LevelingException &entry = found->second;
    if (!entry.From.isValid() || !entry.To.isValid())
        return false;
    return period.start < entry.To && entry.From < period.finish;
}

bool CResourceLeveler::isSolvable(const LoadPeriod &period, double maxUnits) const {
    if (period.tasks.size() == 1)
        return !(period.tasks.front().units > maxUnits);
    double movable = 0.0;
    for (const LoadedTask &task : period.tasks)
        if (task.movable)
            movable += task.units;
    return !(period.units - movable > maxUnits);
}

void CResourceLeveler::recordException(int resourceId, const LoadPeriod &period) {
    if (!m_exceptions)
        return;
    LevelingException &entry = (*m_exceptions)[DBOID(resourceId)];
    const IResource *resource = m_project->GetResource(DBOID(resourceId));
    entry.Name = resource->GetName().isEmpty() ? QStringLiteral("Resource: %1").arg(resource->GetNumber())
                                               : resource->GetName();
    if (!entry.From.isValid() || entry.From > period.start)
        entry.From = period.start;
    if (!entry.To.isValid() || entry.To < period.finish)
        entry.To = period.finish;
}

void CResourceLeveler::applyPairRule(int resourceId, const LoadPeriod &period) {
    const LoadedTask &a = period.tasks[0];
    const LoadedTask &b = period.tasks[1];
    if (b.movable && !a.movable) {
        delayTask(resourceId, b, a.finish, period);
    } else if (a.movable && !b.movable) {
        delayTask(resourceId, a, b.finish, period);
    } else if (a.movable && b.movable) {
        if (a.priority != b.priority) {
            const LoadedTask &delayed = a.priority < b.priority ? a : b;
            const LoadedTask &kept = a.priority < b.priority ? b : a;
            delayTask(resourceId, delayed, kept.finish, period);
        } else if (a.startSlack > b.startSlack) {
            delayTask(resourceId, a, b.finish, period);
        } else {
            delayTask(resourceId, b, a.finish, period);
        }
    }
}

void CResourceLeveler::applyPriorityRule(int resourceId, const LoadPeriod &period) {
    std::size_t kept = 0;
    for (std::size_t i = 1; i < period.tasks.size(); ++i)
        if (period.tasks[i].priority > period.tasks[kept].priority)
            kept = i;
    // A task that must not move (progress, links that pin it) gets no command: delaying it would
    // break what pins it.
    for (std::size_t i = 0; i < period.tasks.size(); ++i)
        if (i != kept && period.tasks[i].movable)
            delayTask(resourceId, period.tasks[i], period.tasks[kept].finish, period);
}

void CResourceLeveler::delayTask(int resourceId, const LoadedTask &loaded, const QDateTime &after,
                                 const LoadPeriod &period) {
    const ITask *task = m_project->GetTask(DBOID(loaded.taskId));
    const bool startsWithPeriod = loaded.start == period.start;
    const auto known = m_commandOfTask.find(loaded.taskId);
    if (known == m_commandOfTask.end()) {
        LevelingCommand command;
        command.resourceId = resourceId;
        command.taskId = loaded.taskId;
        command.taskName = loaded.name;
        if (startsWithPeriod) {
            command.kind = LevelingCommand::MoveRight;
            command.amount = workTime(*task, period.start, after);
        } else {
            command.kind = LevelingCommand::Split;
            command.splitDate = period.start;
            command.amount = workTime(*task, period.start, period.finish);
        }
        m_commandOfTask.emplace(loaded.taskId, m_commands.size());
        m_commands.push_back(std::move(command));
        return;
    }
    LevelingCommand &command = m_commands[known->second];
    if (startsWithPeriod) {
        const int periodTime = workTime(*task, period.start, period.finish);
        if (command.kind == LevelingCommand::MoveRight) {
            command.amount = std::max(command.amount, periodTime);
        } else {
            command.kind = LevelingCommand::MoveRight;
            command.amount = periodTime;
        }
    } else if (command.kind == LevelingCommand::Split && command.splitDate > period.start) {
        command.splitDate = period.start;
        command.amount = workTime(*task, period.start, period.finish);
    }
}

// Commands go only to movable tasks, whose dates depend on no other task's: an earlier command
// cannot change where a later one starts, so the project is rescheduled once after the last
// command instead of after each. The exception is a task kept as late as possible, which follows
// the project's finish: the schedule is brought up to date before such a task is edited.
void CResourceLeveler::applyCommands() {
    bool stale = false;
    for (const LevelingCommand &command : m_commands) {
        ITask *task = m_project->GetTask(DBOID(command.taskId));
        if (stale && task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible) {
            m_engine->recalculate();
            stale = false;
        }
        const ICalendar *calendar = task->GetCalendar();
        if (!calendar)
            throw CMessageError(QStringLiteral("Task \"%1\" has no calendar.").arg(command.taskName));
        // A split date edited to the task's start or before it (the dialog offers the current
        // time) opens the gap before the first working hour: the whole task moves by the gap. A
        // split at or after the finish leaves nothing to split.
        const bool splitBeforeStart = command.kind == LevelingCommand::Split &&
                                      (!command.splitDate.isValid() || command.splitDate <= task->GetStart());
        if (command.kind == LevelingCommand::Split && !splitBeforeStart && command.splitDate >= task->GetFinish())
            continue;
        stale = true;
        if (command.kind == LevelingCommand::MoveRight || splitBeforeStart) {
            QDateTime moved = calendar->addWorkTimeSpan(task->GetStart(), Duration(command.amount), true);
            if (isEndOfWorkDay(*calendar, moved))
                moved = calendar->nearestFutureWorktime(moved.addSecs(1));
            task->SetStart(moved);
        } else {
            const QDateTime gapEnd = calendar->addWorkTimeSpan(command.splitDate, Duration(command.amount), true);
            task->SplitTaskRange({command.splitDate, gapEnd});
        }
    }
    if (stale)
        m_engine->recalculate();
}
