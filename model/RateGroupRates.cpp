/*
 * Changes the default rate and the dated rate list of one group directly in the group's own
 * record. The guarded additions and the deletion run a const check first, and that check throws
 * before anything is written, so a refused edit leaves the rates as they were. Identifier lookup
 * by place covers the dated list only, which is why the default rate is tested separately
 * throughout.
 */
#include "model/RateGroupRates.h"

#include "model/ResourceRateGroup.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace {

// The text serves as the lookup key in the CRateGroupRates translation context and comes back
// unchanged when no translation is installed.
std::logic_error refusal(const char *text) {
    return std::logic_error(QCoreApplication::translate("CRateGroupRates", text).toStdString());
}

}  // namespace

CRateGroupRates::CRateGroupRates(CResourceRateGroup &group) : m_rates(&group.ratesForEdit()) {}

CResourceRate &CRateGroupRates::GetRate(const DBOID &rate) {
    if (m_rates->DefaultRate.ID == rate)
        return m_rates->DefaultRate;
    for (CResourceRate &dated : m_rates->DatedRates)
        if (dated.ID == rate)
            return dated;
    throw refusal("Invalid rate ID!");
}

void CRateGroupRates::CheckAdd(const CResourceRate &rate) const {
    if (rate.isDefaultRate()) {
        // Only a default rate with a valid identifier blocks the addition, so a group whose
        // default rate has no identifier yet accepts the new one over it.
        if (isValid(m_rates->DefaultRate.ID))
            throw refusal("You are attempting to add default rate to rate group that already has one!");
        return;
    }
    // A rate still without identifier cannot clash by identifier.
    if (isValid(rate.ID) && IndexOf(rate.ID) >= 0)
        throw refusal("Rate with this ID is already present");
}

void CRateGroupRates::CheckDelete(const DBOID &rate) const {
    // Tested first because IndexOf never sees the default rate and would lead to the "not found"
    // message instead.
    if (m_rates->DefaultRate.ID == rate)
        throw refusal("Can`t delete default rate");
    if (IndexOf(rate) < 0)
        throw refusal("Can`t find appropriate rate to delete");
}

int CRateGroupRates::IndexOf(const DBOID &rate) const {
    const auto &dated = m_rates->DatedRates;
    const auto found = std::find_if(dated.begin(), dated.end(), [&](const CResourceRate &r) { return r.ID == rate; });
    return found == dated.end() ? -1 : int(found - dated.begin());
}

void CRateGroupRates::AddRate(const CResourceRate &rate) {
    CheckAdd(rate);
    if (rate.isDefaultRate())
        m_rates->DefaultRate = rate;
    else
        m_rates->DatedRates.push_back(rate);
}

void CRateGroupRates::AddNewRate(const CResourceRate &rate) {
    if (rate.isDefaultRate())
        AddRate(rate);
    else
        m_rates->DatedRates.push_back(rate);
}

void CRateGroupRates::InsertRate(int index, const CResourceRate &rate) {
    if (rate.isDefaultRate()) {
        AddRate(rate);
        return;
    }
    CheckAdd(rate);
    auto &dated = m_rates->DatedRates;
    // With three dated rates, index 1 inserts before the second, while -1 or 3 appends; begin() +
    // index is formed only for places that exist.
    const auto place = index < 0 || std::size_t(index) >= dated.size() ? dated.end() : dated.begin() + index;
    dated.insert(place, rate);
}

void CRateGroupRates::DeleteRate(const DBOID &rate) {
    CheckDelete(rate);
    auto &dated = m_rates->DatedRates;
    // remove_if shifts the kept rates forward in their order and erase cuts off the tail, so
    // duplicates go together.
    dated.erase(std::remove_if(dated.begin(), dated.end(), [&](const CResourceRate &r) { return r.ID == rate; }),
                dated.end());
}
