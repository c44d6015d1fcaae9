// A task's time-phased sums over its assignments and child tasks, and its percent-complete series.

#include <algorithm>
#include <cstdio>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"

namespace FPM {

namespace {

// Deeper outlines than this are taken as a loop and not summed.
constexpr int MaxOutlineDepth = 1000;

// Resource type 0 is the work type of the file.
bool isWorkResource(const CAssignment *a) { return a->GetResource() && a->GetResource()->GetType() == 0; }

}  // namespace

bool CTask::sumWork(TTime from, TTime to, CDuration &out, int depth, CTimephasedCache<CDuration> &cache,
                    TAssignmentWork ofAssignment, TTaskWork ofChild) {
    if (cache.Lookup(from, to, out))
        return true;
    const CDuration zero(0.0, m_Work.getUnits(), project());
    out = zero;
    if (depth > MaxOutlineDepth)
        return false;
    bool found = false;
    CDuration scratch = zero;
    for (CAssignment *a : m_assignments.GetVector()) {
        if (!isWorkResource(a))
            continue;
        scratch = zero;
        if ((a->*ofAssignment)(from, to, scratch)) {
            out += scratch.getDuration();
            found = true;
        }
    }
    for (CTask *child : m_children) {
        scratch = zero;
        if ((child->*ofChild)(from, to, scratch, depth + 1)) {
            out += scratch.getDuration();
            found = true;
        }
    }
    if (found)
        cache.Insert(from, to, out);
    return found;
}

bool CTask::sumMoney(TTime from, TTime to, double &out, int depth, CTimephasedCache<double> &cache,
                     TAssignmentMoney ofAssignment, TTaskMoney ofChild) {
    if (cache.Lookup(from, to, out))
        return true;
    out = 0.0;
    if (depth > MaxOutlineDepth)
        return false;
    bool found = false;
    for (CAssignment *a : m_assignments.GetVector()) {
        double value = 0.0;
        if ((a->*ofAssignment)(from, to, value)) {
            out += value;
            found = true;
        }
    }
    for (CTask *child : m_children) {
        double value = 0.0;
        if ((child->*ofChild)(from, to, value, depth + 1)) {
            out += value;
            found = true;
        }
    }
    if (found)
        cache.Insert(from, to, out);
    return found;
}

bool CTask::GetWorkTP(TTime from, TTime to, CDuration &out, int depth) {
    return sumWork(from, to, out, depth, m_cacheWork, &CAssignment::GetWorkTP, &CTask::GetWorkTP);
}

bool CTask::GetRegularWorkTP(TTime from, TTime to, CDuration &out, int depth) {
    return sumWork(from, to, out, depth, m_cacheRegularWork, &CAssignment::GetRegularWorkTP, &CTask::GetRegularWorkTP);
}

bool CTask::GetRegularCompletedWorkTP(TTime from, TTime to, CDuration &out, int depth) {
    return sumWork(from, to, out, depth, m_cacheRegularCompletedWork, &CAssignment::GetRegularCompletedWorkTP,
                   &CTask::GetRegularCompletedWorkTP);
}

bool CTask::GetCumulativeWorkTP(TTime from, TTime to, CDuration &out, int depth) {
    return sumWork(from, to, out, depth, m_cacheCumulativeWork, &CAssignment::GetCumulativeWorkTP,
                   &CTask::GetCumulativeWorkTP);
}

bool CTask::GetActualWorkTP(TTime from, TTime to, CDuration &out, int depth) {
    return sumWork(from, to, out, depth, m_cacheActualWork, &CAssignment::GetActualWorkTP, &CTask::GetActualWorkTP);
}

bool CTask::GetCostTP(TTime from, TTime to, double &out, int depth) {
    return sumMoney(from, to, out, depth, m_cacheCost, &CAssignment::GetAccruedCostTP, &CTask::GetCostTP);
}

bool CTask::GetCumulativeCostTP(TTime from, TTime to, double &out, int depth) {
    return sumMoney(from, to, out, depth, m_cacheCumulativeCost, &CAssignment::GetAccruedCumulativeCostTP,
                    &CTask::GetCumulativeCostTP);
}

bool CTask::GetActualCostTP(TTime from, TTime to, double &out, int depth) {
    return sumMoney(from, to, out, depth, m_cacheActualCost, &CAssignment::GetAccruedActualCostTP,
                    &CTask::GetActualCostTP);
}

void CTask::TPDataPercentComplete(TTime from, TTime to) {
    CDuration work(0.0, m_Work.getUnits(), project());
    GetWorkTP(m_Start, m_Finish, work);
    const double total = work.getMinutes();
    TTime t = from;
    while (t < to) {
        TSpan step = 0;
        CTimephasedData::eUnit unit = CTimephasedData::eMinute;
        CTimephasedData::GetIncrement(t, to, step, unit);
        if (step <= 0)
            break;
        auto *record = new CTimephasedData;
        record->m_type = 10;
        record->m_uid = m_TaskUID;
        record->m_start = t;
        t += step;
        record->m_finish = t;
        record->m_unit = unit;
        const bool hasWork = std::any_of(m_assignments.GetVector().begin(), m_assignments.GetVector().end(),
                                         [&](const CAssignment *a) {
                                             return a->GetWorkingPeriods().PeriodsExist(record->m_start, t);
                                         });
        double percent = 0.0;
        if (hasWork && total > 0.0) {
            CDuration completed(0.0, m_Work.getUnits(), project());
            GetRegularCompletedWorkTP(record->m_start, t, completed);
            percent = completed.getMinutes() * 100.0 / total;
        }
        char text[64] = "32768";
        if (percent > 0.0)
            std::snprintf(text, sizeof text, "%.2f", percent);
        record->m_value.assign(text, text + std::char_traits<char>::length(text));
        m_records.Add(record);
    }
}

void CTask::InitTPDataPercentComplete() {
    CDuration work(0.0, m_Work.getUnits(), project());
    GetWorkTP(m_Start, m_Finish, work);
    if (work.getMinutes() <= 0.0)
        return;
    const TTime stop = m_Stop;
    if (m_splits.empty()) {
        TPDataPercentComplete(m_Start, stop);
        return;
    }
    for (std::size_t i = 0; i < m_splits.size(); ++i) {
        const auto &r = m_splits[i];
        if (i > 0 && m_splits[i - 1].second < stop)
            TPDataPercentComplete(m_splits[i - 1].second, r.first < stop ? r.first : stop);
        if (r.first < stop)
            TPDataPercentComplete(r.first, std::min(r.second, stop));
    }
}

}  // namespace FPM
