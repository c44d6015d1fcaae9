#include "model/TasksContainer.h"

#include "model/AssignmentsContainer.h"
#include "model/TasksLinksCache.h"

CTasksContainer::~CTasksContainer() {
    clear();
    m_changeFlags.clear();
    m_children.freeAll();
}

bool CTasksContainer::add(ITask *task) {
    if (!CNumberedObjectsContainer::add(task))
        return false;
    m_changeFlags[task->GetID().value()] |= AddedFlag;
    return true;
}

void CTasksContainer::Invalidate() {
    CNumberedObjectsContainer::Invalidate();
    m_children.invalidate();
}

const QList<ITask *> &CTasksContainer::GetChildTasks(const DBOID &parent) {
    return m_children.get(parent.value(), objects(), [](const ITask *task) { return task->GetParentID().value(); });
}

void CTasksContainer::DestroyObject(ITask *task) {
    if (task)
        m_changeFlags.remove(task->GetID().value());
    delete task;
}

void CTasksContainer::OnObjectRemoved(ITask *task) {
    if (!task)
        return;
    const DBOID id = task->GetID();
    if (isValid(id)) {
        if (m_links)
            m_links->DropTaskLists(id);
        if (m_assignments)
            m_assignments->DropList(id, CAssignmentsContainer::ByTask);
    }
    m_changeFlags.remove(id.value());
}
