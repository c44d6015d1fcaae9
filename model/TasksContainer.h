#pragma once
// Every task of the project, by identifier and by number, with the children of each parent.

#include "model/ITask.h"
#include "model/ObjectsContainer.h"

class CAssignmentsContainer;
class CTasksLinksCache;

class CTasksContainer final : public CNumberedObjectsContainer<ITask> {
public:
    // Marks a task added since it was last destroyed or removed (diagnostic only).
    static constexpr int AddedFlag = 0x10000;

    // Neither the link cache nor the assignments container is owned; both must outlive this one.
    CTasksContainer(CTasksLinksCache *links, CAssignmentsContainer *assignments)
        : m_links(links), m_assignments(assignments) {}
    ~CTasksContainer() override;

    bool add(ITask *task) override;
    void Invalidate() override;

    // The tasks whose parent is the given task, in the order the tasks were added.
    const QList<ITask *> &GetChildTasks(const DBOID &parent);

    // Diagnostic flags per task identifier; nothing but a trace reads them.
    bool hasChangeFlags(const DBOID &task) const { return m_changeFlags.contains(task.value()); }

protected:
    void DestroyObject(ITask *task) override;
    void Appended(ITask *task, quint64 sequence) override;
    void Taken(ITask *task, quint64 sequence) override;
    // A removed task's link lists and assignment list are freed; its links stay in the cache.
    void OnObjectRemoved(ITask *task) override;

private:
    CTasksLinksCache *m_links;             // not owned
    CAssignmentsContainer *m_assignments;  // not owned
    CKeyedLists<ITask> m_children;         // parent identifier -> children
    QHash<int, int> m_changeFlags;         // task identifier -> flags
};
