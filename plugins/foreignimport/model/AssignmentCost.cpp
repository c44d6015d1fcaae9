// An assignment's money inside a window.

#include <algorithm>
#include <limits>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/IntervalWalk.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"

namespace FPM {

namespace {

constexpr double MoneyFactor = 10000.0;

double priced(const CDuration &work, CRate *rate, const CProject *project) {
    return work.getDuration() * rate->GetAmmountPerUnit(work.getUnits(), project);
}

}  // namespace

bool CAssignment::costOfMoneySets(TTime from, TTime to, bool completedOnly, double &out) {
    double total = 0.0;
    bool touched = false;
    const auto addSet = [&](const std::vector<CAssignInterval> &set, const CDuration &whole, TTime anchor, TTime a,
                            TTime b) {
        if (set.empty()) {
            double part = 0.0;
            const TTime lo = std::max(from, a);
            const TTime hi = std::min(to, b);
            if (working().GetLength(lo, hi) > 0 &&
                ShareOf(working(), whole.getDuration() * MoneyFactor, a, b, lo, hi, part)) {
                total += part;
                touched = true;
            }
        } else {
            const CIntervalWalk walk = WalkIntervals(working(), anchor, set, MoneyFactor, from, to);
            total += walk.sum;
            touched = touched || walk.touched;
        }
    };
    if (!completedOnly)
        addSet(*m_splits.GetRemainingIntervals(), *m_splits.GetWorkRemaining1(), m_RemainStart, m_RemainStart,
               m_Finish);
    addSet(*m_splits.GetCompletedIntervals(), *m_splits.GetWorkCompleted1(), m_Start, m_Start, m_RemainStart);
    if (!touched)
        return false;
    out = total;
    return true;
}

bool CAssignment::pricedCost(TTime from, TTime to, bool actual, double &out) {
    CProject *project = GetProject();
    const int tableIndex = m_CostRateTable;
    if (!m_resource || tableIndex < 0 || tableIndex > 4)
        return false;
    CCostRateTable *table = m_resource->GetCostRateTables()->GetAt(tableIndex);
    if (!table || table->GetPayRates()->GetCount() == 0)
        return false;
    const std::vector<CPayRate *> &rates = table->GetPayRates()->GetPayRatesVec();
    const bool perUse = from <= m_Start && m_Start <= to;
    double total = 0.0;
    bool priced_any = false;
    const auto priceWindow = [&](CPayRate *rate, TTime lo, TTime hi) {
        CDuration work(0.0, CTimeUnit(CTimeUnit::eWorkHours), project);
        if (actual) {
            if (GetActualWorkTP(lo, hi, work)) {
                total += priced(work, rate->GetStandardRate(), project);
                priced_any = true;
            }
            return;
        }
        if (GetRegularWorkTP(lo, hi, work)) {
            total += priced(work, rate->GetStandardRate(), project);
            priced_any = true;
        }
        CDuration overtime(0.0, CTimeUnit(CTimeUnit::eWorkHours), project);
        if (GetOverTimeWorkTP(lo, hi, overtime)) {
            total += priced(overtime, rate->GetOvertimeRate(), project);
            priced_any = true;
        }
    };
    if (rates.size() == 1) {
        if (perUse)
            total = static_cast<float>(rates[0]->GetCostPerUse() * m_Percent);
        priceWindow(rates[0], from, to);
    } else {
        if (perUse)
            total = rates[0]->GetCostPerUse() * m_Percent;
        // Each pay rate is in force from the previous one's effective date to its own.
        TTime since = std::numeric_limits<TTime>::min();
        for (std::size_t k = 0; k < rates.size(); ++k) {
            const TTime until =
                k + 1 == rates.size() ? std::numeric_limits<TTime>::max() : rates[k]->GetEffectiveDate();
            const TTime lo = std::max(from, since);
            const TTime hi = std::min(to, until);
            if (lo < hi)
                priceWindow(rates[k], lo, hi);
            since = std::max(since, until);
        }
    }
    if (!priced_any)
        return false;
    out = total;
    return true;
}

bool CAssignment::GetCostTP(TTime from, TTime to, double &out) {
    if (!GetProject() || from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheCost.Lookup(from, to, out))
        return true;
    const bool found = hasNoWork() ? costOfMoneySets(from, to, false, out) : pricedCost(from, to, false, out);
    if (found)
        m_cacheCost.Insert(from, to, out);
    return found;
}

bool CAssignment::GetActualCostTP(TTime from, TTime to, double &out) {
    if (!GetProject() || from >= m_CompleteThrough || to <= m_Start)
        return false;
    if (m_cacheActualCost.Lookup(from, to, out))
        return true;
    const bool found = hasNoWork() ? costOfMoneySets(from, to, true, out) : pricedCost(from, to, true, out);
    if (found)
        m_cacheActualCost.Insert(from, to, out);
    return found;
}

bool CAssignment::GetAccruedCostTP(TTime from, TTime to, double &out) {
    if (from >= m_Finish || to <= m_Start)
        return false;
    if (m_cacheAccruedCost.Lookup(from, to, out))
        return true;
    const int accrual = m_resource ? m_resource->GetAccrueAt() : 2;
    bool found = true;
    if (accrual == 0 || accrual == 1) {
        const TTime at = accrual == 0 ? m_Start : m_Finish;
        if (from <= at && at <= to)
            found = GetCostTP(m_Start, m_Finish, out);
        else
            out = 0.0;
    } else {
        found = GetCostTP(from, to, out);
    }
    if (found)
        m_cacheAccruedCost.Insert(from, to, out);
    return found;
}

bool CAssignment::GetCumulativeCostTP(TTime from, TTime to, double &out) {
    if (to <= m_Start)
        return false;
    if (m_cacheCumulativeCost.Lookup(from, to, out))
        return true;
    if (!GetCostTP(m_Start, to, out))
        return false;
    m_cacheCumulativeCost.Insert(from, to, out);
    return true;
}

bool CAssignment::GetAccruedCumulativeCostTP(TTime from, TTime to, double &out) {
    if (to <= m_Start)
        return false;
    if (m_cacheAccruedCumulativeCost.Lookup(from, to, out))
        return true;
    const int accrual = m_resource ? m_resource->GetAccrueAt() : 2;
    bool found = true;
    if (accrual == 0) {
        found = GetCostTP(m_Start, m_Finish, out);
    } else if (accrual == 1) {
        if (from < m_Finish && to < m_Finish)
            out = 0.0;
        else
            found = GetCostTP(m_Start, m_Finish, out);
    } else {
        found = GetCumulativeCostTP(from, to, out);
    }
    if (found)
        m_cacheAccruedCumulativeCost.Insert(from, to, out);
    return found;
}

bool CAssignment::GetAccruedActualCostTP(TTime from, TTime to, double &out) {
    if (from >= m_CompleteThrough || to <= m_Start)
        return false;
    if (m_cacheAccruedActualCost.Lookup(from, to, out))
        return true;
    bool found = true;
    if (hasNoWork()) {
        found = costOfMoneySets(from, to, true, out);
    } else {
        const int accrual = m_resource ? m_resource->GetAccrueAt() : 2;
        if (accrual == 0) {
            if (from <= m_Start && m_Start <= to)
                found = GetCostTP(m_Start, m_Finish, out);
            else
                out = 0.0;
        } else if (accrual == 1) {
            if (m_task && m_task->GetPercentageComplete() == 100)
                found = GetActualCostTP(from, to, out);
            else
                out = 0.0;
        } else {
            found = GetActualCostTP(from, to, out);
        }
    }
    if (found)
        m_cacheAccruedActualCost.Insert(from, to, out);
    return found;
}

}  // namespace FPM
