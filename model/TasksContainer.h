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
    void reserve(qsizetype count) override;
    void Invalidate() override;
    // A held task now has another parent (it had oldParent): the child lists and outline numbers
    // follow; the lookups by identifier and by number stay as they are.
    void ParentChanged(ITask *task, const DBOID &oldParent);

    // The tasks whose parent is the given task, in task order (ascending number).
    const QList<ITask *> &GetChildTasks(const DBOID &parent);
    // Whether the task has a child (GetChildTasks not empty), without keeping a list for a task
    // that has none.
    bool HasChildTasks(const DBOID &parent);

    // The task's outline number ("2.1"): its place among its parent's children, after its
    // parent's number; empty for a task without a parent. All numbers come from one walk over the
    // tasks in task order, kept until the next change.
    QString GetOutlineNumber(const DBOID &task);

    // Counts the changes of the set of tasks or of their parents (every add, Remove, clear and
    // Invalidate): what was derived from the tasks at one count is stale at another.
    quint64 changeCount() const { return m_changes; }

    // Diagnostic flags per task identifier; nothing but a trace reads them.
    bool hasChangeFlags(const DBOID &task) const { return m_changeFlags.contains(task.value()); }

protected:
    void DestroyObject(ITask *task) override;
    void Appended(ITask *task, quint64 sequence) override;
    // Counts a change of the tasks and marks the outline numbers stale.
    void noteChange();
    void Taken(ITask *task, quint64 sequence) override;
    void Renumbered(ITask *task, int oldNumber) override;
    void RangeRenumbered(int first, int delta) override;
    // A removed task's link lists and assignment list are freed; its links stay in the cache.
    void OnObjectRemoved(ITask *task) override;

private:
    CTasksLinksCache *m_links;             // not owned
    CAssignmentsContainer *m_assignments;  // not owned
    CKeyedLists<ITask> m_children;         // parent identifier -> children
    QHash<int, int> m_changeFlags;         // task identifier -> flags
    quint64 m_changes = 0;                 // see changeCount
    QHash<int, QString> m_outlineNumbers;  // task identifier -> outline number; built on demand
    bool m_outlineFresh = false;           // m_outlineNumbers matches the tasks
};
