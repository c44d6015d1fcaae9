#include "plugins/foreignimport/model/Rate.h"

#include "plugins/foreignimport/model/Duration.h"

namespace FPM {

void CRate::SetRateMPP9(double perHour, short fileUnit) { setFromFile(perHour, fileUnit, false); }

void CRate::SetRateMPP12(double perHour, short fileUnit) { setFromFile(perHour, fileUnit, true); }

void CRate::setFromFile(double perHour, short fileUnit, bool keepNegativeUnit) {
    switch (fileUnit) {
    case 1: m_unit = CTimeUnit::eMinutes; m_amount = perHour / 60.0; return;
    case 2: m_unit = CTimeUnit::eHours; m_amount = perHour; return;
    case 3: m_unit = CTimeUnit::eDays; m_amount = perHour * 8.0; return;
    case 4: m_unit = CTimeUnit::eWeeks; m_amount = perHour * 5.0 * 8.0; return;
    case 5: m_unit = CTimeUnit::eMonths; m_amount = perHour * 20.0 * 8.0; return;
    case 7: m_unit = CTimeUnit::eYears; m_amount = perHour * 260.0 * 8.0; return;
    default:
        m_unit = (fileUnit < 0 && keepNegativeUnit) ? fileUnit : static_cast<int>(CTimeUnit::eHours);
        m_amount = perHour;
        return;
    }
}

double CRate::GetAmmountPerUnit(CTimeUnit::eTimeUnits target, const CProject *project) const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(project);
    const auto minutesPer = [&f](int k) {
        switch (k) {
        case 2: return 60.0;
        case 3: return f.hoursPerDay * 60.0;
        case 4: return f.hoursPerWeek * 60.0;
        case 5: return f.hoursPerDay * 60.0 * f.daysPerMonth;
        case 6: return f.hoursPerDay * 60.0 * f.daysPerMonth * 12.0;
        case 7: return 60.0;
        default: return 1.0;
        }
    };
    // Integer division truncating toward zero: codes 4 and below (and -1) give k of 1 or 0.
    const double factor = minutesPer(static_cast<int>(target - 1) / 2) / minutesPer((m_unit - 1) / 2);
    return m_amount * factor;
}

}  // namespace FPM
