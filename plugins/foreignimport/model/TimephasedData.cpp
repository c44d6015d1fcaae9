#include "plugins/foreignimport/model/TimephasedData.h"

namespace FPM {

int CTimephasedData::GetType() const {
    if (m_type >= 0 && m_type <= 10)
        return m_type + 1;
    if (m_type >= 11 && m_type <= 71)
        return m_type + 5;
    return -1;
}

int CTimephasedData::GetUnit() const {
    switch (m_unit) {
    case eMinute: return 0;
    case eHour: return 1;
    case eDay: return 2;
    case eWeek: return 3;
    case eMonth: return 5;
    case eYear: return 8;
    default: return -1;
    }
}

void CTimephasedData::GetIncrement(TTime start, TTime finish, TSpan &increment, eUnit &unit) {
    constexpr TSpan year = 365 * SecondsPerDay;
    const TSpan d = finish - start;
    if (d >= year) {
        increment = year;
        unit = eYear;
    } else if (d >= SecondsPerDay) {
        increment = SecondsPerDay;
        unit = eDay;
    } else if (d >= 3600) {
        increment = 3600;
        unit = eHour;
    } else if (d >= 60) {
        increment = 60;
        unit = eMinute;
    } else {
        increment = d;
        unit = eMinute;
    }
}

}  // namespace FPM
