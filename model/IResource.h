/*
 * Presents a resource as descriptive fields, rates and figures for cost and work, together with
 * the assignments and rate groups behind them. Stored texts come back by const reference and
 * computed figures by value, so a figure kept by a caller does not follow later edits. Money and
 * units are plain doubles, while work is a Duration. From here a caller moves on through plain
 * pointers: to the calendar, to each assignment, and to the rate groups that hold the dated rates.
 */
#pragma once
// IResource: one resource of the project. Getters read the object or sum over its assignments;
// setters forward to the engine's undoable resource edits (IResourceAccessor) and rate-group
// edits (IRateGroupAccessor). The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"
#include "storage/IBase.h"

#include <QList>
#include <QString>

class IAssignment;
class ICalendar;
class IRateGroup;

class IResource : public virtual IBase {
public:
    virtual const DBOID &GetID() const = 0;
    // Not the identifier: IProject::GetResourceByNumber takes this value and GetResource takes the
    // DBOID. ObjectsSelection stores numbers wrapped as DBOID, so there the type does not tell the
    // two apart.
    virtual int GetNumber() const = 0;
    virtual const QString &GetName() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual const QString &GetInitials() const = 0;
    virtual void SetInitials(const QString &initials) = 0;
    // Empty for a work resource.
    virtual QString GetMaterialLabel() const = 0;
    // A null label does nothing and answers true; a work resource refuses any other label.
    virtual bool SetMaterialLabel(const QString &label) = 0;
    virtual const QString &GetEmail() const = 0;
    virtual void SetEmail(const QString &email) = 0;
    virtual const QString &GetDepartment() const = 0;
    virtual void SetDepartment(const QString &department) = 0;
    virtual const QString &GetRole() const = 0;
    virtual void SetRole(const QString &role) = 0;
    virtual const QString &GetJobTitle() const = 0;
    virtual void SetJobTitle(const QString &jobTitle) = 0;
    virtual const QString &GetGroup() const = 0;
    virtual void SetGroup(const QString &group) = 0;
    virtual const QString &GetCode() const = 0;
    virtual void SetCode(const QString &code) = 0;
    virtual const QString &GetNotes() const = 0;
    virtual void SetNotes(const QString &notes) = 0;
    virtual const QString &GetHyperlink() const = 0;
    virtual void SetHyperlink(const QString &hyperlink) = 0;
    virtual const QString &GetHyperlinkAddress() const = 0;
    virtual void SetHyperlinkAddress(const QString &address) = 0;
    virtual const QString &GetHyperlinkSubAddress() const = 0;
    virtual void SetHyperlinkSubAddress(const QString &subAddress) = 0;
    virtual EResourceType GetType() const = 0;
    virtual void SetType(EResourceType type) = 0;
    virtual EAccrueAtType GetAccrueAt() const = 0;
    virtual void SetAccrueAt(EAccrueAtType accrual) = 0;
    virtual double GetMaxUnits() const = 0;
    virtual void SetMaxUnits(double units) = 0;
    // Returned by value, unlike GetID. Test it with isValid before use, since 0 names no object.
    virtual DBOID GetExternalID() const = 0;
    virtual void SetExternalID(DBOID id) = 0;
    virtual QString GetExternalPath() const = 0;
    virtual void SetExternalPath(const QString &path) = 0;
    // Callers must not delete the result: a stored calendar belongs to the project's calendars
    // container.
    virtual ICalendar *GetCalendar() const = 0;
    virtual const DBOID &GetCalendarID() const = 0;
    // Takes no date. For the rate on a given day, go through a rate group and
    // IRateGroup::GetRateAt.
    virtual double GetStandardRate() const = 0;
    virtual void SetStandardRate(double rate) = 0;
    virtual double GetOvertimeRate() const = 0;
    virtual void SetOvertimeRate(double rate) = 0;
    virtual double GetCostPerUse() const = 0;
    virtual void SetCostPerUse(double cost) = 0;
    virtual double GetActualCost() const = 0;
    virtual double GetRemainingCost() const = 0;
    virtual double GetCost() const = 0;
    virtual double GetTotalCost() const = 0;
    virtual double GetActualOvertimeCost() const = 0;
    virtual double GetRemainingOvertimeCost() const = 0;
    virtual double GetOvertimeCost() const = 0;
    virtual double GetPeakUnits() const = 0;
    // Whole seconds, like the other work figures below: 40 hours are 144000.
    virtual Duration GetWork() const = 0;
    virtual Duration GetRegularWork() const = 0;
    virtual Duration GetRemainingRegularWork() const = 0;
    virtual Duration GetActualWork() const = 0;
    virtual Duration GetOvertimeWork() const = 0;
    virtual Duration GetAssignedOvertimeWork() const = 0;
    virtual Duration GetRemainingOvertimeWork() const = 0;
    virtual Duration GetActualOvertimeWork() const = 0;
    virtual void UnassignFromAllTasks() = 0;
    // A reference to a list, not a copy. Copy it before a loop that unassigns or deletes, because
    // such edits can change the list being walked.
    virtual const QList<IAssignment *> &GetAssignments() const = 0;
    virtual IRateGroup *AddRateGroup(const QString &name) = 0;
    // Pointers to the group obtained earlier from AddRateGroup, GetRateGroup or GetRateGroups must
    // not be used afterwards.
    virtual void DeleteRateGroup(const DBOID &group) = 0;
    virtual IRateGroup *GetDefaultRateGroup() const = 0;
    virtual IRateGroup *GetRateGroup(const DBOID &group) const = 0;
    // CProject::CompareProjects matches this list by count and identifiers, so the order of the
    // groups does not matter there.
    virtual const QList<IRateGroup *> &GetRateGroups() const = 0;
    // Pins the computed figures of another resource (a resource mirroring a shared pool).
    virtual void CopyComputedValues(const IResource *source) = 0;
};

// Ties the type to the string that qobject_cast looks up, so each interface needs its own. The
// macro has to stand outside any namespace.
Q_DECLARE_INTERFACE(IResource, "KVT.IResource/1.0")
