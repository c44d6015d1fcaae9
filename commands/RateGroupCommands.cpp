/*
 * Moves a whole rate group between its container and a command, in step with its database rows.
 * Inserting and deleting mirror each other: one hands the held object to the container, the other
 * takes it back, so redo and undo have to alternate. Both pass two functions to applyRateChange,
 * the first writing rows and the second touching the model after the commit, so a failing
 * statement leaves the object and its owner as they were.
 */
#include "commands/RateGroupCommands.h"

#include "commands/RateRows.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRateGroup.h"
#include "model/ResourceRateGroupContainer.h"

#include <QCoreApplication>

#include <stdexcept>

using namespace kvt::commands;

CRateGroupCommandBase::CRateGroupCommandBase(QObject *engine, ISqlStorage *storage,
                                             CResourceRateGroupContainer *container,
                                             std::unique_ptr<CResourceRateGroup> group, const DBOID &id)
    : m_engine(engine), m_storage(storage), m_container(container), m_held(std::move(group)), m_id(id) {}

CRateGroupCommandBase::~CRateGroupCommandBase() = default;

void CRateGroupCommandBase::insertGroup() {
    if (!m_storage || !m_held)
        return;
    CResourceRateGroup &group = *m_held;
    RateGroupRates stored = group.GetRates();
    // The new identifiers stay in locals until the commit, so a rollback leaves m_id and the
    // group's own identifiers untouched.
    DBOID id;
    applyRateChange(
        m_engine, m_storage,
        [&] {
            id = insertRateGroupRow(m_storage, m_id, group.GetResourceID(), group.GetName(), group.IsDefault());
            // The group's row has to exist first, because its identifier is what the rate rows are
            // filed under.
            stored.DefaultRate.ID = insertRateRow(m_storage, id, stored.DefaultRate);
            for (CResourceRate &rate : stored.DatedRates)
                rate.ID = insertRateRow(m_storage, id, rate);
        },
        [&] {
            m_id = id;
            group.setID(id);
            CRateGroupRates(group).Assign(stored);
            // release empties m_held, so another insert without a delete in between stops at the
            // check above.
            m_container->add(m_held.release());
        });
}

void CRateGroupCommandBase::deleteGroup() {
    if (!m_storage)
        return;
    auto *group = dynamic_cast<CResourceRateGroup *>(m_container->findById(m_id));
    if (!group)
        throw std::logic_error(
            QCoreApplication::translate("CScheduleEngine", "Can`t find appropriate rate group").toStdString());
    applyRateChange(
        m_engine, m_storage, [&] { deleteRateGroupRow(m_storage, m_id); },
        [&] {
            m_container->Remove(m_id);
            // The command owns the object from here on, which relies on Remove letting go of it
            // without destroying it.
            m_held.reset(group);
        });
}

CAddResourceRateGroupCmd::CAddResourceRateGroupCmd(QObject *engine, ISqlStorage *storage,
                                                   CResourceRateGroupContainer *container,
                                                   std::unique_ptr<CResourceRateGroup> group)
    : CRateGroupCommandBase(engine, storage, container, std::move(group), DBOID()) {}

CDeleteResourceRateGroupCmd::CDeleteResourceRateGroupCmd(QObject *engine, ISqlStorage *storage,
                                                         CResourceRateGroupContainer *container, const DBOID &group)
    : CRateGroupCommandBase(engine, storage, container, nullptr, group) {}
