// The engine's rate-group edits (IRateGroupAccessor): each operation checks its arguments, then
// builds one undo command and pushes it (without an undo stack it runs once). Refusals come before
// anything is written.

#include "engine/ScheduleEngine.h"

#include "commands/FieldEdit.h"
#include "commands/RateGroupCommands.h"
#include "commands/ResourceRateCommands.h"
#include "model/Project.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRateGroup.h"

#include <stdexcept>

namespace {

std::logic_error refusal(const char *text) { return std::logic_error(text); }

CResourceRateGroup &editable(IRateGroup *group) {
    auto *object = dynamic_cast<CResourceRateGroup *>(group);
    if (!object)
        throw refusal("Can`t find appropriate rate group");
    return *object;
}

}  // namespace

IRateGroup *CScheduleEngine::getRateGroup(const DBOID &group) {
    IRateGroup *found = isValid(group) ? m_project->rateGroups().findById(group) : nullptr;
    if (!found)
        throw refusal("Can`t find appropriate rate group");
    return found;
}

void CScheduleEngine::editRateGroupName(const DBOID &group, const QString &name) {
    // Rate_Group_Name is never NULL: a null name is stored as an empty one.
    editObjectField<CResourceRateGroup>(
        editContext(), &IProject::GetRateGroup, group, EditTemplates::ResourceRateGroups, "Rate_Group_Name",
        name.isNull() ? QStringLiteral("") : name, [](CResourceRateGroup &object) { return object.GetName(); },
        &CResourceRateGroup::setNameField, QStringLiteral("Edit Resource Rate Group Name"), false);
}

void CScheduleEngine::setDefaultRateGroup(const DBOID &group) {
    const IRateGroup *object = m_project->GetRateGroup(group);
    const DBOID resource = object->GetResourceID();
    const IRateGroup *current = getResourceDefaultRateGroup(resource);
    if (current && current->GetID() == group)
        return;
    pushEditCommand(m_undoStack,
                    std::make_unique<CUpdateDefaultRateGroupCmd>(
                        RateEditTarget{this, m_storage, m_project.get(), group}, resource, group,
                        current ? current->GetID() : DBOID()),
                    tr("Edit Default Resource Rate Group"));
}

void CScheduleEngine::notImplementedRateGroupOperation(const DBOID &, const RateGroupRates &) {
    throw std::logic_error("NO IMPLEMENTATION");
}

IRateGroup *CScheduleEngine::addRateGroup(const DBOID &resource, const QString &name) {
    m_project->GetResource(resource);  // "Invalid resource ID!" for an unknown resource
    if (!m_storage)
        throw std::logic_error("CScheduleEngine::addRateGroup - the project has no storage");
    CResourceRateGroupContainer &groups = m_project->rateGroups();
    auto group = std::make_unique<CResourceRateGroup>(&groups, this, DBOID(), resource, name);
    CResourceRateGroup *object = group.get();
    pushEditCommand(m_undoStack,
                    std::make_unique<CAddResourceRateGroupCmd>(this, m_storage, &groups, std::move(group)),
                    tr("Add Resource Rate Group"));
    return object;  // the container holds it now
}

void CScheduleEngine::deleteRateGroup(const DBOID &group) {
    const IRateGroup *object = getRateGroup(group);
    if (object->IsDefault())
        throw refusal("Can`t delete default resource rate group");
    // The schema would delete the assignments that use the group along with it, behind the
    // model's back: such a group stays until its assignments use another one.
    if (!getRateGroupAssignments(group).isEmpty())
        throw std::logic_error(tr("Can`t delete resource rate group while assignments use it").toStdString());
    pushEditCommand(m_undoStack,
                    std::make_unique<CDeleteResourceRateGroupCmd>(this, m_storage, &m_project->rateGroups(), group),
                    tr("Delete Resource Rate Group"));
}

CResourceRate CScheduleEngine::addResourceRate(const DBOID &group, const CResourceRate &rate) {
    CResourceRateGroup &object = editable(getRateGroup(group));
    CRateGroupRates(object).CheckAdd(rate);
    pushEditCommand(m_undoStack,
                    std::make_unique<CAddResourceRateCmd>(RateEditTarget{this, m_storage, m_project.get(), group}, rate),
                    tr("Add Resource Rate"));
    // The added rate, now under its identifier: the default rate, or the last dated one.
    const RateGroupRates &rates = object.GetRates();
    return rate.isDefaultRate() || rates.DatedRates.empty() ? rates.DefaultRate : rates.DatedRates.back();
}

void CScheduleEngine::deleteResourceRate(const DBOID &group, const DBOID &rate) {
    CResourceRateGroup &object = editable(getRateGroup(group));
    const CResourceRate stored = object.GetRate(rate);
    CRateGroupRates(object).CheckDelete(rate);
    pushEditCommand(
        m_undoStack,
        std::make_unique<CDeleteResourceRateCmd>(RateEditTarget{this, m_storage, m_project.get(), group}, stored),
        tr("Delete Resource Rate"));
}

void CScheduleEngine::setResourceRate(const DBOID &group, const DBOID &rate, const CResourceRate &newRate) {
    if (newRate.ID != rate)
        throw refusal("Rate group and rate do not match");
    const CResourceRate old = getRateGroup(group)->GetRate(rate);
    if (old == newRate)
        return;
    pushEditCommand(m_undoStack,
                    std::make_unique<CUpdateResourceRateCmd>(RateEditTarget{this, m_storage, m_project.get(), group},
                                                             newRate, old),
                    tr("Set Resource Rate"));
}
