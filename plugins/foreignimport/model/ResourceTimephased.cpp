// A resource's time-phased sums, availability and allocation.

#include <algorithm>
#include <set>

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Resources.h"

namespace FPM {

CProject *CResource::project() const { return m_parent ? m_parent->GetParent() : nullptr; }

CDuration CResource::zeroWork() const { return CDuration(0.0, m_Work.getUnits(), project()); }

bool CResource::sumWork(TTime from, TTime to, CDuration &out, CTimephasedCache<CDuration> &cache,
                        bool (CAssignment::*op)(TTime, TTime, CDuration &)) {
    if (cache.Lookup(from, to, out))
        return true;
    if (m_assignments.GetCount() == 0)
        return false;
    out = zeroWork();
    bool found = false;
    for (CAssignment *a : m_assignments.GetVector()) {
        CDuration value = zeroWork();
        if ((a->*op)(from, to, value)) {
            out += value.getDuration();
            found = true;
        }
    }
    if (found)
        cache.Insert(from, to, out);
    return found;
}

bool CResource::sumMoney(TTime from, TTime to, double &out, CTimephasedCache<double> &cache,
                         bool (CAssignment::*op)(TTime, TTime, double &)) {
    if (cache.Lookup(from, to, out))
        return true;
    if (m_assignments.GetCount() == 0)
        return false;
    out = 0.0;
    bool found = false;
    for (CAssignment *a : m_assignments.GetVector()) {
        double value = 0.0;
        if ((a->*op)(from, to, value)) {
            out += value;
            found = true;
        }
    }
    if (found)
        cache.Insert(from, to, out);
    return found;
}

bool CResource::GetWorkTP(TTime from, TTime to, CDuration &out) {
    return sumWork(from, to, out, m_cacheWork, &CAssignment::GetWorkTP);
}
bool CResource::GetRegularWorkTP(TTime from, TTime to, CDuration &out) {
    return sumWork(from, to, out, m_cacheRegularWork, &CAssignment::GetRegularWorkTP);
}
bool CResource::GetRemainingWorkTP(TTime from, TTime to, CDuration &out) {
    return sumWork(from, to, out, m_cacheRemainingWork, &CAssignment::GetRemainingWorkTP);
}
bool CResource::GetActualWorkTP(TTime from, TTime to, CDuration &out) {
    return sumWork(from, to, out, m_cacheActualWork, &CAssignment::GetActualWorkTP);
}
bool CResource::GetCumulativeWorkTP(TTime from, TTime to, CDuration &out) {
    return sumWork(from, to, out, m_cacheCumulativeWork, &CAssignment::GetCumulativeWorkTP);
}
bool CResource::GetCostTP(TTime from, TTime to, double &out) {
    return sumMoney(from, to, out, m_cacheCost, &CAssignment::GetAccruedCostTP);
}
bool CResource::GetActualCostTP(TTime from, TTime to, double &out) {
    return sumMoney(from, to, out, m_cacheActualCost, &CAssignment::GetAccruedActualCostTP);
}
bool CResource::GetCumulativeCostTP(TTime from, TTime to, double &out) {
    return sumMoney(from, to, out, m_cacheCumulativeCost, &CAssignment::GetCumulativeCostTP);
}

bool CResource::GetAvailabilityTP(TTime from, TTime to, int &out) {
    if (m_cacheAvailability.Lookup(from, to, out))
        return true;
    if (m_availabilities.GetCount() > 0) {
        if (!m_availabilities.GetAvailabilityTP(from, to, out))
            return false;
    } else {
        out = static_cast<int>(m_MaxUnits + 0.5);
    }
    m_cacheAvailability.Insert(from, to, out);
    return true;
}

bool CResource::GetWorkAvailabilityTP(TTime from, TTime to, CDuration &out) {
    if (from > to || !m_calendar)
        return false;
    if (m_cacheWorkAvailability.Lookup(from, to, out))
        return true;
    int availability = 0;
    if (!GetAvailabilityTP(from, to, availability))
        return false;
    const TSpan seconds = m_calendar->CalculateIntersectTime(from, to);
    if (seconds <= 0)
        return false;
    out = CDuration(static_cast<double>(seconds) * availability / 360000.0, CTimeUnit(CTimeUnit::eWorkHours),
                    project());
    m_cacheWorkAvailability.Insert(from, to, out);
    return true;
}

bool CResource::GetRemainingAvailabilityTP(TTime from, TTime to, CDuration &out) {
    if (from > to)
        return false;
    if (m_cacheRemainingAvailability.Lookup(from, to, out))
        return true;
    if (!GetWorkAvailabilityTP(from, to, out))
        return false;
    CDuration work = zeroWork();
    if (GetWorkTP(from, to, work))
        out -= std::min(out.getDuration(), work.getDuration());
    m_cacheRemainingAvailability.Insert(from, to, out);
    return true;
}

bool CResource::GetOverAllocationTP(TTime from, TTime to, CDuration &out) {
    if (from > to)
        return false;
    if (m_cacheOverAllocation.Lookup(from, to, out))
        return true;
    if (!GetWorkTP(from, to, out))
        return false;
    CDuration available = zeroWork();
    if (GetWorkAvailabilityTP(from, to, available))
        out -= std::min(out.getDuration(), available.getDuration());
    m_cacheOverAllocation.Insert(from, to, out);
    return true;
}

bool CResource::GetOverAllocatedTP(TTime from, TTime to, bool &out) {
    if (from > to)
        return false;
    if (m_cacheOverAllocated.Lookup(from, to, out))
        return true;
    CDuration over = zeroWork();
    if (!GetOverAllocationTP(from, to, over))
        return false;
    out = over.getDuration() > 0.0;
    m_cacheOverAllocated.Insert(from, to, out);
    return true;
}

bool CResource::GetPercentageAllocationTP(TTime from, TTime to, int &out) {
    if (from > to)
        return false;
    if (m_cachePercentageAllocation.Lookup(from, to, out))
        return true;
    CDuration available = zeroWork();
    if (!GetWorkAvailabilityTP(from, to, available) || available.getDuration() < 0.0001)
        return false;
    CDuration work = zeroWork();
    if (!GetWorkTP(from, to, work))
        return false;
    out = static_cast<int>(work.getDuration() * 100.0 / available.getDuration() + 0.5);
    m_cachePercentageAllocation.Insert(from, to, out);
    return true;
}

bool CResource::GetPeakUnitsTP(TTime from, TTime to, int &out) {
    if (m_cachePeakUnits.Lookup(from, to, out))
        return true;
    if (m_assignments.GetCount() == 0)
        return false;
    std::set<TTime> bounds;
    for (CAssignment *a : m_assignments.GetVector()) {
        const CPeriodList &working = a->GetWorkingPeriods();
        CAssignSplit &sets = *a->GetAssignSplits();
        bounds.insert(a->GetStart());
        if (sets.GetCompletedIntervals()->empty())
            bounds.insert(a->GetCompleteThrough());
        for (const CAssignInterval &i : *sets.GetCompletedIntervals())
            bounds.insert(working.IncrementTime(a->GetStart(), i.GetToTime(), false));
        bounds.insert(a->GetRemainStart());
        if (sets.GetRemainingIntervals()->empty())
            bounds.insert(a->GetFinish());
        for (const CAssignInterval &i : *sets.GetRemainingIntervals())
            bounds.insert(working.IncrementTime(a->GetRemainStart(), i.GetToTime(), false));
    }
    if (bounds.size() < 2)
        return false;
    double peak = 0.0;
    bool found = false;
    for (auto p = bounds.begin(), q = std::next(p); q != bounds.end(); ++p, ++q) {
        const TTime a = std::max(*p, from);
        const TTime b = std::min(*q, to);
        if (a >= b)
            continue;
        double sum = 0.0;
        for (CAssignment *assignment : m_assignments.GetVector()) {
            double units = 0.0;
            if (assignment->GetPeakUnitsTP(a, b, units)) {
                sum += units;
                found = true;
            }
        }
        peak = std::max(peak, sum);
    }
    if (!found)
        return false;
    out = static_cast<int>(peak + 0.5);
    m_cachePeakUnits.Insert(from, to, out);
    return true;
}

int CResource::GetPercentWorkComplete() const {
    if (m_Work.getDuration() == 0.0 || (m_globalUID & 0xFFFF) == 0)
        return 0;
    return static_cast<int>(m_ActualWork.getDuration() / m_Work.getDuration() * 100.0 + 0.5);
}

CDuration CResource::GetWorkVariance() const {
    if ((m_globalUID & 0xFFFF) != 0 && m_Type != 2)
        return m_Work - m_BaselineWork;
    return zeroWork();
}

double CResource::GetCostVariance() const {
    if (m_Type != 2)
        return m_ActualCost + m_RemainingCost - m_BaselineCost;
    double total = 0.0;
    for (const CAssignment *a : m_assignments.GetVector())
        total += a->GetCost();
    return total;
}

}  // namespace FPM
