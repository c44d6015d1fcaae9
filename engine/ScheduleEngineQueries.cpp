// The read-only queries of the engine's edit interface: lookups through the project's containers.

#include "engine/ScheduleEngine.h"

#include "engine/SummaryCalendar.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "model/Project.h"

// Answers questions about tasks, links, assignments, resources and rate groups by passing each one
// to the container of m_project that holds the rows. The lists come back by reference, not as
// copies made here. getTask turns an invalid identifier into null before the project is asked, and
// getTaskCalendar relies on that; the other lookups pass the caller's identifier on unchecked.
ITask *CScheduleEngine::getTask(const DBOID &task) {
    return isValid(task) ? m_project->GetTask(task) : nullptr;
}

const QList<ITask *> &CScheduleEngine::getSubTasks(const DBOID &task) { return m_project->tasks().GetChildTasks(task); }

bool CScheduleEngine::hasSubTasks(const DBOID &task) { return m_project->tasks().HasChildTasks(task); }

// Climbs from parent to parent and counts the steps. A task without a parent gives 0, its child 1,
// its grandchild 2; an unknown task also gives 0. In a cycle among 3 tasks the climb stops with
// level 4.
int CScheduleEngine::getTaskOutlineLevel(const DBOID &task) {
    int level = 0;
    const int limit = int(m_project->tasks().objects().size());
    // Bounded by the number of tasks, so a parent cycle in a damaged file cannot loop forever.
    for (ITask *current = m_project->tasks().findById(task); current && level <= limit; ++level) {
        const DBOID parent = current->GetParentID();
        current = isValid(parent) ? m_project->tasks().findById(parent) : nullptr;
        // Leaving here skips the loop's increment, so the topmost task adds no level. A parent
        // identifier that finds no task ends the climb the same way.
        if (!current)
            break;
    }
    return level;
}

const QList<TaskLink *> &CScheduleEngine::getPredecessorLinks(const DBOID &task) {
    return m_project->taskLinks().GetPredecessorLinks(task);
}

const QList<TaskLink *> &CScheduleEngine::getSuccessorLinks(const DBOID &task) {
    return m_project->taskLinks().GetSuccessorLinks(task);
}

IAssignment *CScheduleEngine::getAssignment(const DBOID &task, const DBOID &resource) {
    return m_project->assignments().FindAssignment(task, resource);
}

const QList<IAssignment *> &CScheduleEngine::getTaskAssignments(const DBOID &task) {
    return m_project->assignments().GetTaskAssignments(task);
}

IAssignment *CScheduleEngine::getAssignment(const DBOID &assignment) { return m_project->GetAssignment(assignment); }

IResource *CScheduleEngine::getResource(const DBOID &resource) { return m_project->GetResource(resource); }

const QList<IAssignment *> &CScheduleEngine::getResourceAssignments(const DBOID &resource) {
    return m_project->assignments().GetResourceAssignments(resource);
}

const QList<IRateGroup *> &CScheduleEngine::getResourceRateGroups(const DBOID &resource) {
    return m_project->rateGroups().GetResourceRateGroups(resource);
}

const QList<IAssignment *> &CScheduleEngine::getRateGroupAssignments(const DBOID &group) {
    return m_project->assignments().GetRateGroupAssignments(group);
}

// Each call that finds the task builds a new CSummaryCalendar, and the engine keeps no pointer to
// it here.
ICalendar *CScheduleEngine::getTaskCalendar(const DBOID &task) {
    ITask *found = getTask(task);
    return found ? new CSummaryCalendar(found) : nullptr;
}
