#pragma once

// Spreading an assignment's stored interval set over a window of time. Each interval covers the
// working time from the previous interval's to-time (0 for the first) to its own, counted from
// the set's anchor on the working periods, and its amount grows from the previous amount (0 for
// the first) to its own; a window gets each interval's growth in proportion to the working time
// it shares with the interval.

#include <vector>

#include "plugins/foreignimport/model/AssignInterval.h"
#include "plugins/foreignimport/model/WorkingIndex.h"

namespace FPM {

struct CIntervalWalk {
    double sum = 0.0;
    // Whether some interval shared working time with the window.
    bool touched = false;
};

// The amounts of [from, to], each scaled by k (1 for work, 10000 for money). Intervals without
// working time of their own are passed over.
CIntervalWalk WalkIntervals(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set,
                            double k, TTime from, TTime to);

// The largest interval value divided by `divisor` among the intervals that share working time
// with [from, to]; false when none does.
bool PeakOfIntervals(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set,
                     double divisor, TTime from, TTime to, double &out);

// total x (working time of [lo, hi]) / (working time of [a, b]); false when [a, b] has none.
bool ShareOf(const CWorkingIndex &working, double total, TTime a, TTime b, TTime lo, TTime hi, double &out);

}  // namespace FPM
