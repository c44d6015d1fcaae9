// Re-reading the files that tasks were inserted from: tasks added there since are added here,
// inserted tasks whose source task is gone are deleted.
#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"

#include <QFileInfo>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

struct InsertedTask {
    DBOID local;
    DBOID external;
};

// The last local task copied from path's task external (null when none is).
ITask *lastCopyOf(IProject *project, const QString &path, const DBOID &external) {
    ITask *found = nullptr;
    for (ITask *task : project->GetTasksList()) {
        if (task->GetExternalID() == external && task->GetExternalPath() == path)
            found = task;
    }
    return found;
}

void addNewSourceTasks(IScheduleEngine *engine, const QString &path, IProject *source,
                       const std::vector<InsertedTask> &inserted) {
    std::set<DBOID> known;
    for (const InsertedTask &pair : inserted)
        known.insert(pair.external);
    const QList<ITask *> sourceTasks = source->GetTasksList();
    for (const ITask *task : sourceTasks) {
        if (task->GetID() == CTask::ProjectSummaryTaskID || known.count(task->GetID()))
            continue;
        IProject *project = engine->getProject();
        int number = -1;
        int parentNumber = -1;
        DBOID parent = CTask::ProjectSummaryTaskID;
        if (const ITask *sourceParent = task->GetParent()) {
            if (ITask *parentCopy = lastCopyOf(project, path, sourceParent->GetID())) {
                number = parentCopy->GetNumber() + task->GetNumber() - sourceParent->GetNumber();
                parentNumber = parentCopy->GetNumber();
                parent = parentCopy->GetID();
            }
        }
        ITask *copy = CProjectImport::AddTask(engine, task, number, path);
        const DBOID copyId = copy->GetID();
        engine->editTaskParent(copyId, parent);
        CProjectImport::ReplaceAssignments(engine, engine->getTask(copyId), task);
        known.insert(task->GetID());

        // Keep the block together: a task of another origin inside it moves to just after the
        // new task.
        for (int k = parentNumber + 1; k < number; ++k) {
            ITask *other = project->GetTaskByNumber(k);
            if (!other || other->GetExternalPath() == path)
                continue;
            engine->shiftTaskNumbers(number + 1, 1);
            engine->moveTask(other->GetID(), number + 1);
        }
    }
}

void deleteVanishedTasks(IScheduleEngine *engine, IProject *source, const std::vector<InsertedTask> &inserted) {
    std::set<DBOID> sourceIds;
    for (const ITask *task : source->GetTasksList())
        sourceIds.insert(task->GetID());
    IProject *project = engine->getProject();
    std::set<int> numbers;
    for (const InsertedTask &pair : inserted) {
        if (sourceIds.count(pair.external))
            continue;
        // Only a source task that no longer exists counts; the copy goes alone (its subtasks are
        // judged by their own source tasks).
        for (ITask *task : project->GetTasksList()) {
            if (task->GetID() == pair.local) {
                numbers.insert(task->GetNumber());
                break;
            }
        }
    }
    if (!numbers.empty())
        engine->deleteTasks(numbers, false);
}

}  // namespace

void CProjectImport::RefreshInsertedProjects(IScheduleEngine *engine) {
    IProject *project = engine->getProject();
    std::map<QString, std::vector<InsertedTask>> index;
    for (const ITask *task : project->GetTasksList()) {
        if (isValid(task->GetExternalID()) && !task->GetExternalPath().isEmpty())
            index[task->GetExternalPath()].push_back({task->GetID(), task->GetExternalID()});
    }
    for (const auto &[path, inserted] : index) {
        // A path that names no regular file would open as a new empty document, and every task
        // inserted from it would seem to have vanished: such a file is left alone.
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile())
            continue;
        CProjectImport file(path, false);
        IProject *source = file.GetProject();
        if (!source)
            continue;  // an unreadable file says nothing about its tasks
        addNewSourceTasks(engine, path, source, inserted);
        deleteVanishedTasks(engine, source, inserted);
    }
}
