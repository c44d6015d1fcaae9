/*
 * Adds, deletes and updates single rates, switches a resource's default rate group and edits one
 * amount of the rate in force. A run finds its group or resource afresh from stored identifiers,
 * makes its lookups and checks, and then lets applyRateChange write the rows and, after the
 * commit, change the model. References into the model are therefore used within a single run and
 * not kept in the commands.
 */
#include "commands/ResourceRateCommands.h"

#include "commands/RateRows.h"
#include "engine/IResourceAccessor.h"
#include "model/IProject.h"
#include "model/RateGroupRates.h"
#include "model/Resource.h"
#include "model/ResourceRateGroup.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>

#include <stdexcept>

using namespace kvt::commands;

namespace {

// The group of the target; throws the project's "Invalid rate group ID!" for an unknown one.
CResourceRateGroup &groupOf(const RateEditTarget &target) {
    // The cast yields null both for no group and for an object of another type; either one throws,
    // so callers use the reference unchecked.
    auto *group = dynamic_cast<CResourceRateGroup *>(target.project->GetRateGroup(target.group));
    if (!group)
        throw std::logic_error(
            QCoreApplication::translate("CScheduleEngine", "Can`t find appropriate rate group").toStdString());
    return *group;
}

// Both ends are inclusive and an invalid date leaves its side open: a rate starting on 1 March at
// 00:00 without a finish is in force at that very moment and ever after.
bool inForce(const CResourceRate &rate, const QDateTime &moment) {
    return (!rate.StartDate.isValid() || rate.StartDate <= moment) &&
           (!rate.FinishDate.isValid() || moment <= rate.FinishDate);
}

}  // namespace

// --- adding, deleting and setting a rate -----------------------------------------------------

CAddResourceRateCmd::CAddResourceRateCmd(const RateEditTarget &target, const CResourceRate &rate)
    : m_target(target), m_rate(rate) {}

// After the first run m_rate keeps the identifier the storage returned, so a redo after an undo
// brings the rate back under the same one and other commands that name it still find it.
void CAddResourceRateCmd::redo() {
    if (!m_target.storage)
        return;
    CResourceRateGroup &group = groupOf(m_target);
    CRateGroupRates rates(group);
    // A redo after an undo arrives with a valid identifier and so is checked here; a default rate
    // is checked even without one.
    if (isValid(m_rate.ID) || m_rate.isDefaultRate())
        rates.CheckAdd(m_rate);  // a rate still without identifier cannot clash by identifier
    DBOID id;
    applyRateChange(
        m_target.engine, m_target.storage, [&] { id = insertRateRow(m_target.storage, group.GetID(), m_rate); },
        [&] {
            // The storage took the identifier for a new row: the group's rates do not hold it.
            m_rate.ID = id;
            rates.AddNewRate(m_rate);
        });
}

void CAddResourceRateCmd::undo() {
    if (!m_target.storage)
        return;
    CResourceRateGroup &group = groupOf(m_target);
    CRateGroupRates rates(group);
    // The default rate skips this check because it is blanked below, not taken out of the dated
    // rates.
    if (!m_rate.isDefaultRate())
        rates.CheckDelete(m_rate.ID);
    applyRateChange(
        m_target.engine, m_target.storage, [&] { deleteRateRow(m_target.storage, m_rate.ID); },
        [&] {
            if (m_rate.isDefaultRate())
                rates.GetRate(m_rate.ID) = CResourceRate();  // the group has no default rate again
            else
                rates.DeleteRate(m_rate.ID);
        });
}

// Undo writes back the rate passed in here, not one read from the group, so the caller has to pass
// it exactly as the group holds it.
CDeleteResourceRateCmd::CDeleteResourceRateCmd(const RateEditTarget &target, const CResourceRate &rate)
    : m_target(target), m_rate(rate) {}

void CDeleteResourceRateCmd::redo() {
    if (!m_target.storage)
        return;
    CRateGroupRates rates(groupOf(m_target));
    rates.CheckDelete(m_rate.ID);
    // The position must be read while the rate is still in the list. Undo inserts it there again,
    // which keeps the order that rateInForce depends on when two periods meet or overlap.
    m_index = rates.IndexOf(m_rate.ID);
    applyRateChange(
        m_target.engine, m_target.storage, [&] { deleteRateRow(m_target.storage, m_rate.ID); },
        [&] { rates.DeleteRate(m_rate.ID); });
}

void CDeleteResourceRateCmd::undo() {
    if (!m_target.storage)
        return;
    CResourceRateGroup &group = groupOf(m_target);
    CRateGroupRates rates(group);
    rates.CheckAdd(m_rate);
    // The returned identifier can be ignored, since m_rate already carries the one the row is
    // inserted under.
    applyRateChange(
        m_target.engine, m_target.storage, [&] { insertRateRow(m_target.storage, group.GetID(), m_rate); },
        [&] { rates.InsertRate(m_index, m_rate); });
}

// Both rates must carry the same identifier: the row is found by the identifier of the rate being
// written, the model object by that of the old rate.
CUpdateResourceRateCmd::CUpdateResourceRateCmd(const RateEditTarget &target, const CResourceRate &newRate,
                                               const CResourceRate &oldRate)
    : m_target(target), m_new(newRate), m_old(oldRate) {}

void CUpdateResourceRateCmd::redo() { apply(m_new); }

void CUpdateResourceRateCmd::undo() { apply(m_old); }

void CUpdateResourceRateCmd::apply(const CResourceRate &rate) {
    if (!m_target.storage)
        return;
    CRateGroupRates rates(groupOf(m_target));
    CResourceRate &held = rates.GetRate(m_old.ID);  // "Invalid rate ID!" before anything is written
    applyRateChange(
        m_target.engine, m_target.storage, [&] { updateRateRow(m_target.storage, rate); }, [&] { held = rate; });
}

// --- the default group -----------------------------------------------------------------------

CUpdateDefaultRateGroupCmd::CUpdateDefaultRateGroupCmd(const RateEditTarget &target, const DBOID &resource,
                                                       const DBOID &newDefault, const DBOID &oldDefault)
    : m_target(target), m_resource(resource), m_new(newDefault), m_old(oldDefault) {}

void CUpdateDefaultRateGroupCmd::apply(const DBOID &gets, const DBOID &loses) {
    if (!m_target.storage)
        return;
    // A null result does not stop the command: the rows are still written and just the model step
    // is skipped.
    auto *resource = dynamic_cast<CResource *>(m_target.project->GetResource(m_resource));
    applyRateChange(
        m_target.engine, m_target.storage,
        [&] {
            // The flag leaves one row before it reaches the other: the schema allows one default
            // group per resource at any time.
            CSqlQueryPtr query = m_target.storage->GetQuery(
                QStringLiteral("UPDATE Resource_Rate_Groups SET Default_Flag = :Default_Flag WHERE (ID = :ID);"));
            query->bindValue(QStringLiteral(":Default_Flag"), false);
            // Without a former default group NULL is bound, which matches no row, so this first
            // run of the statement changes nothing.
            query->bindValue(QStringLiteral(":ID"), isValid(loses) ? QVariant(loses.value()) : QVariant());
            query->execute();
            query->bindValue(QStringLiteral(":Default_Flag"), true);
            query->bindValue(QStringLiteral(":ID"), gets.value());
            query->execute();
        },
        [&] {
            if (resource)
                resource->setDefaultRateGroupID(gets);
        });
}

// --- an amount of the rate in force ----------------------------------------------------------

CEditDefaultResourceRateCommand::CEditDefaultResourceRateCommand(QObject *engine, ISqlStorage *storage,
                                                                 IResourceAccessor *resources, const DBOID &resource,
                                                                 double oldValue, double newValue, Amount amount,
                                                                 const char *column, const QDateTime &moment)
    : m_engine(engine), m_storage(storage), m_resources(resources), m_resource(resource), m_old(oldValue),
      m_new(newValue), m_amount(amount),
      m_sql(QStringLiteral("UPDATE Resource_Rates SET %1 = :value WHERE (ID = :id);").arg(QLatin1String(column))),
      m_moment(moment) {}

// The first dated rate in list order that covers the moment wins, and the default rate is the
// fallback. If one rate finishes at the very moment the next starts, both cover it and the one
// listed first is returned. The result refers into rates, which must outlive its use.
const CResourceRate &CEditDefaultResourceRateCommand::rateInForce(const RateGroupRates &rates,
                                                                  const QDateTime &moment) {
    for (const CResourceRate &rate : rates.DatedRates)
        if (inForce(rate, moment))
            return rate;
    return rates.DefaultRate;
}

void CEditDefaultResourceRateCommand::apply(double value) {
    if (!m_storage || !m_resources)
        return;
    auto *group = dynamic_cast<CResourceRateGroup *>(m_resources->getResourceDefaultRateGroup(m_resource));
    if (!group)
        throw std::logic_error(
            QCoreApplication::translate("CScheduleEngine", "Can`t find appropriate rate group").toStdString());
    // Just the identifier is taken from the rates searched; GetRate then gives the group's own
    // writable rate. The moment was fixed at construction, so undo reaches the same rate as redo
    // as long as the dated rates are the same.
    CResourceRate &rate = CRateGroupRates(*group).GetRate(rateInForce(group->GetRates(), m_moment).ID);
    applyRateChange(
        m_engine, m_storage,
        [&] {
            // m_sql names the column and m_amount the member, so the two have to be passed as a
            // pair, such as Standard_Rate with StandardRate; otherwise the row and the model would
            // drift apart.
            CSqlQueryPtr query = m_storage->GetQuery(m_sql);
            query->bindValue(QStringLiteral(":value"), value);
            query->bindValue(QStringLiteral(":id"), rate.ID.value());
            query->execute();
        },
        [&] { rate.*m_amount = value; });
}
