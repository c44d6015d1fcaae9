#include "plugins/foreignimport/model/CustomDays.h"

#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

void CCustomDays::Delete() {
    Map days;
    days.swap(m_days);
    for (auto &entry : days)
        delete entry.second;
}

}  // namespace FPM
