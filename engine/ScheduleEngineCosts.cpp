// Task-level cost queries, summed over the task's assignments, and the task's values in the
// current baseline.

#include "engine/ScheduleEngine.h"

#include "engine/AssignmentSums.h"

#include "model/BaseLine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <cmath>

namespace {

// Fuzzy equality of two doubles: |a - b| <= 1e-12 * min(|a|, |b|).
bool fuzzyEqual(double a, double b) {
    // The tolerance shrinks with the smaller magnitude: near 100 it is about 1e-10, and against
    // zero it is zero, so only an exact zero matches there.
    return std::fabs(a - b) <= 1e-12 * std::min(std::fabs(a), std::fabs(b));
}


const QDateTime &nullDateTime() {
    // Static because the baseline getters return references, which must stay valid after the call.
    static const QDateTime none;
    return none;
}

}  // namespace

double CScheduleEngine::getTaskActualFixedCost(const DBOID &task) {
    const ITask *t = getTask(task);
    const double percent = t->GetPercentComplete();
    const double fixed = t->GetFixedCost();
    // Complete tasks are settled before the accrual is looked at, so the full fixed cost counts
    // whatever the accrual type.
    if (fuzzyEqual(percent, 100.0))
        return fixed;
    if (percent == 0.0)
        return 0.0;
    switch (t->GetFixedCostAccrual()) {
    // Reached only once progress is non-zero: any progress at all books the whole amount.
    case EAccrueAtType::Start: return fixed;
    // A fixed cost of 200 at 25 percent gives 50.
    case EAccrueAtType::Prorated: return fixed * percent / 100.0;
    // Other accruals book nothing until the 100 percent test above applies.
    default: return 0.0;
    }
}

double CScheduleEngine::getTaskActualCost(const DBOID &task) {
    return sumOverAssignments(getTaskAssignments(task), &IAssignment::GetActualCost) +
           getTaskActualFixedCost(task);
}

double CScheduleEngine::getTaskRemainingCost(const DBOID &task) {
    // The fixed cost not yet actual: 200 prorated at 25 percent leaves 150 here.
    return sumOverAssignments(getTaskAssignments(task), &IAssignment::GetRemainingCost) +
           (getTask(task)->GetFixedCost() - getTaskActualFixedCost(task));
}

double CScheduleEngine::getTaskCost(const DBOID &task) {
    // The fixed cost enters once, as its actual and remaining shares add up to the whole.
    return getTaskActualCost(task) + getTaskRemainingCost(task);
}

double CScheduleEngine::getTaskTotalCost(const DBOID &task) {
    return getTaskCost(task) + getTaskOvertimeCost(task);
}

double CScheduleEngine::getTaskActualOvertimeCost(const DBOID &task) {
    return sumOverAssignments(getTaskAssignments(task), &IAssignment::GetActualOvertimeCost);
}

double CScheduleEngine::getTaskRemainingOvertimeCost(const DBOID &task) {
    return sumOverAssignments(getTaskAssignments(task), &IAssignment::GetRemainingOvertimeCost);
}

double CScheduleEngine::getTaskOvertimeCost(const DBOID &task) {
    // Sums the assignments' own overtime totals, not the actual and remaining sums above.
    return sumOverAssignments(getTaskAssignments(task), &IAssignment::GetOvertimeCost);
}

const QDateTime &CScheduleEngine::getTaskBaselineStart(const DBOID &task) {
    const CBaseLine *baseline = getProject() ? getProject()->GetCurrentBaseLine() : nullptr;
    // Without a project or current baseline the date returned is invalid, so test isValid() before
    // using it.
    return baseline ? baseline->GetStart(task) : nullDateTime();
}

const QDateTime &CScheduleEngine::getTaskBaselineFinish(const DBOID &task) {
    const CBaseLine *baseline = getProject() ? getProject()->GetCurrentBaseLine() : nullptr;
    return baseline ? baseline->GetFinish(task) : nullDateTime();
}

const Duration &CScheduleEngine::getTaskBaselineDuration(const DBOID &task) {
    // Minus one tells a missing baseline from a zero duration.
    static const Duration none(-1);
    const CBaseLine *baseline = getProject() ? getProject()->GetCurrentBaseLine() : nullptr;
    return baseline ? baseline->GetWork(task) : none;
}

double CScheduleEngine::getTaskBaselineCost(const DBOID &task) {
    const CBaseLine *baseline = getProject() ? getProject()->GetCurrentBaseLine() : nullptr;
    // Minus one means no baseline; keep it out of sums.
    return baseline ? baseline->GetCost(task) : -1.0;
}
