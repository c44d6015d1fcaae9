#pragma once
// Every rate group of the project, by identifier and per resource.

#include "model/IRateGroup.h"
#include "model/ObjectsContainer.h"

class CAssignmentsContainer;

class CResourceRateGroupContainer final : public CObjectsWithIdContainer<IRateGroup> {
public:
    // The assignments container is not owned; it must outlive this container.
    explicit CResourceRateGroupContainer(CAssignmentsContainer *assignments) : m_assignments(assignments) {}
    ~CResourceRateGroupContainer() override;

    void clear() override;
    void Invalidate() override;

    // The groups of the resource, in container order.
    const QList<IRateGroup *> &GetResourceRateGroups(const DBOID &resource);
    // The first group with that identifier that belongs to the resource, or null.
    IRateGroup *FindRateGroup(const DBOID &resource, const DBOID &group) const;
    // Takes every group of the resource out of the container (they are not destroyed).
    void RemoveResourceRateGroups(const DBOID &resource);

protected:
    // A removed group's assignment list is freed.
    void OnObjectRemoved(IRateGroup *group) override;
    void Appended(IRateGroup *group, quint64 sequence) override;
    void Taken(IRateGroup *group, quint64 sequence) override;

private:
    CAssignmentsContainer *m_assignments;  // not owned
    CKeyedLists<IRateGroup> m_byResource;  // resource identifier -> its groups
};
