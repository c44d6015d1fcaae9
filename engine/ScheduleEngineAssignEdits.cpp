// Assigning resources to tasks and taking them off again. A task without a real resource holds
// exactly one assignment, to the placeholder resource: the first real resource re-points that
// row, further resources get rows of their own, and taking the last real resource off points the
// row back at the placeholder. Row changes run in named storage transactions committed with
// notification (the storage records the undo step and the model follows through the engine's
// database-change handler); unit resets are single-field edits; a compound change is one undo
// macro.

#include "commands/FieldEdit.h"
#include "engine/ScheduleEngineEditChecks.h"
#include "commands/FieldUpdate.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/Assignment.h"
#include "model/ICalendar.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr DBOID kPlaceholderResource = CTask::UnassignedResourceID;
constexpr DBOID kPlaceholderRateGroup{1};

IResource *existingResource(CScheduleEngine &engine, const DBOID &id) {
    if (!isValid(id))
        throw std::logic_error("Invalid resource ID!");
    return engine.getResource(id);  // throws "Invalid resource ID!" for an unknown one
}

// The refusals shared by both ways of assigning; returns the resource's default rate group.
DBOID checkAssignable(CScheduleEngine &engine, const DBOID &taskId, const DBOID &resourceId) {
    IResource *resource = existingResource(engine, resourceId);
    if (taskId == CTask::ProjectSummaryTaskID)
        throw std::logic_error(
            CScheduleEngine::tr("It is prohibited to assign any resource to summary task (resource \"%1\").")
                .arg(resource->GetName())
                .toStdString());
    ITask *task = engineedit::existingTask(engine, taskId);
    if (engine.getAssignment(taskId, resourceId))
        throw std::logic_error(CScheduleEngine::tr("Resource \"%1\" is already assigned to \"%2\" task. Current "
                                                   "implementation does not allow assignment of same resource "
                                                   "several times.")
                                   .arg(resource->GetName(), task->GetName())
                                   .toStdString());
    const IRateGroup *group = resource->GetDefaultRateGroup();
    if (!group)
        throw std::logic_error(CScheduleEngine::tr("Resource \"%1\" has no default rate group.")
                                   .arg(resource->GetName())
                                   .toStdString());
    return group->GetID();
}

// Points the assignment's row at another resource and rate group in a named, notifying transaction.
void repointAssignment(ISqlStorage *storage, const QString &name, const DBOID &assignment, const DBOID &resource,
                       const DBOID &rateGroup) {
    CSqlStorageTransaction transaction(storage, name);
    CSqlQueryPtr query = storage->GetQuery();
    query->prepare(QStringLiteral("UPDATE Assignments SET Resource_ID = :Resource_ID, Rate_Group_ID = :Rate_Group_ID "
                                  "WHERE (ID = :ID);"));
    query->bindValue(QStringLiteral(":Resource_ID"), resource.value());
    query->bindValue(QStringLiteral(":Rate_Group_ID"), rateGroup.value());
    query->bindValue(QStringLiteral(":ID"), assignment.value());
    query->execute();
    transaction.commit(true);
}

// The units of an assignment as one undo step with rescheduling; nothing when they are equal.
void editUnits(CScheduleEngine &engine, const DBOID &assignment, double units, const QString &undoText) {
    editObjectField<CAssignment, double>(
        engine.editContext(), &IProject::GetAssignment, assignment, EditTemplates::Assignments, "Units", units,
        [](const CAssignment &object) { return object.GetUnits(); }, &CAssignment::setUnitsField, undoText, true);
}

}  // namespace

void CScheduleEngine::applyEffortDrivenRule(ITask *task, const Duration &work) {
    resetCachedValues();
    recalculate();
    resetCachedValues();
    if (task->GetTaskType() != ETaskType::FixedWork) {
        task->SetWork(work);
    } else if (task->GetWork() > Duration(0)) {
        double units = 0.0;
        for (const IAssignment *assignment : task->GetAssignments()) {
            const IResource *resource = assignment ? assignment->GetResource() : nullptr;
            if (resource && resource->GetType() != EResourceType::Material)
                units += assignment->GetUnits();
        }
        // Only material resources left: no working units to spread the work over, the duration stays.
        if (units > 0.0)
            task->SetDuration(Duration(std::int64_t(std::trunc(double(work.value()) * 100.0 / units))), false);
    }
    // Flushed at once; inside an undo macro the macro's end flushes the whole change instead.
    if (m_suspension > 0) {
        m_modified = true;
        m_recalculate = true;
    } else {
        markProjectModified(true);
    }
}

DBOID CScheduleEngine::assignResourceWithUnits(const DBOID &task, const DBOID &resource, const QString &notes,
                                               double units, bool createWorkPhase) {
    const DBOID rateGroup = checkAssignable(*this, task, resource);
    ITask *target = engineedit::existingTask(*this, task);
    const QString name = QStringLiteral("Assign Resource");

    if (target->IsUnassigned() && !target->IsSummary()) {
        const DBOID placeholder = getAssignment(task, kPlaceholderResource)->GetID();
        CUndoStackMacroGuard macro(m_undoStack, name);
        repointAssignment(m_storage, name, placeholder, resource, rateGroup);
        editUnits(*this, placeholder, units, QStringLiteral("Edit Assignment Units"));
        return placeholder;
    }

    CUndoStackMacroGuard macro(m_undoStack, name);
    DBOID created;
    {
        CSqlStorageTransaction transaction(m_storage, name);
        CSqlQueryPtr query = m_storage->GetQuery();
        query->prepare(QStringLiteral(
            "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID, Units, Request_Demand, Assignment_Notes) "
            "VALUES (:Task_ID, :Resource_ID, :Rate_Group_ID, :Units, :Request_Demand, :Assignment_Notes);"));
        query->bindValue(QStringLiteral(":Task_ID"), task.value());
        query->bindValue(QStringLiteral(":Resource_ID"), resource.value());
        query->bindValue(QStringLiteral(":Rate_Group_ID"), rateGroup.value());
        query->bindValue(QStringLiteral(":Units"), units);
        query->bindValue(QStringLiteral(":Request_Demand"), 0);
        query->bindValue(QStringLiteral(":Assignment_Notes"), notes);
        query->execute();
        created = DBOID(int(query->lastInsertRowId()));
        transaction.commit(true);
    }

    if (target->IsSummary() || !createWorkPhase)
        return created;
    const ICalendar *calendar = target->GetCalendar();
    const Duration span = calendar ? calendar->workTimeBetween(target->GetStart(), target->GetFinish()) : Duration(0);
    if (span == Duration(0))
        return created;
    resetCachedValues();
    const Duration work = target->GetWork();
    auto phase = std::make_shared<TimePhase>();
    phase->assignmentId = created;
    phase->timeType = ETimePhaseType::RemainingWork;
    phase->duration = span;
    phase->load = std::int64_t(std::trunc(double(span.value()) * units / 100.0));
    phase->loadUnits = 2;
    setAssignmentTimePhases(created, TimePhases{phase});
    if (work > Duration(0) && target->IsEffortDriven())
        applyEffortDrivenRule(target, work);
    return created;
}

DBOID CScheduleEngine::assignResource(IAssignment *assignment, const DBOID &resource) {
    if (!assignment)
        throw std::logic_error("Invalid assignment ID!");
    const DBOID rateGroup = checkAssignable(*this, assignment->GetTaskID(), resource);
    const DBOID id = assignment->GetID();
    const QString name = QStringLiteral("Assign Resource");
    CUndoStackMacroGuard macro(m_undoStack, name);
    repointAssignment(m_storage, name, id, resource, rateGroup);
    return id;
}

void CScheduleEngine::unassignResource(const DBOID &task, const DBOID &resource) {
    IAssignment *assignment = isValid(task) && isValid(resource) ? getAssignment(task, resource) : nullptr;
    if (!assignment)
        throw std::logic_error(tr("Can`t find assignment").toStdString());
    // The placeholder row is the task's "no resource" state: it is never taken off.
    if (resource == kPlaceholderResource)
        return;
    ITask *target = engineedit::existingTask(*this, task);
    resetCachedValues();
    const Duration work = target->GetWork();
    const DBOID id = assignment->GetID();
    const QString name = QStringLiteral("Unassign Resource");

    if (target->HasSingleAssignment()) {
        CUndoStackMacroGuard macro(m_undoStack, name);
        repointAssignment(m_storage, name, id, kPlaceholderResource, kPlaceholderRateGroup);
        editUnits(*this, id, 100.0, tr("Reset Assignment Units"));
        return;
    }

    {
        CSqlStorageTransaction transaction(m_storage, name);
        CSqlQueryPtr query = m_storage->GetQuery();
        query->prepare(QStringLiteral("DELETE FROM Assignments WHERE (ID = :ID);"));
        query->bindValue(QStringLiteral(":ID"), id.value());
        query->execute();
        transaction.commit(true);
    }
    if (work > Duration(0) && target->IsEffortDriven() && !target->GetAssignments().isEmpty())
        applyEffortDrivenRule(target, work);
}

void CScheduleEngine::unassignResources(const DBOID &task) {
    // Resource identifiers first: the assignment objects change while the walk runs.
    std::vector<DBOID> resources;
    for (const IAssignment *assignment : getTaskAssignments(task))
        if (assignment && assignment->GetResourceID() != kPlaceholderResource)
            resources.push_back(assignment->GetResourceID());
    // A task without resources has nothing to unassign: no undo step.
    if (resources.empty())
        return;
    CUndoStackMacroGuard macro(m_undoStack, QStringLiteral("Unassign Resource(s)"));
    for (const DBOID &resource : resources)
        unassignResource(task, resource);
}

void CScheduleEngine::unassignResourceFromAllTasks(const DBOID &resource) {
    existingResource(*this, resource);
    std::vector<std::pair<DBOID, DBOID>> pairs;
    for (const IAssignment *assignment : getResourceAssignments(resource))
        if (assignment)
            pairs.emplace_back(assignment->GetTaskID(), assignment->GetResourceID());
    for (const auto &[task, assigned] : pairs)
        unassignResource(task, assigned);
}
