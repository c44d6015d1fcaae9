#pragma once
// Every task link of the project, owned as separate records, with the links that start from and
// end at each task. The per-task lists are rebuilt on the first read after a change.

#include "model/ObjectsContainer.h"
#include "model/TaskLink.h"

#include <vector>

class CTasksLinksCache final : public CObjectsWithIdContainer<TaskLink> {
public:
    CTasksLinksCache() = default;
    ~CTasksLinksCache() override;

    bool add(TaskLink *link) override;
    void clear() override;
    void Invalidate() override;

    // The links whose predecessor is the task.
    const QList<TaskLink *> &GetSuccessorLinks(const DBOID &task);
    // The links whose successor is the task.
    const QList<TaskLink *> &GetPredecessorLinks(const DBOID &task);
    // The first link (in cache order) from the predecessor to the successor, or null. Note the
    // order of the arguments: successor first.
    TaskLink *FindLink(const DBOID &successor, const DBOID &predecessor) const;

    // Adds a copy of each record, skipping records whose valid identifier is already held.
    void AddLinks(const std::vector<TaskLink> &links);
    // Deletes the last count links (those a trial AddLinks appended), leaving the others, their
    // order and their addresses as they were.
    void DropLastLinks(qsizetype count);
    // Removes and deletes the held link of each record with a valid, held identifier.
    void RemoveLinks(const std::vector<TaskLink> &links);
    void RemoveLink(const TaskLink &link);
    // Copies the record's fields into the held link with the same identifier; false when there is
    // none (or the identifier is invalid).
    bool UpdateLink(const TaskLink &link);
    // Replaces the content with copies of the other container's links.
    void Assign(const CObjectsContainer<TaskLink> &other);
    // Counts the changes of the links (every add, removal, clear and Invalidate): what was
    // derived from the links at one count is stale at another.
    quint64 changeCount() const { return m_changes; }
    // Frees the two lists kept for a task.
    void DropTaskLists(const DBOID &task);

protected:
    void Appended(TaskLink *link, quint64 sequence) override;
    void Taken(TaskLink *link, quint64 sequence) override;

private:
    mutable CKeyedLists<TaskLink> m_successorLists;    // predecessor task -> links starting there
    mutable CKeyedLists<TaskLink> m_predecessorLists;  // successor task -> links ending there
    quint64 m_changes = 0;                     // see changeCount
};
