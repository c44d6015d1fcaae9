// The full pass's steps on seconds: the same arithmetic as the steps in SchedulingPass.cpp, on the
// per-vertex records and the calendars' walks on seconds, without a QDateTime for every date a
// link or a slack reads. A step first makes sure that every date it will read is in seconds and
// every calendar it will walk has walks on seconds; otherwise it leaves the vertex to the steps
// on the tasks' dates, having done nothing.

#include "engine/BaseCalendarFunctionality.h"
#include "engine/PassSeconds.h"
#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "engine/SchedulingLinks.h"
#include "engine/SchedulingSteps.h"
#include "engine/TaskGraph.h"
#include "engine/TaskPassInputs.h"
#include "model/ICalendar.h"
#include "model/Task.h"
#include "model/TaskLink.h"

#include <QDateTime>

#include <optional>

namespace {

using kvt::scheduling::dateOfSeconds;
using kvt::scheduling::earlierBoundSeconds;
using kvt::scheduling::exactSeconds;
using kvt::scheduling::kNoDate;
using kvt::scheduling::kNotSeconds;
using kvt::scheduling::laterSeconds;
using kvt::scheduling::LinkReach;
using kvt::scheduling::schedulingLinkReach;
using kvt::scheduling::schedulingValidLinkType;
using kvt::scheduling::schedulingWarnLinkType;
using kvt::scheduling::Seconds;
using kvt::scheduling::walkStart;

// The date a link with the given lag (or lead) reaches from a date: none from none (see
// schedulingShiftByLag); a zero lag without the snap moves nothing.
using Walks = BaseCalendarFunctionality::SecondsWalks;

Seconds shiftByLag(const Walks &calendar, Seconds from, std::int64_t lag, bool snap) {
    if (from == kNoDate || (lag == 0 && !snap))
        return from;
    return calendar.addWorkTime(from, lag, snap);
}

Seconds reach(const Walks &calendar, Seconds from, std::int64_t lag, LinkReach how) {
    const Seconds reached = shiftByLag(calendar, from, lag, how.snap);
    return how.ahead && reached != kNoDate ? calendar.nearestFuture(reached) : reached;
}

}  // namespace

const BaseCalendarFunctionality *CSchedulingSteps::walksOf(const ICalendar *calendar) {
    if (calendar != m_walksFor) {
        m_walksFor = calendar;
        m_walks = dynamic_cast<const BaseCalendarFunctionality *>(calendar);
    }
    return m_walks;
}

bool CSchedulingSteps::forwardBoundsInSeconds(TaskGraphVertexId v, bool milestone, bool elapsed,
                                              QDateTime *startBound, QDateTime *finishBound,
                                              QDateTime *earlyStartBound, QDateTime *earlyFinishBound) {
    if (!m_lagWalks)
        return false;
    const TaskGraphArc *first = m_arcs.in.data() + m_arcs.inBegin[v];
    const TaskGraphArc *last = m_arcs.in.data() + m_arcs.inBegin[v + 1];
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        const CVertexDates &pred = m_state.dates[arc->other];
        const bool fromFinish = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish;
        if ((fromFinish ? pred.finish : pred.start) == kNotSeconds ||
            (fromFinish ? pred.earlyFinish : pred.earlyStart) == kNotSeconds)
            return false;
    }
    if (first == last)
        return true;  // no bound
    const Walks lagWalks(*m_lagWalks);
    Seconds start = kNoDate, finish = kNoDate, earlyStart = kNoDate, earlyFinish = kNoDate;
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        if (!schedulingValidLinkType(arc->type)) {
            schedulingWarnLinkType(arc->linkId, arc->type);
            continue;
        }
        const CVertexDates &pred = m_state.dates[arc->other];
        const bool fromFinish = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish;
        const bool boundsStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        const Seconds from = fromFinish ? pred.finish : pred.start;
        const Seconds earlyFrom = fromFinish ? pred.earlyFinish : pred.earlyStart;
        const LinkReach how = schedulingLinkReach(arc->type, Duration(arc->lag), milestone, elapsed);
        const Seconds x = reach(lagWalks, from, arc->lag, how);
        const Seconds y = earlyFrom == from ? x : reach(lagWalks, earlyFrom, arc->lag, how);
        Seconds &bound = boundsStart ? start : finish;
        Seconds &earlyBound = boundsStart ? earlyStart : earlyFinish;
        bound = laterSeconds(bound, x);
        earlyBound = laterSeconds(earlyBound, y);
    }
    // The bounds come in null: only the ones the links set are made.
    const auto set = [](QDateTime *bound, Seconds seconds) {
        if (seconds != kNoDate)
            *bound = dateOfSeconds(seconds);
    };
    set(startBound, start);
    set(finishBound, finish);
    set(earlyStartBound, earlyStart);
    set(earlyFinishBound, earlyFinish);
    return true;
}

bool CSchedulingSteps::backwardInSeconds(TaskGraphVertexId v) {
    if (!m_lagWalks)
        return false;
    const Seconds projectFinish = exactSeconds(m_state.projectFinish);
    if (projectFinish == kNotSeconds)
        return false;
    const TaskGraphArc *first = m_arcs.out.data() + m_arcs.outBegin[v];
    const TaskGraphArc *last = m_arcs.out.data() + m_arcs.outBegin[v + 1];
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        const CVertexDates &succ = m_state.dates[arc->other];
        const bool fromSuccStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        if ((fromSuccStart ? succ.lateStart : succ.lateFinish) == kNotSeconds ||
            (fromSuccStart ? succ.earlyStart : succ.earlyFinish) == kNotSeconds)
            return false;
    }
    auto *task = static_cast<CTask *>(m_graph[v].task);
    const CTaskPassView own = inputs(v);
    const CTaskPassInputs &progress = own.task;
    CVertexDates &dates = m_state.dates[v];
    // The task's early dates, which its forward step gave the task and the record alike.
    const Seconds earlyStart = dates.earlyStart, earlyFinish = dates.earlyFinish;
    if (earlyStart == kNotSeconds || earlyFinish == kNotSeconds)
        return false;
    const ICalendar *calendar = own.task.calendar;
    const BaseCalendarFunctionality *walks = calendar ? walksOf(calendar) : nullptr;
    if (calendar && !walks)
        return false;

    // The task's own constraint (see constrainLate): a cap on a late date, or the scheduled dates.
    const bool done = progress.started && !progress.remainingWork;
    bool pinned = done;
    const bool held = !done && mustConstraintHolds(*task);  // its successors may ask it to be done sooner
    Seconds startCap = kNoDate, finishCap = kNoDate;
    if (!done && !progress.predecessorsInHierarchy) {
        const QDateTime &date = task->GetConstraintDate();
        switch (task->GetConstraintType()) {
        case ETaskConstraintType::StartNoLaterThan:
            if (date.isValid() && calendar)
                startCap = exactSeconds(task->GetStart() > date ? task->GetStart() : date);
            break;
        case ETaskConstraintType::FinishNoLaterThan:
            if (date.isValid() && calendar)
                finishCap = exactSeconds(task->GetFinish() > date ? task->GetFinish() : date);
            break;
        case ETaskConstraintType::MustStartOn:
        case ETaskConstraintType::MustFinishOn:
            pinned = true;
            break;
        default:
            break;
        }
    } else if (held) {
        pinned = true;
    } else if (!done && !progress.started && calendar) {
        // A "no later than" date the links pushed the task past caps its late dates all the same.
        const QDateTime &date = task->GetConstraintDate();
        if (date.isValid() && task->GetConstraintType() == ETaskConstraintType::StartNoLaterThan)
            startCap = exactSeconds(date);
        else if (date.isValid() && task->GetConstraintType() == ETaskConstraintType::FinishNoLaterThan)
            finishCap = exactSeconds(date);
    }
    if (startCap == kNotSeconds || finishCap == kNotSeconds)
        return false;
    Seconds lateStart = kNoDate, lateFinish = kNoDate;
    if (pinned) {
        lateStart = exactSeconds(task->GetStart());
        lateFinish = exactSeconds(task->GetFinish());
        if (lateStart == kNotSeconds || lateFinish == kNotSeconds)
            return false;
    }
    if (!pinned || held)
        for (const CAssignmentPassInputs &assignment : own.assignments)
            if (assignment.calendar && !walksOf(assignment.calendar))
                return false;

    Seconds lateFinishBound = projectFinish, lateStartBound = kNoDate;
    Seconds freeFinishBound = kNoDate, freeStartBound = kNoDate;  // from the successors' early dates
    const Walks lagWalks(*m_lagWalks);
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        if (!schedulingValidLinkType(arc->type)) {
            schedulingWarnLinkType(arc->linkId, arc->type);
            continue;
        }
        const CVertexDates &succ = m_state.dates[arc->other];
        const bool fromSuccStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        const Seconds lateFrom = fromSuccStart ? succ.lateStart : succ.lateFinish;
        const Seconds earlyFrom = fromSuccStart ? succ.earlyStart : succ.earlyFinish;
        const std::int64_t lead = -std::int64_t(arc->lag);
        const Seconds late = shiftByLag(lagWalks, lateFrom, lead, false);
        const Seconds early = earlyFrom == lateFrom ? late : shiftByLag(lagWalks, earlyFrom, lead, false);
        if (arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish) {
            lateFinishBound = earlierBoundSeconds(lateFinishBound, late);
            freeFinishBound = earlierBoundSeconds(freeFinishBound, early);
        } else {
            lateStartBound = earlierBoundSeconds(lateStartBound, late);
            freeStartBound = earlierBoundSeconds(freeStartBound, early);
        }
    }
    lateStartBound = earlierBoundSeconds(lateStartBound, startCap);
    lateFinishBound = earlierBoundSeconds(lateFinishBound, finishCap);

    // Late dates from the bounds (see alignLate): the remaining work of each assignment ends no
    // later than the finish bound and starts no later than the start bound.
    const auto lateFromBounds = [&](Seconds startBound, Seconds finishBound, Seconds &start, Seconds &finish) {
        for (const CAssignmentPassInputs &assignment : own.assignments) {
            if (!assignment.calendar)
                continue;
            const Walks walk(*walksOf(assignment.calendar));
            const std::int64_t remaining = assignment.remaining.value();
            Seconds end = finishBound;
            if (startBound != kNoDate)
                end = earlierBoundSeconds(end, walk.addWorkTime(startBound, remaining, false));
            const Seconds begin = walk.addWorkTime(walkStart(end), -remaining, false);
            end = walk.addWorkTime(begin, remaining, false);  // a finish on a shift's end
            start = earlierBoundSeconds(start, begin);
            finish = laterSeconds(finish, end);
        }
        if (progress.started)
            start = earlyStart;
    };
    if (!pinned) {
        lateFromBounds(lateStartBound, lateFinishBound, lateStart, lateFinish);
    } else if (held && ((lateStartBound != kNoDate && lateStartBound < lateStart) ||
                        (lateFinishBound != kNoDate && lateFinishBound < lateFinish))) {
        // A held task stays on its date, but its successors' links ask it to be done sooner: its
        // late dates come before its dates (negative slack), and so do its predecessors'.
        Seconds start = kNoDate, finish = kNoDate;
        lateFromBounds(earlierBoundSeconds(lateStartBound, lateStart), earlierBoundSeconds(lateFinishBound, lateFinish),
                       start, finish);
        lateStart = earlierBoundSeconds(lateStart, start);
        lateFinish = earlierBoundSeconds(lateFinish, finish);
    }
    if (task->IsMilestone())
        lateStart = lateFinish;
    task->setLateStart(dateOfSeconds(lateStart));
    task->setLateFinish(dateOfSeconds(lateFinish));
    dates.lateStart = lateStart;
    dates.lateFinish = lateFinish;
    if (task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible && !progress.started) {
        placeLate(v, task, progress.started, dateOfSeconds(lateStartBound), dateOfSeconds(lateFinishBound));
        dates.start = exactSeconds(task->GetStart());
        dates.finish = exactSeconds(task->GetFinish());
    }

    const std::optional<Walks> slackWalks = walks ? std::optional<Walks>(*walks) : std::nullopt;
    const auto between = [&slackWalks](Seconds a, Seconds b) {
        return Duration(slackWalks && a != kNoDate && b != kNoDate ? slackWalks->workTimeBetween(a, b) : 0);
    };
    const Duration finishSlack = between(earlyFinish, lateFinish);
    const Duration startSlack = between(earlyStart, lateStart);
    Duration freeFinish{0}, freeStart{0};
    if (freeFinishBound != kNoDate)
        freeFinish = between(earlyFinish, freeFinishBound);
    if (freeStartBound != kNoDate)
        freeStart = between(earlyStart, freeStartBound);
    setSlack(task, done, progress.started, startSlack, finishSlack, freeFinishBound != kNoDate ? &freeFinish : nullptr,
             freeStartBound != kNoDate ? &freeStart : nullptr);
    return true;
}
