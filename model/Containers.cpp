// The resource and rate-group containers.
#include "model/AssignmentsContainer.h"
#include "model/ResourceRateGroupContainer.h"
#include "model/ResourcesContainer.h"

// The key is read from the object itself, so the resource must still be alive here. With no
// assignments container attached, nothing is dropped.
void CResourcesContainer::OnObjectRemoved(IResource *resource) {
    if (resource && m_assignments)
        m_assignments->DropList(resource->GetID(), CAssignmentsContainer::ByResource);
}

CResourceRateGroupContainer::~CResourceRateGroupContainer() {
    clear();
    m_byResource.freeAll();
}

void CResourceRateGroupContainer::clear() {
    CObjectsWithIdContainer::clear();
    m_byResource.freeAll();
}

void CResourceRateGroupContainer::Invalidate() {
    CObjectsWithIdContainer::Invalidate();
    m_byResource.invalidate();
}

namespace {

// Appended and Taken both file a group under this key. Its resource must stay the same between the
// two calls, or Taken would look under a different key. The group must not be null.
int resourceKey(const IRateGroup *group) { return group->GetResourceID().value(); }

}  // namespace

// The full list is passed as a callable, so objects() runs only if the index asks for it.
const QList<IRateGroup *> &CResourceRateGroupContainer::GetResourceRateGroups(const DBOID &resource) {
    return m_byResource.get(
        resource.value(), [this]() -> const QList<IRateGroup *> & { return objects(); },
        [this](const IRateGroup *group) { return sequenceOf(group); }, resourceKey);
}

void CResourceRateGroupContainer::Appended(IRateGroup *group, quint64 sequence) {
    CObjectsWithIdContainer::Appended(group, sequence);
    m_byResource.added(group, resourceKey(group), sequence);
}

// The key is read after the base class has taken the group, so that step must leave the object
// alive.
void CResourceRateGroupContainer::Taken(IRateGroup *group, quint64 sequence) {
    CObjectsWithIdContainer::Taken(group, sequence);
    m_byResource.taken(group, resourceKey(group), sequence);
}

// Both identifiers must match: group 7 of resource 3, asked for with resource 4, gives null.
IRateGroup *CResourceRateGroupContainer::FindRateGroup(const DBOID &resource, const DBOID &group) const {
    for (IRateGroup *candidate : objects())
        if (candidate && candidate->GetID() == group && candidate->GetResourceID() == resource)
            return candidate;
    return nullptr;
}

void CResourceRateGroupContainer::RemoveResourceRateGroups(const DBOID &resource) {
    QList<DBOID> groups;
    for (IRateGroup *group : objects())
        if (group && group->GetResourceID() == resource)
            groups.append(group->GetID());
    // Identifiers are gathered first because Remove changes the list that the loop above walks.
    for (const DBOID &group : groups)
        Remove(group);
}

void CResourceRateGroupContainer::OnObjectRemoved(IRateGroup *group) {
    if (group && m_assignments)
        m_assignments->DropList(group->GetID(), CAssignmentsContainer::ByRateGroup);
}
