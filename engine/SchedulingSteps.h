#pragma once
// CSchedulingSteps: the per-task steps of the scheduling pass, shared by the full pass
// (SchedulingPass.cpp) and the incremental one (IncrementalSchedule.cpp), so that both compute a
// task by the same code.
//
//   - source(v): the early dates of a task without predecessors that is not "as late as
//     possible" (they set the project start); stored in the state, null for other vertices;
//   - forward(v): scheduled and early dates from the predecessors' forward dates and the project
//     start; the task's assignments are laid out;
//   - backward(v): late dates, "as late as possible" placement, slack and the critical flag from
//     the successors' results and the project finish;
//   - follow(v): the scheduled dates of a task after a moved "as late as possible" task again.
//
// Link arithmetic is in working time of the project calendar. A zero lag moves no date, and a
// date that equals one already moved by the same link is not moved again. A task without dates
// (nothing of it is laid out) bounds nothing through its links.

#include "engine/ScheduleState.h"
#include "engine/TaskGraph.h"
#include "model/Duration.h"
#include "model/TaskSegments.h"

#include <QDateTime>

class BaseCalendarFunctionality;
class CScheduleEngine;
class CTask;
class ICalendar;

class CSchedulingSteps {
public:
    // Starts a pass: what the tasks' inputs were in earlier passes is forgotten. A full pass runs
    // every vertex in order, so a step reads its neighbours' dates from the state's per-vertex
    // dates; a partial pass reads them from the tasks.
    CSchedulingSteps(CScheduleEngine &engine, const TaskGraph &graph, const TaskGraphArcs &arcs,
                     const ICalendar &lagCalendar, CScheduleState &state, bool fullPass);

    // True when the vertex contributes to the project start (and its early dates were stored).
    // Asks the processor to start loading what the step of vertex v will read: a pass visits the
    // vertices in dependency order, which jumps around memory, and each step would otherwise wait
    // for its loads. A pass calls it for the vertices some steps ahead of the one it computes,
    // with the stage counting down to 0 as the vertex comes nearer: each stage loads what the
    // loads of the stage before lead to (the vertex's entries, then its task, arcs and
    // assignment entries, then the neighbours' dates and the assignments, then the assignments'
    // chunk lists, the arrays they point to, and the chunks). No stage reads memory that the
    // stage before did not ask for: a read that misses would stall the pass right there.
    // Changes no result.
    static constexpr int PrefetchStages = 6;
    void prefetch(TaskGraphVertexId v, bool forward, int stage) const;

    // Reads what the steps need of the vertex's task and its assignments now rather than on first
    // use. A full pass gathers every vertex in vertex order first: that follows the order the tasks
    // were added in, so the reads go mostly forward through memory instead of jumping with the
    // dependency order.
    void gather(TaskGraphVertexId v) { inputs(v); }

    bool source(TaskGraphVertexId v);
    void forward(TaskGraphVertexId v);
    void backward(TaskGraphVertexId v);
    // After the backward pass moved "as late as possible" tasks with successors: the vertex's
    // scheduled dates again from its predecessors' scheduled dates (in a full pass only when one
    // of them moved). Late tasks and tasks with work done keep theirs. True when the vertex moved.
    bool follow(TaskGraphVertexId v);
    bool anyMoved() const { return !m_moved.empty(); }

private:
    // The inputs of the vertex's task, gathered on the first call in this pass. The view holds
    // until the next vertex's inputs are gathered.
    CTaskPassView inputs(TaskGraphVertexId v);

    // The full pass's steps on seconds (SchedulingStepsSeconds.cpp): the link bounds of forward(v)
    // from the predecessors' records (into null bounds), and all of backward(v). Each gives false,
    // having done nothing, when a date it would read is not in seconds or a calendar it would walk
    // is not a BaseCalendarFunctionality; the step then runs on the tasks' dates.
    bool forwardBoundsInSeconds(TaskGraphVertexId v, bool milestone, bool elapsed, QDateTime *startBound,
                                QDateTime *finishBound, QDateTime *earlyStartBound, QDateTime *earlyFinishBound);
    bool backwardInSeconds(TaskGraphVertexId v);
    // The calendar's walks on seconds; null when it has none. Tasks mostly share a few calendars:
    // the last answer is kept.
    const BaseCalendarFunctionality *walksOf(const ICalendar *calendar);
    // What backward(v) does once the late dates are set: an "as late as possible" task takes
    // them, and the slack and critical flag from the working time between the early and late
    // dates (freeFinish, freeStart: to the free bounds, null without one).
    void placeLate(TaskGraphVertexId v, CTask *task, bool started, const QDateTime &startBound,
                   const QDateTime &finishBound);
    static void setSlack(CTask *task, bool done, bool started, Duration startSlack, Duration finishSlack,
                         const Duration *freeFinish, const Duration *freeStart);
    // Notes in the state whether the task, its dates just set from the link bounds given, keeps
    // its constraint (ConstraintConflicts.h), with the predecessor whose link decides.
    void noteConstraint(TaskGraphVertexId v, const CTask &task, const CTaskPassView &own, bool milestone,
                        const QDateTime &startBound, const QDateTime &finishBound);
    // The predecessor whose link reaches latest on the task's finish (or start) side, that side
    // first; 0 without one.
    int decidingPredecessor(TaskGraphVertexId v, bool finishSide, bool milestone, bool elapsed) const;

    CScheduleEngine &m_engine;
    const TaskGraph &m_graph;
    const TaskGraphArcs &m_arcs;
    const ICalendar &m_lagCalendar;
    CScheduleState &m_state;
    const bool m_fullPass;
    bool m_conflictShown = false;  // the pass reports one constraint conflict at most
    QList<AssignmentPhasesView> m_views;  // room for the views of one task's assignments
    std::vector<char> m_moved;            // per vertex, once a late task moved: its dates moved
    const BaseCalendarFunctionality *m_lagWalks = nullptr;  // the lag calendar's walks, if any
    const ICalendar *m_walksFor = nullptr;                  // the last calendar walksOf answered for
    const BaseCalendarFunctionality *m_walks = nullptr;     //   and its answer
};
