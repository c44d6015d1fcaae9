#pragma once

// A duration or an amount of work of the foreign model: an amount in a time unit, bound to the
// project whose hours per day, hours per week and days per month convert it between units.

#include <string>

#include "plugins/foreignimport/model/TimeUnit.h"

namespace FPM {

class CProject;

class CDuration {
public:
    // Null project, unit code 0, amount 0.
    static const CDuration nullDuration;

    CDuration() : m_unit(CTimeUnit::eNone) {}
    CDuration(const CDuration &) = default;
    CDuration &operator=(const CDuration &) = default;

    // From a file integer in tenths of a minute, expressed in unit u. Elapsed units take calendar
    // time (an elapsed day is 14400 tenths); code 21 gives hours.
    CDuration(int tenthsOfMinutes, CTimeUnit u, CProject *project);
    // The amount a in unit u; code 21 means a is in tenths of a minute and gives hours.
    CDuration(double amount, CTimeUnit u, CProject *project);
    // d bound to another project (code 21 gives hours, as above).
    CDuration(const CDuration &d, CProject *project);
    // d converted into unit u with the settings of the given project.
    CDuration(const CDuration &d, CTimeUnit u, CProject *project);

    double getDuration() const { return m_amount; }
    CTimeUnit getUnits() const { return m_unit; }
    CProject *getProject() const { return m_project; }

    CDuration &operator+=(double v) {
        m_amount += v;
        return *this;
    }
    CDuration &operator-=(double v) {
        m_amount -= v;
        return *this;
    }
    CDuration &operator*=(double v) {
        m_amount *= v;
        return *this;
    }

    // Same unit bits: the amounts add up and an estimate flag of either side stays; otherwise the
    // hours add up and the result is in hours. The result keeps the left side's project.
    CDuration operator+(const CDuration &other) const;
    CDuration operator-(const CDuration &other) const;

    // Lengths in hours: equal within 0.001 hours; the orders are strict.
    bool operator==(const CDuration &other) const;
    bool operator<(const CDuration &other) const;
    bool operator>(const CDuration &other) const;

    // Length in a unit. Elapsed units are read with the working-time factors of their plain
    // twins; percent, years and no unit give the amount unchanged.
    double getMinutes() const;
    double getHours() const;
    double getDays() const;
    double getWeeks() const;
    double getMonths() const;

    // "+" (when withSign and the amount is not negative), the amount with two decimals, a blank
    // and the unit's text: "+0.00 h", "-1.25 h", "2.50 d?".
    void toString(std::wstring &out, bool withSign) const;

private:
    CDuration combine(const CDuration &other, double sign) const;

    CProject *m_project = nullptr;
    CTimeUnit m_unit;
    double m_amount = 0.0;
};

// The working-time factors of a project; a null project has 8 hours per day, 40 per week and 20
// days per month, the defaults of a new project.
struct WorkingTimeFactors {
    double hoursPerDay = 8.0;
    double hoursPerWeek = 40.0;
    double daysPerMonth = 20.0;
    static WorkingTimeFactors of(const CProject *project);
};

}  // namespace FPM
