#include "plugins/foreignimport/model/Calendar.h"

#include <algorithm>

namespace FPM {

namespace {
// 2060-01-01 00:00 UTC: the computations count no working time from there on.
constexpr TTime kFirstTimeOf2060 = 2840140800;
// Saturday 2000-01-01 00:00 UTC.
constexpr TTime kFlatTestDay = 946684800;
// How many base calendars deep a day is looked up; a damaged file may close a circle of them.
constexpr int kMaxBaseDepth = 16;
}  // namespace

CPeriodList CCalendar::GetPeriodList(TTime from, TTime to) const {
    CPeriodList list;
    AppendPeriods(from, to, list);
    return list;
}

void CCalendar::AppendPeriods(TTime from, TTime to, CPeriodList &list) const { appendPeriods(from, to, list, 0); }

void CCalendar::appendPeriods(TTime from, TTime to, CPeriodList &list, int depth) const {
    TTime cursor = from;
    TTime dayEnd = civil::Midnight(from) + SecondsPerDay;
    while (cursor < to) {
        if (dayEnd > to)
            dayEnd = to;
        const TTime midnight = civil::Midnight(cursor);
        if (const CWeekDay *custom = m_customDays.GetItem(midnight)) {
            if (custom->GetShiftCount() > 0)
                custom->AppendPeriods(cursor, dayEnd, list);
        } else {
            const int weekday = civil::Weekday(cursor) + 1;
            if (!m_baseFlags[weekday - 1]) {
                const CWeekDay *day = m_weekDays.GetItem(weekday);
                if (day && day->GetWorking())
                    day->AppendPeriods(cursor, dayEnd, list);
            } else if (m_baseCalendar && depth < kMaxBaseDepth) {
                m_baseCalendar->appendPeriods(cursor, dayEnd, list, depth + 1);
            }
        }
        cursor = dayEnd;
        dayEnd += SecondsPerDay;
    }
}

TSpan CCalendar::CalculateIntersectTime(TTime from, TTime to) const {
    if (from <= 0 || to <= 0 || from >= kFirstTimeOf2060 || to >= kFirstTimeOf2060)
        return 0;
    return GetPeriodList(from, to).GetLength();
}

bool CCalendar::IsFlat24hCalendar() const {
    if (m_customDays.GetCount() != 0)
        return false;
    const CPeriodList day = GetPeriodList(kFlatTestDay, kFlatTestDay + SecondsPerDay);
    return day.GetCount() == 1 && day.GetLength() == SecondsPerDay;
}

void CCalendar::Delete() {
    m_weekDays.DeleteWeekDays();
    m_exceptions.DeleteExceptions();
    m_workWeeks.DeleteWorkWeeks();
}

void CCalendar::TakeOver(CCalendar &other) {
    if (&other == this)
        return;
    Delete();
    m_UID = other.m_UID;
    m_name = other.m_name;
    std::copy(std::begin(other.m_baseFlags), std::end(other.m_baseFlags), std::begin(m_baseFlags));
    m_weekDays.Add(other.m_weekDays);
    m_exceptions.Add(other.m_exceptions);
}

}  // namespace FPM
