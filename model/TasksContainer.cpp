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

namespace {

int parentKey(const ITask *task) { return task->GetParentID().value(); }

}  // namespace

const QList<ITask *> &CTasksContainer::GetChildTasks(const DBOID &parent) {
    return m_children.get(
        parent.value(), [this]() -> const QList<ITask *> & { return objects(); },
        [this](const ITask *task) { return sequenceOf(task); }, parentKey);
}

void CTasksContainer::Appended(ITask *task, quint64 sequence) {
    CNumberedObjectsContainer::Appended(task, sequence);
    m_children.added(task, parentKey(task), sequence);
}

void CTasksContainer::Taken(ITask *task, quint64 sequence) {
    CNumberedObjectsContainer::Taken(task, sequence);
    m_children.taken(task, parentKey(task), sequence);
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
