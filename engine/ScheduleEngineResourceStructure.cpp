// Adding, numbering, moving and deleting resources. A resource is added with a calendar of its
// own derived from the project calendar, one rate group "A" and that group's default rate
// ("Add Resource", a macro); moving renumbers one resource ("Move Resource"); deleting first takes
// the resource off every task and then deletes its row in the named storage step "Delete
// Resource" ("Delete Resource", a macro). The placeholder resource "Unassigned" (identifier 1,
// number 0) is never deleted and keeps its number.

#include "engine/ScheduleEngine.h"

#include "commands/AddResourceCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/MoveResourceToCmd.h"
#include "commands/UndoStackMacroGuard.h"
#include "model/ICalendar.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "model/ResourceRateGroup.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <algorithm>
#include <map>
#include <vector>
#include <stdexcept>

namespace {

// Real resources are numbered from 1; the placeholder resource holds 0.
void checkResourceNumber(int number) {
    if (number < 1)
        throw std::logic_error(CScheduleEngine::tr("Invalid resource number!").toStdString());
}

}  // namespace

IResource *CScheduleEngine::addResource(int number) {
    CProject &project = *m_project;
    if (project.GetResourceByNumber(number))
        throw std::logic_error("Resource being added already exists!");
    if (number != -1)
        checkResourceNumber(number);
    CUndoStackMacroGuard macro(m_undoStack, tr("Add Resource"));
    if (number == -1)
        number = project.GetLastResourceNumber() + 1;

    ICalendar *calendar = addCalendar(QString(), project.GetCalendarID());
    auto *resource = new CResource(&project.resources(), static_cast<IScheduleEngine *>(this), calendar->getID(),
                                   number);
    auto *group = new CResourceRateGroup(&project.rateGroups(), static_cast<IScheduleEngine *>(this), DBOID(), DBOID(),
                                         tr("A"));
    pushEditCommand(m_undoStack,
                    std::make_unique<CAddResourceCommand>(this, m_storage, &project,
                                                          resource, QList<CResourceRateGroup *>{group}),
                    tr("Add Resource"));
    return resource;
}

IResource *CScheduleEngine::insertResource(int number) {
    checkResourceNumber(number);
    // Only the resources from number on move, the highest first; a map of every resource for each
    // inserted one made a paste of many resources grow with their square.
    std::vector<std::pair<int, DBOID>> later;
    if (m_project->GetLastResourceNumber() >= number)
        for (const IResource *resource : m_project->GetResourcesList())
            if (resource && resource->GetNumber() >= number)
                later.emplace_back(resource->GetNumber(), resource->GetID());
    std::stable_sort(later.begin(), later.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Two resources of one number: the first held one moves, as before.
    later.erase(std::unique(later.begin(), later.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
                later.end());
    for (const auto &[held, id] : later)
        moveResource(id, held + 1);
    return addResource(number);
}

void CScheduleEngine::moveResource(const DBOID &resourceId, int newNumber) {
    const IResource *resource = m_project->GetResource(resourceId);
    if (resource->GetNumber() == newNumber)
        return;
    auto command = std::make_unique<CMoveResourceToCmd>(this, m_storage, &m_project->resources(), resourceId,
                                                        resource->GetNumber(), newNumber);
    pushEditCommand(m_undoStack, std::move(command), tr("Move Resource"));
}

void CScheduleEngine::deleteResource(const DBOID &resourceId) {
    if (resourceId == CTask::UnassignedResourceID)
        throw std::logic_error("Can`t delete 'UNASSIGNED' resource");
    IResource *resource = m_project->GetResource(resourceId);
    if (!m_storage)
        return;
    CUndoStackMacroGuard macro(m_undoStack, QStringLiteral("Delete Resource"));
    resource->UnassignFromAllTasks();
    // The storage records the delete as its own undo step; the reload takes the resource, its
    // rate groups and rates out of the model.
    CSqlStorageTransaction transaction(m_storage, QStringLiteral("Delete Resource"));
    CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("DELETE FROM Resources WHERE (ID = :ID)"));
    query->bindValue(QStringLiteral(":ID"), resourceId.value());
    query->execute();
    transaction.commit(true);
}
