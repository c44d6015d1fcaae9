#include "model/RateGroupRates.h"

#include "model/ResourceRateGroup.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace {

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

void CRateGroupRates::AddRate(const CResourceRate &rate) {
    if (rate.isDefaultRate()) {
        if (isValid(m_rates->DefaultRate.ID))
            throw refusal("You are attempting to add default rate to rate group that already has one!");
        m_rates->DefaultRate = rate;
        return;
    }
    const auto &dated = m_rates->DatedRates;
    if (std::any_of(dated.begin(), dated.end(), [&](const CResourceRate &r) { return r.ID == rate.ID; }))
        throw refusal("Rate with this ID is already present");
    m_rates->DatedRates.push_back(rate);
}

void CRateGroupRates::DeleteRate(const DBOID &rate) {
    if (m_rates->DefaultRate.ID == rate)
        throw refusal("Can`t delete default rate");
    auto &dated = m_rates->DatedRates;
    const auto removed = std::remove_if(dated.begin(), dated.end(), [&](const CResourceRate &r) { return r.ID == rate; });
    if (removed == dated.end())
        throw refusal("Can`t find appropriate rate to delete");
    dated.erase(removed, dated.end());
}
