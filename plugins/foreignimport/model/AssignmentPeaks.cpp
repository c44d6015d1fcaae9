// An assignment's peak units inside a window.

#include <algorithm>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/IntervalWalk.h"
#include "plugins/foreignimport/model/Resource.h"

namespace FPM {

namespace {

// The stored peak when the set is empty and the window has working time, else the largest value
// of the intervals inside the window, each per `divisor`.
bool peakOf(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set, double storedPeak,
            double divisor, TTime from, TTime to, double &out) {
    if (set.empty()) {
        if (from < to && working.GetLength(from, to) > 0) {
            out = storedPeak / divisor;
            return true;
        }
        return false;
    }
    return PeakOfIntervals(working, anchor, set, divisor, from, to, out);
}

}  // namespace

bool CAssignment::GetCompletedPeakTP(TTime from, TTime to, double &out) {
    if (hasNoWork() || from > m_CompleteThrough || to <= m_Start)
        return false;
    if (m_cacheCompletedPeak.Lookup(from, to, out))
        return true;
    if (!peakOf(working(), m_Start, *m_splits.GetCompletedIntervals(), m_splits.GetCompletedPeak(), 100.0,
                from, to, out))
        return false;
    m_cacheCompletedPeak.Insert(from, to, out);
    return true;
}

bool CAssignment::GetRemainingPeakTP(TTime from, TTime to, double &out) {
    if (hasNoWork() || from > m_Finish || to <= m_RemainStart)
        return false;
    if (m_cacheRemainingPeak.Lookup(from, to, out))
        return true;
    if (!peakOf(working(), m_RemainStart, *m_splits.GetRemainingIntervals(), m_splits.GetRemainingPeak(),
                1600.0, from, to, out))
        return false;
    m_cacheRemainingPeak.Insert(from, to, out);
    return true;
}

bool CAssignment::GetPeakUnitsTP(TTime from, TTime to, double &out) {
    if (hasNoWork() || from > m_Finish || to <= m_Start)
        return false;
    if (m_cachePeakUnits.Lookup(from, to, out))
        return true;
    double completed = 0.0;
    double remaining = 0.0;
    const bool hasCompleted = GetCompletedPeakTP(from, to, completed);
    const bool hasRemaining = GetRemainingPeakTP(from, to, remaining);
    if (!hasCompleted && !hasRemaining)
        return false;
    out = hasCompleted && hasRemaining ? std::max(completed, remaining) : hasCompleted ? completed : remaining;
    m_cachePeakUnits.Insert(from, to, out);
    return true;
}

bool CAssignment::GetPeakUnitsForTP(TTime from, TTime to, int &out) {
    if (m_cachePeakUnitsFor.Lookup(from, to, out))
        return true;
    double peak = 0.0;
    const bool found = GetPeakUnitsTP(from, to, peak);
    out = found ? static_cast<int>(peak + 0.5) : 0;
    if (found)
        m_cachePeakUnitsFor.Insert(from, to, out);
    return found;
}

bool CAssignment::GetPercentAllocationTP(TTime from, TTime to, int &out) {
    if (hasNoWork() || !m_resource || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cachePercentAllocation.Lookup(from, to, out))
        return true;
    CDuration available = m_zero;
    // The single-precision 0.001.
    if (!m_resource->GetWorkAvailabilityTP(from, to, available) ||
        available.getDuration() < static_cast<double>(0.001f))
        return false;
    CDuration work = zeroIn(m_Work);
    if (!GetWorkTP(from, to, work))
        return false;
    out = static_cast<int>(work.getDuration() * 100.0 / available.getDuration() + 0.5);
    m_cachePercentAllocation.Insert(from, to, out);
    return true;
}

}  // namespace FPM
