#pragma once

// The list arithmetic behind a task's split stretches: turning an interval set of working time
// into calendar stretches, merging a stretch into a sorted period list, and folding a range into
// the task's final split list.

#include <utility>
#include <vector>

#include "plugins/foreignimport/model/AssignInterval.h"
#include "plugins/foreignimport/model/PeriodList.h"

namespace FPM {

// The final split list of a task: (start, finish) pairs sorted by start.
using TSplitList = std::vector<std::pair<TTime, TTime>>;

namespace splits {

// True when some interval is a split (value exactly 0.0).
bool HasSplits(const std::vector<CAssignInterval> &intervals);

// The calendar stretches of the working (non-split) intervals of a set anchored at t0, laid onto
// the working periods. Each stretch ends where its last interval's work is done (inclusive, so a
// stretch that fills a period ends at its finish); a stretch after a split starts where the split
// ends (not inclusive, so at the next period's start), except that a leading split ends
// inclusively. A set that ends with a split has no closing stretch.
CPeriodList PeriodsFromIntervals(const CPeriodList &working, TTime t0,
                                 const std::vector<CAssignInterval> &intervals);

// Merges the period into a list sorted by start whose periods do not overlap: every period it
// overlaps is absorbed into one period placed where they stood. Periods that only touch it at an
// end stay separate.
void AddInterval(CPeriodList &list, const CPeriod &period);

// Merges the range [start, finish] into the split list: pairs it overlaps or touches become one.
// A range with start after finish is ignored. A trailing empty pair that starts before the range
// gives way to it.
void ProcessSplitInterval(TTime start, TTime finish, TSplitList &list);

}  // namespace splits
}  // namespace FPM
