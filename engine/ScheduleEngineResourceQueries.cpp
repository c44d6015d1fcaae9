// Read-only resource queries: its rate groups, the rates in force today, and its cost sums over
// its assignments.

#include "engine/ScheduleEngine.h"

#include "engine/AssignmentSums.h"

#include "model/IAssignment.h"
#include "model/IRateGroup.h"
#include "model/Project.h"
#include "model/ResourceRate.h"

namespace {


}  // namespace

IRateGroup *CScheduleEngine::getResourceRateGroup(const DBOID &resource, const DBOID &group) {
    for (IRateGroup *candidate : getResourceRateGroups(resource)) {
        if (candidate && candidate->GetID() == group)
            return candidate;
    }
    return nullptr;
}

IRateGroup *CScheduleEngine::getResourceDefaultRateGroup(const DBOID &resource) {
    // The resource names its default group; asking each group would ask this again.
    const IResource *owner = getResource(resource);
    return owner ? owner->GetDefaultRateGroup() : nullptr;
}

namespace {

// The rate of the resource's default group in force on the project's current date; null rate
// (all zero) when the resource has no default group.
const CResourceRate &rateInForceToday(CScheduleEngine &engine, const DBOID &resource) {
    static const CResourceRate none;
    IRateGroup *group = engine.getResourceDefaultRateGroup(resource);
    if (!group || !engine.getProject())
        return none;
    return group->GetRateAt(engine.getProject()->GetCurrentDate().date());
}

}  // namespace

double CScheduleEngine::getResourceStandardRate(const DBOID &resource) {
    return rateInForceToday(*this, resource).StandardRate;
}

double CScheduleEngine::getResourceOvertimeRate(const DBOID &resource) {
    return rateInForceToday(*this, resource).OvertimeRate;
}

double CScheduleEngine::getResourceCostPerUse(const DBOID &resource) {
    return rateInForceToday(*this, resource).CostPerUse;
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
