// The per-task step of the scheduling pass: constraint, conflict report, start of the work and the
// layout of each assignment's chunks in working time.

#include "engine/BaseCalendarFunctionality.h"
#include "engine/CalendarWalkScope.h"
#include "engine/ElapsedTime.h"
#include "engine/IConflictReporter.h"
#include "engine/PassSeconds.h"
#include "engine/ScheduleEngine.h"
#include "engine/SchedulingPassDates.h"
#include "engine/TaskPassInputs.h"
#include "engine/TimePhase.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/IResource.h"
#include "model/Project.h"
#include "model/Task.h"
#include "model/TaskSegments.h"
#include "storage/IConfig.h"

#include <QDebug>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <typeinfo>
#include <utility>

namespace {

std::shared_ptr<IConflictReporter> &defaultReporterSlot() {
    static std::shared_ptr<IConflictReporter> reporter;
    return reporter;
}

using kvt::scheduling::dateOfSeconds;
using kvt::scheduling::exactSeconds;
using kvt::scheduling::keepLater;
using kvt::scheduling::kNotSeconds;
using kvt::scheduling::Seconds;
using kvt::scheduling::walkStart;

bool before(const QDateTime &t, const QDateTime &bound) { return !t.isValid() || t < bound; }

}  // namespace

bool mustConstraintHolds(const ITask &task) {
    const ETaskConstraintType type = task.GetConstraintType();
    return task.GetConstraintDate().isValid() &&
           (type == ETaskConstraintType::MustStartOn || type == ETaskConstraintType::MustFinishOn);
}

namespace {

// Where work of the given length that may begin at the moment does begin: work never starts at
// the end of a shift or in non-working time but at the next working moment. A moment without
// work (a milestone) stays at the end of a shift, where the work before it finished, and moves
// forward only from inside non-working time.
QDateTime workingStart(const ICalendar &calendar, const BaseCalendarFunctionality *walks, const QDateTime &moment,
                       const Duration &work) {
    if (!moment.isValid())
        return moment;
    // The same on the calendar's walks in seconds, when the caller has them: a moment that is
    // already a working one is given back as it is.
    if (const Seconds at = walks ? exactSeconds(moment) : kNotSeconds; at != kNotSeconds) {
        const BaseCalendarFunctionality::SecondsWalks walk(*walks);
        if (work == Duration(0) && walk.nearestPast(at) == at)
            return moment;
        const Seconds next = walk.nearestFuture(at);
        return next == at ? moment : dateOfSeconds(next);
    }
    if (work == Duration(0) && calendar.nearestPastWorktime(moment) == moment)
        return moment;
    return calendar.nearestFutureWorktime(moment);
}

}  // namespace

CTaskPassInputs gatherTaskPassInputs(const ITask &task, const ICalendar *projectCalendar,
                                     std::vector<CAssignmentPassInputs> &assignments) {
    CTaskPassInputs inputs;
    const QList<IAssignment *> &list = task.GetAssignments();
    // The task's calendar (CTask::GetCalendar) from the list at hand: its own calendar, else the
    // calendar of its one assigned resource, else the project's.
    const bool oneResource = list.size() == 1 && list.first() &&
                             list.first()->GetResourceID() != CTask::UnassignedResourceID;
    inputs.calendar = isValid(task.GetCalendarID()) || oneResource || !projectCalendar ? task.GetCalendar()
                                                                                        : projectCalendar;
    // A task of elapsed duration runs around the clock, whatever its calendars say.
    const ICalendar *elapsed = hasElapsedDuration(task) ? &elapsedTimeCalendar() : nullptr;
    if (elapsed)
        inputs.calendar = elapsed;
    inputs.predecessorsInHierarchy = task.HasPredecessorsInHierarchy();
    inputs.firstAssignment = std::uint32_t(assignments.size());
    const bool taskCalendarOnly = task.IsIgnoreResourceCalendar();
    // A milestone is a moment: whatever work its assignments still hold (a plan stored with work
    // left on a task made a milestone), the pass places it as a task without work, at the finish
    // of the work before it, with its late dates on the same rule.
    const bool moment = task.IsMilestone();
    for (IAssignment *assignment : list) {
        if (!assignment)
            continue;
        CAssignmentPassInputs entry;
        entry.assignment = assignment;
        // An assignment without a resource, or of a task that ignores resource calendars, works
        // in the task's calendar (CAssignment::GetCalendar).
        entry.calendar = elapsed || taskCalendarOnly || assignment->GetResourceID() == CTask::UnassignedResourceID
                             ? inputs.calendar
                             : assignment->GetCalendar();
        entry.actual = assignment->GetActualDuration();
        if (entry.actual != Duration(0)) {
            // The run of work done reaches the work to do across the stretches without work
            // between them, as the layout lays that run out.
            for (const TimePhasePtr &chunk : std::as_const(*assignment).GetTimePhases()) {
                if (chunk->timeType == ETimePhaseType::RemainingWork)
                    break;
                if (chunk->timeType == ETimePhaseType::Gap && !chunk->overtime && chunk->duration > Duration(0))
                    entry.actual += chunk->duration;
            }
        }
        entry.remaining = assignment->GetRemainingDurationWithGaps();
        entry.total = assignment->GetTotalDuration();
        if (moment)
            entry.actual = entry.remaining = entry.total = Duration(0);
        inputs.started = inputs.started || entry.actual != Duration(0);
        inputs.remainingWork = inputs.remainingWork || entry.remaining != Duration(0);
        assignments.push_back(entry);
    }
    inputs.assignmentCount = std::uint32_t(assignments.size()) - inputs.firstAssignment;
    // An actual start recorded before any work is done: the task has begun there all the same.
    // (CTask is final: the type test finds it without the cast's search.)
    if (!inputs.started && typeid(task) == typeid(CTask))
        inputs.started = static_cast<const CTask &>(task).GetRecordedActualStart().isValid();
    return inputs;
}

void updateTaskAfterPass(CTask &task, std::span<const CAssignmentPassInputs> assignments,
                         QList<AssignmentPhasesView> &views) {
    views.resize(qsizetype(assignments.size()));
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const IAssignment &assignment = *assignments[i].assignment;
        AssignmentPhasesView &view = views[qsizetype(i)];
        view.calendar = assignments[i].calendar;
        readTaskPhaseViews(assignment, view.phases);
        view.units = assignment.GetUnits();
        view.carriesWork = false;  // a real resource that is not material
        if (assignment.GetResourceID() != CTask::UnassignedResourceID) {
            const IResource *resource = assignment.GetResource();
            view.carriesWork = !resource || resource->GetType() != EResourceType::Material;
        }
    }
    task.UpdateAfterScheduling(views);
}

std::shared_ptr<IConflictReporter> defaultConflictReporter() { return defaultReporterSlot(); }

void setDefaultConflictReporter(std::shared_ptr<IConflictReporter> reporter) {
    defaultReporterSlot() = std::move(reporter);
}

namespace {

// Whether the laid out intervals in seconds are the chunk's (as QDateTime's equality has it: the
// same moments, whatever their time zone kind).
bool sameIntervals(std::span<const std::pair<Seconds, Seconds>> laid, const DateTimeRanges &intervals) {
    if (std::size_t(intervals.size()) != laid.size())
        return false;
    const auto same = [](const QDateTime &date, Seconds seconds) {
        return date.isValid() &&
               date.toMSecsSinceEpoch() == (seconds - BaseCalendarFunctionality::kEpochSeconds) * 1000;
    };
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const DateTimeRange &interval = intervals[qsizetype(i)];
        if (!same(interval.first, laid[i].first) || !same(interval.second, laid[i].second))
            return false;
    }
    return true;
}

// layOutChunkRun on the calendar's walks in seconds, from moment's seconds.
TimePhases::iterator layOutChunkRunInSeconds(ETimePhaseType type, TimePhases::iterator position,
                                             TimePhases::iterator end, const BaseCalendarFunctionality &walks,
                                             Seconds moment, QDateTime &reached) {
    const BaseCalendarFunctionality::SecondsWalks walk(walks);
    bool laidOut = false;
    for (; position != end; ++position) {
        TimePhase &chunk = **position;
        if (chunk.timeType != type && chunk.timeType != ETimePhaseType::Gap)
            break;
        QVarLengthArray<std::pair<Seconds, Seconds>, 8> laid;
        std::int64_t rest = std::max<std::int64_t>(chunk.duration.value(), 0);  // a negative length holds no work
        do {
            const Seconds from = walk.nearestFuture(moment);
            moment = walk.addTimeInsideWorkShift(from, rest);
            laid.append({from, moment});
        } while (rest > 0);
        if (!sameIntervals(laid, chunk.intervals)) {
            DateTimeRanges intervals;
            intervals.reserve(laid.size());
            for (const auto &[from, to] : laid)
                intervals.append({dateOfSeconds(from), dateOfSeconds(to)});
            chunk.intervals = std::move(intervals);
        }
        // A date that is already the one laid out is not made again.
        if (exactSeconds(chunk.start) != laid.first().first)
            chunk.start = dateOfSeconds(laid.first().first);
        if (exactSeconds(chunk.finish) != moment)
            chunk.finish = dateOfSeconds(moment);
        laidOut = true;
    }
    if (laidOut)
        reached = dateOfSeconds(moment);
    return position;
}

}  // namespace

TimePhases::iterator CScheduleEngine::layOutChunkRun(ETimePhaseType type, TimePhases::iterator position,
                                                     TimePhases::iterator end, const ICalendar &calendar,
                                                     QDateTime &moment, const BaseCalendarFunctionality *walks) {
    if (walks) {
        const Seconds from = exactSeconds(moment);
        if (from != kNotSeconds)
            return layOutChunkRunInSeconds(type, position, end, *walks, walkStart(from), moment);
    }
    for (; position != end; ++position) {
        TimePhase &chunk = **position;
        if (chunk.timeType != type && chunk.timeType != ETimePhaseType::Gap)
            break;
        // The intervals are laid out aside and replace the chunk's list only when they differ: a
        // chunk that stays where it was keeps its list (which the task's segments may share).
        QVarLengthArray<DateTimeRange, 8> laid;
        Duration rest = chunk.duration;
        if (rest < Duration(0))
            rest = Duration(0);  // a negative length holds no work
        do {
            const QDateTime from = calendar.nearestFutureWorktime(moment);
            moment = calendar.addTimeSpanInsideWorkShift(from, rest);
            laid.append({from, moment});
        } while (rest > Duration(0));
        if (!std::equal(laid.cbegin(), laid.cend(), chunk.intervals.cbegin(), chunk.intervals.cend()))
            chunk.intervals = DateTimeRanges(laid.cbegin(), laid.cend());
        chunk.start = laid.first().first;
        chunk.finish = moment;
    }
    return position;
}

namespace {

// Lays out (with write on) or only measures the run of work done from position on, its chunks and
// the gaps among them, inside from..to: each chunk's share of the span is its length over `whole`
// (or over the run's own length when that is longer), in the working time between from and to,
// or in the elapsed time when the calendar leaves no working time there now. moment ends where
// the run ends; returns the position after the run.
TimePhases::iterator layOutRunInside(TimePhases::iterator position, TimePhases::iterator end,
                                     const ICalendar &calendar, const QDateTime &from, const QDateTime &to,
                                     std::int64_t whole, bool write, QDateTime &moment) {
    auto runEnd = position;
    std::int64_t total = 0;
    for (; runEnd != end; ++runEnd) {
        const TimePhase &chunk = **runEnd;
        if (chunk.timeType != ETimePhaseType::ActualWork && chunk.timeType != ETimePhaseType::Gap)
            break;
        total += std::max<std::int64_t>(chunk.duration.value(), 0);
    }
    whole = std::max(whole, total);  // a run never reaches past `to`
    const std::int64_t room = calendar.workTimeBetween(from, to).value();
    const bool elapsed = room <= 0;
    const std::int64_t span = elapsed ? std::max<qint64>(from.secsTo(to), 0) : room;
    std::int64_t before = 0;  // the run's length up to the chunk
    moment = from;
    for (auto it = position; it != runEnd; ++it) {
        TimePhase &chunk = **it;
        const std::int64_t length = std::max<std::int64_t>(chunk.duration.value(), 0);
        const std::int64_t first = whole > 0 ? span * before / whole : 0;
        before += length;
        const std::int64_t last = whole > 0 ? span * before / whole : span;
        QVarLengthArray<DateTimeRange, 8> laid;
        if (elapsed) {
            laid.append({from.addSecs(first), from.addSecs(last)});
            moment = laid.last().second;
        } else {
            Duration rest(last - first);
            do {
                const QDateTime start = calendar.nearestFutureWorktime(moment);
                moment = calendar.addTimeSpanInsideWorkShift(start, rest);
                laid.append({start, moment});
            } while (rest > Duration(0));
        }
        if (!write)
            continue;
        if (!std::equal(laid.cbegin(), laid.cend(), chunk.intervals.cbegin(), chunk.intervals.cend()))
            chunk.intervals = DateTimeRanges(laid.cbegin(), laid.cend());
        chunk.start = laid.first().first;
        chunk.finish = laid.last().second;
    }
    // The whole run reaches `to` even when the calendar has no working time left just before it
    // (a day off at the end of the work done): the work done ends where it was recorded.
    if (runEnd != position && total >= whole && moment < to) {
        moment = to;
        if (write)
            (*std::prev(runEnd))->finish = to;
    }
    return runEnd;
}

// The end of the run of work done from position on: just after its last chunk of work done, so
// that the gaps following it (a delay of the work still to do) stay with the work to do.
TimePhases::const_iterator endOfWorkDone(TimePhases::const_iterator position, TimePhases::const_iterator end) {
    auto last = position;
    for (auto it = position; it != end; ++it) {
        if ((*it)->timeType == ETimePhaseType::ActualWork)
            last = std::next(it);
        else if ((*it)->timeType != ETimePhaseType::Gap)
            break;
    }
    return last;
}

std::int64_t lengthOf(TimePhases::const_iterator from, TimePhases::const_iterator to) {
    std::int64_t length = 0;
    for (; from != to; ++from)
        length += std::max<std::int64_t>((*from)->duration.value(), 0);
    return length;
}

}  // namespace

TimePhases::iterator CScheduleEngine::layOutRunBetween(TimePhases::iterator position, TimePhases::iterator end,
                                                       const ICalendar &calendar, const QDateTime &from,
                                                       const QDateTime &to) {
    QDateTime moment;
    return layOutRunInside(position, end, calendar, from, to, 0, true, moment);
}

void CScheduleEngine::alignTask(ITask *task, const QDateTime &leftBound, const QDateTime &rightBound, bool layout,
                                QDateTime *startOut, QDateTime *finishOut, bool *conflictShown) {
    std::vector<CAssignmentPassInputs> assignments;
    const CTaskPassInputs inputs =
        gatherTaskPassInputs(*task, m_project ? m_project->GetProjectCalendar() : nullptr, assignments);
    alignTask(task, CTaskPassView{inputs, assignments}, leftBound, rightBound, layout, startOut, finishOut,
              conflictShown);
}

void CScheduleEngine::alignTask(ITask *task, const CTaskPassView &inputs, const QDateTime &linkLeftBound,
                                const QDateTime &linkRightBound, bool layout, QDateTime *startOut, QDateTime *finishOut,
                                bool *conflictShown) {
    QDateTime start, finish;
    bool conflict = false;
    const QDateTime &t = task->GetConstraintDate();
    const ICalendar *calendar = inputs.task.calendar;
    // A must start on or must finish on constraint holds the task on its date whatever its links
    // say: a link that would move it leaves it there (the slack before it turns negative). No
    // dialog is shown from here, as the pass runs again on every change: the steps note the
    // conflict (ConstraintConflicts.h), and the engine names it once, when it comes about.
    const bool mustHold = mustConstraintHolds(*task) && calendar;
    const QDateTime leftBound = mustHold ? QDateTime() : linkLeftBound;
    const QDateTime rightBound = mustHold ? QDateTime() : linkRightBound;

    if (inputs.task.predecessorsInHierarchy && !mustHold) {
        if (leftBound.isValid())
            start = leftBound;
    } else {
        const bool leftConflict = leftBound.isValid() && before(t, leftBound);
        const bool rightConflict = rightBound.isValid() && t.isValid() && t > rightBound;
        switch (static_cast<int>(task->GetConstraintType())) {
        case 3:  // start no earlier than
            if (t.isValid() && calendar)
                start = calendar->nearestFutureWorktime(t);
            conflict = rightConflict;
            break;
        case 4:  // start no later than
            if (t.isValid() && calendar)
                start = calendar->nearestPastWorktime(t);
            conflict = leftConflict;
            break;
        case 5:  // finish no earlier than
            if (t.isValid() && calendar)
                finish = calendar->nearestFutureWorktime(t);
            conflict = rightConflict;
            break;
        case 6:  // finish no later than
            if (t.isValid() && calendar)
                finish = calendar->nearestPastWorktime(t);
            conflict = leftConflict;
            break;
        case 7:  // must start on
            if (t.isValid() && calendar)
                start = calendar->nearestFutureWorktime(t);
            conflict = leftConflict || rightConflict;
            break;
        case 8:  // must finish on
            if (t.isValid() && calendar)
                finish = calendar->nearestPastWorktime(t);
            conflict = leftConflict || rightConflict;
            break;
        default:  // as soon or as late as possible
            break;
        }
    }

    if (conflict && conflictShown && !*conflictShown && m_config &&
        m_config->GetProperty(QStringLiteral("@show_schedule_warnings"), true).toBool()) {
        *conflictShown = true;
        const auto reporter = m_conflictReporter ? m_conflictReporter : defaultConflictReporter();
        if (reporter) {
            reporter->reportConflict(m_config, task->GetName());
            CCalendarWalkScope::renew();  // the message may have let calendars change meanwhile
        } else
            qWarning() << "Scheduling conflict: the constraint of task" << task->GetName()
                       << "cannot be kept together with its links";
    }

    if (!start.isValid() && finish.isValid()) {
        for (const CAssignmentPassInputs &assignment : inputs.assignments) {
            if (!assignment.calendar)
                continue;
            const QDateTime c = assignment.calendar->addWorkTimeSpan(finish, -assignment.total, false);
            start = CScheduleEngine::earlierDate(start, c);
        }
    }
    if (!start.isValid()) {
        if (leftBound.isValid()) {
            start = leftBound;
        } else if (calendar && rightBound.isValid()) {
            Duration longest{0};
            for (const CAssignmentPassInputs &assignment : inputs.assignments)
                longest = std::max(longest, assignment.total);
            start = calendar->addWorkTimeSpan(rightBound, -longest, false);
        } else if (calendar && m_project) {
            start = calendar->nearestFutureWorktime(getProject()->GetCurrentDate());
        }
    }

    // Work done stays at the dates recorded for it, whatever the calendars say now: a started
    // task starts at its recorded actual start, a finished one's work lies between that and its
    // recorded actual finish, and the work done of one in progress between that and its recorded
    // stop (the longest run of work done among its assignments ends there, a shorter one at its
    // share of the way), where the work still to do resumes.
    // A task begun at its recorded actual start without any work done yet starts all its work
    // there: the actual start is where the task starts, as it is for a task with work done, and
    // neither its links nor its constraint move it.
    QDateTime recordedFinish, recordedStop;
    std::int64_t longestDone = 0;
    bool recordedStart = false;
    bool workDone = false;
    for (const CAssignmentPassInputs &assignment : inputs.assignments)
        workDone = workDone || assignment.actual != Duration(0);
    if (inputs.task.started) {
        const auto *recorded = static_cast<const CTask *>(task);
        if (recorded->GetRecordedActualStart().isValid()) {
            start = recorded->GetRecordedActualStart();
            recordedStart = true;
            if (!inputs.task.remainingWork && recorded->GetRecordedActualFinish() >= start) {
                recordedFinish = recorded->GetRecordedActualFinish();
            } else if (inputs.task.remainingWork && recorded->GetRecordedActualStop() > start) {
                recordedStop = recorded->GetRecordedActualStop();
                for (const CAssignmentPassInputs &assignment : inputs.assignments) {
                    if (!assignment.calendar)
                        continue;
                    const TimePhases &chunks = assignment.assignment->GetTimePhases();
                    longestDone = std::max(longestDone,
                                           lengthOf(chunks.cbegin(), endOfWorkDone(chunks.cbegin(), chunks.cend())));
                }
            }
        }
    }

    QDateTime taskStart, taskFinish;
    for (const CAssignmentPassInputs &assignment : inputs.assignments) {
        const ICalendar *own = assignment.calendar;
        if (!own)
            continue;
        TimePhases &chunks = assignment.assignment->GetTimePhases();
        auto position = chunks.begin();
        QDateTime a = start;
        const Duration actual = assignment.actual;
        if (actual != Duration(0)) {
            taskStart = start;
            if (recordedFinish.isValid()) {
                if (layout)
                    position = layOutRunBetween(position, chunks.end(), *own, start, recordedFinish);
                a = recordedFinish;
            } else if (recordedStop.isValid() && longestDone > 0) {
                const auto doneEnd = chunks.begin() + (endOfWorkDone(position, chunks.end()) - chunks.cbegin());
                const std::int64_t delay = actual.value() - lengthOf(chunks.cbegin(), doneEnd);
                position = layOutRunInside(position, doneEnd, *own, start, recordedStop, longestDone, layout, a);
                // The gaps after the work done delay the work to do (laid out with it when layout is on).
                if (!layout && delay > 0)
                    a = own->addWorkTimeSpan(a, Duration(delay), false);
            } else if (layout) {
                position = layOutChunkRun(ETimePhaseType::ActualWork, position, chunks.end(), *own, a,
                                          assignment.walks);
            } else {
                a = own->addWorkTimeSpan(a, actual, false);
            }
        }
        // Nothing left to do: what follows the run holds no work and ends nowhere later. An
        // assignment whose work is all done where it was recorded ends with it, wherever its
        // links or constraint would put work still to do.
        if (recordedFinish.isValid() || (recordedStart && actual != Duration(0) && assignment.remaining == Duration(0))) {
            QDateTime e = a;
            if (layout)
                layOutChunkRun(ETimePhaseType::RemainingWork, position, chunks.end(), *own, e, assignment.walks);
            keepLater(taskFinish, a);
            continue;
        }
        const Duration remaining = assignment.remaining;
        QDateTime h, g;
        if (rightBound.isValid())
            h = own->addWorkTimeSpan(rightBound, -remaining, false);
        if (finish.isValid())
            g = own->addWorkTimeSpan(finish, -remaining, false);
        QDateTime notBefore = a;  // the latest of the dates the work may not start before
        if (!recordedStart || workDone) {
            keepLater(notBefore, leftBound);
            keepLater(notBefore, h);
            keepLater(notBefore, g);
        }
        const QDateTime f = workingStart(*own, assignment.walks, notBefore, remaining);
        taskStart = CScheduleEngine::earlierDate(taskStart, f);
        QDateTime e = f;
        if (layout)
            layOutChunkRun(ETimePhaseType::RemainingWork, position, chunks.end(), *own, e, assignment.walks);
        else
            e = own->addWorkTimeSpan(f, remaining, false);
        keepLater(taskFinish, e);
    }
    if (recordedStart)
        taskStart = start;
    if (startOut && startOut->isNull())
        *startOut = taskStart;
    if (finishOut && finishOut->isNull())
        *finishOut = taskFinish;
}
