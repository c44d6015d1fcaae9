#pragma once
// The values of one assignment in consecutive periods, as the time-phased grids sum them: one
// walk per assignment for a block of columns. Columns outside the assignment's span (its task's
// and its own dates, its recorded actual overtime) are 0 without asking the assignment; the
// cumulative work continues from the column before.

#include <QDateTime>

#include <vector>

class IAssignment;

// The bounds of consecutive periods with their dates (compared without time-zone conversions).
struct PeriodColumns {
    explicit PeriodColumns(std::vector<QDateTime> bounds);
    std::vector<QDateTime> starts;  // one more than the columns
    std::vector<QDate> dates;       // the date of each bound
    std::size_t count() const { return starts.empty() ? 0 : starts.size() - 1; }
};

struct AssignmentPeriodValues {
    enum Value { Work, ActualWork, Cumulative, Cost, ActualCost, Overtime, ActualOvertime, PlannedOvertime, Count };

    // wanted[v]: whether value v is needed.
    AssignmentPeriodValues(const IAssignment &assignment, const PeriodColumns &columns, const bool *wanted);

    std::vector<double> values[Count];  // per column, empty when not wanted
};
