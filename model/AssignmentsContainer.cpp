/*
 * Answers which assignments belong to a resource, a task or a rate group from three sets of keyed
 * lists kept beside the container's own objects. GetAssignmentsBy queries them, while Appended,
 * Taken and Rekeyed report each change so that they keep matching the container. An assignment's
 * sequence number is passed along with its key in all of these calls, which ties the lists to
 * container order.
 */
#include "model/AssignmentsContainer.h"

namespace {

DBOID keyOf(const IAssignment *assignment, CAssignmentsContainer::EKey which) {
    switch (which) {
    case CAssignmentsContainer::ByResource:
        return assignment->GetResourceID();
    case CAssignmentsContainer::ByTask:
        return assignment->GetTaskID();
    case CAssignmentsContainer::ByRateGroup:
        break;
    }
    return assignment->GetRateGroupID();
}

}  // namespace

CAssignmentsContainer::~CAssignmentsContainer() {
    clear();
    for (auto &lists : m_lists)
        lists.freeAll();
}

void CAssignmentsContainer::clear() {
    CNumberedObjectsContainer::clear();
    for (auto &lists : m_lists)
        lists.freeAll();
}

void CAssignmentsContainer::Invalidate() {
    CNumberedObjectsContainer::Invalidate();
    for (auto &lists : m_lists)
        lists.invalidate();
}

const QList<IAssignment *> &CAssignmentsContainer::GetAssignmentsBy(const DBOID &key, EKey which) {
    return m_lists[which].get(
        key.value(), [this]() -> const QList<IAssignment *> & { return objects(); },
        [this](const IAssignment *a) { return sequenceOf(a); },
        [which](const IAssignment *a) { return keyOf(a, which).value(); });
}

// Scans only the task's own list, comparing resources. The identifier check comes first, so two
// unset identifiers never count as a match.
IAssignment *CAssignmentsContainer::FindAssignment(const DBOID &task, const DBOID &resource) const {
    if (!isValid(task) || !isValid(resource))
        return nullptr;
    // The task's list is in container order, so the first match is the first in the container.
    for (IAssignment *assignment : const_cast<CAssignmentsContainer *>(this)->GetTaskAssignments(task))
        if (assignment && assignment->GetResourceID() == resource)
            return assignment;
    return nullptr;
}

void CAssignmentsContainer::Appended(IAssignment *assignment, quint64 sequence) {
    CNumberedObjectsContainer::Appended(assignment, sequence);
    for (EKey which : {ByResource, ByTask, ByRateGroup})
        m_lists[which].added(assignment, keyOf(assignment, which).value(), sequence);
}

// The lists are told the key the assignment has now, so its keys must still be readable here, and
// any earlier key change must already have gone through Rekeyed.
void CAssignmentsContainer::Taken(IAssignment *assignment, quint64 sequence) {
    CNumberedObjectsContainer::Taken(assignment, sequence);
    for (EKey which : {ByResource, ByTask, ByRateGroup})
        m_lists[which].taken(assignment, keyOf(assignment, which).value(), sequence);
}

void CAssignmentsContainer::DropList(const DBOID &key, EKey which) {
    if (isValid(key))
        m_lists[which].drop(key.value());
}

void CAssignmentsContainer::Rekeyed(IAssignment *assignment, const DBOID &oldTask, const DBOID &oldResource,
                                    const DBOID &oldGroup) {
    // Call this after the assignment has its new keys, because keyOf reads the current ones. A
    // sequence of 0 gives no position to move it by, so everything is invalidated instead.
    const quint64 sequence = sequenceOf(assignment);
    if (sequence == 0) {
        Invalidate();
        return;
    }
    const DBOID old[] = {oldResource, oldTask, oldGroup};  // in EKey order
    for (EKey which : {ByResource, ByTask, ByRateGroup}) {
        const DBOID now = keyOf(assignment, which);
        // Moving from task 5 to task 9 with the same resource and group skips two list sets and
        // touches only ByTask, under the unchanged sequence.
        if (now == old[which])
            continue;
        m_lists[which].taken(assignment, old[which].value(), sequence);
        m_lists[which].added(assignment, now.value(), sequence);
    }
}
