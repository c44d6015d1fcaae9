#pragma once
// IRateGroup: one cost rate table of a resource: a default rate and a list of dated rates. Changes
// forward to the engine's undoable rate-group edits (IRateGroupAccessor).

#include "model/DBOID.h"
#include "model/ResourceRate.h"
#include "storage/IBase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

class IAssignment;

// The rates of one group: the default rate, kept apart, then the dated rates in the order added.
struct RateGroupRates {
    CResourceRate DefaultRate;               // applies when no dated rate does
    std::vector<CResourceRate> DatedRates;   // not sorted: on overlap the first added wins

    friend bool operator==(const RateGroupRates &, const RateGroupRates &) = default;
};

class IRateGroup : public virtual IBase {
public:
    virtual const DBOID &GetID() const = 0;
    virtual const DBOID &GetResourceID() const = 0;
    virtual const QString &GetName() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual bool IsDefault() const = 0;
    virtual void SetDefault() = 0;
    virtual const RateGroupRates &GetRates() const = 0;
    virtual void SetRates(const RateGroupRates &rates) = 0;
    virtual CResourceRate AddRate(const CResourceRate &rate) = 0;
    virtual void DeleteRate(const DBOID &rate) = 0;
    virtual const CResourceRate &GetRate(const DBOID &rate) const = 0;
    // The rate in force on a date: the first dated rate covering it, else the default rate.
    virtual const CResourceRate &GetRateAt(const QDate &date) const = 0;
    virtual void SetRate(const DBOID &rate, const CResourceRate &newRate) = 0;
    virtual const QList<IAssignment *> &GetAssignments() const = 0;
};

Q_DECLARE_INTERFACE(IRateGroup, "KVT.IRateGroup/1.0")
