#include "plugins/foreignimport/model/CalendarException.h"

#include <algorithm>

#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

namespace {

constexpr int kLastPosition = 4;

// The day number of the given weekday (1 Sunday .. 7 Saturday) at a position of a month: 0 to 3
// the first to fourth, 4 the last. Month numbers beyond 12 carry into the following years.
std::int64_t weekdayInMonth(int year, std::int64_t month, int weekday, int position) {
    const int y = static_cast<int>(year + (month - 1) / 12);
    const int m = static_cast<int>((month - 1) % 12 + 1);
    const std::int64_t first = civil::DaysFromDate(y, m, 1);
    const int offset = ((weekday - 1) - civil::WeekdayOfDays(first) + 7) % 7;
    if (position == kLastPosition)
        return first + offset + 7 * ((civil::DaysInMonth(y, m) - 1 - offset) / 7);
    return first + offset + 7 * position;
}

// A date from pattern parts; months beyond 12 carry into the following years, days beyond the
// month's end into the next month (31 April is 1 May).
std::int64_t dateOf(int year, std::int64_t month, int day) {
    return civil::DaysFromDate(static_cast<int>(year + (month - 1) / 12), static_cast<int>((month - 1) % 12 + 1), day);
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

CCalendarException::CCalendarException(const std::wstring &name, TTime start, short occurrences, bool storedFlag,
                                       unsigned char storedByte, unsigned char type, const unsigned char *pattern)
    : m_start(start), m_occurrences(occurrences), m_name(name), m_storedFlag(storedFlag), m_storedByte(storedByte) {
    adoptShifts();
    storePattern(type >= 1 && type <= 7 ? type : 0, pattern);
    Recalculate();
}

void CCalendarException::SetPattern(unsigned char type, const unsigned char *pattern) {
    storePattern(type, pattern);
    Recalculate();
}

void CCalendarException::storePattern(unsigned char type, const unsigned char *pattern) {
    static const unsigned char zero[3] = {0, 0, 0};
    const unsigned char *p = pattern ? pattern : zero;
    m_type = type;
    switch (type) {
    case 1:
    case 7:
        m_data[0] = p[0];
        break;
    case 2:
        m_data[0] = static_cast<unsigned char>(p[0] + 1);
        m_data[1] = p[1];
        break;
    case 3:
        m_data[0] = static_cast<unsigned char>(p[0] + 1);
        m_data[1] = p[1];
        m_data[2] = static_cast<unsigned char>(p[2] - 3);
        break;
    case 4:
        m_data[0] = p[0];
        m_data[1] = p[1];
        break;
    case 5:
        m_data[0] = p[0];
        m_data[1] = static_cast<unsigned char>(p[1] - 3);
        m_data[2] = p[2];
        break;
    case 6:
        m_data[0] = p[0];
        for (int i = 0; i < 7; ++i)
            m_data[i + 1] = (p[0] >> i) & 1;
        m_data[8] = p[1];
        break;
    default:
        break;
    }
}

int CCalendarException::GetPeriod() const {
    switch (m_type) {
    case 1:
    case 7:
        return m_data[0];
    case 4:
        return m_data[1];
    case 5:
        return m_data[2];
    case 6:
        return m_data[8];
    default:
        return -1;
    }
}

int CCalendarException::GetMonth() const { return m_type == 2 || m_type == 3 ? m_data[0] : -1; }

int CCalendarException::GetMonthDay() const {
    return m_type == 2 ? m_data[1] : m_type == 4 ? m_data[0] : -1;
}

int CCalendarException::GetMonthPosition() const {
    return m_type == 3 ? m_data[1] : m_type == 5 ? m_data[0] : -1;
}

int CCalendarException::GetMonthItem() const {
    return m_type == 3 ? m_data[2] + 3 : m_type == 5 ? m_data[1] + 3 : -1;
}

CWeekDay *CCalendarException::CreateWeekDay(TTime date) const {
    auto *day = new CWeekDay;
    day->SetShift(1, 0, 0);
    day->SetShift(2, 0, 0);
    const int count = std::clamp(m_shiftCount, 0, CShiftSet::Count);
    day->SetDay(civil::Weekday(date) + 1);
    day->SetWorking(m_shiftCount >= 1);
    day->SetShiftCount(count);
    for (int i = 1; i <= count; ++i)
        day->SetShift(i, m_shifts.get(i)->GetStart(), m_shifts.get(i)->GetFinish());
    return day;
}

void CCalendarException::addOccurrence(std::int64_t day) {
    const TTime date = civil::TimeFromDays(day);
    CWeekDay *weekDay = CreateWeekDay(date);
    if (!m_customDays.Add({date, weekDay}))
        delete weekDay;
}

void CCalendarException::Recalculate() {
    m_customDays.Delete();
    if (m_occurrences <= 0)
        return;
    const std::int64_t startDay = civil::DaysOf(m_start);
    const CivilDate start = civil::DateFromDays(startDay);
    // Generates the occurrences that `dayOf` gives for k = 0, 1, ...; a date outside the range
    // the calendars cover ends the generation.
    auto generate = [&](auto dayOf) {
        for (int k = 0; k < m_occurrences; ++k) {
            const std::int64_t day = dayOf(k);
            if (day < civil::FirstGeneratedDay || day > civil::LastGeneratedDay)
                return;
            addOccurrence(day);
        }
    };
    switch (m_type) {
    case 1:
    case 7: {
        const int period = m_data[0];
        if (period > 0)
            generate([&](int k) { return startDay + static_cast<std::int64_t>(k) * period; });
        break;
    }
    case 2: {
        const int month = m_data[0];
        const int monthDay = m_data[1];
        if (!inRange(month, 1, 12) || !inRange(monthDay, 1, 31))
            break;
        const int year = start.year + (dateOf(start.year, month, monthDay) < startDay ? 1 : 0);
        generate([&](int k) { return dateOf(year + k, month, monthDay); });
        break;
    }
    case 3: {
        const int month = m_data[0];
        const int position = m_data[1];
        const int weekday = m_data[2];
        if (!inRange(month, 1, 12) || !inRange(position, 0, kLastPosition) || !inRange(weekday, 1, 7))
            break;
        const int year = start.year + (weekdayInMonth(start.year, month, weekday, position) < startDay ? 1 : 0);
        generate([&](int k) { return weekdayInMonth(year + k, month, weekday, position); });
        break;
    }
    case 4: {
        const int monthDay = m_data[0];
        const int period = m_data[1];
        if (!inRange(monthDay, 1, 31) || period <= 0)
            break;
        const std::int64_t month = start.month + (dateOf(start.year, start.month, monthDay) < startDay ? 1 : 0);
        generate([&](int k) { return dateOf(start.year, month + static_cast<std::int64_t>(k) * period, monthDay); });
        break;
    }
    case 5: {
        const int position = m_data[0];
        const int weekday = m_data[1];
        const int period = m_data[2];
        if (!inRange(position, 0, kLastPosition) || !inRange(weekday, 1, 7) || period <= 0)
            break;
        const std::int64_t month =
            start.month + (weekdayInMonth(start.year, start.month, weekday, position) < startDay ? 1 : 0);
        generate([&](int k) {
            return weekdayInMonth(start.year, month + static_cast<std::int64_t>(k) * period, weekday, position);
        });
        break;
    }
    case 6: {
        const int period = m_data[8];
        const bool anyDay = std::any_of(m_data + 1, m_data + 8, [](unsigned char flag) { return flag != 0; });
        if (!anyDay || period <= 0)
            break;
        // Weeks run from Sunday; the week that holds the start is week 0, and every period-th
        // week after it is a week of the pattern.
        const std::int64_t firstSunday = startDay - civil::WeekdayOfDays(startDay);
        int generated = 0;
        for (std::int64_t day = startDay; generated < m_occurrences;) {
            if (day < civil::FirstGeneratedDay || day > civil::LastGeneratedDay)
                break;
            const std::int64_t week = (day - firstSunday) / 7;
            if (week % period != 0) {
                day = firstSunday + (week / period + 1) * period * 7;
                continue;
            }
            if (m_data[1 + civil::WeekdayOfDays(day)]) {
                addOccurrence(day);
                ++generated;
            }
            ++day;
        }
        break;
    }
    default:
        break;
    }
}

void CCalendarException::TakeOver(const CCalendarException &other) {
    m_application = other.m_application;
    m_parent = other.m_parent;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_occurrences = other.m_occurrences;
    for (int i = 1; i <= CShiftSet::Count; ++i)
        m_shifts.setTimes(i, other.m_shifts.get(i)->GetStart(), other.m_shifts.get(i)->GetFinish());
    m_shifts.setApplication(m_application);
}

}  // namespace FPM
