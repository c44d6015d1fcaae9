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
//     the successors' results and the project finish.
//
// Link arithmetic is in working time of the project calendar. A zero lag moves no date, and a
// date that equals one already moved by the same link is not moved again.

#include "engine/ScheduleState.h"
#include "engine/TaskGraph.h"

class CScheduleEngine;
class ICalendar;

class CSchedulingSteps {
public:
    CSchedulingSteps(CScheduleEngine &engine, const TaskGraph &graph, const ICalendar &lagCalendar,
                     CScheduleState &state)
        : m_engine(engine), m_graph(graph), m_lagCalendar(lagCalendar), m_state(state) {}

    // True when the vertex contributes to the project start (and its early dates were stored).
    bool source(TaskGraphVertexId v);
    void forward(TaskGraphVertexId v);
    void backward(TaskGraphVertexId v);

private:
    CScheduleEngine &m_engine;
    const TaskGraph &m_graph;
    const ICalendar &m_lagCalendar;
    CScheduleState &m_state;
    bool m_conflictShown = false;  // the pass reports one constraint conflict at most
};
