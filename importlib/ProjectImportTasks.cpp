// Copying tasks with their fields, parents, assignments and links from an opened document.
#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "importlib/ImportProgress.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"

#include <QObject>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Blocks the target engine's signals for the guard's lifetime and gives them back as they were.
class CSignalBlock {
public:
    // The cast gives null for a null engine or one that is not a QObject; the guard then does
    // nothing at either end.
    explicit CSignalBlock(IScheduleEngine *engine) : m_object(dynamic_cast<QObject *>(engine)) {
        if (m_object)
            m_before = m_object->blockSignals(true);
    }
    ~CSignalBlock() {
        // Putting back the earlier state instead of passing false keeps the signals blocked when
        // the caller had blocked them before, or when guards nest.
        if (m_object)
            m_object->blockSignals(m_before);
    }
    // A copy would restore the signals a second time, at the end of its own lifetime.
    CSignalBlock(const CSignalBlock &) = delete;
    CSignalBlock &operator=(const CSignalBlock &) = delete;

private:
    QObject *m_object;
    bool m_before = false;
};

// Fields 2 to 14 of the fixed task fields (the name is set by the caller).
void copyFixedTaskFields(IScheduleEngine *engine, const DBOID &id, const ITask *source) {
    engine->editTaskNotes(id, source->GetNotes());
    engine->editTaskType(id, source->GetTaskType());
    engine->editTaskConstraintType(id, source->GetConstraintType());
    engine->editTaskPriority(id, source->GetPriority());
    engine->setTaskEstimated(id, source->IsEstimated());
    engine->setTaskExpanded(id, source->IsExpanded());
    engine->editTaskConstraintDate(id, source->GetConstraintDate());
    engine->editTaskHyperlink(id, source->GetHyperlink());
    engine->editTaskAddress(id, source->GetHyperlinkAddress());
    engine->editTaskSubaddress(id, source->GetHyperlinkSubAddress());
    engine->editTaskAccrueType(id, source->GetFixedCostAccrual());
    engine->editTaskFixedCost(id, source->GetFixedCost());
    engine->setTaskRollup(id, source->IsRollup());
}

}  // namespace

ITask *CProjectImport::AddTask(IScheduleEngine *engine, const ITask *source, int number, const QString &path) {
    IProject *project = engine->getProject();
    // A taken number: the tasks from it on move up by one, in one renumbering.
    if (number >= 0 && project->GetTaskByNumber(number))
        engine->shiftTaskNumbers(number, 1);
    ITask *task = engine->addTask(number);
    // The id is copied out because the edits below address the task by it, and the closing getTask
    // looks the task up afresh instead of relying on the first pointer.
    const DBOID id = task->GetID();
    // The project summary task is named after its file: "plans/house.mpp" gives "house.mpp".
    // Without a '/' lastIndexOf gives -1, so mid starts at 0 and takes the whole path.
    const QString name = source->GetID() == CTask::ProjectSummaryTaskID ? path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)
                                                                         : source->GetName();
    engine->editTaskName(id, name);
    copyFixedTaskFields(engine, id, source);
    // Source id and path together identify the copy later: GetTask finds it by exactly this pair,
    // so both must be written.
    engine->setTaskExternalId(id, source->GetID());
    engine->setTaskExternalPath(id, path);
    return engine->getTask(id);
}

// Scans the whole task list and returns the first task carrying the source's id and path. The id
// alone is not enough, since two documents can use the same ids; null means no such copy exists.
ITask *CProjectImport::GetTask(IScheduleEngine *engine, const ITask *source, const QString &path) {
    for (ITask *task : engine->getProject()->GetTasksList()) {
        if (task->GetExternalID() == source->GetID() && task->GetExternalPath() == path)
            return task;
    }
    return nullptr;
}

void CProjectImport::ReplaceAssignments(IScheduleEngine *engine, ITask *task, const ITask *source) {
    const DBOID taskId = task->GetID();
    const QList<IAssignment *> assignments = source->GetAssignments();  // a copy: the source is not edited
    for (const IAssignment *from : assignments) {
        DBOID assignment;
        // The unassigned placeholder has no resource to bring over; one the task already holds is
        // reused, so that a second is not added beside it.
        if (from->GetResourceID() == CTask::UnassignedResourceID) {
            ITask *target = engine->getTask(taskId);
            if (IAssignment *own = target->GetAssignment(CTask::UnassignedResourceID))
                assignment = own->GetID();
            else
                assignment = target->AssignResource(CTask::UnassignedResourceID, QString(), 100.0);
        } else {
            IResource *resource = AddResource(engine, from->GetResource(), false);
            // The task is looked up by id for each assignment, so no pointer is held across the
            // edits of the previous round.
            assignment = engine->getTask(taskId)->AssignResource(resource->GetID(), from->GetNotes(), from->GetUnits());
        }
        // Both branches end with the id of an assignment in the target, which is what the phases
        // are attached to.
        engine->setAssignmentTimePhases(assignment, from->GetTimePhases());
    }
}

void CProjectImport::UpdateFixedTaskFields(int taskId, const ITask *source) const {
    IScheduleEngine *engine = GetScheduleEngine();
    const DBOID id(taskId);
    const QList<ITask *> &tasks = engine->getProject()->GetTasksList();
    ITask *task = nullptr;
    for (ITask *candidate : tasks) {
        if (candidate->GetID() == id) {
            task = candidate;
            break;
        }
    }
    // A task that has gone, or that already equals the source, causes no edit at all.
    if (!task || task->IsEqual(source))
        return;
    engine->editTaskName(id, source->GetName());
    copyFixedTaskFields(engine, id, source);
}

// Works in three passes because parents and links refer to tasks by id: every task must have its
// copy in the map before a parent or link can be translated.
void CProjectImport::InsertProjectInTo(IScheduleEngine *target, int firstNumber, int parentId) const {
    IProject *project = GetProject();
    if (!project)
        return;
    CImportProgressScope progress(QObject::tr("Inserting project"), 3);
    {
        // The braces end the block before recalculate(), so signals sent during the recalculation
        // are not held back by this guard. It also gives them back when an exception leaves the
        // block.
        CSignalBlock blocked(target);
        const QList<ITask *> &tasks = project->GetTasksList();

        // Tasks, keeping the gaps of the file's numbering.
        std::map<DBOID, DBOID> copies;  // source task -> its copy
        int number = firstNumber;
        const ITask *previous = nullptr;
        for (const ITask *task : tasks) {
            // Source numbers 1, 2, 5 with a first number of 10 become 10, 11, 14.
            if (previous)
                number += task->GetNumber() - previous->GetNumber();
            copies[task->GetID()] = AddTask(target, task, number, m_path)->GetID();
            previous = task;
        }
        progress.setValue(1);

        // Parents and assignments.
        for (const ITask *task : tasks) {
            const DBOID copy = copies.at(task->GetID());
            const DBOID sourceParent = task->GetParentID();
            // Tasks at the top level of the source go under parentId. A parent missing from the
            // map makes at() throw std::out_of_range.
            const DBOID parent = isValid(sourceParent) ? copies.at(sourceParent) : DBOID(parentId);
            target->editTaskParent(copy, parent);
            ReplaceAssignments(target, target->getTask(copy), task);
        }
        progress.setValue(2);

        // Links.
        for (const TaskLink *link : project->GetTaskLinks()) {
            // find is used instead of at() so that an unknown end of a link is reported with a
            // translated message.
            const auto predecessor = copies.find(link->PredecessorID);
            const auto successor = copies.find(link->SuccessorID);
            if (predecessor == copies.end() || successor == copies.end())
                throw std::runtime_error(QObject::tr("Wrong task Id while creating task link").toStdString());
            // A new link is built because the ids differ in the target; only type and lag are
            // carried over from the source.
            TaskLink copy(predecessor->second, successor->second);
            copy.LinkType = link->LinkType;
            copy.Lag = link->Lag;
            target->getTask(successor->second)->AddPredecessors({copy});
        }
    }
    target->recalculate();
    progress.setValue(3);
}
