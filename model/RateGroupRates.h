#pragma once
// CRateGroupRates: changes one rate group's rates in place. The edit commands and the model
// loader use it; it points at the group's rates and does not own them.

#include "model/IRateGroup.h"

class CResourceRateGroup;

class CRateGroupRates {
public:
    explicit CRateGroupRates(CResourceRateGroup &group);

    // The stored rate with that identifier, for the caller to overwrite: the default rate first,
    // then the first dated rate. Throws std::logic_error "Invalid rate ID!" when none has it.
    CResourceRate &GetRate(const DBOID &rate);
    // A rate without dates replaces the default rate unless the group already has a loaded one
    // ("You are attempting to add default rate to rate group that already has one!"); a dated
    // rate is appended unless its identifier is taken ("Rate with this ID is already present").
    void AddRate(const CResourceRate &rate);
    // The same for a rate whose identifier the storage has just given it as a new row's: no dated
    // rate can hold it, and it is appended without looking (adding many rates stays linear).
    void AddNewRate(const CResourceRate &rate);
    // Removes every dated rate with the identifier. Throws std::logic_error "Can`t delete default
    // rate" for the default rate's identifier and "Can`t find appropriate rate to delete" for an
    // absent one.
    void DeleteRate(const DBOID &rate);
    // Throw what AddRate / DeleteRate would throw, changing nothing (commands decide before writing).
    void CheckAdd(const CResourceRate &rate) const;
    void CheckDelete(const DBOID &rate) const;
    // The place of a dated rate in the list; -1 when no dated rate has the identifier.
    int IndexOf(const DBOID &rate) const;
    // Puts a dated rate back at a former place (the end when the list is shorter).
    void InsertRate(int index, const CResourceRate &rate);
    // Replaces the default rate and the dated rates at once (the loader's refresh).
    void Assign(const RateGroupRates &rates) { *m_rates = rates; }

private:
    RateGroupRates *m_rates;  // the group's rates; not owned
};
