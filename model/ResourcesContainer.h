#pragma once
// Every resource of the project, by identifier and by number.

#include "model/IResource.h"
#include "model/ObjectsContainer.h"

class CAssignmentsContainer;

class CResourcesContainer final : public CNumberedObjectsContainer<IResource> {
public:
    // The assignments container is not owned; it must outlive this container.
    explicit CResourcesContainer(CAssignmentsContainer *assignments) : m_assignments(assignments) {}
    ~CResourcesContainer() override { clear(); }

protected:
    // A removed resource's assignment list is freed.
    void OnObjectRemoved(IResource *resource) override;

private:
    CAssignmentsContainer *m_assignments;  // not owned
};
