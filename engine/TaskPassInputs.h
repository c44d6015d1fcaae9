#pragma once
// What the scheduling steps read of one task and its assignments, gathered once per pass: the
// task's calendar, whether it has predecessors (its own or a summary's), and per assignment its
// calendar and the lengths of its work. None of it changes while a pass runs (a pass moves dates
// and lays out chunks, it never changes a length or a calendar), so one look-up through the model
// serves the forward step, its two alignments and the backward step.

#include "model/Duration.h"

#include <QtContainerFwd>

#include <cstdint>
#include <span>
#include <vector>

class BaseCalendarFunctionality;
class IAssignment;
class ICalendar;
class ITask;

struct CAssignmentPassInputs {
    IAssignment *assignment = nullptr;  // never null
    const ICalendar *calendar = nullptr;  // null: the assignment's work is not laid out
    // The calendar's walks on seconds, when the gathering pass looked them up (null otherwise).
    const BaseCalendarFunctionality *walks = nullptr;
    Duration actual{0};     // actual work, with the stretches without work before the work to do
    Duration remaining{0};  // remaining work with the gaps after it
    Duration total{0};      // all regular work
};

struct CTaskPassInputs {
    std::uint32_t pass = 0;  // the pass the entry was gathered in (0: never)
    std::uint32_t firstAssignment = 0, assignmentCount = 0;  // the task's entries in the flat list
    const ICalendar *calendar = nullptr;  // the task's own calendar
    bool predecessorsInHierarchy = false;
    // Begun: some actual work, or an actual start recorded. A task that has begun starts at its
    // recorded actual start, whatever its links and constraint say (TaskAlignment.cpp).
    bool started = false;
    bool remainingWork = false;  // some remaining work
};

// The task's inputs with its assignments' entries appended to `assignments`; projectCalendar is
// the calendar of the task's project (null: asked of the task).
CTaskPassInputs gatherTaskPassInputs(const ITask &task, const ICalendar *projectCalendar,
                                     std::vector<CAssignmentPassInputs> &assignments);
// Whether a task is held on its date by a must start on or must finish on constraint, whatever its
// links say (a task with links before it, its own or a summary task's, ignores other constraints).
bool mustConstraintHolds(const ITask &task);

class CTask;
struct AssignmentPhasesView;

// After the task's assignments were laid out: rebuilds what the task derives from their phases
// (CTask::UpdateAfterScheduling) from the gathered calendars, without asking the model again.
// views is room the caller keeps from task to task.
void updateTaskAfterPass(CTask &task, std::span<const CAssignmentPassInputs> assignments,
                         QList<AssignmentPhasesView> &views);

// One task's inputs with a view of its assignments.
struct CTaskPassView {
    const CTaskPassInputs &task;
    std::span<const CAssignmentPassInputs> assignments;
};
