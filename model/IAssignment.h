/*
 * Lets callers read the figures of one assignment, reach its task, resource and rate group, and
 * request edits, all through one abstract type. Totals take no dates, while the InRange calls give
 * the share between two moments. Durations are whole seconds in a distinct type and costs are
 * plain doubles, so a duration cannot slip into a money sum unnoticed. The time phases and
 * overtime intervals come out by reference, so changes made through the non-const getters reach
 * the container itself and not a copy.
 */
#pragma once
// IAssignment: one resource working on one task. Work and cost come from the assignment's chain of
// time phases; changes forward to the engine's undoable assignment edits (IAssignmentAccessor).
// The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"
#include "model/ResourceRate.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// Only pointers to these types are used here, so declarations are enough. IResource.h declares
// IAssignment the same way, which keeps the two headers from including each other.
class ICalendar;
class IRateGroup;
class IResource;
class ITask;
struct TimePhase;
// Held by value in the vector below, so code that walks or changes the intervals must include the
// full definition.
struct ActualOvertimeWork;

using TimePhasePtr = std::shared_ptr<TimePhase>;
using TimePhases = std::vector<TimePhasePtr>;
using ActualOvertimeWorkData = std::vector<ActualOvertimeWork>;

// Because the base is virtual, an object implementing several interfaces can share one IBase. A
// static_cast from IBase down to this type does not compile; use dynamic_cast or qobject_cast.
class IAssignment : public virtual IBase {
public:
    virtual const DBOID &GetID() const = 0;
    virtual const QString &GetNotes() const = 0;
    virtual void SetNotes(const QString &notes) = 0;
    // Percent for a work resource; quantity x 100 for a material resource.
    virtual double GetUnits() const = 0;
    virtual void SetUnits(double units) = 0;
    virtual ERequestDemandType GetRequestDemand() const = 0;
    virtual void SetRequestDemand(ERequestDemandType value) = 0;
    virtual const Duration &GetOvertimeWork() const = 0;
    virtual void SetOvertimeWork(const Duration &work) = 0;
    virtual QDateTime GetStart() const = 0;
    virtual QDateTime GetFinish() const = 0;
    // Returns a double where GetWork returns a Duration, so the compiler will not stop this figure
    // from being added to a cost.
    virtual double GetWorkInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetActualWorkInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetCostInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetActualCostInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual Duration GetDurationInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual Duration GetActualDurationInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetActualOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual double GetAssignedOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const = 0;
    virtual ICalendar *GetCalendar() const = 0;
    virtual ITask *GetTask() const = 0;
    virtual const DBOID &GetTaskID() const = 0;
    virtual IResource *GetResource() const = 0;
    virtual const DBOID &GetResourceID() const = 0;
    virtual IRateGroup *GetRateGroup() const = 0;
    virtual const DBOID &GetRateGroupID() const = 0;
    virtual void SetRateGroup(const DBOID &group) = 0;
    virtual double GetActualCost() const = 0;
    virtual double GetRemainingCost() const = 0;
    virtual double GetCost() const = 0;
    virtual double GetActualOvertimeCost() const = 0;
    virtual double GetRemainingOvertimeCost() const = 0;
    virtual double GetOvertimeCost() const = 0;
    // The caller supplies the rate. For a given day, IRateGroup::GetRateAt picks one: the first
    // dated rate covering it, else the default.
    virtual double GetRatePerSecond(bool overtime, const CResourceRate &rate) const = 0;
    virtual Duration GetActualWork() const = 0;
    virtual Duration GetRemainingWork() const = 0;
    virtual Duration GetWork() const = 0;
    virtual Duration GetActualOvertimeWork() const = 0;
    virtual Duration GetRemainingOvertimeWork() const = 0;
    virtual Duration GetTotalOvertimeWork() const = 0;
    virtual Duration GetActualDuration() const = 0;
    virtual Duration GetRemainingDuration() const = 0;
    virtual Duration GetRemainingDurationWithGaps() const = 0;
    virtual Duration GetTotalDuration() const = 0;
    virtual Duration GetActualOvertimeDuration() const = 0;
    virtual Duration GetRemainingOvertimeDuration() const = 0;
    virtual Duration GetTotalOvertimeDuration() const = 0;
    virtual void SetDuration(const Duration &duration) = 0;
    // The chain of time phases in chain order (the operation stands twice in the table).
    virtual const TimePhases &GetTimePhases() const = 0;
    // Chosen for any call through a non-const assignment, even one that only reads. The const
    // overload protects just the vector: its pointers still lead to modifiable phases.
    virtual TimePhases &GetTimePhases() = 0;
    // The actual overtime intervals in stored order (the operation stands twice in the table).
    virtual const ActualOvertimeWorkData &GetActualOvertimeWorkData() const = 0;
    virtual ActualOvertimeWorkData &GetActualOvertimeWorkData() = 0;
    // The amount is a bare int, not a Duration, so its unit goes unchecked: an hour and a half is
    // 5400.
    virtual void SetActualOvertimeWork(const QDateTime &from, const QDateTime &to, int seconds) = 0;
    virtual bool SetProgress(const QDateTime &date) = 0;
    // The unit needs explicit wrapping, as in DurationType(EDurationType::Day).
    virtual void Split(const QDateTime &date, DurationType unit) = 0;
    virtual void SplitAt(const QDateTime &from, const QDateTime &to) = 0;
    // Three date-times in a row share one type, so swapped arguments still compile.
    virtual void Resize(const QDateTime &from, const QDateTime &to, const QDateTime &limit, ETimePhaseType mode) = 0;
};

Q_DECLARE_INTERFACE(IAssignment, "KVT.IAssignment/1.0")
