/*
 * Answers reads of one group's name and rates from the members held here, and sends changes to the
 * engine under the group's identifier. Whether the group is its resource's default is not stored
 * but asked from the engine each time. Finding the rate for a day relies on list order, with the
 * default rate as the fallback.
 */
#include "model/ResourceRateGroup.h"

#include "engine/IScheduleEngine.h"
#include "model/ResourceRateGroupContainer.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// A dated rate applies from the date part of its effective-from value to the date part of its
// effective-to value, both included; an open end reaches far into the past or future.
bool covers(const CResourceRate &rate, const QDate &date) {
    static const QDate earliest(1800, 1, 1), latest(2800, 1, 1);
    // The time of day is dropped: a rate starting on 1 March at 15:00 already covers all of 1
    // March. A null start or finish has no valid date and takes the far limit instead.
    const QDate from = rate.StartDate.date().isValid() ? rate.StartDate.date() : earliest;
    const QDate to = rate.FinishDate.date().isValid() ? rate.FinishDate.date() : latest;
    return from <= date && date <= to;
}

}  // namespace

CResourceRateGroup::CResourceRateGroup(CResourceRateGroupContainer *container, IScheduleEngine *engine,
                                       const DBOID &id, const DBOID &resource, const QString &name)
    : m_engine(engine), m_id(id), m_resourceId(resource), m_name(name), m_container(container) {}

CResourceRateGroup::~CResourceRateGroup() {
    if (m_container)
        m_container->Remove(m_id);
}

void CResourceRateGroup::SetName(const QString &name) { m_engine->editRateGroupName(m_id, name); }

bool CResourceRateGroup::IsDefault() const {
    const IRateGroup *group = m_engine->getResourceDefaultRateGroup(m_resourceId);
    // A resource without a default group yields false here.
    return group && group->GetID() == m_id;
}

void CResourceRateGroup::SetDefault() { m_engine->setDefaultRateGroup(m_id); }

void CResourceRateGroup::SetRates(const RateGroupRates &rates) { m_engine->setRates(m_id, rates); }

// The caller gets the engine's record by value, not a reference into m_rates.
CResourceRate CResourceRateGroup::AddRate(const CResourceRate &rate) { return m_engine->addResourceRate(m_id, rate); }

void CResourceRateGroup::DeleteRate(const DBOID &rate) { m_engine->deleteResourceRate(m_id, rate); }

// Searches the dated rates before the default one, the reverse of CRateGroupRates::GetRate; the
// result differs only if both share an identifier. The reference points into m_rates, so it should
// not be kept across a change of the rates.
const CResourceRate &CResourceRateGroup::GetRate(const DBOID &rate) const {
    for (const CResourceRate &dated : m_rates.DatedRates)
        if (dated.ID == rate)
            return dated;
    if (m_rates.DefaultRate.ID == rate)
        return m_rates.DefaultRate;
    throw std::logic_error(
        QCoreApplication::translate("CResourceRateGroup", "Can`t find appropriate resource rate").toStdString());
}

const CResourceRate &CResourceRateGroup::GetRateAt(const QDate &date) const {
    // Where ranges overlap, the first match in the list wins, so the order of the dated rates
    // matters.
    for (const CResourceRate &dated : m_rates.DatedRates)
        if (covers(dated, date))
            return dated;
    return m_rates.DefaultRate;
}

void CResourceRateGroup::SetRate(const DBOID &rate, const CResourceRate &newRate) {
    m_engine->setResourceRate(m_id, rate, newRate);
}

const QList<IAssignment *> &CResourceRateGroup::GetAssignments() const {
    return m_engine->getRateGroupAssignments(m_id);
}

// Fills only the resource and the name; the identifier stays as the constructor set it, and the
// rates are not touched.
void CResourceRateGroup::LoadFromRecord(const CSqlQuery &row) {
    m_resourceId = DBOID(row.value(QStringLiteral("Resource_ID")).toInt());
    m_name = row.value(QStringLiteral("Rate_Group_Name")).toString();
}

void CResourceRateGroup::Compare(const CResourceRateGroup &other) const {
    if (m_id != other.m_id || m_resourceId != other.m_resourceId || m_name != other.m_name ||
        !(m_rates == other.m_rates))
        throw std::runtime_error(
            QCoreApplication::translate("CResourceRateGroup", "Two rate groups are not the same").toStdString());
}
