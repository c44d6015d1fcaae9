#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM::civil {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a valid date (month 1..12): the era-based count over 400-year cycles.
std::int64_t daysFromValidDate(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const int mp = (m + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int64_t m0 = month - 1;
    const std::int64_t y = year + floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12);
    return m == 1 && IsLeapYear(static_cast<int>(y)) ? 29 : days[m];
}

std::int64_t DaysFromDate(int year, int month, int day) {
    const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    const std::int64_t y = year + floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    return daysFromValidDate(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
}

CivilDate DateFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return CivilDate{static_cast<int>(y), m, d};
}

std::int64_t DaysOf(TTime t) { return floorDiv(t, SecondsPerDay); }

TTime Midnight(TTime t) { return DaysOf(t) * SecondsPerDay; }

int WeekdayOfDays(std::int64_t days) {
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);
}

TTime MakeTime(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromDate(year, month, day) * SecondsPerDay + static_cast<TTime>(hour) * 3600 +
           static_cast<TTime>(minute) * 60 + second;
}

CivilDateTime Split(TTime t) {
    const std::int64_t days = DaysOf(t);
    const std::int64_t rest = t - days * SecondsPerDay;
    CivilDateTime dt;
    dt.date = DateFromDays(days);
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest % 3600 / 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

TTime AddMonths(TTime t, int months) {
    CivilDateTime dt = Split(t);
    dt.date.month += months;
    return MakeTime(dt);
}

}  // namespace FPM::civil
