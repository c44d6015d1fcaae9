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
    return m_lists[which].get(key.value(), objects(),
                              [which](const IAssignment *a) { return keyOf(a, which).value(); });
}

IAssignment *CAssignmentsContainer::FindAssignment(const DBOID &task, const DBOID &resource) const {
    if (!isValid(task) || !isValid(resource))
        return nullptr;
    for (IAssignment *assignment : objects())
        if (assignment && assignment->GetTaskID() == task && assignment->GetResourceID() == resource)
            return assignment;
    return nullptr;
}

void CAssignmentsContainer::DropList(const DBOID &key, EKey which) {
    if (isValid(key))
        m_lists[which].drop(key.value());
}
