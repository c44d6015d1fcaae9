/*
 * Declares the abstract contract through which the program reads and edits a task: identity,
 * constraints, schedule dates, work and cost figures, links, outline position, resource
 * assignments and split chunks. Every operation is pure virtual, so a class must implement them
 * all before an object of it can exist. Edits name a parent or a resource by DBOID, while the
 * reading side hands out pointers to the objects. Many getters return references, so a caller that
 * needs the value from before an edit must copy it first.
 */
#pragma once
// ITask: one task of the project as every subsystem sees it. Getters read the object; setters
// never write a field themselves: they hand the change to the engine's undoable task edits
// (IScheduleEngine), which write the database and then the object. The operations stand in the
// order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/DateTimeRange.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"
#include "model/TaskLink.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// Forward declarations are enough because only pointers to these types appear below; code that
// calls through such a pointer includes the full header itself.
class IAssignment;
class ICalendar;

// Virtual inheritance lets a class that implements several interfaces share one IBase. The price
// is that an IBase pointer can't be brought back to ITask with static_cast; it takes a
// dynamic_cast. Inserting or moving an operation shifts the table slots after it, so callers and
// implementers must be rebuilt together.
class ITask : public virtual IBase {
public:
    // containedObjectId finds this method by its name, and the containers key their identifier
    // cache on the result. The value therefore has to stay the same while a container holds the
    // task, or lookups go on using the old key.
    virtual const DBOID &GetID() const = 0;
    // Unlike the identifier, the number can change while the task is held, and a numbered
    // container must then be told through NumberChanged or NumbersShifted. Its sort and binary
    // searches call this for every comparison, so the result must not vary during them.
    virtual int GetNumber() const = 0;
    virtual const QString &GetName() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual const QString &GetNotes() const = 0;
    virtual void SetNotes(const QString &notes) = 0;
    virtual const QString &GetHyperlink() const = 0;
    virtual void SetHyperlink(const QString &hyperlink) = 0;
    virtual const QString &GetHyperlinkAddress() const = 0;
    virtual void SetHyperlinkAddress(const QString &address) = 0;
    virtual const QString &GetHyperlinkSubAddress() const = 0;
    virtual void SetHyperlinkSubAddress(const QString &subAddress) = 0;
    // Returns the full code, including the effort-driven variants. A comparison with FixedDuration
    // alone misses code 2; pass the value through displayedTaskType first when both variants
    // should match, which turns 2 into 1 and 4 into 3.
    virtual const ETaskType &GetTaskType() const = 0;
    virtual void SetTaskType(ETaskType type) = 0;
    // Has no setter of its own, since the type code already carries the property: isEffortDriven
    // in ModelEnums.h is true for 2, 4 and 5. Changing it means choosing another code for
    // SetTaskType.
    virtual bool IsEffortDriven() const = 0;
    virtual const ETaskConstraintType &GetConstraintType() const = 0;
    // Takes the same argument as SetConstraintType but returns nothing, so a caller has no result
    // to test here.
    virtual void CheckNewConstraintType(ETaskConstraintType type) = 0;
    virtual void SetConstraintType(ETaskConstraintType type) = 0;
    virtual const QDateTime &GetConstraintDate() const = 0;
    virtual void SetConstraintDate(const QDateTime &date) = 0;
    virtual const QDateTime &GetActualStart() const = 0;
    virtual bool SetActualStart(const QDateTime &date) = 0;
    virtual const QDateTime &GetActualFinish() const = 0;
    virtual bool SetActualFinish(const QDateTime &date) = 0;
    virtual int GetPriority() const = 0;
    virtual void SetPriority(int priority) = 0;
    virtual bool IsEstimated() const = 0;
    virtual void SetEstimated(bool estimated) = 0;
    virtual bool IsMilestone() const = 0;
    virtual void SetMilestone(bool milestone) = 0;
    virtual const DBOID &GetParentID() const = 0;
    // Expects the identifier, not the object that GetParent returns.
    virtual void SetParent(const DBOID &parent) = 0;
    virtual bool IsExpanded() const = 0;
    virtual void SetExpanded(bool expanded) = 0;
    virtual bool IsRollup() const = 0;
    virtual void SetRollup(bool rollup) = 0;
    virtual void SetDurationFormat(DurationType format) = 0;
    virtual const DurationType &GetDurationFormat() const = 0;
    virtual void SetIgnoreResourceCalendar(bool ignore) = 0;
    virtual bool IsIgnoreResourceCalendar() const = 0;
    virtual const EAccrueAtType &GetFixedCostAccrual() const = 0;
    virtual void SetFixedCostAccrual(EAccrueAtType accrual) = 0;
    virtual double GetFixedCost() const = 0;
    virtual void SetFixedCost(double cost) = 0;
    virtual const DBOID &GetExternalID() const = 0;
    virtual void SetExternalID(DBOID id) = 0;
    virtual const QString &GetExternalPath() const = 0;
    virtual void SetExternalPath(const QString &path) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool HasAlignedAssignments() = 0;
    virtual bool HasCommonCalendarWithResources() = 0;
    virtual bool IsExternal() const = 0;
    // The calendar that governs the task; not owned by the caller.
    virtual ICalendar *GetCalendar() const = 0;
    virtual const DBOID &GetCalendarID() const = 0;
    virtual void SetCalendarID(DBOID calendar) = 0;
    virtual bool IsEqual(const ITask *other) const = 0;
    // A new summary calendar over the task, owned by the caller.
    virtual ICalendar *CreateSummaryCalendar() const = 0;
    virtual const QDateTime &GetBaselineStart() const = 0;
    virtual const QDateTime &GetBaselineFinish() const = 0;
    virtual Duration GetStartVariance() const = 0;
    virtual Duration GetFinishVariance() const = 0;
    virtual const Duration &GetBaselineWork() const = 0;
    virtual Duration GetWorkVariance() = 0;
    virtual double GetBaselineCost() const = 0;
    virtual double GetCostVariance() = 0;
    virtual const QDateTime &GetStart() const = 0;
    virtual void SetStart(const QDateTime &start) = 0;
    virtual const QDateTime &GetFinish() const = 0;
    virtual bool SetFinish(const QDateTime &finish) = 0;
    // Not const although it is a getter, so it can't be called through a const ITask pointer such
    // as the one IsEqual receives. The same goes for the work getters from GetActualWork to
    // GetPlannedOvertimeWork and the cost getters from GetActualRegularCost to GetActualFixedCost.
    virtual const Duration &GetMaxAssignmentDuration() = 0;
    virtual Duration GetDuration() const = 0;
    // The flag has no default value, so each caller has to decide it.
    virtual void SetDuration(const Duration &duration, bool adjustUnits) = 0;
    virtual Duration GetActualDuration() const = 0;
    virtual void SetActualDuration(Duration duration) = 0;
    virtual Duration GetRemainingDuration() const = 0;
    virtual void SetRemainingDuration(Duration duration) = 0;
    virtual const Duration &GetTotalDuration() const = 0;
    virtual void SetTotalDuration(Duration duration) = 0;
    virtual const Duration &GetActualWork() = 0;
    virtual void SetActualWork(Duration work) = 0;
    virtual const Duration &GetRemainingWork() = 0;
    virtual void SetRemainingWork(Duration work) = 0;
    virtual const Duration &GetRegularWork() = 0;
    // Pairs with GetWork, not with GetRegularWork above it; regular and overtime work have getters
    // only, and of the overtime figures just the planned one can be set.
    virtual void SetWork(Duration work) = 0;
    virtual const Duration &GetWork() = 0;
    virtual const Duration &GetOvertimeWork() = 0;
    virtual const Duration &GetPlannedOvertimeWork() = 0;
    virtual void SetPlannedOvertimeWork(Duration work) = 0;
    virtual int GetPercentComplete() const = 0;
    // Whole percents: a double passed here is cut by the implicit conversion, so 33.7 arrives as
    // 33.
    virtual void SetPercentComplete(int percent) = 0;
    virtual std::int64_t GetTotalLoad() const = 0;
    virtual int GetPercentWorkComplete() const = 0;
    virtual void SetPercentWorkComplete(int percent) = 0;
    virtual int GetPhysicalPercentComplete() const = 0;
    virtual void SetPhysicalPercentComplete(int percent) = 0;
    // Links whose successor, respectively predecessor, is this task (the link cache's lists).
    virtual const QList<TaskLink *> &GetPredecessors() const = 0;
    // Both link lists are live, so a loop that adds or removes links should walk a copy, which
    // QList makes cheaply by sharing the data until one side is written. The pointers are not
    // const, but a change belongs in EditLink, because writing through them would bypass the
    // undoable edits.
    virtual const QList<TaskLink *> &GetSuccessors() const = 0;
    virtual void AddPredecessors(const std::vector<TaskLink> &links) = 0;
    virtual void AddSuccessors(const std::vector<TaskLink> &links) = 0;
    virtual void RemovePredecessor(const DBOID &predecessor) = 0;
    virtual void RemoveAllPredecessors() = 0;
    virtual void RemoveSuccessor(const DBOID &successor) = 0;
    virtual void RemoveAllSuccessors() = 0;
    virtual void EditLink(const TaskLink &link) = 0;
    // Also a reference to a list that edits can change; copy it before reparenting children in a
    // loop.
    virtual const QList<ITask *> &GetChildren() const = 0;
    virtual int GetOutlineLevel() const = 0;
    virtual QString GetOutlineNumber() const = 0;
    virtual bool IsSummary() const = 0;
    virtual ITask *GetParent() const = 0;
    virtual int GetHierarchyLevel() const = 0;
    virtual DBOID AssignResource(const DBOID &resource, const QString &notes, double units) = 0;
    virtual DBOID ReplaceResource(const DBOID &oldResource, const DBOID &newResource) = 0;
    virtual void UnassignAllResources() = 0;
    virtual void UnassignResource(const DBOID &resource) = 0;
    // Looks up by the resource's identifier, not the assignment's. Assignments belong to their
    // container, so the caller must not delete the result.
    virtual IAssignment *GetAssignment(const DBOID &resource) const = 0;
    virtual const QList<IAssignment *> &GetAssignments() const = 0;
    virtual bool IsUnassigned() const = 0;
    virtual bool HasSingleAssignment() const = 0;
    virtual bool IsResourceAssigned(const DBOID &resource) const = 0;
    virtual double GetActualRegularCost() = 0;
    virtual double GetActualCostWithChildren() = 0;
    virtual double GetActualCost() = 0;
    virtual double GetRemainingCost() = 0;
    virtual double GetRemainingCostWithChildren() = 0;
    virtual double GetRegularCost() = 0;
    virtual double GetRegularCostWithChildren() = 0;
    virtual double GetCost() = 0;
    virtual double GetCostWithChildren() = 0;
    virtual double GetActualOvertimeCost() = 0;
    virtual double GetRemainingOvertimeCost() = 0;
    virtual double GetOvertimeCost() = 0;
    virtual double GetActualFixedCost() = 0;
    virtual const QDateTime &GetEarlyStart() const = 0;
    virtual const QDateTime &GetEarlyFinish() const = 0;
    virtual const QDateTime &GetLateStart() const = 0;
    virtual const QDateTime &GetLateFinish() const = 0;
    virtual const Duration &GetStartSlack() const = 0;
    virtual const Duration &GetFinishSlack() const = 0;
    virtual const Duration &GetFreeSlack() const = 0;
    virtual const Duration &GetTotalSlack() const = 0;
    virtual bool IsCritical() const = 0;
    virtual bool HasPredecessorsInHierarchy() const = 0;
    virtual bool HasSSOrFFSuccessor() const = 0;
    virtual const QDateTime &GetProgressDate() const = 0;
    virtual const DateTimeRanges &GetChunks() const = 0;
    virtual const DateTimeRanges &GetWorkIntervals() const = 0;
    virtual void ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish, const QDateTime &newStart,
                                const QDateTime &newFinish) = 0;
    virtual bool SplitTask(const QDateTime &date, DurationType unit) = 0;
    virtual void SplitTaskRange(const DateTimeRange &range) = 0;
    // Names the chunk by its place, where ShiftTaskChunk names it by its old start and finish. A
    // split can change the places, so an index taken before one may point at another chunk.
    virtual void ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) = 0;
    // The mode uses the time phase codes: actual work 1, remaining work 2, gap 3.
    virtual void ResizeTask(const QDateTime &from, const QDateTime &to, ETimePhaseType mode) = 0;
    virtual void ResizeTaskProgress(const QDateTime &progressDate) = 0;
};

// Lets qobject_cast reach ITask from a QObject whose class lists it in Q_INTERFACES. The cast
// matches on this string, so it must be unique among interfaces; the macro has to stay outside any
// namespace.
Q_DECLARE_INTERFACE(ITask, "KVT.ITask/1.0")
