#include "plugins/foreignimport/model/Availabilities.h"

#include <QDateTime>

#include <algorithm>

namespace FPM {

CAvailabilities::Clock CAvailabilities::SystemClock() {
    return [] { return static_cast<TTime>(QDateTime::currentSecsSinceEpoch()); };
}

void CAvailabilities::GetAvailability(TTime &from, TTime &to, const Clock &clock) const {
    from = 0;
    to = 0;
    if (m_items.empty())
        return;
    const TTime now = clock();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->GetTimeStamp() > now) {
            from = i == 0 ? 0 : m_items[i - 1]->GetTimeStamp();
            to = m_items[i]->GetTimeStamp();
            return;
        }
    }
    from = m_items.back()->GetTimeStamp();
}

bool CAvailabilities::GetAvailabilityTP(TTime start, TTime finish, int &percent) const {
    if (m_items.empty())
        return false;
    finish = std::min(finish, m_items.back()->GetTimeStamp());
    start = std::max(start, m_items.front()->GetTimeStamp());
    if (finish <= start)
        return false;
    double sum = 0.0;
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        const TTime segmentStart = std::max(start, m_items[i - 1]->GetTimeStamp());
        const TTime segmentEnd = std::min(finish, m_items[i]->GetTimeStamp());
        if (segmentStart < segmentEnd)
            sum += static_cast<double>(segmentEnd - segmentStart) * 0.01 * m_items[i]->GetAvailabilityUnit();
    }
    percent = static_cast<int>(sum / static_cast<double>(finish - start) + 0.5);
    return true;
}

}  // namespace FPM
