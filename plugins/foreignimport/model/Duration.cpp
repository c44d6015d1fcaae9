#include "plugins/foreignimport/model/Duration.h"

#include <cmath>

#include <QString>

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

const CDuration CDuration::nullDuration;

namespace {

// Elapsed days, weeks and months run in calendar time: days of 24 hours, weeks of 7 days and
// months of 30 days, whatever the project's working time.
constexpr double ElapsedHours[3] = {24.0, 24.0 * 7, 24.0 * 30};

}  // namespace

WorkingTimeFactors WorkingTimeFactors::of(const CProject *project) {
    WorkingTimeFactors f;
    if (project) {
        f.hoursPerDay = project->GetHoursPerDay();
        f.hoursPerWeek = project->GetHoursPerWeek();
        f.daysPerMonth = project->GetDaysPerMonth();
    }
    return f;
}

CDuration::CDuration(int n, CTimeUnit u, CProject *project) : m_project(project), m_unit(u) {
    if (u.code() == CTimeUnit::eTenthsOfMinutes) {
        m_unit = CTimeUnit(CTimeUnit::eHours);
        m_amount = n / 600.0;
        return;
    }
    const WorkingTimeFactors f = WorkingTimeFactors::of(project);
    switch (u.unitBits()) {
    case 3:
    case 4: m_amount = n / 10.0; break;
    case 5:
    case 6:
    case 15: m_amount = n / 600.0; break;
    case 7: m_amount = n / (f.hoursPerDay * 600.0); break;
    case 8: m_amount = n / 14400.0; break;
    case 9: m_amount = n / (f.hoursPerWeek * 600.0); break;
    case 10: m_amount = n / 100800.0; break;
    case 11: m_amount = n / (f.hoursPerDay * f.daysPerMonth * 600.0); break;
    case 12: m_amount = n / 432000.0; break;
    default: m_amount = n; break;
    }
}

CDuration::CDuration(double amount, CTimeUnit u, CProject *project)
    : m_project(project), m_unit(u), m_amount(amount) {
    if (u.code() == CTimeUnit::eTenthsOfMinutes) {
        m_unit = CTimeUnit(CTimeUnit::eHours);
        m_amount = amount / 600.0;
    }
}

CDuration::CDuration(const CDuration &d, CProject *project)
    : CDuration(d.m_amount, d.m_unit, project) {}

CDuration::CDuration(const CDuration &d, CTimeUnit u, CProject *project)
    : m_project(project), m_unit(d.m_unit), m_amount(d.m_amount) {
    switch (u.unitBits()) {
    case 3:
    case 4: m_amount = getMinutes(); break;
    case 5:
    case 6:
    case 15: m_amount = getHours(); break;
    case 7:
    case 8: m_amount = getDays(); break;
    case 9:
    case 10: m_amount = getWeeks(); break;
    case 11:
    case 12: m_amount = getMonths(); break;
    default: break;
    }
    m_unit = u;
    if (u.code() == CTimeUnit::eTenthsOfMinutes) {
        m_unit = CTimeUnit(CTimeUnit::eHours);
        m_amount = d.m_amount / 600.0;
    }
}

double CDuration::getMinutes() const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(m_project);
    const double a = m_amount;
    switch (m_unit.unitBits()) {
    case 3:
    case 4: return a;
    case 5:
    case 6:
    case 15: return a * 60.0;
    case 7: return a * f.hoursPerDay * 60.0;
    case 9: return a * f.hoursPerWeek * 60.0;
    case 11: return a * f.hoursPerDay * f.daysPerMonth * 60.0;
    case 8:
    case 10:
    case 12: return a * ElapsedHours[(m_unit.unitBits() - 8) / 2] * 60.0;
    default: return a;
    }
}

double CDuration::getHours() const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(m_project);
    const double a = m_amount;
    switch (m_unit.unitBits()) {
    case 3:
    case 4: return a / 60.0;
    case 5:
    case 6:
    case 15: return a;
    case 7: return a * f.hoursPerDay;
    case 9: return a * f.hoursPerWeek;
    case 11: return a * f.hoursPerDay * f.daysPerMonth;
    case 8:
    case 10:
    case 12: return a * ElapsedHours[(m_unit.unitBits() - 8) / 2];
    default: return a;
    }
}

double CDuration::getDays() const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(m_project);
    const double a = m_amount;
    switch (m_unit.unitBits()) {
    case 3:
    case 4: return a / 60.0 / f.hoursPerDay;
    case 5:
    case 6:
    case 15: return a / f.hoursPerDay;
    case 7:
    case 8: return a;
    case 9:
    case 10: return a * f.hoursPerWeek / f.hoursPerDay;
    case 11:
    case 12: return a * f.daysPerMonth;
    default: return a;
    }
}

double CDuration::getWeeks() const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(m_project);
    const double a = m_amount;
    switch (m_unit.unitBits()) {
    case 3:
    case 4: return a / (60.0 * f.hoursPerWeek);
    case 5:
    case 6:
    case 15: return a / f.hoursPerWeek;
    case 7:
    case 8: return a * f.hoursPerDay / f.hoursPerWeek;
    case 9:
    case 10: return a;
    case 11:
    case 12: return a * f.daysPerMonth * f.hoursPerDay / f.hoursPerWeek;
    default: return a;
    }
}

double CDuration::getMonths() const {
    const WorkingTimeFactors f = WorkingTimeFactors::of(m_project);
    const double a = m_amount;
    switch (m_unit.unitBits()) {
    case 3:
    case 4: return a / (60.0 * f.hoursPerDay * f.daysPerMonth);
    case 5:
    case 6:
    case 15: return a / (f.hoursPerDay * f.daysPerMonth);
    case 7:
    case 8: return a / f.daysPerMonth;
    case 9:
    case 10: return a * f.hoursPerWeek / (f.hoursPerDay * f.daysPerMonth);
    case 11:
    case 12: return a;
    default: return a;
    }
}

CDuration CDuration::combine(const CDuration &other, double sign) const {
    const int x = m_unit.code();
    const int y = other.m_unit.code();
    if ((x & CTimeUnit::UnitMask) == (y & CTimeUnit::UnitMask))
        return CDuration(m_amount + sign * other.m_amount, CTimeUnit(x | (y & CTimeUnit::EstimateFlag)),
                         m_project);
    return CDuration(getHours() + sign * other.getHours(),
                     CTimeUnit(CTimeUnit::eHours | ((x | y) & CTimeUnit::EstimateFlag)), m_project);
}

CDuration CDuration::operator+(const CDuration &other) const { return combine(other, 1.0); }

CDuration CDuration::operator-(const CDuration &other) const { return combine(other, -1.0); }

bool CDuration::operator==(const CDuration &other) const {
    return std::fabs(getHours() - other.getHours()) < 0.001;
}

bool CDuration::operator<(const CDuration &other) const { return getHours() < other.getHours(); }

bool CDuration::operator>(const CDuration &other) const { return getHours() > other.getHours(); }

void CDuration::toString(std::wstring &out, bool withSign) const {
    // A negative zero prints as "0.00", so that no text reads "+-0.00".
    const double amount = m_amount == 0.0 ? 0.0 : m_amount;
    out = (withSign && amount >= 0.0) ? L"+" : L"";
    out += QString::number(amount, 'f', 2).toStdWString();
    out += L' ';
    out += m_unit.asString();
}

}  // namespace FPM
