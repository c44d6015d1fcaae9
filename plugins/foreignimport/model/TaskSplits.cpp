// How a task learns its split stretches and complete-through date from its assignments' stored
// interval sets.

#include <cmath>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Task.h"

namespace FPM {

void CTask::CalculateWorkingPeriods(CAssignment *) {
    // The task keeps no working periods of its own.
}

void CTask::CalculateSplitIntervals(CAssignment *a) {
    if (GetIsMilestone())
        return;
    CAssignSplit *data = a->GetAssignSplits();
    const std::vector<CAssignInterval> &completed = *data->GetCompletedIntervals();
    const std::vector<CAssignInterval> &remaining = *data->GetRemainingIntervals();
    const CPeriodList &working = a->GetWorkingPeriods();
    const std::size_t nC = completed.size();
    const std::size_t nR = remaining.size();
    const TSpan wc = data->GetWorkCompleted2();
    const TSpan wr = data->GetWorkRemaining2();
    const TTime sBase = GetTaskIgnoresResCals() ? m_Start : a->GetStart();
    const TTime fBase = GetTaskIgnoresResCals() ? m_Finish : a->GetFinish();
    const TTime aStart = a->GetStart();
    const TTime aFinish = a->GetFinish();

    auto addAll = [this](const CPeriodList &list) {
        for (const CPeriod &p : list.GetVector())
            splits::AddInterval(m_splitRanges, p);
    };

    if (nC >= 1 && wc > 0 && nR >= 1 && wr > 0) {
        const TTime t1 = working.IncrementTime(sBase, wc, false);
        const TTime t2 = working.DecrementTime(fBase, wr, true);
        if (t1 == t2 && remaining.front().GetValue() > 0) {
            // No gap between the parts: one set, the remaining part counted on from the end of
            // the completed one.
            std::vector<CAssignInterval> joined(completed.begin(), completed.end() - 1);
            const TSpan base = completed.back().GetToTime();
            for (const CAssignInterval &r : remaining)
                joined.emplace_back(base + r.GetToTime(), *r.GetWorkAmmount(), r.GetValue());
            addAll(splits::PeriodsFromIntervals(working, aStart, joined));
        } else {
            CPeriodList parts = splits::PeriodsFromIntervals(working, aStart, completed);
            const CPeriodList rest = splits::PeriodsFromIntervals(working, t2, remaining);
            for (const CPeriod &p : rest.GetVector())
                splits::AddInterval(parts, p);
            addAll(parts);
        }
    } else if (nR == 0 && nC >= 1 && wr > 0) {
        const TTime t1 = working.IncrementTime(aStart, wc, false);
        const TTime t2 = working.DecrementTime(aFinish, wr, true);
        if (splits::HasSplits(completed) || t1 != t2) {
            CPeriodList parts = splits::PeriodsFromIntervals(working, aStart, completed);
            if (t1 == m_Resume)
                splits::AddInterval(parts, CPeriod(m_Stop, aFinish, 0));
            else
                splits::AddInterval(parts, CPeriod(t2, aFinish, 0));
            addAll(parts);
        }
    } else if (nC == 0 && wc == 0 && nR >= 1 && wr > 0) {
        CPeriodList parts = splits::PeriodsFromIntervals(working, aStart, remaining);
        if (wr != remaining.back().GetToTime())
            splits::AddInterval(parts, CPeriod(working.DecrementTime(aFinish, wr, true), aFinish, 0));
        addAll(parts);
    } else if (nC >= 1 && wc > 0 && nR == 0 && wr == 0) {
        if (splits::HasSplits(completed) && !m_splitRanges.IsEmpty()) {
            CPeriodList parts = splits::PeriodsFromIntervals(working, aStart, completed);
            if (wc != completed.back().GetToTime())
                splits::AddInterval(parts, CPeriod(aStart, working.IncrementTime(aStart, wc, false), 0));
            addAll(parts);
        }
    } else if (nC == 0 && wc == 0 && nR == 0 && wr > 0) {
        const TTime t = working.DecrementTime(aFinish, wr, true);
        if (!m_splitRanges.IsEmpty() && t != m_Start)
            splits::AddInterval(m_splitRanges, CPeriod(t, aFinish, 0));
    } else if (nC == 0 && wc == 0 && nR == 0 && wr == 0) {
        // No time-phased data: the complete-through date stays as it is.
        return;
    }
    m_CompleteThrough = working.IncrementTime(sBase, wc, false);
}

void CTask::ProcessFinalSplits() {
    m_splits.clear();
    for (const CPeriod &p : m_splitRanges.GetVector())
        splits::ProcessSplitInterval(p.GetStart(), p.GetFinish(), m_splits);
    m_splitRanges.GetVector().clear();
}

void CTask::CalculateCompleteThrough() {
    if (!((m_PercentageComplete > 0 && m_CompleteThrough <= m_Start) || !m_children.empty()))
        return;
    const CPeriodList whole(m_Start, m_Finish);
    // 64-bit throughout: a long task at a high percentage overflows 32 bits.
    const TSpan length = whole.GetLength();
    const TSpan product = length * static_cast<TSpan>(m_PercentageComplete);
    const auto elapsed = static_cast<TSpan>(std::trunc(static_cast<double>(product) / 100.0));
    m_CompleteThrough = whole.IncrementTime(m_Start, elapsed, false);
}

}  // namespace FPM
