#pragma once
// The values of one assignment in consecutive periods, as the time-phased grids sum them: one
// walk per assignment for a block of columns. Columns outside the assignment's span (its task's
// and its own dates, its recorded actual overtime) are 0 without asking the assignment; the
// cumulative work continues from the column before.

#include <QDateTime>

#include <vector>

class IAssignment;

struct AssignmentPeriodValues {
    enum Value { Work, ActualWork, Cumulative, Cost, ActualCost, Overtime, ActualOvertime, PlannedOvertime, Count };

    // starts: the period bounds, one more than the columns; wanted[v]: whether value v is needed.
    AssignmentPeriodValues(const IAssignment &assignment, const std::vector<QDateTime> &starts, const bool *wanted);

    std::vector<double> values[Count];  // per column, empty when not wanted
};
