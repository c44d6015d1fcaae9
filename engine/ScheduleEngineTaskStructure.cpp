// Adding, numbering, moving and deleting tasks. Each operation is one undo-stack entry (a macro
// for adding and deleting, one command for a move) made of the undoable steps of the task's own
// edits and the commands of AddDeleteTaskCommand and MoveTaskToCmd.
//
// Making room for a task is one command for all the tasks it moves (CShiftTaskNumbersCmd): a
// fixed number of statements, and logarithmic time per moved task in the model.

#include "engine/ScheduleEngine.h"

#include "commands/AddDeleteTaskCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/MoveTaskToCmd.h"
#include "commands/ShiftTaskNumbersCmd.h"
#include "commands/UndoStackMacroGuard.h"
#include "model/IAssignment.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <stdexcept>

namespace {

[[noreturn]] void refuse(const char *text) { throw std::logic_error(CScheduleEngine::tr(text).toStdString()); }

// Real tasks are numbered from 1; the project summary task holds 0.
void checkTaskNumber(int number) {
    if (number < 1)
        refuse("Invalid task number!");
}


// Gives every task numbered number or higher the next number, as one command "Move Task".
void makeRoomForTask(QObject *engine, QUndoStack *undoStack, ISqlStorage *storage, CProject &project, int number) {
    pushEditCommand(undoStack, std::make_unique<CShiftTaskNumbersCmd>(engine, storage, &project.tasks(), number, 1),
                    CScheduleEngine::tr("Move Task"));
}

// Takes the placeholder assignment off a task that is being deleted, as the unassignment of a
// task's one extra row does ("Unassign Resource"): the task is left without any assignment.
void dropPlaceholderAssignment(ISqlStorage *storage, const IAssignment &placeholder) {
    CSqlStorageTransaction transaction(storage, QStringLiteral("Unassign Resource"));
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("DELETE FROM Assignments WHERE (ID = :ID);"));
    query->bindValue(QStringLiteral(":ID"), placeholder.GetID().value());
    query->execute();
    transaction.commit(true);
}

}  // namespace

ITask *CScheduleEngine::addTask(int number) {
    CProject &project = *m_project;
    if (number == -1)
        number = project.GetLastTaskNumber() + 1;
    checkTaskNumber(number);
    CUndoStackMacroGuard macro(m_undoStack, tr("Add Task"));
    if (project.GetTaskByNumber(number))
        makeRoomForTask(this, m_undoStack, m_storage, project, number);

    auto *task = new CTask(&project.tasks(), static_cast<IScheduleEngine *>(this), number);
    task->setStart(project.GetCurrentDate());
    task->setFinish(project.GetCurrentDate());
    pushEditCommand(m_undoStack, std::make_unique<CAddTaskCommand>(this, m_storage, &project, task),
                    tr("Add Task"));

    task->AssignResource(CTask::UnassignedResourceID, QString(), 100.0);

    // The outline place: under the task before it when that one is an expanded summary task,
    // beside it otherwise; a collapsed summary passes the new task one level up.
    if (ITask *previous = project.GetPrevTaskByID(task->GetID(), false)) {
        DBOID parent = previous->IsSummary() ? previous->GetID() : previous->GetParentID();
        if (isValid(parent)) {
            const ITask *candidate = project.GetTask(parent);
            if (!candidate->IsExpanded())
                parent = candidate->GetParentID();
        }
        // The parent is a summary task already, so re-parenting moves no assignment.
        editTaskParent(task->GetID(), parent);
    }
    invalidateTaskGraph();
    return task;
}

ITask *CScheduleEngine::insertTask(int number) {
    checkTaskNumber(number);
    // One undo step: the renumbering and the new task.
    CUndoStackMacroGuard macro(m_undoStack, tr("Add Task"));
    if (m_project->GetLastTaskNumber() >= number)
        makeRoomForTask(this, m_undoStack, m_storage, *m_project, number);
    return addTask(number);
}


void CScheduleEngine::moveTask(const DBOID &taskId, int newNumber) {
    ITask *task = m_project->GetTask(taskId);
    if (task->GetNumber() == newNumber)
        return;
    if (taskId == CTask::ProjectSummaryTaskID)
        refuse("You cannot move a project summary task");
    checkTaskNumber(newNumber);
    if (const ITask *holder = m_project->GetTaskByNumber(newNumber)) {
        // Two tasks already share the number: renumbering them is not offered.
        const ITask *next = m_project->GetNextTask(holder->GetNumber(), false);
        if (next && next != task && next->GetNumber() <= newNumber)
            throw std::runtime_error("Not implemented");
    }
    auto command = std::make_unique<CMoveTaskToCmd>(this, m_storage, &m_project->tasks(), taskId, task->GetNumber(),
                                                    newNumber);
    pushEditCommand(m_undoStack, std::move(command), tr("Move Task"));
}

void CScheduleEngine::deleteTask(const DBOID &taskId, bool withSubTasks) {
    if (taskId == CTask::ProjectSummaryTaskID)
        refuse("You cannot delete or modify a project summary task");
    auto *task = dynamic_cast<CTask *>(m_project->GetTask(taskId));
    if (!task)
        throw std::logic_error("Invalid task ID!");
    CUndoStackMacroGuard macro(m_undoStack, tr("Delete Task"));
    task->SetExpanded(true);
    if (withSubTasks) {
        const QList<ITask *> children = getSubTasks(taskId);
        for (ITask *child : children)
            deleteTask(child->GetID(), true);
    }

    // Nothing may refer to the task any more: assignments, progress and links go, each an undoable
    // step of its own.
    task->UnassignAllResources();
    if (const IAssignment *placeholder = task->GetAssignment(CTask::UnassignedResourceID))
        dropPlaceholderAssignment(m_storage, *placeholder);
    task->SetPercentWorkComplete(0);
    task->SetPercentComplete(0);
    task->RemoveAllPredecessors();
    task->RemoveAllSuccessors();

    // Subtasks left behind move to the top level.
    const QList<ITask *> children = getSubTasks(taskId);
    for (ITask *child : children)
        child->SetParent(DBOID());

    pushEditCommand(m_undoStack, std::make_unique<CDeleteTaskCommand>(this, m_storage, m_project.get(), task),
                    tr("Delete Task"));
    invalidateTaskGraph();
}
