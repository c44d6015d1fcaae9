// An assignment's time-phased work records, step by step over a window or over the worked parts
// of its task.

#include <algorithm>
#include <cstdio>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Task.h"

namespace FPM {

void CAssignment::appendRecords(int type, TSeries series, TTime from, TTime to) {
    TTime cur = from;
    while (cur < to) {
        TSpan step = 0;
        CTimephasedData::eUnit unit = CTimephasedData::eMinute;
        CTimephasedData::GetIncrement(cur, to, step, unit);
        if (step <= 0)
            break;
        auto *record = new CTimephasedData;
        record->m_type = type;
        record->m_uid = m_UID;
        record->m_start = cur;
        record->m_finish = cur + step;
        record->m_unit = unit;
        CDuration value(0.0, CTimeUnit(CTimeUnit::eWorkHours), GetProject());
        (this->*series)(record->m_start, record->m_finish, value);
        if (working().PeriodsExist(record->m_start, record->m_finish)) {
            long hours = 0, minutes = 0, seconds = 0;
            Duration2Interval(value.getMinutes(), hours, minutes, seconds);
            char text[64];
            std::snprintf(text, sizeof text, "PT%ldH%ldM%ldS", hours, minutes, seconds);
            record->m_value.assign(text, text + std::char_traits<char>::length(text));
        }
        m_records.Add(record);
        cur = record->m_finish;
    }
}

void CAssignment::TPDataRemainingWork(TTime from, TTime to) {
    appendRecords(0, &CAssignment::GetRemainingWorkTP, from, to);
}

void CAssignment::TPDataActualWork(TTime from, TTime to) { appendRecords(1, &CAssignment::GetActualWorkTP, from, to); }

void CAssignment::TPDataActualOvertimeWork(TTime from, TTime to) {
    appendRecords(2, &CAssignment::GetActualOvertimeWorkTP, from, to);
}

void CAssignment::initActualParts(const std::function<void(TTime, TTime)> &run) {
    const TSplitList &parts = m_task->GetSplits();
    if (parts.empty()) {
        run(m_Start, m_RemainStart);
        return;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && parts[i - 1].second < m_RemainStart)
            run(parts[i - 1].second, std::min(parts[i].first, m_RemainStart));
        if (parts[i].first < m_RemainStart)
            run(parts[i].first, std::min(parts[i].second, m_RemainStart));
    }
}

void CAssignment::initActualSeries(int type, TSeries series) {
    initActualParts([&](TTime from, TTime to) { appendRecords(type, series, from, to); });
}

void CAssignment::TPDataActualCost(TTime from, TTime to) {
    TTime cur = from;
    while (cur < to) {
        TSpan step = 0;
        CTimephasedData::eUnit unit = CTimephasedData::eMinute;
        CTimephasedData::GetIncrement(cur, to, step, unit);
        if (step <= 0)
            break;
        auto *record = new CTimephasedData;
        record->m_type = 5;
        record->m_uid = m_UID;
        record->m_start = cur;
        record->m_finish = cur + step;
        record->m_unit = unit;
        double value = 0.0;
        GetActualCostTP(record->m_start, record->m_finish, value);
        if (working().PeriodsExist(record->m_start, record->m_finish)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", value);
            record->m_value.assign(text, text + std::char_traits<char>::length(text));
        }
        m_records.Add(record);
        cur = record->m_finish;
    }
}

void CAssignment::InitTPDataActualCost() {
    if (!m_task || !m_resource)
        return;
    double total = 0.0;
    if (!GetActualCostTP(m_Start, m_Finish, total) || total <= 0.0)
        return;
    initActualParts([this](TTime from, TTime to) { TPDataActualCost(from, to); });
}

void CAssignment::InitTPDataActualWork() {
    if (m_task && m_resource)
        initActualSeries(1, &CAssignment::GetActualWorkTP);
}

void CAssignment::InitTPDataActualOvertimeWork() {
    if (!m_task || !m_resource)
        return;
    CDuration total = m_zero;
    if (!GetActualOvertimeWorkTP(m_Start, m_Finish, total) || total.getDuration() <= 0.0)
        return;
    initActualSeries(2, &CAssignment::GetActualOvertimeWorkTP);
}

void CAssignment::InitTPDataRemainingWork() {
    if (!m_task || !m_resource)
        return;
    const TSplitList &parts = m_task->GetSplits();
    if (parts.empty()) {
        TPDataRemainingWork(m_RemainStart, m_Finish);
        return;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && parts[i].first > m_RemainStart)
            TPDataRemainingWork(std::max(parts[i - 1].second, m_RemainStart), parts[i].first);
        if (parts[i].second <= m_RemainStart)
            continue;
        TPDataRemainingWork(std::max(parts[i].first, m_RemainStart), parts[i].second);
    }
}

}  // namespace FPM
