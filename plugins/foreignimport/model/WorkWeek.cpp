#include "plugins/foreignimport/model/WorkWeek.h"

#include <algorithm>

#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

void CWorkWeek::Initialize() {
    m_customDays.Delete();
    const std::int64_t first = std::max(civil::DaysOf(m_start), civil::FirstGeneratedDay);
    const std::int64_t last = std::min(civil::DaysOf(m_finish), civil::LastGeneratedDay);
    for (std::int64_t d = first; d <= last; ++d) {
        const CWorkWeekDay *workDay = m_workWeekDays.GetItem(civil::WeekdayOfDays(d) + 1);
        if (!workDay)
            continue;
        const TTime date = civil::TimeFromDays(d);
        m_customDays.Add({date, workDay->CreateWeekDay(date)});
    }
}

}  // namespace FPM
