// The scheduling pass: a forward pass in dependency order gives scheduled and early dates, a
// backward pass in reverse order late dates, slack and the critical flag, then summary tasks are
// rolled up bottom-up.
//
// Link arithmetic is in working time of the project calendar. Forward, a link with lag L bounds
// the successor: FS start >= pred finish + L, SS start >= pred start + L, FF finish >= pred finish
// + L, SF finish >= pred start + L. Backward, the same inequalities read the other way bound the
// predecessor's late dates: FS late finish <= succ late start - L, SS late start <= succ late
// start - L, FF late finish <= succ late finish - L, SF late start <= succ late finish - L.
//
// A task with work done keeps its start: its slack is that of its remaining work (the finish
// side), and a task with all its work done keeps its dates as late dates and is never critical.
// An "as late as possible" task gets its early dates like any other task, then, in the backward
// pass, takes its late dates (its successors' late dates and the project finish bound it); the
// tasks after it then follow it from its new dates (follow), which moves none of them past its
// late dates, so slack, critical flags and the project finish stay those of the early and late
// dates.
//
// A link reaches its successor's start at a working moment when it has a lag (a lag that ends
// at the end of a day reaches the next day's first working moment, for a milestone too); without
// a lag a milestone sits on the predecessor's date. A finish bound that falls on the first moment
// of a working day is the finish of a task whose work ends at the end of the day before. Tasks of
// elapsed duration run on a calendar of around-the-clock time (ElapsedTime.h).
//
// The per-task steps live in CSchedulingSteps; calculateSchedule runs them over every task and
// leaves the state the incremental pass (IncrementalSchedule.cpp) starts from.

#include "engine/CalendarWalkScope.h"
#include "engine/ConstraintConflicts.h"
#include "engine/ElapsedTime.h"
#include "engine/PassSeconds.h"
#include "engine/ScheduleEngine.h"
#include "engine/SchedulingLinks.h"
#include "engine/SchedulingPassDates.h"
#include "engine/SchedulingSteps.h"
#include "engine/TaskGraph.h"
#include "engine/TaskGraphCycle.h"
#include "engine/TaskPassInputs.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/Project.h"
#include "model/Task.h"
#include "platform/ProgressReport.h"

#include <QDebug>

#include <algorithm>
#include <span>
#include <typeinfo>
#include <utility>

#include <boost/graph/depth_first_search.hpp>

namespace {

using kvt::scheduling::earlierBound;
using kvt::scheduling::exactSeconds;
using kvt::scheduling::later;
using kvt::scheduling::LinkReach;
using kvt::scheduling::schedulingLinkReach;
using kvt::scheduling::schedulingValidLinkType;
using kvt::scheduling::schedulingWarnLinkType;

// The date a link with the given lag (or lead) reaches from a date. A task without a date (one
// without work to lay out) bounds nothing through its links. A zero lag without the snap to
// working time moves nothing: the calendar would give the same whole-second UTC date back.
QDateTime schedulingShiftByLag(const ICalendar &calendar, const QDateTime &from, const Duration &lag, bool snap) {
    if (!from.isValid())
        return QDateTime();
    if (lag == Duration(0) && !snap && from.timeSpec() == Qt::UTC &&
        from.toMSecsSinceEpoch() % 1000 == 0)
        return from;
    return calendar.addWorkTimeSpan(from, lag, snap);
}

// The same for a second date of the same link: no second walk when it equals the first one.
QDateTime schedulingShiftAgain(const ICalendar &calendar, const QDateTime &from, const Duration &lag, bool snap,
                               const QDateTime &firstFrom, const QDateTime &firstResult) {
    if (from == firstFrom && from.timeSpec() == firstFrom.timeSpec())
        return firstResult;
    return schedulingShiftByLag(calendar, from, lag, snap);
}

QDateTime schedulingReach(const ICalendar &calendar, const QDateTime &from, const Duration &lag, LinkReach reach) {
    const QDateTime reached = schedulingShiftByLag(calendar, from, lag, reach.snap);
    return reach.ahead && reached.isValid() ? calendar.nearestFutureWorktime(reached) : reached;
}

QDateTime schedulingReachAgain(const ICalendar &calendar, const QDateTime &from, const Duration &lag, LinkReach reach,
                               const QDateTime &firstFrom, const QDateTime &firstResult) {
    if (from == firstFrom && from.timeSpec() == firstFrom.timeSpec())
        return firstResult;
    return schedulingReach(calendar, from, lag, reach);
}

// A finish bound that falls on the start of a working period is the task's finish when its work
// ends at the same working moment (the end of the period before): the finish shows the date the
// link gives, as a task whose finish follows another task's start finishes at that start.
QDateTime schedulingFinishOnBound(const ICalendar *calendar, const QDateTime &finish, const QDateTime &bound) {
    if (!calendar || !finish.isValid() || !bound.isValid() || !(finish < bound))
        return finish;
    if (calendar->nearestFutureWorktime(bound) != bound || calendar->workTimeBetween(finish, bound) != Duration(0))
        return finish;
    return bound;
}

// Whether two bounds are the same date (or both absent), time zone kind included.
bool schedulingSameBound(const QDateTime &a, const QDateTime &b) {
    return a.isValid() == b.isValid() && (!a.isValid() || (a == b && a.timeSpec() == b.timeSpec()));
}

// Whether laying the task's assignments out ends each of them where one walk over its remaining
// work ends: every assignment that is laid out has no actual work and one chunk, of remaining
// work with a positive length. Chunk by chunk, a later chunk (or a gap, or an empty chunk) would
// start at the next working moment after the one before, which a single walk does not.
bool schedulingLaidOutAsOneWalk(std::span<const CAssignmentPassInputs> assignments) {
    for (const CAssignmentPassInputs &entry : assignments) {
        if (!entry.calendar)
            continue;
        const TimePhases &chunks = std::as_const(*entry.assignment).GetTimePhases();
        if (entry.actual != Duration(0) || chunks.size() != 1 || !chunks.front())
            return false;
        const TimePhase &chunk = *chunks.front();
        if (chunk.timeType != ETimePhaseType::RemainingWork || chunk.duration <= Duration(0) ||
            chunk.duration != entry.remaining)
            return false;
    }
    return true;
}

// Late dates of one task from the bounds its successors impose: its remaining work ends no later
// than the finish bound and starts no later than the start bound, in each assignment's calendar.
// Work already done cannot move, so a task with actual work keeps its early start as late start.
void alignLate(const ITask *task, std::span<const CAssignmentPassInputs> assignments, bool started,
               const QDateTime &startBound, const QDateTime &finishBound, QDateTime *lateStart,
               QDateTime *lateFinish) {
    for (const CAssignmentPassInputs &assignment : assignments) {
        const ICalendar *calendar = assignment.calendar;
        if (!calendar)
            continue;
        const Duration remaining = assignment.remaining;
        QDateTime finish = finishBound;
        if (startBound.isValid())
            finish = earlierBound(finish, calendar->addWorkTimeSpan(startBound, remaining, false));
        const QDateTime start = calendar->addWorkTimeSpan(finish, -remaining, false);
        finish = calendar->addWorkTimeSpan(start, remaining, false);  // a finish on a shift's end
        *lateStart = earlierBound(*lateStart, start);
        *lateFinish = later(*lateFinish, finish);
    }
    if (started)
        *lateStart = task->GetEarlyStart();
}

// Whether a bound is set and comes before the date.
bool boundBefore(const QDateTime &bound, const QDateTime &date) { return bound.isValid() && date.isValid() && bound < date; }

// The bounds a task's own constraint puts on its late dates. The forward pass applies a
// constraint only to a task without predecessors, but for a "must" date, which holds any task:
// "must" dates hold the task where the forward pass put it (its successors' links may still ask
// for earlier late dates: see backward), "no later than" dates cap the late dates, also of a task
// whose links decided its dates.
enum class LatePin { None, Scheduled };

LatePin constrainLate(const ITask *task, const CTaskPassInputs &inputs, QDateTime *startBound,
                      QDateTime *finishBound) {
    const QDateTime &date = task->GetConstraintDate();
    const ICalendar *calendar = inputs.calendar;
    if (inputs.predecessorsInHierarchy) {
        if (mustConstraintHolds(*task))
            return LatePin::Scheduled;
        // A "no later than" date that the links pushed the task past still bounds its late dates:
        // the task, and those before it, show by how much (negative slack).
        if (!inputs.started && date.isValid() && calendar) {
            if (task->GetConstraintType() == ETaskConstraintType::StartNoLaterThan)
                *startBound = earlierBound(*startBound, date);
            else if (task->GetConstraintType() == ETaskConstraintType::FinishNoLaterThan)
                *finishBound = earlierBound(*finishBound, date);
        }
        return LatePin::None;
    }
    switch (task->GetConstraintType()) {
    case ETaskConstraintType::StartNoLaterThan:
        if (date.isValid() && calendar)
            *startBound = earlierBound(*startBound, task->GetStart() > date ? task->GetStart() : date);
        return LatePin::None;
    case ETaskConstraintType::FinishNoLaterThan:
        if (date.isValid() && calendar)
            *finishBound = earlierBound(*finishBound, task->GetFinish() > date ? task->GetFinish() : date);
        return LatePin::None;
    case ETaskConstraintType::MustStartOn:
    case ETaskConstraintType::MustFinishOn:
        return LatePin::Scheduled;
    default:
        return LatePin::None;
    }
}

}  // namespace

void CScheduleEngine::placeAsLateAsPossible(ITask *task, const QDateTime &startBound, const QDateTime &finishBound) {
    auto *plain = static_cast<CTask *>(task);
    std::vector<CAssignmentPassInputs> assignments;
    gatherTaskPassInputs(*task, m_project ? m_project->GetProjectCalendar() : nullptr, assignments);
    QDateTime latest, unused;
    alignLate(task, assignments, false, startBound, finishBound, &latest, &unused);
    latest = later(latest, task->GetStart());
    QDateTime start, finish;
    alignTask(task, latest, QDateTime(), true, &start, &finish, nullptr);
    if (task->IsMilestone())
        finish = start;
    plain->setStart(start);
    plain->setFinish(finish);
    QList<AssignmentPhasesView> views;
    updateTaskAfterPass(*plain, assignments, views);
}

CTaskGraphCache &CScheduleEngine::taskGraph() {
    if (!m_taskGraph)
        m_taskGraph = std::make_shared<CTaskGraphCache>(this);
    return *m_taskGraph;
}

void CScheduleEngine::invalidateTaskGraph() { taskGraph().reset(); }

void CScheduleEngine::buildTaskGraph() { taskGraph().build(); }

// --- the per-task steps ---------------------------------------------------------------------

CSchedulingSteps::CSchedulingSteps(CScheduleEngine &engine, const TaskGraph &graph, const TaskGraphArcs &arcs,
                                   const ICalendar &lagCalendar, CScheduleState &state, bool fullPass)
    : m_engine(engine), m_graph(graph), m_arcs(arcs), m_lagCalendar(lagCalendar), m_state(state),
      m_fullPass(fullPass) {
    m_lagWalks = walksOf(&lagCalendar);
    const std::size_t count = boost::num_vertices(graph);
    if (m_fullPass)
        m_state.dates.assign(count, CVertexDates());
    if (m_state.taskInputs.size() != count)
        m_state.taskInputs.assign(count, CTaskPassInputs());
    m_state.assignmentInputs.clear();
    if (++m_state.inputsPass == 0) {  // the stamps wrapped: no entry may look current
        m_state.taskInputs.assign(count, CTaskPassInputs());
        m_state.inputsPass = 1;
    }
}

CTaskPassView CSchedulingSteps::inputs(TaskGraphVertexId v) {
    CTaskPassInputs &entry = m_state.taskInputs[v];
    if (entry.pass != m_state.inputsPass) {
        entry = gatherTaskPassInputs(*m_graph[v].task, &m_lagCalendar, m_state.assignmentInputs);
        entry.pass = m_state.inputsPass;
        for (std::uint32_t a = 0; a < entry.assignmentCount; ++a) {
            CAssignmentPassInputs &assignment = m_state.assignmentInputs[entry.firstAssignment + a];
            if (assignment.calendar)
                assignment.walks = walksOf(assignment.calendar);
        }
    }
    return {entry, std::span<const CAssignmentPassInputs>(m_state.assignmentInputs)
                       .subspan(entry.firstAssignment, entry.assignmentCount)};
}

void CSchedulingSteps::prefetch(TaskGraphVertexId v, bool forward, int stage) const {
    const std::vector<std::uint32_t> &begin = forward ? m_arcs.inBegin : m_arcs.outBegin;
    const std::vector<TaskGraphArc> &arcs = forward ? m_arcs.in : m_arcs.out;
    const CTaskPassInputs &entry = m_state.taskInputs[v];
    if (stage == 5) {  // the first stage only asks for the entry: reading it would wait for it
        __builtin_prefetch(&m_graph[v]);
        __builtin_prefetch(&entry);
        __builtin_prefetch(begin.data() + v);
        return;
    }
    const bool gathered = entry.pass == m_state.inputsPass;
    switch (stage) {
    case 4: {
        const char *object = reinterpret_cast<const char *>(static_cast<const CTask *>(m_graph[v].task));
        for (std::size_t offset = 0; offset < sizeof(CTask); offset += 64)
            __builtin_prefetch(object + offset);
        if (begin[v] != begin[v + 1])
            __builtin_prefetch(arcs.data() + begin[v]);
        if (m_fullPass)
            __builtin_prefetch(m_state.dates.data() + v);
        if (gathered && entry.assignmentCount > 0)
            __builtin_prefetch(m_state.assignmentInputs.data() + entry.firstAssignment);
        break;
    }
    case 3:
        for (std::uint32_t a = begin[v]; a != begin[v + 1]; ++a) {
            const std::uint32_t other = arcs[a].other;
            if (m_fullPass) {
                __builtin_prefetch(m_state.dates.data() + other);
            } else if (forward) {
                __builtin_prefetch(m_state.forwardStart.data() + other);
                __builtin_prefetch(m_state.forwardFinish.data() + other);
            }
        }
        if (forward && gathered)
            for (std::uint32_t a = 0; a < entry.assignmentCount; ++a)
                __builtin_prefetch(m_state.assignmentInputs[entry.firstAssignment + a].assignment);
        break;
    default:
        // The chunks of the assignments, one link of the chain a stage: the list inside the
        // assignment, the array it holds, the chunks the array points to.
        if (forward && gathered)
            for (std::uint32_t a = 0; a < entry.assignmentCount; ++a) {
                const TimePhases &chunks =
                    std::as_const(*m_state.assignmentInputs[entry.firstAssignment + a].assignment).GetTimePhases();
                if (stage == 2) {
                    __builtin_prefetch(&chunks);
                } else if (stage == 1) {
                    if (!chunks.empty())
                        __builtin_prefetch(chunks.data());
                } else {
                    for (const TimePhasePtr &chunk : chunks)
                        __builtin_prefetch(chunk.get());
                }
            }
        break;
    }
}

bool CSchedulingSteps::source(TaskGraphVertexId v) {
    ITask *task = m_graph[v].task;
    QDateTime start, finish;
    const bool contributes =
        m_arcs.inBegin[v] == m_arcs.inBegin[v + 1] && task->GetConstraintType() != ETaskConstraintType::AsLateAsPossible;
    if (contributes)
        m_engine.alignTask(task, inputs(v), QDateTime(), QDateTime(), false, &start, &finish, nullptr);
    m_state.sourceStart[v] = start;
    m_state.sourceFinish[v] = finish;
    return contributes;
}

void CSchedulingSteps::forward(TaskGraphVertexId v) {
    auto *task = static_cast<CTask *>(m_graph[v].task);
    QDateTime startBound, finishBound, earlyStartBound, earlyFinishBound;
    const bool milestone = task->IsMilestone();
    const CTaskPassView own = inputs(v);
    const bool elapsed = own.task.calendar == &elapsedTimeCalendar();
    const TaskGraphArc *arc = m_arcs.in.data() + m_arcs.inBegin[v];
    const TaskGraphArc *arcEnd = m_arcs.in.data() + m_arcs.inBegin[v + 1];
    // The full pass reads its own records of the predecessors (one record a vertex holds all its
    // dates, so a predecessor is one load away) and walks the links in seconds.
    if (m_fullPass &&
        forwardBoundsInSeconds(v, milestone, elapsed, &startBound, &finishBound, &earlyStartBound, &earlyFinishBound))
        arc = arcEnd;
    for (; arc != arcEnd; ++arc) {
        if (!schedulingValidLinkType(arc->type)) {
            schedulingWarnLinkType(arc->linkId, arc->type);
            continue;
        }
        const TaskGraphVertexId u = arc->other;
        const Duration lag(arc->lag);
        // The predecessor's date the link starts from, and the successor's date it bounds. In a
        // full pass the predecessor's task holds the dates its forward step gave it.
        const bool fromFinish = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish;
        const bool boundsStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        const ITask *pred = m_graph[u].task;
        const QDateTime &from = m_fullPass ? (fromFinish ? pred->GetFinish() : pred->GetStart())
                                           : (fromFinish ? m_state.forwardFinish[u] : m_state.forwardStart[u]);
        const QDateTime &earlyFrom = fromFinish ? pred->GetEarlyFinish() : pred->GetEarlyStart();
        const LinkReach reach = schedulingLinkReach(arc->type, lag, milestone, elapsed);
        const QDateTime x = schedulingReach(m_lagCalendar, from, lag, reach);
        const QDateTime y = schedulingReachAgain(m_lagCalendar, earlyFrom, lag, reach, from, x);
        QDateTime &bound = boundsStart ? startBound : finishBound;
        QDateTime &earlyBound = boundsStart ? earlyStartBound : earlyFinishBound;
        bound = later(bound, x);
        earlyBound = later(earlyBound, y);
    }
    const bool alap = task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible;
    if (alap && !startBound.isValid() && !finishBound.isValid()) {
        startBound = m_state.projectStart;
        earlyStartBound = m_state.projectStart;
    }
    QDateTime start, finish, earlyStart, earlyFinish;
    m_engine.alignTask(task, own, startBound, finishBound, true, &start, &finish, &m_conflictShown);
    finish = schedulingFinishOnBound(own.task.calendar, finish, finishBound);
    if (task->IsMilestone())
        finish = start;
    if (m_arcs.inBegin[v] == m_arcs.inBegin[v + 1] && !alap) {
        // Computed by source(v) from the same (absent) bounds: no second alignment.
        earlyStart = m_state.sourceStart[v];
        earlyFinish = m_state.sourceFinish[v];
    } else if (schedulingSameBound(earlyStartBound, startBound) && schedulingSameBound(earlyFinishBound, finishBound) &&
               schedulingLaidOutAsOneWalk(own.assignments)) {
        // The same bounds, and a layout that ends where the walk without it ends: the alignment
        // just made gives the early dates too.
        earlyStart = start;
        earlyFinish = finish;
    } else {
        m_engine.alignTask(task, own, earlyStartBound, earlyFinishBound, false, &earlyStart, &earlyFinish,
                           &m_conflictShown);
        earlyFinish = schedulingFinishOnBound(own.task.calendar, earlyFinish, earlyFinishBound);
    }
    if (task->IsMilestone())
        earlyFinish = earlyStart;
    task->setStart(start);
    task->setFinish(finish);
    task->setEarlyStart(earlyStart);
    task->setEarlyFinish(earlyFinish);
    updateTaskAfterPass(*task, own.assignments, m_views);
    noteConstraint(v, *task, own, milestone, startBound, finishBound);
    if (m_fullPass) {
        // The forward dates reach forwardStart and forwardFinish after the walk, in vertex order.
        CVertexDates &dates = m_state.dates[v];
        dates.start = exactSeconds(start);
        dates.finish = exactSeconds(finish);
        dates.earlyStart = exactSeconds(earlyStart);
        dates.earlyFinish = exactSeconds(earlyFinish);
    } else {
        m_state.forwardStart[v] = start;
        m_state.forwardFinish[v] = finish;
    }
}

void CSchedulingSteps::backward(TaskGraphVertexId v) {
    if (m_fullPass && backwardInSeconds(v))
        return;
    auto *task = static_cast<CTask *>(m_graph[v].task);
    const QDateTime &projectFinish = m_state.projectFinish;
    QDateTime lateFinishBound = projectFinish, lateStartBound;
    QDateTime freeFinishBound, freeStartBound;  // the same bounds from the successors' early dates
    const TaskGraphArc *arc = m_arcs.out.data() + m_arcs.outBegin[v];
    const TaskGraphArc *arcEnd = m_arcs.out.data() + m_arcs.outBegin[v + 1];
    for (; arc != arcEnd; ++arc) {
        if (!schedulingValidLinkType(arc->type)) {
            schedulingWarnLinkType(arc->linkId, arc->type);
            continue;
        }
        const Duration lead(-std::int64_t(arc->lag));
        const bool fromSuccStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        // The successor's task holds the dates its steps gave it (in a full pass as well).
        const ITask *succ = m_graph[arc->other].task;
        const QDateTime *lateFrom = fromSuccStart ? &succ->GetLateStart() : &succ->GetLateFinish();
        const QDateTime *earlyFrom = fromSuccStart ? &succ->GetEarlyStart() : &succ->GetEarlyFinish();
        const QDateTime late = schedulingShiftByLag(m_lagCalendar, *lateFrom, lead, false);
        const QDateTime early = schedulingShiftAgain(m_lagCalendar, *earlyFrom, lead, false, *lateFrom, late);
        if (arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish) {
            lateFinishBound = earlierBound(lateFinishBound, late);
            freeFinishBound = earlierBound(freeFinishBound, early);
        } else {
            lateStartBound = earlierBound(lateStartBound, late);
            freeStartBound = earlierBound(freeStartBound, early);
        }
    }

    const CTaskPassView own = inputs(v);
    const CTaskPassInputs &progress = own.task;
    const bool done = progress.started && !progress.remainingWork;
    QDateTime lateStart, lateFinish;
    if (done || constrainLate(task, own.task, &lateStartBound, &lateFinishBound) == LatePin::Scheduled) {
        // Finished work, or a date the task must keep: the late dates are the scheduled ones,
        // unless the successors' links ask the held task to be done sooner.
        lateStart = task->GetStart();
        lateFinish = task->GetFinish();
        if (!done && mustConstraintHolds(*task) &&
            (boundBefore(lateStartBound, lateStart) || boundBefore(lateFinishBound, lateFinish))) {
            QDateTime start, finish;
            alignLate(task, own.assignments, progress.started, earlierBound(lateStartBound, lateStart),
                      earlierBound(lateFinishBound, lateFinish), &start, &finish);
            lateStart = earlierBound(lateStart, start);
            lateFinish = earlierBound(lateFinish, finish);
        }
    } else {
        alignLate(task, own.assignments, progress.started, lateStartBound, lateFinishBound, &lateStart, &lateFinish);
    }
    if (task->IsMilestone())
        lateStart = lateFinish;
    task->setLateStart(lateStart);
    task->setLateFinish(lateFinish);
    placeLate(v, task, progress.started, lateStartBound, lateFinishBound);
    if (m_fullPass) {
        CVertexDates &dates = m_state.dates[v];
        dates.lateStart = exactSeconds(lateStart);
        dates.lateFinish = exactSeconds(lateFinish);
        dates.start = exactSeconds(task->GetStart());
        dates.finish = exactSeconds(task->GetFinish());
    }

    const ICalendar *calendar = own.task.calendar;
    const auto between = [calendar](const QDateTime &a, const QDateTime &b) {
        return calendar ? calendar->workTimeBetween(a, b) : Duration(0);
    };
    const QDateTime &earlyStart = task->GetEarlyStart();
    const QDateTime &earlyFinish = task->GetEarlyFinish();
    const Duration finishSlack = between(earlyFinish, lateFinish);
    const Duration startSlack = between(earlyStart, lateStart);
    Duration freeFinish{0}, freeStart{0};
    if (freeFinishBound.isValid())
        freeFinish = between(earlyFinish, freeFinishBound);
    if (freeStartBound.isValid())
        freeStart = between(earlyStart, freeStartBound);
    setSlack(task, done, progress.started, startSlack, finishSlack, freeFinishBound.isValid() ? &freeFinish : nullptr,
             freeStartBound.isValid() ? &freeStart : nullptr);
}

void CSchedulingSteps::placeLate(TaskGraphVertexId v, CTask *task, bool started, const QDateTime &startBound,
                                 const QDateTime &finishBound) {
    // An "as late as possible" task takes its late dates: its successors' late dates bound it,
    // and its successors follow it (follow(v)).
    if (task->GetConstraintType() != ETaskConstraintType::AsLateAsPossible || started)
        return;
    const QDateTime before = task->GetStart();
    m_engine.placeAsLateAsPossible(task, startBound, finishBound);
    if (m_fullPass && m_arcs.outBegin[v] != m_arcs.outBegin[v + 1] && task->GetStart() != before) {
        if (m_moved.empty())
            m_moved.assign(boost::num_vertices(m_graph), 0);
        m_moved[v] = 1;
    }
}

void CSchedulingSteps::setSlack(CTask *task, bool done, bool started, Duration startSlack, Duration finishSlack,
                                const Duration *freeFinish, const Duration *freeStart) {
    // Once work has begun its start cannot move: the slack is that of the remaining work.
    const Duration totalSlack = started ? finishSlack : std::min(startSlack, finishSlack);
    Duration freeSlack = totalSlack;
    if (freeFinish || freeStart) {
        Duration free = totalSlack;
        if (freeFinish)
            free = std::min(free, *freeFinish);
        if (freeStart)
            free = std::min(free, *freeStart);
        freeSlack = free < Duration(0) ? totalSlack : free;
    }
    task->setStartSlack(startSlack);
    task->setFinishSlack(finishSlack);
    task->setTotalSlack(totalSlack);
    task->setFreeSlack(freeSlack);
    task->setCritical(!done && totalSlack <= Duration(0));  // finished work delays nothing
}

void CSchedulingSteps::noteConstraint(TaskGraphVertexId v, const CTask &task, const CTaskPassView &own, bool milestone,
                                      const QDateTime &startBound, const QDateTime &finishBound) {
    CConstraintConflict conflict =
        findConstraintConflict(task, own.task.calendar, own.task.started, startBound, finishBound);
    const int id = task.GetID().value();
    if (conflict.kind == EConstraintConflict::None) {
        if (!m_state.conflicts.empty())
            m_state.conflicts.erase(id);
        return;
    }
    if (conflict.kind != EConstraintConflict::NoDate)
        conflict.predecessor =
            decidingPredecessor(v, conflict.finishSide, milestone, own.task.calendar == &elapsedTimeCalendar());
    // What the passes before noted for the task: a conflict where there was none, or one changed in
    // any way (the constraint, what the links ask, the task's dates), is news to name.
    auto noted = m_state.conflicts.find(id);
    const CConstraintConflict *before = noted != m_state.conflicts.end() ? &noted->second : nullptr;
    if (!before && m_fullPass) {
        const auto previous = m_state.previousConflicts.find(id);
        before = previous != m_state.previousConflicts.end() ? &previous->second : nullptr;
    }
    if (!before || !(*before == conflict))
        m_state.arisenConflicts.push_back(id);
    if (noted != m_state.conflicts.end())
        noted->second = std::move(conflict);
    else
        m_state.conflicts.emplace(id, std::move(conflict));
}

int CSchedulingSteps::decidingPredecessor(TaskGraphVertexId v, bool finishSide, bool milestone, bool elapsed) const {
    const TaskGraphArc *first = m_arcs.in.data() + m_arcs.inBegin[v];
    const TaskGraphArc *last = m_arcs.in.data() + m_arcs.inBegin[v + 1];
    QDateTime latest[2];        // on the start side, on the finish side
    const ITask *deciding[2] = {nullptr, nullptr};
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        if (!schedulingValidLinkType(arc->type))
            continue;
        const bool fromFinish = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish;
        const int side = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart ? 0 : 1;
        const ITask *pred = m_graph[arc->other].task;
        const Duration lag(arc->lag);
        const QDateTime x = schedulingReach(m_lagCalendar, fromFinish ? pred->GetFinish() : pred->GetStart(), lag,
                                            schedulingLinkReach(arc->type, lag, milestone, elapsed));
        if (x.isValid() && (!deciding[side] || x > latest[side])) {
            latest[side] = x;
            deciding[side] = pred;
        }
    }
    const ITask *pred = deciding[finishSide ? 1 : 0] ? deciding[finishSide ? 1 : 0] : deciding[finishSide ? 0 : 1];
    return pred ? pred->GetID().value() : 0;
}

bool CSchedulingSteps::follow(TaskGraphVertexId v) {
    const TaskGraphArc *first = m_arcs.in.data() + m_arcs.inBegin[v];
    const TaskGraphArc *last = m_arcs.in.data() + m_arcs.inBegin[v + 1];
    if (m_fullPass && (m_moved.empty() || std::none_of(first, last, [this](const TaskGraphArc &arc) {
                           return m_moved[arc.other] != 0;
                       })))
        return false;
    auto *task = static_cast<CTask *>(m_graph[v].task);
    const CTaskPassView own = inputs(v);
    // Late tasks keep their late dates, which their predecessors' late dates already allow.
    if (task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible)
        return false;
    // As forward() reached it: a task of no duration is a milestone to its links only when
    // flagged, not by the mark this pass's forward step has just given it.
    const bool milestone = task->HasMilestoneFlag();
    const bool elapsed = own.task.calendar == &elapsedTimeCalendar();
    QDateTime startBound, finishBound;
    for (const TaskGraphArc *arc = first; arc != last; ++arc) {
        if (!schedulingValidLinkType(arc->type))
            continue;
        const bool fromFinish = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::FinishToFinish;
        const bool boundsStart = arc->type == TaskLink::FinishToStart || arc->type == TaskLink::StartToStart;
        const Duration lag(arc->lag);
        // The predecessor's task holds its dates (in a full pass as its records do).
        const ITask *pred = m_graph[arc->other].task;
        const QDateTime &from = fromFinish ? pred->GetFinish() : pred->GetStart();
        const QDateTime x =
            schedulingReach(m_lagCalendar, from, lag, schedulingLinkReach(arc->type, lag, milestone, elapsed));
        QDateTime &bound = boundsStart ? startBound : finishBound;
        bound = later(bound, x);
    }
    QDateTime start, finish;
    m_engine.alignTask(task, own, startBound, finishBound, true, &start, &finish, &m_conflictShown);
    finish = schedulingFinishOnBound(own.task.calendar, finish, finishBound);
    if (milestone)
        finish = start;
    if (start == task->GetStart() && finish == task->GetFinish() && start.timeSpec() == task->GetStart().timeSpec()) {
        noteConstraint(v, *task, own, milestone, startBound, finishBound);  // its links moved, the task did not
        return false;
    }
    task->setStart(start);
    task->setFinish(finish);
    updateTaskAfterPass(*task, own.assignments, m_views);
    noteConstraint(v, *task, own, milestone, startBound, finishBound);
    if (m_fullPass) {
        m_state.dates[v].start = exactSeconds(start);
        m_state.dates[v].finish = exactSeconds(finish);
        m_moved[v] = 1;
    }
    return true;
}

// --- the full pass --------------------------------------------------------------------------

void CScheduleEngine::calculateSchedule() {
    if (!m_project)
        return;
    // The pass walks the same calendars over the same days again and again, and changes none.
    const CCalendarWalkScope calendarWalks;
    CScheduleState &state = scheduleState();
    state.valid = false;
    state.clearSeeds();  // this pass reads every change made so far
    state.previousConflicts.swap(state.conflicts);  // noted again task by task
    state.conflicts.clear();
    // The zero-duration milestone mark is what the last pass found: each pass finds it afresh.
    // CTask is final: a task is one exactly when its type is (the type test costs less than the
    // cast's search, on every task of the project).
    for (ITask *task : m_project->GetTasksList())
        if (task && typeid(*task) == typeid(CTask))
            static_cast<CTask *>(task)->ClearZeroDurationMilestone();
    CTaskGraphCache &cache = taskGraph();
    try {
        cache.build();
        m_graphCycleReported = false;
        m_scheduleStopReason.clear();
        m_scheduleStopWords.clear();
        m_scheduleStopDetails.clear();
    } catch (const std::exception &error) {
        // A cycle in the stored links: the cache is empty again. The tasks of the cycle are named
        // to whoever reports the stop (opening a document refuses it); the log has it once.
        TaskGraph trial;
        const TaskGraphCycleText cycle = CTaskGraphCache::buildDependencyGraph(this, trial, true)
                                             ? describeTaskGraphCycle(trial)
                                             : TaskGraphCycleText{};
        m_scheduleStopWords = cycle.words.isEmpty() ? QString::fromLocal8Bit(error.what()) : cycle.words;
        m_scheduleStopDetails = cycle.details;
        m_scheduleStopReason = QStringLiteral("Scheduling stopped: ") + m_scheduleStopWords;
        if (!m_graphCycleReported)
            qDebug().noquote() << m_scheduleStopReason << cycle.details;
        m_graphCycleReported = true;
        return;
    }
    kvt::platform::reportProgress(1, 5);
    const TaskGraph &graph = cache.dependencyGraph();
    const TaskGraphOrder &order = cache.dependencyOrder();
    const ICalendar *lagCalendar = m_project->GetProjectCalendar();
    if (!lagCalendar)
        return;

    const std::size_t count = boost::num_vertices(graph);
    state.forwardStart.assign(count, QDateTime());
    state.forwardFinish.assign(count, QDateTime());
    state.sourceStart.assign(count, QDateTime());
    state.sourceFinish.assign(count, QDateTime());
    state.position.assign(count, 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        state.position[order[i]] = std::uint32_t(i);
    state.projectStart = QDateTime();
    state.projectFinish = QDateTime();
    state.summaries.clear();
    CSchedulingSteps steps(*this, graph, cache.dependencyArcs(), *lagCalendar, state, true);

    state.assignmentInputs.reserve(count);  // most tasks have one assignment
    for (std::size_t v = 0; v < count; ++v)
        steps.gather(v);
    kvt::platform::reportProgress(2, 5);

    // Each loop loads the vertices ahead of the one it computes, in stages.
    const std::size_t stride = 2;  // visits between two stages
    const auto prefetchAhead = [&](std::span<const TaskGraphVertexId> walk, std::size_t i, bool forward) {
        const std::size_t visits = walk.size();
        for (int stage = 0; stage < CSchedulingSteps::PrefetchStages; ++stage) {
            const std::size_t k = i + stride * std::size_t(stage + 1);
            if (k < visits)
                steps.prefetch(forward ? walk[k] : walk[visits - 1 - k], forward, stage);
        }
    };
    const std::size_t visits = order.size();
    // An "as late as possible" task without predecessors starts its early dates where the project
    // starts: at the earliest start of the other tasks without predecessors. Only they are
    // walked, in dependency order: the others have no early dates of their own to give.
    const TaskGraphArcs &arcs = cache.dependencyArcs();
    std::vector<TaskGraphVertexId> sources;
    for (const TaskGraphVertexId v : order)
        if (arcs.inBegin[v] == arcs.inBegin[v + 1])
            sources.push_back(v);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        prefetchAhead(sources, i, true);
        const TaskGraphVertexId v = sources[i];
        if (steps.source(v))
            state.projectStart = earlierBound(state.projectStart, state.sourceStart[v]);
    }

    // The project finishes with the latest finish, found on the records' seconds unless a finish
    // is not in seconds.
    kvt::scheduling::Seconds latest = kvt::scheduling::kNoDate;
    bool inSeconds = true;
    for (std::size_t i = 0; i < visits; ++i) {
        prefetchAhead(order, i, true);
        const TaskGraphVertexId v = order[i];
        steps.forward(v);
        const kvt::scheduling::Seconds finish = state.dates[v].finish;
        inSeconds = inSeconds && finish != kvt::scheduling::kNotSeconds;
        latest = kvt::scheduling::laterSeconds(latest, finish);
    }
    if (inSeconds)
        state.projectFinish = kvt::scheduling::dateOfSeconds(latest);
    else
        for (const TaskGraphVertexId v : order)
            state.projectFinish = later(state.projectFinish, graph[v].task->GetFinish());
    // The dates the next incremental pass starts from, before the backward walk moves the "as
    // late as possible" tasks.
    std::size_t finishingLast = 0;
    for (std::size_t v = 0; v < count; ++v) {
        const ITask *task = graph[v].task;
        state.forwardStart[v] = task->GetStart();
        state.forwardFinish[v] = task->GetFinish();
        finishingLast += state.dates[v].finish == latest;
    }
    state.finishingLast = inSeconds ? finishingLast
                                    : std::size_t(std::count(state.forwardFinish.cbegin(),
                                                             state.forwardFinish.cend(), state.projectFinish));
    kvt::platform::reportProgress(3, 5);

    for (std::size_t i = 0; i < visits; ++i) {
        prefetchAhead(order, i, false);
        steps.backward(order[visits - 1 - i]);
    }
    // Tasks after "as late as possible" tasks that moved follow them, in dependency order.
    if (steps.anyMoved())
        for (std::size_t i = 0; i < visits; ++i)
            steps.follow(order[i]);
    kvt::platform::reportProgress(4, 5);

    // Summary roll-up, bottom-up.
    const TaskGraph &outline = cache.hierarchyGraph();
    for (TaskGraphVertexId v : cache.hierarchyOrder()) {
        ITask *task = outline[v].task;
        if (task && task->IsSummary())
            layoutParentTask(task);
    }
    state.previousConflicts.clear();
    state.graphGeneration = cache.generation();
    state.valid = true;
    // Only full passes read the records and the gathered entries: the next one takes their
    // memory over, already mapped, instead of faulting fresh pages in for every vertex again.
    state.assignmentInputs.clear();
}
