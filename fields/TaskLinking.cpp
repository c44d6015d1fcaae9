/*
 * Turns a selection given as numbers or identifiers into task pointers, then chains those tasks
 * with links or removes the links among them. Linking leaves out what it cannot resolve and
 * filters the rest, while unlinking keeps unresolved entries as null. Linking finishes its own
 * checks before the undo macro opens, so a selection it turns down leaves no step.
 */
#include "fields/TaskLinking.h"

#include "commands/UndoStackMacroGuard.h"
#include "fields/FieldServices.h"
#include "fields/IFieldEditDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"

#include <QCoreApplication>

#include <stdexcept>
#include <vector>

namespace {

ITask *taskById(IProject *project, const DBOID &id) {
    try {
        // The catch also covers classes derived from std::logic_error, such as std::out_of_range;
        // other exceptions pass through to the caller.
        return project->GetTask(id);
    } catch (const std::logic_error &) {
        return nullptr;  // names no task
    }
}

bool hasProgress(const ITask *task) {
    return task->GetPercentWorkComplete() > 0 || task->GetPercentComplete() > 0;
}

// Removes every task whose parent is also listed, pass after pass.
void dropSubtasksOfListed(std::vector<ITask *> &tasks) {
    for (bool removed = true; removed;) {
        removed = false;
        for (ITask *task : tasks) {
            ITask *parent = task->GetParent();
            if (parent && std::find(tasks.begin(), tasks.end(), parent) != tasks.end()) {
                // Erasing invalidates the loop's iterators, so the scan stops here and starts
                // again from the front. Duplicates of the task go in the same call.
                std::erase(tasks, task);
                removed = true;
                break;
            }
        }
    }
}

void link(IFieldEditDocument *document, const std::vector<ITask *> &given) {
    if (given.size() < 2)
        throw std::logic_error("You must link 2 or more tasks");
    std::vector<ITask *> tasks = given;
    dropSubtasksOfListed(tasks);
    if (tasks.size() < given.size())
        fieldServices()->showWarningMessage(QStringLiteral("Summary task cannot be linked to one of its subtasks."));
    const QString progressWarning = QCoreApplication::translate("", "You can't link a task which has actual work");
    // The count given, not the count left, picks the rule. Of two tasks only the second is tested,
    // so A with progress and B without are still linked. Of three or more, each task with progress
    // is dropped and the chain closes over the gap: A, B, C with progress on B gives A->C.
    if (given.size() == 2) {
        if (hasProgress(given.back())) {
            fieldServices()->showWarningMessage(progressWarning);
            return;
        }
    } else if (std::erase_if(tasks, hasProgress) > 0) {
        fieldServices()->showWarningMessage(progressWarning);
    }
    // Nothing left to link: the refusal said why, and no empty step goes on the undo stack.
    if (tasks.size() < 2)
        return;
    // The guard is a local, so it is destroyed also when AddSuccessors throws; the pairs after the
    // refused one are then not tried.
    CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("QObject", "Link Tasks"));
    for (std::size_t i = 1; i < tasks.size(); ++i)
        tasks[i - 1]->AddSuccessors({TaskLink(tasks[i - 1]->GetID(), tasks[i]->GetID())});
}

void unlink(IFieldEditDocument *document, const std::vector<ITask *> &tasks) {
    if (tasks.empty())
        return;
    CUndoStackMacroGuard macro(document->GetUndoStack(), QCoreApplication::translate("QObject", "Unlink Tasks"));
    // The size counts null entries too: one known task listed with an unknown one goes to the pair
    // loop and keeps its links, instead of losing all of them here.
    if (tasks.size() == 1) {
        if (tasks.front()) {
            tasks.front()->RemoveAllPredecessors();
            tasks.front()->RemoveAllSuccessors();
        }
        return;
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        for (std::size_t j = i + 1; j < tasks.size(); ++j) {
            if (!tasks[i] || !tasks[j])
                continue;
            // A pair linked in one direction only (or not at all) is normal: refusals are ignored.
            try {
                tasks[i]->RemovePredecessor(tasks[j]->GetID());
            } catch (const std::exception &) {
            }
            // A try block of its own, so that a refusal in the predecessor direction does not skip
            // this one.
            try {
                tasks[i]->RemoveSuccessor(tasks[j]->GetID());
            } catch (const std::exception &) {
            }
        }
    }
}

}  // namespace

void linkTasks(IFieldEditDocument *document, const QList<int> &numbers) {
    IProject *project = document ? document->GetProject() : nullptr;
    std::vector<ITask *> tasks;
    if (project)
        for (int number : numbers)
            if (ITask *task = project->GetTaskByNumber(number))
                tasks.push_back(task);
    // Without a document or project the list is empty, and link throws before it uses the document
    // pointer.
    link(document, tasks);
}

void linkTasks(IFieldEditDocument *document, const QList<DBOID> &ids) {
    IProject *project = document ? document->GetProject() : nullptr;
    QList<int> numbers;
    if (project)
        for (const DBOID &id : ids)
            if (ITask *task = taskById(project, id))
                numbers.append(task->GetNumber());
    linkTasks(document, numbers);
}

void unlinkTasks(IFieldEditDocument *document, const QList<DBOID> &ids) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || ids.isEmpty())
        return;
    std::vector<ITask *> tasks;
    for (const DBOID &id : ids)
        tasks.push_back(taskById(project, id));
    unlink(document, tasks);
}

void unlinkTasks(IFieldEditDocument *document, const QList<int> &numbers) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || numbers.isEmpty())
        return;
    std::vector<ITask *> tasks;
    for (int number : numbers)
        tasks.push_back(project->GetTaskByNumber(number));
    unlink(document, tasks);
}
