#pragma once

// A cost rate: an amount per time unit. The file stores an hourly amount and the unit the user
// sees; the rate keeps the amount per that unit.

#include "plugins/foreignimport/model/TimeUnit.h"

namespace FPM {

class CProject;

class CRate {
public:
    CRate() = default;
    CRate(const CRate &) = default;
    CRate &operator=(const CRate &) = default;
    virtual ~CRate() = default;

    // An amount of 0 per hour (unit 5), as a new pay rate holds it.
    static CRate PerHour() {
        CRate rate;
        rate.m_unit = CTimeUnit::eHours;
        return rate;
    }

    // From a version-9 file: the file unit picks the stored unit and a fixed factor (a day is 8
    // hours, a week 40, a month 160, a year 2080); other codes keep the hourly amount in hours.
    void SetRateMPP9(double perHour, short fileUnit);
    // The same for version 12, except that a negative file unit is kept as the unit.
    void SetRateMPP12(double perHour, short fileUnit);

    double GetAmount() const { return m_amount; }
    int GetTimeUnit() const { return m_unit; }

    // The amount per the target unit, through a per-minute amount with the project's working-time
    // factors (8/40/20 for a null project); elapsed units count as their plain twins, a year is
    // 12 months, and codes with no length (percent, none, -1) count as per minute.
    double GetAmmountPerUnit(CTimeUnit::eTimeUnits target, const CProject *project) const;

private:
    void setFromFile(double perHour, short fileUnit, bool keepNegativeUnit);

    int m_unit = -1;
    double m_amount = 0.0;
};

}  // namespace FPM
