/*
 * Declares how resources are looked up, changed, costed, numbered and deleted through the engine,
 * which inherits this interface as one of its six accessor parts. Calls find a resource by its
 * identifier, while creation and moving also deal in row numbers. Rates are reached through the
 * resource's rate groups, whose own edits are in IRateGroupAccessor. A change report that names a
 * table outside the task, assignment and harmless ones makes noteScheduleSeeds ask for a full
 * scheduling pass.
 */
#pragma once
// IResourceAccessor: the engine's resource edits and resource queries. Every operation takes the
// resource's identifier first; an identifier that names no resource throws
// "Invalid resource ID!". The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/ModelEnums.h"
#include "storage/IBase.h"

#include <QList>
#include <QString>

// Forward declarations are enough because these types appear only as pointers; code that uses what
// a pointer refers to must include the model header itself.
class IAssignment;
class IRateGroup;
class IResource;

// The base is virtual so that IScheduleEngine, which joins six such interfaces, holds one IBase;
// with plain inheritance its conversion to IBase would be ambiguous.
class IResourceAccessor : public virtual IBase {
public:
    // The queries here are not const, so they cannot be called through a pointer or reference to a
    // const engine.
    virtual IResource *getResource(const DBOID &resource) = 0;
    // The rates that the default rate group applies now.
    virtual double getResourceStandardRate(const DBOID &resource) = 0;
    // Resource_Rates is on the incremental pass's list of harmless tables, so reported rows of it
    // alone seed no task and move no date.
    virtual void editResourceStandardRate(const DBOID &resource, double rate) = 0;
    virtual double getResourceOvertimeRate(const DBOID &resource) = 0;
    virtual void editResourceOvertimeRate(const DBOID &resource, double rate) = 0;
    virtual double getResourceCostPerUse(const DBOID &resource) = 0;
    virtual void editResourceCostPerUse(const DBOID &resource, double cost) = 0;
    // Making another group the default with setDefaultRateGroup changes which group the rate
    // getters above read. This group cannot be removed by deleteRateGroup while it is the default.
    virtual IRateGroup *getResourceDefaultRateGroup(const DBOID &resource) = 0;
    // Throws "Can`t find appropriate rate group" and "... for specified resource".
    virtual IRateGroup *getResourceRateGroup(const DBOID &resource, const DBOID &group) = 0;
    virtual const QList<IRateGroup *> &getResourceRateGroups(const DBOID &resource) = 0;
    // Call this before editResourceType when the resource is assigned, because the type change is
    // refused while assignments exist.
    virtual void unassignResourceFromAllTasks(const DBOID &resource) = 0;
    // Returned by reference, so copy the list before a loop that unassigns resources or otherwise
    // changes assignments.
    virtual const QList<IAssignment *> &getResourceAssignments(const DBOID &resource) = 0;
    virtual void editResourceCalendar(const DBOID &resource, const DBOID &calendar) = 0;
    virtual void editResourceName(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceInitials(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceMaterialLabel(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceEmail(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceDepartment(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceRole(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceJobTitle(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceGroup(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceCode(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceNotes(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceHyperlink(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceHyperlinkAddress(const DBOID &resource, const QString &value) = 0;
    virtual void editResourceHyperlinkSubaddress(const DBOID &resource, const QString &value) = 0;
    // Refused while the resource has assignments.
    virtual void editResourceType(const DBOID &resource, EResourceType type) = 0;
    virtual void editResourceAccrueType(const DBOID &resource, EAccrueAtType accrual) = 0;
    virtual void editResourceMaxUnits(const DBOID &resource, double units) = 0;
    virtual void editResourceExternalId(const DBOID &resource, const DBOID &externalId) = 0;
    virtual void editResourceExternalPath(const DBOID &resource, const QString &path) = 0;
    virtual double getResourcePeakUnits(const DBOID &resource) = 0;
    virtual double getResourceActualCost(const DBOID &resource) = 0;
    virtual double getResourceRemainingCost(const DBOID &resource) = 0;
    virtual double getResourceCost(const DBOID &resource) = 0;
    virtual double getResourceTotalCost(const DBOID &resource) = 0;
    virtual double getResourceActualOvertimeCost(const DBOID &resource) = 0;
    virtual double getResourceRemainingOvertimeCost(const DBOID &resource) = 0;
    virtual double getResourceOvertimeCost(const DBOID &resource) = 0;
    // number -1: the next free number at the end.
    virtual IResource *addResource(int number) = 0;
    virtual IResource *insertResource(int number) = 0;
    // The resource is given by identifier but its destination by number; the two are not
    // interchangeable.
    virtual void moveResource(const DBOID &resource, int newNumber) = 0;
    virtual void deleteResource(const DBOID &resource) = 0;
};

// The string is the key by which qobject_cast finds this interface, so it must stay distinct from
// those of the other accessors.
Q_DECLARE_INTERFACE(IResourceAccessor, "KVT.IResourceAccessor/1.0")
