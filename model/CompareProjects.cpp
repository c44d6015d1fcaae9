// CProject::CompareProjects: the document's self-check of the model in memory against a model
// reloaded from the same database. Structure is matched by identifiers; resources, rate groups and
// assignments compare their own values. The first difference ends the walk.

#include "model/Project.h"

#include "model/Assignment.h"
#include "model/IAssignment.h"
#include "model/Resource.h"
#include "model/ResourceRateGroup.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QList>
#include <QSet>

#include <stdexcept>

namespace {

[[noreturn]] void differ(const char *message) {
    throw std::runtime_error(message);
}

DBOID idOf(const TaskLink *link) { return link->ID; }
template <class T>
DBOID idOf(const T *object) {
    return object->GetID();
}

// Same count, and every entry of `mine` (nulls skipped) has one with the same identifier in
// `theirs`. Identifiers are looked up in a hash set, so a pair of lists costs linear time.
template <class T>
void match(const QList<T *> &mine, const QList<T *> &theirs, const char *countMessage, const char *findMessage) {
    if (mine.size() != theirs.size())
        differ(countMessage);
    if (mine.isEmpty())
        return;
    QSet<std::int32_t> ids;
    ids.reserve(theirs.size());
    for (const T *candidate : theirs)
        if (candidate)
            ids.insert(idOf(candidate).value());
    for (const T *entry : mine)
        if (entry && !ids.contains(idOf(entry).value()))
            differ(findMessage);
}

// The objects' own values. Resources, rate groups and assignments compare themselves (each throws
// its own message); objects of another implementation (test doubles) are matched by structure only.
template <class Concrete, class Interface>
void compareValues(const Interface *mine, const Interface *theirs) {
    const auto *a = dynamic_cast<const Concrete *>(mine);
    const auto *b = dynamic_cast<const Concrete *>(theirs);
    if (a && b)
        a->Compare(*b);
}

}  // namespace

bool CProject::CompareProjects(const CProject *other) const {
    if (!other)
        throw std::logic_error("CompareProjects: no project to compare with");

    if (GetTasksList().size() != other->GetTasksList().size())
        differ("Tasks count is not the same");
    for (const ITask *theirs : other->GetTasksList()) {
        if (!theirs)
            continue;
        const ITask *mine = GetTask(theirs->GetID());
        match(mine->GetPredecessors(), theirs->GetPredecessors(), "Predecessors count is not the same",
              "Can't find the same predecessor");
        match(mine->GetSuccessors(), theirs->GetSuccessors(), "Successors count is not the same",
              "Can't find the same successor");
        match(mine->GetChildren(), theirs->GetChildren(), "Children count is not the same",
              "Can't find the same child task");
        match(mine->GetAssignments(), theirs->GetAssignments(), "Task's assignments count is not the same",
              "Can't find the same task's assignment");
    }

    // Here every link of the other model is sought among this one's.
    match(other->GetTaskLinks(), GetTaskLinks(), "Tasks links count is not the same", "Can't find the same task link");

    if (GetResourcesList().size() != other->GetResourcesList().size())
        differ("Resources count is not the same");
    for (const IResource *theirs : other->GetResourcesList()) {
        if (!theirs)
            continue;
        const IResource *mine = GetResource(theirs->GetID());
        compareValues<CResource>(mine, theirs);
        match(mine->GetRateGroups(), theirs->GetRateGroups(), "Resource's rate groups count is not the same",
              "Can't find the same resource's rate group");
        match(mine->GetAssignments(), theirs->GetAssignments(), "Resource's assignments count is not the same",
              "Can't find the same resource's assignment");
    }

    if (GetRateGroupsList().size() != other->GetRateGroupsList().size())
        differ("Rate groups count is not the same");
    for (const IRateGroup *theirs : other->GetRateGroupsList()) {
        if (!theirs)
            continue;
        const IRateGroup *mine = GetRateGroup(theirs->GetID());
        compareValues<CResourceRateGroup>(mine, theirs);
        match(mine->GetAssignments(), theirs->GetAssignments(), "Rate group's assignments count is not the same",
              "Can't find the same rate group's assignment");
    }

    if (GetAssignmentsList().size() != other->GetAssignmentsList().size())
        differ("Assignments count is not the same");
    for (const IAssignment *theirs : other->GetAssignmentsList()) {
        if (!theirs)
            continue;
        compareValues<CAssignment>(GetAssignment(theirs->GetID()), theirs);
    }
    return true;
}
