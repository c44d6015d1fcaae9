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
// pass, is moved as late as its successors' scheduled dates and the project finish allow.
//
// The per-task steps live in CSchedulingSteps; calculateSchedule runs them over every task and
// leaves the state the incremental pass (IncrementalSchedule.cpp) starts from.

#include "engine/ScheduleEngine.h"
#include "engine/SchedulingPassDates.h"
#include "engine/SchedulingSteps.h"
#include "engine/TaskGraph.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/Project.h"
#include "model/Task.h"

#include <QDebug>

#include <algorithm>

#include <boost/graph/depth_first_search.hpp>

namespace {

using kvt::scheduling::earlierBound;
using kvt::scheduling::later;

bool schedulingValidLinkType(const TaskLink &link) { return link.LinkType >= 1 && link.LinkType <= 4; }

void schedulingWarnLinkType(const TaskLink &link) {
    qWarning() << "Scheduling skips link" << link.ID.value() << "with unknown type" << link.LinkType;
}

// The date a link with the given lag (or lead) reaches from a date. A zero lag without the snap
// to working time moves nothing: the calendar would give the same whole-second UTC date back.
QDateTime schedulingShiftByLag(const ICalendar &calendar, const QDateTime &from, const Duration &lag, bool snap) {
    if (lag == Duration(0) && !snap && from.isValid() && from.timeSpec() == Qt::UTC &&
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

// Work already done and the work still to do of a task, over its assignments.
struct Progress {
    bool started = false;   // some actual work
    bool remaining = false; // some remaining work
};

Progress progressOf(const ITask *task) {
    Progress progress;
    for (const IAssignment *assignment : task->GetAssignments()) {
        if (!assignment)
            continue;
        progress.started = progress.started || assignment->GetActualDuration() != Duration(0);
        progress.remaining = progress.remaining || assignment->GetRemainingDurationWithGaps() != Duration(0);
    }
    return progress;
}

// Late dates of one task from the bounds its successors impose: its remaining work ends no later
// than the finish bound and starts no later than the start bound, in each assignment's calendar.
// Work already done cannot move, so a task with actual work keeps its early start as late start.
void alignLate(const ITask *task, bool started, const QDateTime &startBound, const QDateTime &finishBound,
               QDateTime *lateStart, QDateTime *lateFinish) {
    for (const IAssignment *assignment : task->GetAssignments()) {
        const ICalendar *calendar = assignment ? assignment->GetCalendar() : nullptr;
        if (!calendar)
            continue;
        const Duration remaining = assignment->GetRemainingDurationWithGaps();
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

// The bounds a task's own constraint puts on its late dates. The forward pass applies a
// constraint only to a task without predecessors, so the backward pass does the same: "no later
// than" dates cap the late dates, "must" dates hold the task where the forward pass put it.
enum class LatePin { None, Scheduled };

LatePin constrainLate(const ITask *task, QDateTime *startBound, QDateTime *finishBound) {
    if (task->HasPredecessorsInHierarchy())
        return LatePin::None;
    const QDateTime &date = task->GetConstraintDate();
    const ICalendar *calendar = task->GetCalendar();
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
    QDateTime latest, unused;
    alignLate(task, false, startBound, finishBound, &latest, &unused);
    latest = later(latest, task->GetStart());
    QDateTime start, finish;
    alignTask(task, latest, QDateTime(), true, &start, &finish, nullptr);
    if (task->IsMilestone())
        finish = start;
    plain->setStart(start);
    plain->setFinish(finish);
    plain->UpdateAfterScheduling();
}

CTaskGraphCache &CScheduleEngine::taskGraph() {
    if (!m_taskGraph)
        m_taskGraph = std::make_shared<CTaskGraphCache>(this);
    return *m_taskGraph;
}

void CScheduleEngine::invalidateTaskGraph() { taskGraph().reset(); }

void CScheduleEngine::buildTaskGraph() { taskGraph().build(); }

// --- the per-task steps ---------------------------------------------------------------------

bool CSchedulingSteps::source(TaskGraphVertexId v) {
    ITask *task = m_graph[v].task;
    QDateTime start, finish;
    const bool contributes =
        boost::in_degree(v, m_graph) == 0 && task->GetConstraintType() != ETaskConstraintType::AsLateAsPossible;
    if (contributes)
        m_engine.alignTask(task, QDateTime(), QDateTime(), false, &start, &finish, nullptr);
    m_state.sourceStart[v] = start;
    m_state.sourceFinish[v] = finish;
    return contributes;
}

void CSchedulingSteps::forward(TaskGraphVertexId v) {
    auto *task = static_cast<CTask *>(m_graph[v].task);
    QDateTime startBound, finishBound, earlyStartBound, earlyFinishBound;
    for (auto [e, eEnd] = boost::in_edges(v, m_graph); e != eEnd; ++e) {
        const TaskLink &link = m_graph[*e];
        if (!schedulingValidLinkType(link)) {
            schedulingWarnLinkType(link);
            continue;
        }
        const TaskGraphVertexId u = boost::source(*e, m_graph);
        const ITask *pred = m_graph[u].task;
        const Duration lag(link.Lag);
        if (link.LinkType == TaskLink::FinishToStart || link.LinkType == TaskLink::FinishToFinish) {
            const bool snap = !task->IsMilestone();
            const QDateTime &from = m_state.forwardFinish[u];
            const QDateTime x = schedulingShiftByLag(m_lagCalendar, from, lag, snap);
            const QDateTime y = schedulingShiftAgain(m_lagCalendar, pred->GetEarlyFinish(), lag, snap, from, x);
            if (link.LinkType == TaskLink::FinishToStart) {
                startBound = later(startBound, x);
                earlyStartBound = later(earlyStartBound, y);
            } else {
                finishBound = later(finishBound, x);
                earlyFinishBound = later(earlyFinishBound, y);
            }
        } else {
            const QDateTime &from = m_state.forwardStart[u];
            const QDateTime x = schedulingShiftByLag(m_lagCalendar, from, lag, false);
            const QDateTime y = schedulingShiftAgain(m_lagCalendar, pred->GetEarlyStart(), lag, false, from, x);
            if (link.LinkType == TaskLink::StartToStart) {
                startBound = later(startBound, x);
                earlyStartBound = later(earlyStartBound, y);
            } else {
                finishBound = later(finishBound, x);
                earlyFinishBound = later(earlyFinishBound, y);
            }
        }
    }
    const bool alap = task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible;
    if (alap && !startBound.isValid() && !finishBound.isValid()) {
        startBound = m_state.projectStart;
        earlyStartBound = m_state.projectStart;
    }
    QDateTime start, finish, earlyStart, earlyFinish;
    m_engine.alignTask(task, startBound, finishBound, true, &start, &finish, &m_conflictShown);
    if (task->IsMilestone())
        finish = start;
    if (boost::in_degree(v, m_graph) == 0 && !alap) {
        // Computed by source(v) from the same (absent) bounds: no second alignment.
        earlyStart = m_state.sourceStart[v];
        earlyFinish = m_state.sourceFinish[v];
    } else {
        m_engine.alignTask(task, earlyStartBound, earlyFinishBound, false, &earlyStart, &earlyFinish,
                           &m_conflictShown);
    }
    if (task->IsMilestone())
        earlyFinish = earlyStart;
    task->setStart(start);
    task->setFinish(finish);
    task->setEarlyStart(earlyStart);
    task->setEarlyFinish(earlyFinish);
    task->UpdateAfterScheduling();
    m_state.forwardStart[v] = start;
    m_state.forwardFinish[v] = finish;
}

void CSchedulingSteps::backward(TaskGraphVertexId v) {
    auto *task = static_cast<CTask *>(m_graph[v].task);
    const QDateTime &projectFinish = m_state.projectFinish;
    QDateTime lateFinishBound = projectFinish, lateStartBound;
    QDateTime freeFinishBound, freeStartBound;  // the same bounds from the successors' early dates
    QDateTime placeFinishBound = projectFinish, placeStartBound;  // and from their scheduled dates
    for (auto [e, eEnd] = boost::out_edges(v, m_graph); e != eEnd; ++e) {
        const TaskLink &link = m_graph[*e];
        if (!schedulingValidLinkType(link)) {
            schedulingWarnLinkType(link);
            continue;
        }
        const ITask *succ = m_graph[boost::target(*e, m_graph)].task;
        const Duration lead(-std::int64_t(link.Lag));
        const bool fromSuccStart = link.LinkType == TaskLink::FinishToStart || link.LinkType == TaskLink::StartToStart;
        const QDateTime &lateFrom = fromSuccStart ? succ->GetLateStart() : succ->GetLateFinish();
        const QDateTime &earlyFrom = fromSuccStart ? succ->GetEarlyStart() : succ->GetEarlyFinish();
        const QDateTime &placedFrom = fromSuccStart ? succ->GetStart() : succ->GetFinish();
        const QDateTime late = schedulingShiftByLag(m_lagCalendar, lateFrom, lead, false);
        const QDateTime early = schedulingShiftAgain(m_lagCalendar, earlyFrom, lead, false, lateFrom, late);
        const QDateTime placed = placedFrom == earlyFrom && placedFrom.timeSpec() == earlyFrom.timeSpec()
                                     ? early
                                     : schedulingShiftAgain(m_lagCalendar, placedFrom, lead, false, lateFrom, late);
        if (link.LinkType == TaskLink::FinishToStart || link.LinkType == TaskLink::FinishToFinish) {
            lateFinishBound = earlierBound(lateFinishBound, late);
            freeFinishBound = earlierBound(freeFinishBound, early);
            placeFinishBound = earlierBound(placeFinishBound, placed);
        } else {
            lateStartBound = earlierBound(lateStartBound, late);
            freeStartBound = earlierBound(freeStartBound, early);
            placeStartBound = earlierBound(placeStartBound, placed);
        }
    }

    const Progress progress = progressOf(task);
    const bool done = progress.started && !progress.remaining;
    QDateTime lateStart, lateFinish;
    if (done || constrainLate(task, &lateStartBound, &lateFinishBound) == LatePin::Scheduled) {
        // Finished work, or a date the task must keep: the late dates are the scheduled ones.
        lateStart = task->GetStart();
        lateFinish = task->GetFinish();
    } else {
        alignLate(task, progress.started, lateStartBound, lateFinishBound, &lateStart, &lateFinish);
    }
    if (task->IsMilestone())
        lateStart = lateFinish;
    task->setLateStart(lateStart);
    task->setLateFinish(lateFinish);
    if (task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible && !progress.started)
        m_engine.placeAsLateAsPossible(task, placeStartBound, placeFinishBound);

    const ICalendar *calendar = task->GetCalendar();
    const auto between = [calendar](const QDateTime &a, const QDateTime &b) {
        return calendar ? calendar->workTimeBetween(a, b) : Duration(0);
    };
    const Duration finishSlack = between(task->GetEarlyFinish(), lateFinish);
    const Duration startSlack = between(task->GetEarlyStart(), lateStart);
    // Once work has begun its start cannot move: the slack is that of the remaining work.
    const Duration totalSlack = progress.started ? finishSlack : std::min(startSlack, finishSlack);
    Duration freeSlack = totalSlack;
    if (freeFinishBound.isValid() || freeStartBound.isValid()) {
        Duration free = totalSlack;
        if (freeFinishBound.isValid())
            free = std::min(free, between(task->GetEarlyFinish(), freeFinishBound));
        if (freeStartBound.isValid())
            free = std::min(free, between(task->GetEarlyStart(), freeStartBound));
        freeSlack = free < Duration(0) ? totalSlack : free;
    }
    task->setStartSlack(startSlack);
    task->setFinishSlack(finishSlack);
    task->setTotalSlack(totalSlack);
    task->setFreeSlack(freeSlack);
    task->setCritical(!done && totalSlack <= Duration(0));  // finished work delays nothing
}

// --- the full pass --------------------------------------------------------------------------

void CScheduleEngine::calculateSchedule() {
    if (!m_project)
        return;
    CScheduleState &state = scheduleState();
    state.valid = false;
    state.clearSeeds();  // this pass reads every change made so far
    // The zero-duration milestone mark is what the last pass found: each pass finds it afresh.
    for (ITask *task : m_project->GetTasksList())
        if (auto *stored = dynamic_cast<CTask *>(task))
            stored->ClearZeroDurationMilestone();
    CTaskGraphCache &cache = taskGraph();
    try {
        cache.build();
        m_graphCycleReported = false;
        m_scheduleStopReason.clear();
    } catch (const std::exception &error) {
        // A cycle in the stored links: the cache is empty again; say so once, not on every pass.
        m_scheduleStopReason = QStringLiteral("Scheduling stopped: ") + QString::fromLocal8Bit(error.what());
        if (!m_graphCycleReported)
            qWarning().noquote() << m_scheduleStopReason;
        m_graphCycleReported = true;
        return;
    }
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
    CSchedulingSteps steps(*this, graph, *lagCalendar, state);

    // An "as late as possible" task without predecessors starts its early dates where the project
    // starts: at the earliest start of the other tasks without predecessors.
    for (TaskGraphVertexId v : order)
        if (steps.source(v))
            state.projectStart = earlierBound(state.projectStart, state.sourceStart[v]);

    for (TaskGraphVertexId v : order) {
        steps.forward(v);
        state.projectFinish = later(state.projectFinish, state.forwardFinish[v]);
    }
    state.finishingLast = std::size_t(std::count(state.forwardFinish.cbegin(), state.forwardFinish.cend(),
                                                 state.projectFinish));

    for (auto it = order.rbegin(); it != order.rend(); ++it)
        steps.backward(*it);

    // Summary roll-up, bottom-up.
    const TaskGraph &outline = cache.hierarchyGraph();
    for (TaskGraphVertexId v : cache.hierarchyOrder()) {
        ITask *task = outline[v].task;
        if (task && task->IsSummary())
            layoutParentTask(task);
    }
    state.graphGeneration = cache.generation();
    state.valid = true;
}
