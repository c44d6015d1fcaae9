// CTask: the edit rules checked before an edit reaches the engine, the outline hierarchy, the
// re-parenting procedure and the assignment operations.

#include "model/Task.h"

#include "engine/IScheduleEngine.h"
#include "model/Assignment.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ICalendar.h"
#include "model/TaskErrors.h"
#include "model/TasksContainer.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

const char *const kHasActualWork = "This action will no take effect, because task already has actual work";
const char *const kCantRemovePredecessors = "You can't remove predecessor(s), because task already has actual work";

// Refuses an edit of a summary task with the message translated in the context of the task.
void refuseForSummary(bool summary, const char *message) {
    // The translation is looked up by context and source text together, so rewording a message
    // here also needs its catalogue entry changed, or the English text is shown.
    throwLogicErrorIf(summary, QCoreApplication::translate("CTask", message));
}

// An assignment to put back on a parent task after re-parenting.
struct SavedAssignment {
    DBOID resource;  // the assigned resource
    QString notes;   // the assignment notes
    double units;    // the assignment units
};

// Records the real-resource assignments of a parent task and takes them all off it. Nothing for
// the project summary task and the invalid identifier.
QList<SavedAssignment> takeOffAssignments(IScheduleEngine *engine, const DBOID &parentId) {
    // An empty list also stands for a parent that could not be found, and putBackAssignments
    // treats it as nothing to do.
    QList<SavedAssignment> saved;
    if (!isValid(parentId) || parentId == CTask::ProjectSummaryTaskID)
        return saved;
    ITask *parent = engine->getTask(parentId);
    if (!parent)
        return saved;
    // Resource, notes and units are copied out before the unassign below, because the assignment
    // objects cannot be relied on after it. The entry for UnassignedResourceID stands for "nobody
    // assigned" and is not worth restoring.
    for (const IAssignment *assignment : parent->GetAssignments())
        if (assignment && assignment->GetResourceID() != CTask::UnassignedResourceID)
            saved.append({assignment->GetResourceID(), assignment->GetNotes(), assignment->GetUnits()});
    parent->UnassignAllResources();
    return saved;
}

void putBackAssignments(IScheduleEngine *engine, const DBOID &parentId, const QList<SavedAssignment> &saved) {
    if (saved.isEmpty())
        return;
    // The task is looked up again by identifier, so no pointer has to survive the parent edit made
    // between taking off and putting back.
    ITask *parent = engine->getTask(parentId);
    if (!parent)
        return;
    for (const SavedAssignment &entry : saved)
        parent->AssignResource(entry.resource, entry.notes, entry.units);
}

}  // namespace

// Cuts a date down to the whole minute: 09:30:45 becomes 09:30:00, never 09:31. An invalid date
// comes back unchanged, so "no date" is still "no date" for the engine.
QDateTime CTask::withoutSeconds(const QDateTime &date) {
    if (!date.isValid())
        return date;
    const QTime time = date.time();
    return QDateTime(date.date(), QTime(time.hour(), time.minute()), date.timeSpec());
}

void CTask::SetTaskType(ETaskType type) {
    refuseForSummary(IsSummary(), "You can not edit task type of parent task");
    m_engine->editTaskType(GetID(), type);
}

// Dates are left alone when the task or one of its ancestors has predecessors. That case returns
// quietly, while a summary task throws.
void CTask::SetStart(const QDateTime &start) {
    refuseForSummary(IsSummary(), "You can not edit start date of parent task");
    if (HasPredecessorsInHierarchy() || start == m_start)
        return;
    m_engine->editTaskStartDate(GetID(), withoutSeconds(start));
}

// The result is false only when the task already has this finish date. With predecessors in the
// hierarchy it is true, although no edit is made.
bool CTask::SetFinish(const QDateTime &finish) {
    refuseForSummary(IsSummary(), "You can not edit finish date of parent task");
    if (HasPredecessorsInHierarchy())
        return true;
    if (finish == m_finish)
        return false;
    m_engine->editTaskFinishDate(GetID(), finish);
    return true;
}

void CTask::SetDuration(const Duration &duration, bool adjustUnits) {
    refuseForSummary(IsSummary(), "You can not edit duration of parent task");
    // Zero duration and the milestone flag are kept in step, and the flag goes first. Giving a
    // milestone 8 hours clears the flag and then sets the duration; giving an ordinary task 0 sets
    // the flag and then writes the zero.
    const bool zero = duration == Duration(0);
    if (zero != IsMilestone())
        SetMilestone(zero);
    m_engine->editTaskDuration(GetID(), duration, adjustUnits);
}

void CTask::SetMilestone(bool milestone) {
    // This test comes before the summary check, so setting a summary task to the flag value it
    // already has is accepted silently.
    if (milestone == IsMilestone())
        return;
    refuseForSummary(IsSummary(), "You can not edit milestone flag of parent task");
    m_engine->setTaskMilestone(GetID(), milestone);
    // A milestone reads a duration of 0 once the engine has set the flag; when the duration still
    // shows, it is cleared. The edit goes straight to the engine: SetDuration would call back here.
    if (milestone && GetDuration() != Duration(0))
        m_engine->editTaskDuration(GetID(), Duration(0), true);
}

void CTask::SetConstraintDate(const QDateTime &date) {
    if (HasPredecessorsInHierarchy() || date == m_stored.constraintDate)
        return;
    m_engine->editTaskConstraintDate(GetID(), withoutSeconds(date));
}

void CTask::AddPredecessors(const std::vector<TaskLink> &links) {
    if (GetPercentComplete() >= 1)
        throw std::logic_error(kHasActualWork);
    m_engine->addTaskPredecessors(GetID(), links);
}

void CTask::AddSuccessors(const std::vector<TaskLink> &links) {
    // All links are checked before the engine is called, so one started successor refuses the
    // whole list and nothing is added. A successor the engine does not know passes this check.
    for (const TaskLink &link : links) {
        const ITask *successor = m_engine->getTask(link.SuccessorID);
        if (successor && successor->GetPercentComplete() > 0)
            throw std::logic_error(kHasActualWork);
    }
    m_engine->addTaskSuccessors(GetID(), links);
}

void CTask::RemovePredecessor(const DBOID &predecessor) {
    // The refusal needs both progress and at least one predecessor. A task without predecessors
    // goes on to the engine whatever its progress.
    if (GetPercentComplete() >= 1 && !GetPredecessors().isEmpty())
        throw std::logic_error(kCantRemovePredecessors);
    m_engine->deletePredecessorLink(GetID(), predecessor);
}

void CTask::RemoveAllPredecessors() {
    if (GetPercentComplete() >= 1 && !GetPredecessors().isEmpty())
        throw std::logic_error(kCantRemovePredecessors);
    m_engine->deletePredecessorLinks(GetID());
}

ITask *CTask::GetParent() const {
    return isValid(m_stored.parentId) ? m_engine->getTask(m_stored.parentId) : nullptr;
}

qsizetype CTask::ancestorLimit() const {
    // A parent chain longer than the project has tasks can only be a cycle in corrupt data.
    return m_container && !m_container->objects().isEmpty() ? m_container->objects().size()
                                                             : std::numeric_limits<int>::max();
}

// Counts the ancestors: the project summary task has none and gets 0, a task directly below it 1,
// a child of that task 2. In a project of 5 tasks a parent cycle ends the count at 5.
int CTask::GetOutlineLevel() const {
    const qsizetype limit = ancestorLimit();
    int level = 0;
    for (const ITask *parent = GetParent(); parent && level < limit; parent = parent->GetParent())
        ++level;
    return level;
}

QString CTask::GetOutlineNumber() const {
    const QString text = m_container ? m_container->GetOutlineNumber(GetID()) : QString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Looks at the task's own predecessors first, then at each ancestor's, since links on a summary
// task hold for what lies below it. The walk stops before the project summary task, whose links
// are not considered.
bool CTask::HasPredecessorsInHierarchy() const {
    if (!GetPredecessors().isEmpty())
        return true;
    const qsizetype limit = ancestorLimit();
    qsizetype steps = 0;
    for (const ITask *ancestor = GetParent(); ancestor && ancestor->GetID() != ProjectSummaryTaskID && steps < limit;
         ancestor = ancestor->GetParent(), ++steps)
        if (!ancestor->GetPredecessors().isEmpty())
            return true;
    return false;
}

void CTask::SetParent(const DBOID &parent) {
    // Copied by value, because the edit below may change the stored parent while the old one is
    // still needed for putting its assignments back.
    const DBOID oldParent = m_stored.parentId;
    const QList<SavedAssignment> oldSaved = takeOffAssignments(m_engine, oldParent);
    // Both parents are cleared before the move and restored after it. When old and new parent are
    // the same task, the first call has already emptied it, so its assignments are saved once and
    // not put back twice.
    const QList<SavedAssignment> newSaved = takeOffAssignments(m_engine, parent);
    m_engine->editTaskParent(GetID(), parent);
    putBackAssignments(m_engine, oldParent, oldSaved);
    putBackAssignments(m_engine, parent, newSaved);
}

DBOID CTask::AssignResource(const DBOID &resource, const QString &notes, double units) {
    // Work units are a percentage of the resource's time, capped at 1000 %; a material's units are
    // its quantity x 100 and only kept within what an assignment row may hold.
    if (units > 1000.0) {
        // The resource is fetched only above 1000, the one range where its type matters. A work
        // resource at 1500 is cut to 1000, while 30 units of material, stored as 3000, are limited
        // only by MaxUnits. An unknown resource gets the 1000 cap.
        const IResource *assigned = m_engine->getResource(resource);
        units = std::min(units, assigned && assigned->GetType() == EResourceType::Material ? CAssignment::MaxUnits
                                                                                           : 1000.0);
    }
    return m_engine->assignResourceWithUnits(GetID(), resource, notes, units, true);
}

DBOID CTask::ReplaceResource(const DBOID &oldResource, const DBOID &newResource) {
    // The existing assignment itself is handed to the engine with the new resource, so the old
    // resource must be assigned to this task; otherwise the call throws.
    IAssignment *assignment = m_engine->getAssignment(GetID(), oldResource);
    if (!assignment)
        throw std::logic_error("Can`t find assignment");
    return m_engine->assignResource(assignment, newResource);
}

void CTask::UnassignAllResources() { m_engine->unassignResources(GetID()); }
void CTask::UnassignResource(const DBOID &resource) { m_engine->unassignResource(GetID(), resource); }
IAssignment *CTask::GetAssignment(const DBOID &resource) const { return m_engine->getAssignment(GetID(), resource); }
const QList<IAssignment *> &CTask::GetAssignments() const { return m_engine->getTaskAssignments(GetID()); }

// True only for a single entry that holds the unassigned resource. An empty list gives false here
// and in HasSingleAssignment, so neither is the negation of the other.
bool CTask::IsUnassigned() const {
    const QList<IAssignment *> &assignments = GetAssignments();
    return assignments.size() == 1 && assignments.first() &&
           assignments.first()->GetResourceID() == UnassignedResourceID;
}

bool CTask::HasSingleAssignment() const {
    const QList<IAssignment *> &assignments = GetAssignments();
    return assignments.size() == 1 && assignments.first() &&
           assignments.first()->GetResourceID() != UnassignedResourceID;
}

bool CTask::IsResourceAssigned(const DBOID &resource) const {
    const QList<IAssignment *> &assignments = GetAssignments();
    return std::any_of(assignments.begin(), assignments.end(),
                       [&](const IAssignment *a) { return a && a->GetResourceID() == resource; });
}

void CTask::SplitTaskRange(const DateTimeRange &range) {
    const auto &[from, to] = range;
    // Ignores an empty or reversed range, and one that begins at or after the task's finish, where
    // no work is left to interrupt.
    if (!(m_finish > from) || !(from < to))
        return;
    const ICalendar *calendar = GetCalendar();
    if (!calendar)
        return;
    const QDateTime movedFrom = calendar->nearestPastWorktime(from);
    const QDateTime movedTo = calendar->nearestPastWorktime(to);
    // The calendar can move both ends to the same moment, say Friday 17:00 for a range inside a
    // weekend. No working time then lies between them and there is nothing to split.
    if (!(movedFrom < movedTo))
        return;
    // A gap that begins before the task has no earlier part to leave in place, so the start moves
    // to the end of the gap: with a start of 10:00 and a gap from 09:00 to 12:00, the task starts
    // at 12:00. A gap beginning exactly at the start goes to the split.
    if (movedFrom < m_start)
        m_engine->editTaskStartDate(GetID(), movedTo);
    else
        m_engine->splitTaskAssignments(GetID(), movedFrom, movedTo);
}
