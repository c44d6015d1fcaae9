/*
 * Keeps what is derived from the task list in step with its edits: each parent's children in task
 * order, the change flags and the outline numbers. The hooks for appending, taking, reparenting
 * and renumbering patch the child index while it is fresh and otherwise leave it for the next
 * query to fill from the sorted list. Outline texts are not patched: noteChange() marks them
 * stale, and GetOutlineNumber() then rebuilds them all in one go.
 */
#include "model/TasksContainer.h"

#include "model/AssignmentsContainer.h"
#include "model/TasksLinksCache.h"

#include <QSet>

#include <algorithm>

CTasksContainer::~CTasksContainer() {
    clear();
    m_changeFlags.clear();
    m_children.freeAll();
}

bool CTasksContainer::add(ITask *task) {
    if (!CNumberedObjectsContainer::add(task))
        return false;
    // Reached only when the base class accepted the task. The flag is or-ed in, so others already
    // set for the same id survive.
    m_changeFlags[task->GetID().value()] |= AddedFlag;
    return true;
}

void CTasksContainer::reserve(qsizetype count) {
    CNumberedObjectsContainer::reserve(count);
    m_changeFlags.reserve(count);
}

void CTasksContainer::noteChange() {
    ++m_changes;
    m_outlineFresh = false;
}

void CTasksContainer::Invalidate() {
    noteChange();
    CNumberedObjectsContainer::Invalidate();
    m_children.invalidate();
}

namespace {

int parentKey(const ITask *task) { return task->GetParentID().value(); }
// The clamp matters because the key is unsigned: a number of -1 would otherwise become a huge
// value and sort last.
quint64 childOrder(const ITask *task) { return quint64(std::max(0, task->GetNumber())); }

}  // namespace

const QList<ITask *> &CTasksContainer::GetChildTasks(const DBOID &parent) {
    // Children come in task order: each list is ordered by the tasks' numbers.
    return m_children.get(
        parent.value(), [this]() -> const QList<ITask *> & { return getSortedObjects(); }, childOrder,
        parentKey);
}

bool CTasksContainer::HasChildTasks(const DBOID &parent) {
    return m_children.any(
        parent.value(), [this]() -> const QList<ITask *> & { return getSortedObjects(); }, childOrder,
        parentKey);
}

void CTasksContainer::Appended(ITask *task, quint64 sequence) {
    CNumberedObjectsContainer::Appended(task, sequence);
    noteChange();
    // A stale index needs no patch, since its rebuild reads the sorted list.
    if (m_children.fresh())
        m_children.added(task, parentKey(task), childOrder(task));
}

void CTasksContainer::ParentChanged(ITask *task, const DBOID &oldParent) {
    noteChange();
    if (!task || !m_children.fresh())
        return;
    // The task already carries its new parent here, so the old list can be found only through
    // oldParent. Its number is taken as unchanged.
    m_children.taken(task, oldParent.value(), childOrder(task));
    m_children.added(task, parentKey(task), childOrder(task));
}

void CTasksContainer::Renumbered(ITask *task, int oldNumber) {
    if (!m_children.fresh())
        return;
    // The old number gets the same clamp as in childOrder(), or the entry would be looked up under
    // a key it was never filed under.
    m_children.taken(task, parentKey(task), quint64(std::max(0, oldNumber)));
    m_children.added(task, parentKey(task), childOrder(task));
}

void CTasksContainer::RangeRenumbered(int first, int delta) {
    // Children are ordered by number, and a shift keeps their order.
    m_children.shiftSequences(quint64(std::max(0, first)), delta);
}

void CTasksContainer::Taken(ITask *task, quint64 sequence) {
    CNumberedObjectsContainer::Taken(task, sequence);
    noteChange();
    // The entry is looked up by the task's current parent and number, so neither may change before
    // this call.
    if (m_children.fresh())
        m_children.taken(task, parentKey(task), childOrder(task));
}

void CTasksContainer::DestroyObject(ITask *task) {
    // The id is read from the task, so the flags have to go before the delete.
    if (task)
        m_changeFlags.remove(task->GetID().value());
    delete task;
}

void CTasksContainer::OnObjectRemoved(ITask *task) {
    if (!task)
        return;
    // Lists held elsewhere under this id are dropped as well; either of the two containers may be
    // absent. The task itself is not deleted here.
    const DBOID id = task->GetID();
    if (isValid(id)) {
        if (m_links)
            m_links->DropTaskLists(id);
        if (m_assignments)
            m_assignments->DropList(id, CAssignmentsContainer::ByTask);
    }
    m_changeFlags.remove(id.value());
}

QString CTasksContainer::GetOutlineNumber(const DBOID &task) {
    if (!m_outlineFresh) {
        // Places among siblings in one walk in task order, then each text from its parent's, every
        // task visited once; a parent cycle in damaged data ends the chain where it closes.
        const QList<ITask *> &tasks = getSortedObjects();
        QHash<int, int> place;
        QHash<int, int> childCount;
        place.reserve(tasks.size());
        // Only a task whose parent exists gets a place; the others end up with an empty text.
        // Counting starts from the hash's default 0, so the first child is 1.
        for (const ITask *t : tasks)
            if (t && findById(t->GetParentID()))
                place.insert(t->GetID().value(), ++childCount[t->GetParentID().value()]);
        m_outlineNumbers.clear();
        m_outlineNumbers.reserve(tasks.size());
        QList<const ITask *> chain;
        QSet<int> onChain;
        for (const ITask *t : tasks) {
            chain.clear();
            onChain.clear();
            // Climbs until an ancestor's text is already known, which is what keeps the whole
            // rebuild to one visit per task.
            for (const ITask *walk = t; walk && !m_outlineNumbers.contains(walk->GetID().value());
                 walk = findById(walk->GetParentID())) {
                if (onChain.contains(walk->GetID().value()))
                    break;
                onChain.insert(walk->GetID().value());
                chain.append(walk);
            }
            // The chain runs from child to ancestor, so it is walked backwards to have each
            // parent's text ready first.
            for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
                const ITask *walk = *it;
                const auto at = place.constFind(walk->GetID().value());
                // The parent's text is known by now (or the parent closes a cycle: none).
                const QString parentText = m_outlineNumbers.value(walk->GetParentID().value());
                QString text;
                // An empty parent text adds no dot: the second child of a top task without a text
                // is 2, and the first child of that one is 2.1.
                if (at != place.constEnd())
                    text = parentText.isEmpty() ? QString::number(*at) : parentText + QLatin1Char('.') + QString::number(*at);
                // Empty texts are stored too, so later climbs stop here instead of visiting the
                // task again.
                m_outlineNumbers.insert(walk->GetID().value(), text);
            }
        }
        m_outlineFresh = true;
    }
    // An unknown id gives an empty string.
    return m_outlineNumbers.value(task.value());
}
