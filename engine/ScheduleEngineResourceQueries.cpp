// Read-only resource queries: its rate groups, the rates in force now, and its cost sums over
// its assignments.

#include "engine/ScheduleEngine.h"

#include "commands/ResourceRateCommands.h"
#include "engine/AssignmentSums.h"

#include "model/IAssignment.h"
#include "model/IRateGroup.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/ResourceRate.h"

#include <stdexcept>

IRateGroup *CScheduleEngine::getResourceRateGroup(const DBOID &resource, const DBOID &group) {
    IRateGroup *found = isValid(group) ? m_project->rateGroups().findById(group) : nullptr;
    if (!found)
        throw std::logic_error("Can`t find appropriate rate group");
    if (found->GetResourceID() != resource)
        throw std::logic_error("Can`t find appropriate rate group for specified resource");
    return found;
}

IRateGroup *CScheduleEngine::getResourceDefaultRateGroup(const DBOID &resource) {
    auto *object = dynamic_cast<CResource *>(m_project->GetResource(resource));
    // A resource that has no default group (none loaded or made yet) answers null.
    if (!object || !isValid(object->defaultRateGroupID()))
        return nullptr;
    return getResourceRateGroup(resource, object->defaultRateGroupID());
}

namespace {

// The rate of the resource's default group in force now; a null rate (all zero) when the resource
// has no default group.
const CResourceRate &rateInForceNow(CScheduleEngine &engine, const DBOID &resource) {
    static const CResourceRate none;
    const IRateGroup *group = engine.getResourceDefaultRateGroup(resource);
    if (!group)
        return none;
    return CEditDefaultResourceRateCommand::rateInForce(group->GetRates(), engine.wallClockNow());
}

}  // namespace

double CScheduleEngine::getResourceStandardRate(const DBOID &resource) {
    return rateInForceNow(*this, resource).StandardRate;
}

double CScheduleEngine::getResourceOvertimeRate(const DBOID &resource) {
    return rateInForceNow(*this, resource).OvertimeRate;
}

double CScheduleEngine::getResourceCostPerUse(const DBOID &resource) {
    return rateInForceNow(*this, resource).CostPerUse;
}

double CScheduleEngine::getResourceActualCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetActualCost);
}

double CScheduleEngine::getResourceRemainingCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetRemainingCost);
}

double CScheduleEngine::getResourceCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetCost);
}

double CScheduleEngine::getResourceTotalCost(const DBOID &resource) {
    return getResourceCost(resource) + getResourceOvertimeCost(resource);
}

double CScheduleEngine::getResourceActualOvertimeCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetActualOvertimeCost);
}

double CScheduleEngine::getResourceRemainingOvertimeCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetRemainingOvertimeCost);
}

double CScheduleEngine::getResourceOvertimeCost(const DBOID &resource) {
    return sumOverAssignments(getResourceAssignments(resource), &IAssignment::GetOvertimeCost);
}
