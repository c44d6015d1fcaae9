#pragma once
// Every assignment of the project, with lists per resource, per task and per rate group.
// Assignments have no number; the container is never asked by number.

#include "model/IAssignment.h"
#include "model/ObjectsContainer.h"

class CAssignmentsContainer final : public CNumberedObjectsContainer<IAssignment> {
public:
    // Which per-key lists: keyed by IAssignment::GetResourceID, GetTaskID or GetRateGroupID.
    enum EKey { ByResource, ByTask, ByRateGroup };

    CAssignmentsContainer() = default;
    ~CAssignmentsContainer() override;

    void clear() override;
    void Invalidate() override;

    // The assignments whose key equals the identifier, in container order.
    const QList<IAssignment *> &GetAssignmentsBy(const DBOID &key, EKey which);
    const QList<IAssignment *> &GetResourceAssignments(const DBOID &resource) { return GetAssignmentsBy(resource, ByResource); }
    const QList<IAssignment *> &GetTaskAssignments(const DBOID &task) { return GetAssignmentsBy(task, ByTask); }
    const QList<IAssignment *> &GetRateGroupAssignments(const DBOID &group) { return GetAssignmentsBy(group, ByRateGroup); }

    // The first assignment of the resource to the task; null when either identifier is invalid.
    IAssignment *FindAssignment(const DBOID &task, const DBOID &resource) const;

    // Frees the list kept for an identifier (a removed resource, task or rate group).
    void DropList(const DBOID &key, EKey which);

    // A held assignment's task, resource or rate group changed from the old keys to its current
    // ones: it moves between the per-key lists without rebuilding them all (a pool's Share
    // repoints every assignment, one at a time).
    void Rekeyed(IAssignment *assignment, const DBOID &oldTask, const DBOID &oldResource, const DBOID &oldGroup);

protected:
    void Appended(IAssignment *assignment, quint64 sequence) override;
    void Taken(IAssignment *assignment, quint64 sequence) override;

private:
    mutable CKeyedLists<IAssignment> m_lists[3];  // by resource, by task, by rate group
};
