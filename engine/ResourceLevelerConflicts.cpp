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

// The periods are solved one at a time, the earliest first, in the load as the commands found so
// far leave it: a delayed task that lands on another (the kept task's other rivals, delayed to the
// same moment, or work that was there already) makes a conflict of its own, solved by the same
// rules, until no period is left that the rules can solve. Every command made or changed delays
// its task further, so the search ends; the bound on steps only guards it.
bool CResourceLeveler::detectConflicts() {
    m_commands.clear();
    m_commandOfTask.clear();
    startPlan();
    // Exceptions recorded by this detection name their periods; they do not hide the periods the
    // commands still have to solve.
    const LevelingExceptionMap exceptions = m_exceptions ? *m_exceptions : LevelingExceptionMap();
    std::set<PeriodKey> passed;
    bool result = true;
    const std::size_t maxSteps = 64 * (m_allocations.size() + 1);
    int resourceId = 0;
    LoadPeriod period;
    for (std::size_t step = 0; step < maxSteps && nextConflict(exceptions, passed, resourceId, period); ++step) {
        const double maxUnits = m_planned.at(resourceId).maxUnits;
        std::vector<int> delayed;
        if (!isSolvable(period, maxUnits)) {
            recordException(resourceId, period);
            result = false;
            delayed = delayPastUnsolvable(resourceId, period);
        } else if (period.tasks.size() == 2) {
            delayed = applyPairRule(resourceId, period);
        } else if (period.tasks.size() > 2) {
            delayed = applyPriorityRule(resourceId, period);
        }
        if (delayed.empty())
            passed.insert({resourceId, period.startKey, period.finishKey, period.units});
        replanTasks(delayed);
    }
    m_planned.clear();
    m_plannedAllocations.clear();
    m_followerShift.clear();
    m_allocationsOfResource.clear();
    m_allocationsOfTask.clear();
    m_commandOfTask.clear();
    return result;
}

bool CResourceLeveler::isCoveredByException(const LevelingExceptionMap &exceptions, int resourceId,
                                            const LoadPeriod &period) {
    const auto found = exceptions.find(DBOID(resourceId));
    if (found == exceptions.end())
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

// The tasks that cannot move keep the period over the max units; a task that a command of this
// detection has delayed into it is delayed again, past the last of them, so the commands add no
// load to a period they cannot solve.
std::vector<int> CResourceLeveler::delayPastUnsolvable(int resourceId, const LoadPeriod &period) {
    QDateTime last;
    for (const LoadedTask &task : period.tasks)
        if (!task.movable && (!last.isValid() || task.finish > last))
            last = task.finish;
    std::vector<int> delayed;
    if (!last.isValid())
        return delayed;
    for (const LoadedTask &task : period.tasks)
        if (task.movable && m_commandOfTask.count(task.taskId) && delayTask(resourceId, task, last, period))
            delayed.push_back(task.taskId);
    return delayed;
}

std::vector<int> CResourceLeveler::applyPairRule(int resourceId, const LoadPeriod &period) {
    const LoadedTask &a = period.tasks[0];
    const LoadedTask &b = period.tasks[1];
    const LoadedTask *delayed = nullptr;
    const LoadedTask *kept = nullptr;
    if (b.movable && !a.movable) {
        delayed = &b;
        kept = &a;
    } else if (a.movable && !b.movable) {
        delayed = &a;
        kept = &b;
    } else if (a.movable && b.movable) {
        if (a.priority != b.priority) {
            delayed = a.priority < b.priority ? &a : &b;
            kept = a.priority < b.priority ? &b : &a;
        } else if (a.startSlack > b.startSlack) {
            delayed = &a;
            kept = &b;
        } else {
            delayed = &b;
            kept = &a;
        }
    }
    if (delayed && delayTask(resourceId, *delayed, kept->finish, period))
        return {delayed->taskId};
    return {};
}

std::vector<int> CResourceLeveler::applyPriorityRule(int resourceId, const LoadPeriod &period) {
    std::size_t kept = 0;
    for (std::size_t i = 1; i < period.tasks.size(); ++i)
        if (period.tasks[i].priority > period.tasks[kept].priority)
            kept = i;
    // A task that must not move (progress, links that pin it) gets no command: delaying it would
    // break what pins it.
    std::vector<int> delayed;
    for (std::size_t i = 0; i < period.tasks.size(); ++i)
        if (i != kept && period.tasks[i].movable &&
            delayTask(resourceId, period.tasks[i], period.tasks[kept].finish, period))
            delayed.push_back(period.tasks[i].taskId);
    // When the kept task is the only one that may move, the others stay where they are whatever
    // their priority: the kept task waits for the last of them, as in a pair.
    const bool othersFixed = std::none_of(period.tasks.begin(), period.tasks.end(), [&](const LoadedTask &task) {
        return task.movable && task.taskId != period.tasks[kept].taskId;
    });
    if (othersFixed && period.tasks[kept].movable) {
        QDateTime last;
        for (std::size_t i = 0; i < period.tasks.size(); ++i)
            if (i != kept && (!last.isValid() || period.tasks[i].finish > last))
                last = period.tasks[i].finish;
        if (delayTask(resourceId, period.tasks[kept], last, period))
            delayed.push_back(period.tasks[kept].taskId);
    }
    return delayed;
}

// The task as the planned load shows it (its start and finish where the commands so far put
// them) waits until after the date. A task that starts with the period moves; one that started
// earlier gets a gap as long as the period. A task that already has a command keeps that one
// command, made to delay it further: what the command delays (the whole task for a move, what
// follows the gap for a split) starts after the date, and a conflict before a gap moves the gap
// there.
bool CResourceLeveler::delayTask(int resourceId, const LoadedTask &loaded, const QDateTime &after,
                                 const LoadPeriod &period) {
    const ITask *task = m_project->GetTask(DBOID(loaded.taskId));
    const bool startsWithPeriod = loaded.start == period.start;
    const int toDate = workTime(*task, period.start, after);
    const int periodTime = workTime(*task, period.start, period.finish);
    const auto known = m_commandOfTask.find(loaded.taskId);
    if (known == m_commandOfTask.end()) {
        LevelingCommand command;
        command.resourceId = resourceId;
        command.taskId = loaded.taskId;
        command.taskName = loaded.name;
        if (startsWithPeriod) {
            command.kind = LevelingCommand::MoveRight;
            command.amount = toDate;
        } else {
            command.kind = LevelingCommand::Split;
            command.splitDate = period.start;
            command.amount = periodTime;
        }
        if (command.amount <= 0)
            return false;  // no working time of the task's to delay it by
        m_commandOfTask.emplace(loaded.taskId, m_commands.size());
        m_commands.push_back(std::move(command));
        return true;
    }
    LevelingCommand &command = m_commands[known->second];
    if (command.kind == LevelingCommand::MoveRight) {
        const int further = workTime(*task, loaded.start, after);
        if (further <= 0)
            return false;
        command.amount += further;
        return true;
    }
    if (startsWithPeriod) {
        // The gap left the start where it was: the whole task waits, at least as long as the gap.
        command.kind = LevelingCommand::MoveRight;
        command.amount = std::max(command.amount, toDate);
        return true;
    }
    if (period.start < command.splitDate) {
        command.splitDate = period.start;
        command.amount = std::max(command.amount, periodTime);
        return true;
    }
    const int gap = workTime(*task, command.splitDate, after);
    if (gap <= command.amount)
        return false;
    command.amount = gap;
    return true;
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
