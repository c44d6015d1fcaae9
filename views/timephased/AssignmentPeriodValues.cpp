#include "views/timephased/AssignmentPeriodValues.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "views/timephased/BaseUsageTimesModel.h"

namespace {

// Working seconds of the assignment's phases (gaps left out) in [from, to) on its calendar.
double phaseWorkBetween(const IAssignment &assignment, const ICalendar &calendar, const QDateTime &from,
                        const QDateTime &to) {
    double seconds = 0;
    for (const TimePhasePtr &phase : assignment.GetTimePhases()) {
        if (phase->isOfType(ETimePhaseType::Gap))
            continue;
        const QDateTime begin = phase->start < from ? from : phase->start;
        const QDateTime end = phase->finish < to ? phase->finish : to;
        if (begin < end)
            seconds += double(calendar.workTimeBetween(begin, end).value());
    }
    return seconds;
}

}  // namespace

PeriodColumns::PeriodColumns(std::vector<QDateTime> bounds) : starts(std::move(bounds)) {
    dates.reserve(starts.size());
    for (const QDateTime &bound : starts)
        dates.push_back(bound.date());
}

AssignmentPeriodValues::AssignmentPeriodValues(const IAssignment &assignment, const PeriodColumns &columnSet,
                                               const bool *wanted) {
    const std::vector<QDateTime> &starts = columnSet.starts;
    const std::vector<QDate> &dates = columnSet.dates;
    const std::size_t columns = columnSet.count();
    for (int v = 0; v < Count; ++v)
        if (wanted[v])
            values[v].assign(columns, 0.0);
    if (columns == 0)
        return;
    // The days outside of which every value but the cumulative work is 0 (costs accrued at start
    // or end go to the column that starts on that day). Dates, not date-times: comparing them
    // needs no time-zone conversion.
    QDate low = assignment.GetStart().date();
    QDate high = assignment.GetFinish().date();
    if (const ITask *task = assignment.GetTask()) {
        low = std::min(low, task->GetStart().date());
        high = std::max(high, task->GetFinish().date());
    }
    for (const ActualOvertimeWork &overtime : assignment.GetActualOvertimeWorkData()) {
        low = std::min(low, overtime.start.date());
        high = std::max(high, overtime.finish.date());
    }
    if (!wanted[Cumulative] && !(dates.front() <= high && low <= dates.back()))
        return;  // nothing in these columns

    const ICalendar *calendar = nullptr;
    double cumulativeFactor = 0;
    double cumulative = 0;
    if (wanted[Cumulative]) {
        calendar = assignment.GetCalendar();
        cumulativeFactor = assignment.GetUnits() / 100.0;
        const IResource *resource = assignment.GetResource();
        if (resource && resource->GetType() == EResourceType::Material) {
            const double total = double((assignment.GetActualDuration() + assignment.GetRemainingDuration()).value());
            cumulativeFactor = total > 0 ? cumulativeFactor / total : 0.0;
        }
        if (calendar && cumulativeFactor != 0)
            cumulative = CBaseUsageTimesModel::cumulativeWorkUntil(&assignment, starts.front());
    }

    for (std::size_t c = 0; c < columns; ++c) {
        const QDateTime &p0 = starts[c];
        const QDateTime &p1 = starts[c + 1];
        const bool inside = dates[c] <= high && low <= dates[c + 1];
        if (wanted[Cumulative]) {
            if (inside && calendar && cumulativeFactor != 0)
                cumulative += cumulativeFactor * phaseWorkBetween(assignment, *calendar, p0, p1);
            values[Cumulative][c] = cumulative;
        }
        if (!inside)
            continue;
        if (wanted[Work])
            values[Work][c] = assignment.GetWorkInRange(p0, p1);
        if (wanted[ActualWork])
            values[ActualWork][c] = assignment.GetActualWorkInRange(p0, p1);
        if (wanted[Cost])
            values[Cost][c] = assignment.GetCostInRange(p0, p1);
        if (wanted[ActualCost])
            values[ActualCost][c] = assignment.GetActualCostInRange(p0, p1);
        if (wanted[Overtime])
            values[Overtime][c] = assignment.GetOvertimeWorkInRange(p0, p1);
        if (wanted[ActualOvertime])
            values[ActualOvertime][c] = assignment.GetActualOvertimeWorkInRange(p0, p1);
        if (wanted[PlannedOvertime])
            values[PlannedOvertime][c] = assignment.GetAssignedOvertimeWorkInRange(p0, p1);
    }
}
