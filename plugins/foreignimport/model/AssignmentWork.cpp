// An assignment's work inside a window, from its stored interval sets or, without them, spread
// evenly over its working time.

#include <algorithm>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/IntervalWalk.h"

namespace FPM {

bool CAssignment::GetRemainingWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheRemainingWork.Lookup(from, to, out))
        return true;
    const std::vector<CAssignInterval> &set = *m_splits.GetRemainingIntervals();
    if (set.empty()) {
        const CDuration &remaining = *GetRemainingWork();
        const TTime lo = std::max(from, m_RemainStart);
        const TTime hi = std::min(to, m_Finish);
        double amount = 0.0;
        if (working().GetLength(lo, hi) <= 0 ||
            !ShareOf(working(), remaining.getDuration() - m_RemainingOverTimeWork.getDuration(), m_RemainStart,
                     m_Finish, lo, hi, amount))
            return false;
        out = CDuration(amount, remaining.getUnits(), GetProject());
    } else {
        const CIntervalWalk walk = WalkIntervals(working(), m_RemainStart, set, 1.0, from, to);
        if (!walk.touched)
            return false;
        out = CDuration(walk.sum, m_splits.GetWorkRemaining1()->getUnits(), GetProject());
    }
    m_cacheRemainingWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetRegularCompletedWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_CompleteThrough || to <= m_Start)
        return false;
    if (m_cacheRegularCompletedWork.Lookup(from, to, out))
        return true;
    const std::vector<CAssignInterval> &set = *m_splits.GetCompletedIntervals();
    if (set.empty()) {
        double amount = 0.0;
        if (!ShareOf(working(), m_ActualWork.getDuration(), m_Start, m_CompleteThrough,
                     std::max(from, m_Start), std::min(to, m_CompleteThrough), amount))
            return false;
        out = CDuration(amount, m_ActualWork.getUnits(), GetProject());
    } else {
        const CIntervalWalk walk = WalkIntervals(working(), m_Start, set, 1.0, from, to);
        if (walk.sum == 0.0)
            return false;
        out = CDuration(walk.sum, m_splits.GetWorkCompleted1()->getUnits(), GetProject());
    }
    m_cacheRegularCompletedWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetRegularWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheRegularWork.Lookup(from, to, out))
        return true;
    CDuration completed(0.0, CTimeUnit(CTimeUnit::eWorkHours), GetProject());
    CDuration remaining = completed;
    const bool hasCompleted = GetRegularCompletedWorkTP(from, to, completed);
    const bool hasRemaining = GetRemainingWorkTP(from, to, remaining);
    if (!hasCompleted && !hasRemaining)
        return false;
    out = hasCompleted && hasRemaining ? completed + remaining : hasCompleted ? completed : remaining;
    m_cacheRegularWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetActualOvertimeWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork())
        return false;
    if (m_cacheActualOvertimeWork.Lookup(from, to, out))
        return true;
    if (!(from < m_CompleteThrough && to > m_Start) || m_overtimeIntervals.empty())
        return false;
    const CIntervalWalk walk = WalkIntervals(working(), m_Start, m_overtimeIntervals, 1.0, from, to);
    out = CDuration(walk.sum, m_ActualOvertimeWork.getUnits(), GetProject());
    m_cacheActualOvertimeWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetOverTimeWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheOverTimeWork.Lookup(from, to, out))
        return true;
    bool produced = false;
    if (from < m_CompleteThrough)
        produced = GetActualOvertimeWorkTP(from, to, out);
    if (to > m_CompleteThrough && m_RemainingOverTimeWork.getDuration() != 0.0) {
        const TSpan len = working().GetLength(std::max(from, m_CompleteThrough), to);
        const TSpan total = working().GetLength(m_CompleteThrough, m_Finish);
        if (len > 0 && total > 0) {
            out += m_RemainingOverTimeWork.getDuration() * static_cast<double>(len) / static_cast<double>(total);
            produced = true;
        }
    }
    if (produced)
        m_cacheOverTimeWork.Insert(from, to, out);
    return produced;
}

bool CAssignment::GetWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheWork.Lookup(from, to, out))
        return true;
    if (!GetRegularWorkTP(from, to, out))
        return false;
    CDuration overtime = zeroIn(m_Work);
    if (GetOverTimeWorkTP(from, to, overtime))
        out += overtime.getDuration();
    m_cacheWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetActualWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || from >= m_CompleteThrough || to <= m_Start)
        return false;
    if (m_cacheActualWork.Lookup(from, to, out))
        return true;
    if (!GetRegularCompletedWorkTP(from, to, out))
        return false;
    CDuration overtime = zeroIn(m_ActualOvertimeWork);
    if (GetActualOvertimeWorkTP(from, to, overtime))
        out += overtime.getDuration();
    m_cacheActualWork.Insert(from, to, out);
    return true;
}

bool CAssignment::GetCumulativeWorkTP(TTime from, TTime to, CDuration &out) {
    if (hasNoWork() || to <= m_Start)
        return false;
    if (m_cacheCumulativeWork.Lookup(from, to, out))
        return true;
    if (to < m_Finish) {
        if (!GetWorkTP(m_Start, to, out))
            return false;
    } else {
        out = m_Work;
    }
    m_cacheCumulativeWork.Insert(from, to, out);
    return true;
}

}  // namespace FPM
