#pragma once
// IRateGroupAccessor: the engine's rate-group and rate edits. Every operation takes the group's
// identifier first (addRateGroup the resource's); an identifier that names no group throws
// "Can`t find appropriate rate group". The operations stand in the order of the interface's virtual table.

#include "model/DBOID.h"
#include "model/IRateGroup.h"
#include "model/ResourceRate.h"
#include "storage/IBase.h"

#include <QList>
#include <QString>

class IAssignment;

class IRateGroupAccessor : public virtual IBase {
public:
    virtual IRateGroup *getRateGroup(const DBOID &group) = 0;
    virtual void editRateGroupName(const DBOID &group, const QString &name) = 0;
    virtual void setDefaultRateGroup(const DBOID &group) = 0;
    // Replacing all rates at once is not offered: always throws "NO IMPLEMENTATION".
    virtual void notImplementedRateGroupOperation(const DBOID &group, const RateGroupRates &rates) = 0;
    virtual IRateGroup *addRateGroup(const DBOID &resource, const QString &name) = 0;
    // Refused for a default group with "Can`t delete default resource rate group".
    virtual void deleteRateGroup(const DBOID &group) = 0;
    // Returns the rate as stored (with its new identifier).
    virtual CResourceRate addResourceRate(const DBOID &group, const CResourceRate &rate) = 0;
    virtual void deleteResourceRate(const DBOID &group, const DBOID &rate) = 0;
    virtual void setResourceRate(const DBOID &group, const DBOID &rate, const CResourceRate &newRate) = 0;
    virtual const QList<IAssignment *> &getRateGroupAssignments(const DBOID &group) = 0;

    // The name under which the rate-group setter calls the unoffered operation.
    void setRates(const DBOID &group, const RateGroupRates &rates) { notImplementedRateGroupOperation(group, rates); }
};

Q_DECLARE_INTERFACE(IRateGroupAccessor, "KVT.IRateGroupAccessor/1.0")
