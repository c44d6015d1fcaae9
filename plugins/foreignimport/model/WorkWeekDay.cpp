#include "plugins/foreignimport/model/WorkWeekDay.h"

#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

CWeekDay *CWorkWeekDay::CreateWeekDay(TTime date) const {
    auto *day = new CWeekDay;
    day->SetShift(1, 0, 0);
    day->SetShift(2, 0, 0);
    const int count = m_shiftCount < 0 ? 0 : (m_shiftCount > CShiftSet::Count ? CShiftSet::Count : m_shiftCount);
    day->SetShiftCount(count);
    day->SetWorking(m_shiftCount != 0);
    day->SetDay(civil::Weekday(date) + 1);
    for (int i = 1; i <= count; ++i)
        day->SetShift(i, m_shifts.get(i)->GetStart(), m_shifts.get(i)->GetFinish());
    return day;
}

}  // namespace FPM
