// Adding, numbering, moving and deleting tasks. Each operation is one undo-stack entry (a macro
// for adding and deleting, one command for a move) made of the undoable steps of the task's own
// edits and the commands of AddDeleteTaskCommand and MoveTaskToCmd.
//
// Making room for a task, and closing the gap deleted tasks leave, is one command for all the
// tasks it moves (CShiftTaskNumbersCmd): a fixed number of statements, and logarithmic time per
// moved task in the model.

#include "engine/ScheduleEngine.h"

#include "commands/AddDeleteTaskCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/MoveTaskToCmd.h"
#include "commands/ShiftTaskNumbersCmd.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/BulkTaskDeletion.h"
#include "model/IAssignment.h"
#include "model/Project.h"
#include "model/Task.h"
#include "platform/ProgressReport.h"
#include "storage/SqlConstraintMessage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"

#include <sqlite3.h>
#include "storage/SqlStorageTransaction.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

[[noreturn]] void refuse(const char *text) { throw std::logic_error(CScheduleEngine::tr(text).toStdString()); }

// Real tasks are numbered from 1; the project summary task holds 0.
void checkTaskNumber(int number) {
    if (number < 1)
        refuse("Invalid task number!");
}


// The task with the lowest number at or above number; null when there is none.
const ITask *firstTaskFrom(CProject &project, int number) {
    const QList<ITask *> &sorted = project.tasks().getSortedObjects();
    const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), number, [](const ITask *task, int wanted) {
        return !task || task->GetNumber() < wanted;
    });
    return at == sorted.cend() ? nullptr : *at;
}

// Gives every task numbered number or higher the next number, as one command "Move Task"; logged:
// the moved rows go to the undo log (inside a bulk edit, whose one undo step replays the log).
void makeRoomForTask(QObject *engine, QUndoStack *undoStack, ISqlStorage *storage, CProject &project, int number,
                     bool logged) {
    pushEditCommand(undoStack,
                    std::make_unique<CShiftTaskNumbersCmd>(engine, storage, &project.tasks(), number, 1, logged),
                    CScheduleEngine::tr("Move Task"));
}

// Takes every assignment off a task that is being deleted, the placeholder too, as one step
// ("Unassign Resource"; the rows of their work go with them). Unassigning the resources one by
// one would share the task's work out again among those left and give the last one's row to the
// placeholder, all for a task about to go, and each unassignment looked at every task.
void dropAssignments(ISqlStorage *storage, const ITask &task) {
    if (task.GetAssignments().isEmpty())
        return;
    CSqlStorageTransaction transaction(storage, QStringLiteral("Unassign Resource"));
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("DELETE FROM Assignments WHERE (Task_ID = :ID);"));
    query->bindValue(QStringLiteral(":ID"), task.GetID().value());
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
        makeRoomForTask(this, m_undoStack, m_storage, project, number, m_bulkEdit);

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
        makeRoomForTask(this, m_undoStack, m_storage, *m_project, number, m_bulkEdit);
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
        // Numbers are unique: the table no longer refuses a taken one by itself.
        if (holder != task)
            throw CSqlException(SQLITE_CONSTRAINT, constraintMessage(QStringLiteral("UNIQUE constraint failed: Tasks.Task_Number"),
                                                                     [newNumber](const QString &) { return QVariant(newNumber); }));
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
    dropAssignments(m_storage, *task);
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

void CScheduleEngine::shiftTaskNumbers(int from, int delta) {
    if (delta == 0)
        return;
    checkTaskNumber(from);
    if (delta < 0) {
        checkTaskNumber(from + delta);
        // The numbers the tasks move into must be free.
        const ITask *next = firstTaskFrom(*m_project, from + delta);
        if (next && next->GetNumber() < from)
            refuse("Invalid task number!");
    }
    pushEditCommand(m_undoStack,
                    std::make_unique<CShiftTaskNumbersCmd>(this, m_storage, &m_project->tasks(), from, delta, m_bulkEdit),
                    tr("Move Task"));
}

std::vector<std::pair<int, int>> CScheduleEngine::deleteTasks(const std::set<int> &numbers, bool withSubTasks) {
    std::vector<std::pair<int, int>> gaps;
    if (numbers.empty())
        return gaps;
    const int last = m_project->GetLastTaskNumber();
    // The tasks of the selected numbers (and, with subtasks, of their subtrees) are looked up by
    // number: the work follows the selection, not the size of the project.
    std::vector<DBOID> doomed;
    std::vector<int> closed;  // numbers that lose their task, or never had one
    std::vector<int> going;   // numbers whose task is to go
    std::vector<const ITask *> subtree;
    for (int number : numbers) {
        const QList<ITask *> &sorted = m_project->tasks().getSortedObjects();
        auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), number, [](const ITask *task, int wanted) {
            return !task || task->GetNumber() < wanted;
        });
        if (at == sorted.cend() || (*at)->GetNumber() != number) {
            if (number >= 1 && number <= last)
                closed.push_back(number);
            continue;
        }
        for (; at != sorted.cend() && (*at)->GetNumber() == number; ++at) {
            doomed.push_back((*at)->GetID());
            going.push_back(number);
            if (withSubTasks)
                subtree.push_back(*at);
        }
    }
    while (!subtree.empty()) {
        const ITask *task = subtree.back();
        subtree.pop_back();
        for (const ITask *child : getSubTasks(task->GetID())) {
            going.push_back(child->GetNumber());
            subtree.push_back(child);
        }
    }

    CUndoStackMacroGuard macro(m_undoStack, tr("Delete Task(s)"));
    std::optional<CBulkEditScope> bulk;
    if (deletesTasksInBulk(going.size(), std::size_t(m_project->GetTasksList().size())))
        bulk.emplace(this, tr("Delete Task(s)"));
    {
        // The deletions take most of the time; the renumbering and the end of the step the rest.
        const kvt::platform::CProgressSpan deletions(0, 0.9);
        const bool reporting = kvt::platform::progressWanted();
        for (std::size_t done = 0; done < doomed.size(); ++done) {
            if (reporting)
                kvt::platform::reportProgress(std::int64_t(done), std::int64_t(doomed.size()));
            // An earlier deletion with subtasks may have taken this one already.
            if (m_project->tasks().findById(doomed[done]))
                deleteTask(doomed[done], withSubTasks);
        }
    }

    // The gaps: numbers that lost their task, and selected numbers up to the last that had none.
    for (int number : going)
        if (!m_project->GetTaskByNumber(number))
            closed.push_back(number);
    std::sort(closed.begin(), closed.end());
    closed.erase(std::unique(closed.begin(), closed.end()), closed.end());
    for (int number : closed) {
        if (!gaps.empty() && gaps.back().first + gaps.back().second == number)
            ++gaps.back().second;
        else
            gaps.emplace_back(number, 1);
    }

    // Ascending: each run's following tasks move down by its length; earlier runs have already
    // moved them by theirs.
    int moved = 0;
    for (const auto &[number, count] : gaps) {
        const int from = number + count - moved;
        if (firstTaskFrom(*m_project, from))
            shiftTaskNumbers(from, -count);
        moved += count;
    }
    if (bulk)
        bulk->commit();
    return gaps;
}
