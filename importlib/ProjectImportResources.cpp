/*
 * Copies resources between documents and keeps a resource pool in step with a project that uses
 * it. The links run both ways: a project resource holds its pool resource's identifier and the
 * pool's path, the new pool resource holds the project resource's identifier, and a pool task
 * holds its project task's identifier and the project's path. AddMissingResources sets up these
 * links; the update and removal methods rely on them to find what belongs together.
 */
#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

bool isPlaceholder(const IResource *resource) { return resource->GetID() == CTask::UnassignedResourceID; }

// A pool task standing for project task from, holding its one assignment of the pool resource.
void addPoolTask(IScheduleEngine *pool, const IAssignment *from, const DBOID &poolResource, int number,
                 const QString &projectPath) {
    ITask *task = CProjectImport::AddTask(pool, from->GetTask(), number, projectPath);
    // Notes and units go in with the new assignment; the time phases need its identifier, so they
    // come after.
    const DBOID assignment = task->AssignResource(poolResource, from->GetNotes(), from->GetUnits());
    pool->setAssignmentTimePhases(assignment, from->GetTimePhases());
}

}  // namespace

IResource *CProjectImport::AddResource(const IResource *source) const {
    // Tested here because GetScheduleEngine() would throw after a failed open, while this method
    // reports it with null.
    if (!m_storage || !m_engine || !m_config)
        return nullptr;
    return AddResource(GetScheduleEngine(), source, false);
}

IResource *CProjectImport::AddResource(IScheduleEngine *engine, const IResource *source, bool update) {
    IProject *project = engine->getProject();
    // A pooled source is matched by its pool link, an unshared one by its own identifier among
    // the copies that are no pool links (identifiers of different files are unrelated).
    const bool pooled = !source->GetExternalPath().isEmpty() && isValid(source->GetExternalID());
    for (IResource *resource : project->GetResourcesList()) {
        if (isPlaceholder(resource))
            continue;
        // An unshared source with identifier 7 matches a copy with external identifier 7 and an
        // empty path. A source linked to pool resource 3 matches only a resource with external
        // identifier 3 and the same path, whatever the source's own identifier is.
        const bool match = pooled ? resource->GetExternalID() == source->GetExternalID() &&
                                        resource->GetExternalPath() == source->GetExternalPath()
                                  : resource->GetExternalID() == source->GetID() && resource->GetExternalPath().isEmpty();
        if (!match)
            continue;
        if (update)
            UpdateFixedResourceFields(engine, resource->GetID().value(), source);
        return resource;
    }
    IResource *resource = engine->addResource(project->GetLastResourceNumber() + 1);
    const DBOID id = resource->GetID();
    UpdateFixedResourceFields(engine, id.value(), source);
    // Fetched again by identifier, so that nothing below depends on the pointer from before the
    // edits.
    resource = engine->getResource(id);
    // A pooled source passes on its pool link, so both resources point to the same pool resource.
    // An unshared one leaves its identifier without a path. These are the two forms the search
    // above looks for, so a second call finds this copy instead of adding another.
    if (pooled) {
        resource->SetExternalID(source->GetExternalID());
        engine->getResource(id)->SetExternalPath(source->GetExternalPath());
    } else {
        resource->SetExternalID(source->GetID());
    }
    return engine->getResource(id);
}

void CProjectImport::AddMissingResources(IScheduleEngine *pool, const QString &poolPath, IScheduleEngine *project,
                                         const QString &projectPath) {
    std::vector<DBOID> shared;
    const QList<IResource *> resources = project->getProject()->GetResourcesList();
    for (IResource *resource : resources) {
        // The link set below makes a later call skip the resource, so it isn't shared twice.
        if (isPlaceholder(resource) || isValid(resource->GetExternalID()))
            continue;
        // Always a new pool resource: another project's resource of the same identifier is not
        // this one.
        IResource *added = pool->addResource(pool->getProject()->GetLastResourceNumber() + 1);
        const DBOID poolId = added->GetID();
        UpdateFixedResourceFields(pool, poolId.value(), resource);
        CopyResourceCalendar(pool, poolId, project->getProject(), resource);
        pool->getResource(poolId)->SetExternalID(resource->GetID());
        const DBOID id = resource->GetID();
        project->getResource(id)->SetExternalID(poolId);
        project->getResource(id)->SetExternalPath(poolPath);
        shared.push_back(id);
    }
    // Numbering from 1 puts the new pool tasks ahead of those already there, which AddTask moves
    // up. With tasks 1 and 2 in the pool and three assignments to add, the new tasks take 1 to 3
    // and the old ones end at 4 and 5.
    int number = 1;
    for (const DBOID &id : shared) {
        IResource *resource = project->getResource(id);
        // A project task with two newly shared resources gets two pool tasks, one for each
        // assignment.
        const QList<IAssignment *> assignments = resource->GetAssignments();
        for (const IAssignment *assignment : assignments)
            addPoolTask(pool, assignment, resource->GetExternalID(), number++, projectPath);
    }
}

void CProjectImport::RemoveMissingResourcesFromPool(IScheduleEngine *pool, IScheduleEngine *project,
                                                    const QString &projectPath) {
    std::set<DBOID> linked;
    for (const IResource *resource : project->getProject()->GetResourcesList()) {
        if (!isPlaceholder(resource) && isValid(resource->GetExternalID()))
            linked.insert(resource->GetExternalID());
    }
    const QList<IResource *> poolResources = pool->getProject()->GetResourcesList();
    // Collected before anything is deleted, so that no resource goes away while the list is
    // walked.
    std::vector<DBOID> missing;
    for (const IResource *resource : poolResources) {
        if (!isPlaceholder(resource) && !linked.count(resource->GetID()))
            missing.push_back(resource->GetID());
    }
    for (const DBOID &id : missing) {
        // This project's pool tasks of the resource go when they hold nothing else; a resource
        // that other projects' pool tasks still use stays.
        bool usedElsewhere = false;
        // Collected first as well, because deleting a task would change the assignments being
        // walked.
        std::vector<DBOID> tasks;
        for (const IAssignment *assignment : pool->getResource(id)->GetAssignments()) {
            const ITask *task = assignment->GetTask();
            // An assignment on the project summary task neither counts as use by another project
            // nor leads to a deletion.
            if (task->GetID() == CTask::ProjectSummaryTaskID)
                continue;
            if (task->GetExternalPath() != projectPath)
                usedElsewhere = true;
            else if (task->GetAssignments().size() < 2)
                tasks.push_back(task->GetID());
        }
        for (const DBOID &task : tasks)
            pool->deleteTask(task, false);
        // This project's tasks are gone by now even when the resource stays. With one pool task
        // from this project and one from another, the first is deleted and the resource remains
        // for the second.
        if (!usedElsewhere)
            pool->deleteResource(id);
    }
}

// Reconciles the pool tasks of one resource after another: assignments found on both sides are
// refreshed, pool tasks without a project assignment are deleted, and assignments without a pool
// task get one. If the project uses the resource on tasks 4 and 6 while the pool has tasks for 4
// and 5, then 4 is refreshed, 5 is deleted and 6 is added.
void CProjectImport::UpdateTasksForSharedResources(IScheduleEngine *pool, const QString &poolPath,
                                                   IScheduleEngine *project, const QString &projectPath) {
    IProject *projectModel = project->getProject();
    const QList<IResource *> resources = projectModel->GetResourcesList();
    for (const IResource *resource : resources) {
        if (isPlaceholder(resource) || resource->GetExternalPath() != poolPath)
            continue;
        const DBOID poolId = resource->GetExternalID();
        IResource *poolResource = pool->getResource(poolId);  // throws for a pool resource that is gone
        UpdateFixedResourceFields(pool, poolId.value(), resource);
        CopyResourceCalendar(pool, poolId, projectModel, resource);
        poolResource = pool->getResource(poolId);

        std::set<DBOID> present;  // project tasks that have their pool task
        // Deleted only after the loop, which still walks the assignments of these tasks.
        std::vector<DBOID> stale;
        const QList<IAssignment *> poolAssignments = poolResource->GetAssignments();
        for (IAssignment *poolAssignment : poolAssignments) {
            const ITask *poolTask = poolAssignment->GetTask();
            if (poolTask->GetID() == CTask::ProjectSummaryTaskID || poolTask->GetExternalPath() != projectPath)
                continue;
            const DBOID projectTask = poolTask->GetExternalID();
            // Recorded before the assignment is looked up. An entry that turns out to have none
            // has no effect, as the last loop goes only through assignments the resource still
            // has.
            present.insert(projectTask);
            // Stays null both when the project task is gone and when the task no longer uses this
            // resource; either way its pool task is stale.
            const IAssignment *own = nullptr;
            for (const ITask *task : projectModel->GetTasksList()) {
                if (task->GetID() == projectTask) {
                    own = task->GetAssignment(resource->GetID());
                    break;
                }
            }
            if (!own) {
                stale.push_back(poolTask->GetID());
                continue;
            }
            poolAssignment->SetNotes(own->GetNotes());
            poolAssignment->SetUnits(own->GetUnits());
            pool->setAssignmentTimePhases(poolAssignment->GetID(), own->GetTimePhases());
        }
        for (const DBOID &task : stale)
            pool->deleteTask(task, false);

        // Read after the stale tasks are deleted. New pool tasks go behind the last one here, so
        // no existing task is moved.
        int number = pool->getProject()->GetLastTaskNumber() + 1;
        const QList<IAssignment *> assignments = resource->GetAssignments();
        for (const IAssignment *assignment : assignments) {
            if (!present.count(assignment->GetTaskID()))
                addPoolTask(pool, assignment, poolId, number++, projectPath);
        }
    }
}

void CProjectImport::UpdateFixedResourceFields(IScheduleEngine *target, int resourceId, const IResource *source) {
    IResourceAccessor *resources = target;
    const DBOID id(resourceId);
    resources->editResourceName(id, source->GetName());
    // Set ahead of the fields that depend on the type, so that, once the change is accepted, they
    // meet a resource already of the source's type.
    resources->editResourceType(id, source->GetType());
    resources->editResourceAccrueType(id, source->GetAccrueAt());
    resources->editResourceNotes(id, source->GetNotes());
    resources->editResourceHyperlink(id, source->GetHyperlink());
    resources->editResourceHyperlinkAddress(id, source->GetHyperlinkAddress());
    resources->editResourceHyperlinkSubaddress(id, source->GetHyperlinkSubAddress());
    resources->editResourceGroup(id, source->GetGroup());
    resources->editResourceCode(id, source->GetCode());
    resources->editResourceInitials(id, source->GetInitials());
    // The source's type decides, not the target's. Every type other than material takes this
    // branch, and the target's material label is then left as it was.
    if (source->GetType() != EResourceType::Material) {
        resources->editResourceMaxUnits(id, source->GetMaxUnits());
        resources->editResourceOvertimeRate(id, source->GetOvertimeRate());
    } else {
        resources->editResourceMaterialLabel(id, source->GetMaterialLabel());
    }
    resources->editResourceCostPerUse(id, source->GetCostPerUse());
    resources->editResourceStandardRate(id, source->GetStandardRate());
    resources->editResourceDepartment(id, source->GetDepartment());
    resources->editResourceRole(id, source->GetRole());
    resources->editResourceJobTitle(id, source->GetJobTitle());
}
