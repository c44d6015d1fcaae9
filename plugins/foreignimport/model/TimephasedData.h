#pragma once

// One record of a time-phased series as it is handed out: series type, owner, step window, step
// unit and the value as text.

#include <string>

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

class CTimephasedData {
public:
    enum eUnit { eMinute = 0, eHour = 1, eDay = 2, eWeek = 3, eMonth = 4, eYear = 5 };

    // The external type code: internal 0..10 give 1..11, 11..71 give 16..76, others -1.
    int GetType() const;
    // The external unit code: 0, 1, 2, 3 stay, 4 gives 5, 5 gives 8, others -1.
    int GetUnit() const;

    // The step for a series over [start, finish]: a year of 365 days, a day, an hour or a minute,
    // the largest that fits in the window; a window under a minute is one step. Weeks and months
    // are never chosen. Callers ask again with the rest of the window at every step.
    static void GetIncrement(TTime start, TTime finish, TSpan &increment, eUnit &unit);

    int m_type = 0;
    int m_uid = 0;
    TTime m_start = 0;
    TTime m_finish = 0;
    int m_unit = eMinute;
    std::wstring m_value;
};

}  // namespace FPM
