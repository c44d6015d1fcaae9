// Bulk imports (IBulkImport.h): the engine's side of building a whole project at once.

#include "engine/MergedCalendarCache.h"
#include "engine/ScheduleEngine.h"
#include "engine/TaskGraph.h"

#include "commands/AddDeleteTaskCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/ShiftTaskNumbersCmd.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <stdexcept>

namespace {

CSqlStorage *bulkStorage(ISqlStorage *storage) { return dynamic_cast<CSqlStorage *>(storage); }

}  // namespace

void CScheduleEngine::beginBulkImport() {
    if (m_bulkImport)
        throw std::logic_error("A bulk import is already open");
    if (CSqlStorage *storage = bulkStorage(m_storage))
        storage->BeginBulkWrite();
    m_bulkUndoStack = std::exchange(m_undoStack, nullptr);
    m_bulkImport = true;
}

void CScheduleEngine::endBulkImport(bool commit) {
    if (!m_bulkImport)
        return;
    m_bulkImport = false;
    m_undoStack = std::exchange(m_bulkUndoStack, nullptr);
    CSqlStorage *storage = bulkStorage(m_storage);
    invalidateTaskGraph();
    m_mergedCalendars->clear();
    if (commit) {
        // The cycle trials the edits skipped, as one topological sort of the whole project.
        TaskGraph graph;
        if (CTaskGraphCache::buildDependencyGraph(this, graph, true) && CTaskGraphCache::hasCycle(graph)) {
            endBulkRollback(storage);
            throw std::logic_error(tr("You have entered task predecessor(s) that create a cycle").toStdString());
        }
        if (storage)
            storage->EndBulkWrite(true);
        // Everything changed: the importer's recalculation schedules the whole project.
        m_modified = true;
        m_recalculate = true;
        m_changedTables.clear();
        resetCachedValues();
        return;
    }
    endBulkRollback(storage);
}

void CScheduleEngine::endBulkRollback(CSqlStorage *storage) {
    if (!storage)
        return;
    storage->EndBulkWrite(false);
    // The model still holds what the import built: it is read again from the rolled back rows.
    m_mergedCalendars->clear();
    LoadModel();
    invalidateTaskGraph();
}

TaskRecord CScheduleEngine::newTaskRecord(int number) {
    const CTask fresh(nullptr, static_cast<IScheduleEngine *>(this), number);
    return fresh.storedRecord();
}

ITask *CScheduleEngine::addImportedTask(const TaskRecord &record) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::addImportedTask() outside a bulk import");
    if (record.number < 1)
        throw std::logic_error(tr("Invalid task number!").toStdString());
    CProject &project = *m_project;
    if (project.GetTaskByNumber(record.number))
        pushEditCommand(m_undoStack,
                        std::make_unique<CShiftTaskNumbersCmd>(this, m_storage, &project.tasks(), record.number, 1),
                        tr("Move Task"));
    TaskRecord stored = record;
    stored.id = DBOID();
    auto *task = new CTask(&project.tasks(), static_cast<IScheduleEngine *>(this), stored);
    task->setStart(project.GetCurrentDate());
    task->setFinish(project.GetCurrentDate());
    // The whole row in one statement; the command files the task in the model.
    pushEditCommand(m_undoStack, std::make_unique<CAddTaskCommand>(this, m_storage, &project, task), tr("Add Task"));
    // The placeholder assignment every task starts with, as assigning "Unassigned" writes it, read
    // into the model straight away (no named transaction, no change report).
    const IResource *placeholder = getResource(CTask::UnassignedResourceID);
    const IRateGroup *group = placeholder ? placeholder->GetDefaultRateGroup() : nullptr;
    if (!group)
        throw std::logic_error("The placeholder resource has no default rate group.");
    CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral(
        "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID, Units, Request_Demand, Assignment_Notes) "
        "VALUES (:Task_ID, :Resource_ID, :Rate_Group_ID, :Units, :Request_Demand, :Assignment_Notes);"));
    query->bindValue(QStringLiteral(":Task_ID"), task->GetID().value());
    query->bindValue(QStringLiteral(":Resource_ID"), CTask::UnassignedResourceID.value());
    query->bindValue(QStringLiteral(":Rate_Group_ID"), group->GetID().value());
    query->bindValue(QStringLiteral(":Units"), 100.0);
    query->bindValue(QStringLiteral(":Request_Demand"), 0);
    query->bindValue(QStringLiteral(":Assignment_Notes"), QString());
    query->execute();
    const int assignment = int(query->lastInsertRowId());
    query.reset();
    ReloadAssignmentRows({{assignment, 1}});
    return task;
}
