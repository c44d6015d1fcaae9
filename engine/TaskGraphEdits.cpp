// The link and outline edits whose acceptance rests on the task graph: each builds a trial graph
// that already holds the change and refuses the edit, before anything is stored, when that graph
// has a cycle; an outline move that touches no linked task needs no trial. During a bulk import
// the trials are left to the import's end, which checks the whole project once.

#include "commands/AddTaskLinksCmd.h"
#include "commands/EditCommandPush.h"
#include "commands/UpdateTaskParentCmd.h"
#include "engine/ScheduleEngine.h"
#include "engine/TaskGraph.h"
#include "model/Project.h"
#include "model/Task.h"
#include "model/TasksContainer.h"
#include "model/TasksLinksCache.h"

#include <QUndoStack>

#include <stdexcept>
#include <vector>

namespace {

[[noreturn]] void refuseGraphEdit(const char *text) {
    throw std::logic_error(CScheduleEngine::tr(text).toStdString());
}

// True when a dependency graph of the project as it stands now has a cycle.
bool trialHasCycle(IScheduleEngine *engine) {
    TaskGraph trial;
    return CTaskGraphCache::buildDependencyGraph(engine, trial, true) && CTaskGraphCache::hasCycle(trial);
}

bool hasLinks(const ITask &task) { return !task.GetPredecessors().isEmpty() || !task.GetSuccessors().isEmpty(); }

// True when neither the moved task, nor any task under it, nor the new parent or any task above it
// has a link: such a move gives the dependency graph no edge, so it cannot close a cycle, and the
// trial graph of the whole project (one per edit, which made a paste of many outlined tasks grow
// with their square) is not needed. The walks are bounded by the task count.
bool parentMoveTouchesNoLink(const IProject &project, const ITask &task, const ITask *parent) {
    qsizetype steps = project.GetTasksList().size();
    for (const ITask *walk = parent; walk; walk = walk->GetParent())
        if (hasLinks(*walk) || --steps < 0)
            return false;
    std::vector<const ITask *> pending{&task};
    while (!pending.empty()) {
        const ITask *next = pending.back();
        pending.pop_back();
        if (hasLinks(*next) || --steps < 0)
            return false;
        for (const ITask *child : next->GetChildren())
            if (child)
                pending.push_back(child);
    }
    return true;
}

}  // namespace

namespace {

enum class LinkSide { Predecessors, Successors };

void addLinks(CScheduleEngine &engine, const DBOID &taskId, const std::vector<TaskLink> &links, LinkSide side) {
    for (const TaskLink &link : links)
        if ((side == LinkSide::Predecessors ? link.SuccessorID : link.PredecessorID) != taskId)
            throw std::logic_error("Task ID and task link data do not match!");
    CProject *project = engine.project();
    if (!project)
        return;
    CTasksLinksCache &cache = project->taskLinks();
    if (!engine.isBulkImport()) {
        // The trial links go in last and are taken out again: the held links keep their order
        // and their addresses, without copying every link of the project twice per edit.
        const qsizetype held = cache.objects().size();
        bool cycle = false;
        try {
            cache.AddLinks(links);
            cycle = trialHasCycle(&engine);
        } catch (...) {
            cache.DropLastLinks(cache.objects().size() - held);
            throw;
        }
        cache.DropLastLinks(cache.objects().size() - held);
        if (cycle)
            refuseGraphEdit(side == LinkSide::Predecessors ? "You have entered task predecessor(s) that create a cycle"
                                                  : "You have entered task successor(s) that create a cycle");
    }
    bool anyNew = false;
    for (const TaskLink &link : links)
        anyNew = anyNew || !cache.FindLink(link.SuccessorID, link.PredecessorID);
    ITask *task = anyNew ? project->GetTask(taskId) : nullptr;
    if (task) {
        // A link the database refuses throws from the first redo: the command is freed then.
        pushEditCommand(engine.undoStack(),
                        std::make_unique<CAddTaskLinksCmd>(&engine, engine.storage(), &cache, task, links,
                                                           &engine.taskGraph()),
                        CScheduleEngine::tr(side == LinkSide::Predecessors ? "Add Task Predecessors"
                                                                          : "Add Task Successors"));
    }
    engine.invalidateTaskGraph();
}

}  // namespace

void CScheduleEngine::addTaskPredecessors(const DBOID &task, const std::vector<TaskLink> &links) {
    addLinks(*this, task, links, LinkSide::Predecessors);
}

void CScheduleEngine::addTaskSuccessors(const DBOID &task, const std::vector<TaskLink> &links) {
    addLinks(*this, task, links, LinkSide::Successors);
}

void CScheduleEngine::editTaskParent(const DBOID &taskId, const DBOID &newParent) {
    if (taskId == CTask::ProjectSummaryTaskID || !m_project)
        return;
    const DBOID parentId = isValid(newParent) ? newParent : CTask::ProjectSummaryTaskID;
    auto *task = dynamic_cast<CTask *>(m_project->GetTask(taskId));
    if (!task || task->GetParentID() == parentId)
        return;
    ITask *parent = m_project->GetTask(parentId);
    static const char *const cycleText = "You have entered parent/child relationship that creates a cycle";
    // Under itself or under one of its own descendants the outline would lose its root. A damaged
    // outline may hold a loop of parents: a walk longer than the task list has entered one.
    qsizetype steps = m_project->GetTasksList().size();
    for (const ITask *walk = parent; walk; walk = walk->GetParent())
        if (walk->GetID() == taskId || --steps < 0)
            refuseGraphEdit(cycleText);

    CTasksContainer &tasks = m_project->tasks();
    const DBOID oldParent = task->GetParentID();
    const auto refile = [&](const DBOID &under) {
        const DBOID before = task->GetParentID();
        task->setParentID(under);
        tasks.ParentChanged(task, before);
    };
    if (!m_bulkImport && !parentMoveTouchesNoLink(*m_project, *task, parent)) {
        bool cycle = false;
        try {
            refile(parentId);
            cycle = trialHasCycle(this);
        } catch (...) {
            refile(oldParent);
            throw;
        }
        refile(oldParent);
        if (cycle)
            refuseGraphEdit(cycleText);
    }

    parent->SetConstraintType(ETaskConstraintType::AsSoonAsPossible);
    pushEditCommand(m_undoStack, std::make_unique<CUpdateTaskParentCmd>(this, m_storage, &tasks, task, parentId),
                    tr("Edit Task Parent"));
    invalidateTaskGraph();
}
