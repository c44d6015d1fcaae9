/*
 * Computes the period cells of the task usage grid, a run of columns for one row at a time.
 * computeRowValues sizes one vector per shown kind and then hands over to taskRowValues or
 * assignmentRowValues by row kind. Both turn the kinds into a set of wanted flags, build an
 * AssignmentPeriodValues per assignment with them, and format the numbers into the vectors. A cell
 * that is never written keeps its invalid QVariant and so stays blank.
 */
#include "views/timephased/TaskUsageTimesModel.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "views/timephased/AssignmentPeriodValues.h"

namespace {

using Value = AssignmentPeriodValues::Value;

// An assignment without a resource object counts as not material, so its work is treated as hours.
bool isMaterialAssignment(const IAssignment &assignment) {
    const IResource *resource = assignment.GetResource();
    return resource && resource->GetType() == EResourceType::Material;
}

// Decided by the resource id alone, so it needs no resource object.
bool isUnassigned(const IAssignment &assignment) {
    return assignment.GetResourceID() == CTask::UnassignedResourceID;
}

// The assignment value a detail kind sums; Count for kinds without one.
Value valueOfKind(int kind) {
    // Count is also the length of the value arrays, so a caller must test for it, or handle such
    // kinds apart, before using the result as an index. BaselineWorkSection ends up there too.
    switch (kind) {
    case WorkSection: return AssignmentPeriodValues::Work;
    case ActualWorkSection: return AssignmentPeriodValues::ActualWork;
    case CumulativeWorkSection: return AssignmentPeriodValues::Cumulative;
    case CostSection: return AssignmentPeriodValues::Cost;
    case ActualCostSection: return AssignmentPeriodValues::ActualCost;
    case OvertimeWorkSection: return AssignmentPeriodValues::Overtime;
    case ActualOvertimeWorkSection: return AssignmentPeriodValues::ActualOvertime;
    case PlannedOvertimeShareSection: return AssignmentPeriodValues::PlannedOvertime;
    default: return AssignmentPeriodValues::Count;
    }
}

// The array must have room for Count flags. All of them are cleared first, so the caller may pass
// it uninitialised.
void wantedValues(const std::vector<int> &kinds, bool *wanted) {
    for (int v = 0; v < AssignmentPeriodValues::Count; ++v)
        wanted[v] = false;
    for (int kind : kinds) {
        const Value value = valueOfKind(kind);
        if (value != AssignmentPeriodValues::Count)
            wanted[value] = true;
        // taskRowValues reads the Work values to spread a fixed cost, even when no work kind is
        // shown.
        if (kind == CostSection)
            wanted[AssignmentPeriodValues::Work] = true;  // the prorated fixed cost's share
    }
}

}  // namespace

QVariant CTaskUsageTimesModel::detailData(const QModelIndex &index) const { return cachedValue(index); }

std::vector<IAssignment *> CTaskUsageTimesModel::taskRowAssignments(const IProject *project, const ITask *task) {
    std::vector<IAssignment *> assignments;
    // Takes the project's flat list instead of walking the tree. Without a project the walk below
    // is used, even for the summary task.
    if (project && task && task->GetID() == CTask::ProjectSummaryTaskID) {
        // Every task lies beneath the project summary task.
        const QList<IAssignment *> &all = project->GetAssignmentsList();
        assignments.assign(all.begin(), all.end());
        return assignments;
    }
    // Depth-first walk with an explicit stack instead of recursion. A null task is pushed like any
    // other and dropped in the loop, which gives an empty list.
    std::vector<const ITask *> pending{task};
    while (!pending.empty()) {
        const ITask *next = pending.back();
        pending.pop_back();
        if (!next)
            continue;
        for (IAssignment *assignment : next->GetAssignments())
            assignments.push_back(assignment);
        if (next->IsSummary()) {
            const QList<ITask *> &children = next->GetChildren();
            // Pushed last to first because the stack pops from the back: with children A and B, B
            // goes in first and A comes out first, followed by everything beneath A before B is
            // reached.
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back(*child);
        }
    }
    return assignments;
}

void CTaskUsageTimesModel::computeRowValues(int rowKind, const DBOID &id, int first, int count,
                                            RowValues &values) const {
    const std::vector<int> kinds = shownKinds();
    // Done before any return, so each shown kind has exactly count entries even when the row turns
    // out to have no task or assignment.
    for (int kind : kinds)
        values[std::size_t(kind)].assign(std::size_t(count), QVariant());
    // Rows past the end show 0 for the two cost kinds and blanks for the rest. They have no
    // object, so this comes before the id test.
    if (rowKind == UsagePastEndRow) {
        for (int kind : kinds)
            if (kind == CostSection || kind == ActualCostSection)
                values[std::size_t(kind)].assign(std::size_t(count), QVariant(0));
        return;
    }
    IProject *model = project();
    if (!model || !isValid(id))
        return;
    // Besides the start of each column, dates must hold one more entry: taskRowValues reads
    // dates[c + 1] for the last column as well.
    const PeriodColumns starts(columnStarts(first, count));
    // The row kind decides what the id means: a task's id here, an assignment's id in the branch
    // below. An id that is not found leaves the row blank.
    if (rowKind == UsageTaskRow) {
        if (const ITask *task = model->GetTask(id))
            taskRowValues(*task, starts, kinds, values);
    } else if (rowKind == UsageAssignmentRow) {
        if (const IAssignment *assignment = model->GetAssignment(id))
            assignmentRowValues(*assignment, starts, kinds, values);
    }
}

void CTaskUsageTimesModel::assignmentRowValues(const IAssignment &assignment, const PeriodColumns &starts,
                                               const std::vector<int> &kinds, RowValues &values) const {
    bool wanted[AssignmentPeriodValues::Count];
    wantedValues(kinds, wanted);
    // The flags come from the same kinds list as the loop below, so every value read there was
    // asked for.
    const AssignmentPeriodValues periods(assignment, starts, wanted);
    const bool material = isMaterialAssignment(assignment);
    const std::size_t columns = starts.count();
    for (int kind : kinds) {
        std::vector<QVariant> &out = values[std::size_t(kind)];
        const Value value = valueOfKind(kind);
        for (std::size_t c = 0; c < columns; ++c) {
            switch (kind) {
            case WorkSection:
            case ActualWorkSection:
            case CumulativeWorkSection: {
                // A zero leaves the cell blank here, unlike the overtime kinds below and the task
                // rows, which write it out. Material quantities are not hours and go out as plain
                // numbers.
                const double x = periods.values[value][c];
                if (x != 0)
                    out[c] = material ? QVariant(x) : hoursText(x);
                break;
            }
            case BaselineWorkSection:
                out[c] = 0;
                break;
            case CostSection:
            case ActualCostSection:
                out[c] = periods.values[value][c];
                break;
            case OvertimeWorkSection:
            case ActualOvertimeWorkSection:
            case PlannedOvertimeShareSection:
                out[c] = hoursText(periods.values[value][c]);
                break;
            default:
                break;
            }
        }
    }
}

// Works in two passes: first the assignments are added up per value and column, then each shown
// kind is formatted from those sums, with the fixed cost added to the cost kind.
void CTaskUsageTimesModel::taskRowValues(const ITask &task, const PeriodColumns &starts,
                                         const std::vector<int> &kinds, RowValues &values) const {
    bool wanted[AssignmentPeriodValues::Count];
    wantedValues(kinds, wanted);
    const std::size_t columns = starts.count();
    // Sums per value: work kinds over the work-filtered assignments, cost kinds over the
    // cost-filtered ones, overtime kinds over the task's own assignments.
    std::vector<double> sums[AssignmentPeriodValues::Count];
    for (auto &sum : sums)
        sum.assign(columns, 0.0);
    // The work that prorates the fixed cost, only when there is one to prorate.
    const bool prorated = wanted[AssignmentPeriodValues::Cost] && task.GetFixedCost() != 0 &&
                          task.GetFixedCostAccrual() != EAccrueAtType::Start &&
                          task.GetFixedCostAccrual() != EAccrueAtType::End;
    // costWork is the work per column and taskWork the work of the whole task. Both stay 0 when
    // nothing is prorated, and the cost case then adds no share.
    std::vector<double> costWork(columns, 0.0);
    double taskWork = 0;
    for (IAssignment *assignment : taskRowAssignments(project(), &task)) {
        if (isUnassigned(*assignment))
            continue;
        // On a summary task's row the list also holds assignments of the tasks beneath it, and
        // these do not count towards overtime.
        const bool own = assignment->GetTaskID() == task.GetID();
        const bool material = isMaterialAssignment(*assignment);
        const AssignmentPeriodValues periods(*assignment, starts, wanted);
        for (int v = 0; v < AssignmentPeriodValues::Count; ++v) {
            if (!wanted[v])
                continue;
            const bool workValue = v == AssignmentPeriodValues::Work || v == AssignmentPeriodValues::ActualWork ||
                                   v == AssignmentPeriodValues::Cumulative;
            const bool overtimeValue = v == AssignmentPeriodValues::Overtime ||
                                       v == AssignmentPeriodValues::ActualOvertime ||
                                       v == AssignmentPeriodValues::PlannedOvertime;
            // Material quantities cannot be added to hours, so they are left out of the work sums.
            // Cost values match neither test, so material costs are included.
            if ((workValue && material) || (overtimeValue && !own))
                continue;
            for (std::size_t c = 0; c < columns; ++c)
                sums[v][c] += periods.values[v][c];
        }
        if (prorated) {
            // No material filter applies here or to taskWork, so the share and its total cover the
            // same assignments.
            for (std::size_t c = 0; c < columns; ++c)
                costWork[c] += periods.values[AssignmentPeriodValues::Work][c];
            // Taken over the task's full span rather than the requested columns, so a period's
            // share does not depend on which columns are being computed.
            taskWork += assignment->GetWorkInRange(task.GetStart(), task.GetFinish());
        }
    }
    for (int kind : kinds) {
        std::vector<QVariant> &out = values[std::size_t(kind)];
        const Value value = valueOfKind(kind);
        for (std::size_t c = 0; c < columns; ++c) {
            switch (kind) {
            case WorkSection:
            case ActualWorkSection:
            case CumulativeWorkSection:
            case OvertimeWorkSection:
            case ActualOvertimeWorkSection:
            case PlannedOvertimeShareSection:
                out[c] = hoursText(sums[value][c]);
                break;
            case BaselineWorkSection:
                out[c] = 0;
                break;
            case ActualCostSection:
                out[c] = sums[value][c];
                break;
            case CostSection: {
                double cost = sums[value][c];
                const double fixed = task.GetFixedCost();
                switch (task.GetFixedCostAccrual()) {
                case EAccrueAtType::Start:
                    if (starts.dates[c] == task.GetStart().date())
                        cost += fixed;
                    break;
                case EAccrueAtType::End:
                    if (starts.dates[c + 1] == task.GetFinish().date())
                        cost += fixed;
                    break;
                default:
                    // Prorated by the work in the period; a task without work adds nothing.
                    if (taskWork > 0)
                        cost += fixed * costWork[c] / taskWork;
                    break;
                }
                out[c] = cost;
                break;
            }
            default:
                break;
            }
        }
    }
}
