/*
 * Owns the link records through its base container and keeps two groupings of them by task, built
 * when a list is asked for. The hooks Appended and Taken pass single changes on to both groupings,
 * while a change made inside a held link goes through Invalidate, since its keys may differ
 * afterwards. Records given by callers are copied, so the held links have addresses of their own.
 */
#include "model/TasksLinksCache.h"

CTasksLinksCache::~CTasksLinksCache() {
    clear();
}

// Null is refused here, before the base sees it. On false the caller still owns the link, which is
// why AddLinks and Assign delete their copy then.
bool CTasksLinksCache::add(TaskLink *link) {
    return link && CObjectsWithIdContainer::add(link);
}

void CTasksLinksCache::clear() {
    CObjectsWithIdContainer::clear();
    m_successorLists.freeAll();
    m_predecessorLists.freeAll();
}

void CTasksLinksCache::Invalidate() {
    ++m_changes;
    CObjectsWithIdContainer::Invalidate();
    m_successorLists.invalidate();
    m_predecessorLists.invalidate();
}

namespace {

// The keys cross over: a link from task 5 to task 7 is filed under 5 in m_successorLists and under
// 7 in m_predecessorLists.
int predecessorKey(const TaskLink *link) { return link->PredecessorID.value(); }
int successorKey(const TaskLink *link) { return link->SuccessorID.value(); }

}  // namespace

const QList<TaskLink *> &CTasksLinksCache::GetSuccessorLinks(const DBOID &task) {
    return m_successorLists.get(
        task.value(), [this]() -> const QList<TaskLink *> & { return objects(); },
        [this](const TaskLink *link) { return sequenceOf(link); }, predecessorKey);
}

const QList<TaskLink *> &CTasksLinksCache::GetPredecessorLinks(const DBOID &task) {
    return m_predecessorLists.get(
        task.value(), [this]() -> const QList<TaskLink *> & { return objects(); },
        [this](const TaskLink *link) { return sequenceOf(link); }, successorKey);
}

// The const_cast is needed because the lookup may build the list first; the lists are mutable for
// that. With a link from 5 to 7, FindLink(7, 5) scans the links ending at 7 for predecessor 5.
TaskLink *CTasksLinksCache::FindLink(const DBOID &successor, const DBOID &predecessor) const {
    // The successor's links are in cache order, so the first match is the first in the cache.
    const QList<TaskLink *> &links = const_cast<CTasksLinksCache *>(this)->GetPredecessorLinks(successor);
    for (TaskLink *link : links)
        if (link && link->PredecessorID == predecessor)
            return link;
    return nullptr;
}

void CTasksLinksCache::Appended(TaskLink *link, quint64 sequence) {
    CObjectsWithIdContainer::Appended(link, sequence);
    ++m_changes;
    m_successorLists.added(link, predecessorKey(link), sequence);
    m_predecessorLists.added(link, successorKey(link), sequence);
}

void CTasksLinksCache::Taken(TaskLink *link, quint64 sequence) {
    CObjectsWithIdContainer::Taken(link, sequence);
    ++m_changes;
    m_successorLists.taken(link, predecessorKey(link), sequence);
    m_predecessorLists.taken(link, successorKey(link), sequence);
}

void CTasksLinksCache::AddLinks(const std::vector<TaskLink> &links) {
    for (const TaskLink &link : links) {
        // Each copy is added before the next record is tested, so of two records with the same
        // valid identifier only the first is taken. A record without a valid identifier skips this
        // test and is left to add.
        if (isValid(link.ID) && findById(link.ID))
            continue;
        auto *copy = new TaskLink(link);
        if (!add(copy))
            delete copy;
    }
}

void CTasksLinksCache::DropLastLinks(qsizetype count) {
    for (; count > 0; --count)
        delete TakeLast();
}

void CTasksLinksCache::RemoveLinks(const std::vector<TaskLink> &links) {
    for (const TaskLink &link : links)
        RemoveLink(link);
}

void CTasksLinksCache::RemoveLink(const TaskLink &link) {
    if (!isValid(link.ID))
        return;
    TaskLink *held = findById(link.ID);
    if (!held)
        return;
    // Taken out first and deleted after: Taken reads the link's task identifiers, so the link must
    // still exist then. Only the record's identifier picks the link; its other fields are ignored.
    Remove(link.ID);
    delete held;
}

bool CTasksLinksCache::UpdateLink(const TaskLink &link) {
    if (!isValid(link.ID))
        return false;
    TaskLink *held = findById(link.ID);
    if (!held)
        return false;
    *held = link;
    // The new fields may name other tasks, which would leave the link filed under its old keys;
    // the object itself keeps its address.
    Invalidate();
    return true;
}

void CTasksLinksCache::Assign(const CObjectsContainer<TaskLink> &other) {
    clear();
    for (const TaskLink *link : other.objects()) {
        if (!link)
            continue;
        auto *copy = new TaskLink(*link);
        if (!add(copy))
            delete copy;
    }
    Invalidate();
}

void CTasksLinksCache::DropTaskLists(const DBOID &task) {
    m_successorLists.drop(task.value());
    m_predecessorLists.drop(task.value());
}
