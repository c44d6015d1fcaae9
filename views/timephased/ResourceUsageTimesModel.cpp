/*
 * Fills the resource usage grid one row at a time. computeRowValues resolves the row's id to a
 * resource with its assignments, or to a single assignment, and rowValues adds up their period
 * values per column and turns the sums into one cell value for each shown kind. The sums are kept
 * per period value rather than per kind, because several kinds can be derived from the same value.
 * Cells that get no result stay empty variants.
 */
#include "views/timephased/ResourceUsageTimesModel.h"

#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "views/timephased/AssignmentPeriodValues.h"

namespace {

using Value = AssignmentPeriodValues::Value;

// Overallocation and remaining availability start from Work because both compare it with the
// available time. Count stands for "no period value", so test for it before using the result as an
// index.
Value resourceValueOfKind(int kind) {
    switch (kind) {
    case WorkSection:
    case OverallocationSection:
    case RemainingAvailabilitySection: return AssignmentPeriodValues::Work;
    case ActualWorkSection: return AssignmentPeriodValues::ActualWork;
    case CumulativeWorkSection: return AssignmentPeriodValues::Cumulative;
    case CostSection: return AssignmentPeriodValues::Cost;
    case OvertimeWorkSection: return AssignmentPeriodValues::Overtime;
    case ActualOvertimeWorkSection: return AssignmentPeriodValues::ActualOvertime;
    case PlannedOvertimeShareSection: return AssignmentPeriodValues::PlannedOvertime;
    default: return AssignmentPeriodValues::Count;
    }
}

bool isMaterialResource(const IResource *resource) { return resource && resource->GetType() == EResourceType::Material; }

// Work of a resource: a material resource's quantity when positive (else an empty text), hours
// for any other.
QVariant resourceWorkResult(double work, const IResource *resource) {
    if (isMaterialResource(resource))
        return work > 0 ? QVariant(work) : QVariant(QString());
    return CBaseUsageTimesModel::hoursText(work);
}

}  // namespace

QVariant CResourceUsageTimesModel::detailData(const QModelIndex &index) const { return cachedValue(index); }

void CResourceUsageTimesModel::computeRowValues(int rowKind, const DBOID &id, int first, int count,
                                                RowValues &values) const {
    const std::vector<int> kinds = shownKinds();
    // The vectors are sized before the early returns, so an invalid id or a lost object gives
    // blank cells, and rowValues can write by column without growing them.
    for (int kind : kinds)
        values[std::size_t(kind)].assign(std::size_t(count), QVariant());
    IProject *model = project();
    if (!model || !isValid(id))
        return;
    const PeriodColumns starts(columnStarts(first, count));
    if (rowKind == UsageResourceRow) {
        if (const IResource *resource = model->GetResource(id)) {
            const QList<IAssignment *> &list = resource->GetAssignments();
            rowValues(std::vector<IAssignment *>(list.begin(), list.end()), resource, true, starts, kinds, values);
        }
    } else if (rowKind == UsageAssignmentRow) {
        if (IAssignment *assignment = model->GetAssignment(id))
            rowValues({assignment}, assignment->GetResource(), false, starts, kinds, values);
    }
}

void CResourceUsageTimesModel::rowValues(const std::vector<IAssignment *> &assignments, const IResource *resource,
                                         bool resourceRow, const PeriodColumns &starts,
                                         const std::vector<int> &kinds, RowValues &values) const {
    // Only the flagged values are summed. An assignment row has no availability to compare with,
    // so those two kinds do not request Work on its behalf; it is still summed when the work
    // section itself is shown.
    bool wanted[AssignmentPeriodValues::Count] = {};
    for (int kind : kinds) {
        if (!resourceRow && (kind == OverallocationSection || kind == RemainingAvailabilitySection))
            continue;
        const Value value = resourceValueOfKind(kind);
        if (value != AssignmentPeriodValues::Count)
            wanted[value] = true;
    }
    const std::size_t columns = starts.count();
    std::vector<double> sums[AssignmentPeriodValues::Count];
    for (auto &sum : sums)
        sum.assign(columns, 0.0);
    for (const IAssignment *assignment : assignments) {
        const AssignmentPeriodValues periods(*assignment, starts, wanted);
        for (int v = 0; v < AssignmentPeriodValues::Count; ++v)
            if (wanted[v])
                for (std::size_t c = 0; c < columns; ++c)
                    sums[v][c] += periods.values[v][c];
    }
    const ICalendar *calendar = resource ? resource->GetCalendar() : nullptr;
    const bool material = isMaterialResource(resource);
    for (int kind : kinds) {
        std::vector<QVariant> &out = values[std::size_t(kind)];
        // For a kind without a period value this is Count, one past the end of sums; the default
        // branch below must therefore not read sums.
        const Value value = resourceValueOfKind(kind);
        for (std::size_t c = 0; c < columns; ++c) {
            switch (kind) {
            case WorkSection:
            case ActualWorkSection:
                out[c] = resourceWorkResult(sums[value][c], resource);
                break;
            case CumulativeWorkSection:
                // On an assignment row a zero total stays blank, while a resource row also formats
                // the zero.
                if (resourceRow || sums[value][c] != 0)
                    out[c] = resourceWorkResult(sums[value][c], resource);
                break;
            case CostSection:
                out[c] = numberText(sums[value][c]);
                break;
            case OverallocationSection:
            case RemainingAvailabilitySection: {
                if (!resourceRow || material || !calendar)
                    break;
                const double work = sums[value][c];
                // Max units are a percentage: 200 units over 8 working hours give 16 available
                // hours, so 20 hours of work show 4 as overallocation and 10 hours leave 6
                // remaining. The period ends at the next column's start, so starts needs one
                // boundary more than there are columns.
                const double available =
                    resource->GetMaxUnits() * double(calendar->workTimeBetween(starts.starts[c], starts.starts[c + 1]).value()) / 100.0;
                // Work equal to the availability leaves both kinds blank, and a column never fills
                // both.
                if (kind == OverallocationSection && work > available)
                    out[c] = hoursText(work - available);
                else if (kind == RemainingAvailabilitySection && work < available)
                    out[c] = hoursText(available - work);
                break;
            }
            case OvertimeWorkSection:
            case ActualOvertimeWorkSection:
            case PlannedOvertimeShareSection:
                out[c] = hoursText(sums[value][c]);
                break;
            default:
                break;
            }
        }
    }
}
