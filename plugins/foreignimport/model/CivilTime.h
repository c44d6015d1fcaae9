#pragma once

// Time values of the foreign model and their calendar dates, always in UTC. Nothing here reads
// the process time zone: a date read from a file becomes the same number of seconds on every
// machine.

#include <cstdint>

namespace FPM {

// Signed seconds since 1970-01-01 00:00:00 UTC.
using TTime = std::int64_t;
// A length of time in seconds.
using TSpan = std::int64_t;

constexpr TSpan SecondsPerDay = 86400;

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

struct CivilDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilDateTime &, const CivilDateTime &) = default;
};

namespace civil {

// Days since 1970-01-01 of a proleptic Gregorian date. Month and day out of their ranges carry
// over as the C library's mktime does: month 13 is January of the next year, 31 April is 1 May,
// day 0 is the last day of the month before.
std::int64_t DaysFromDate(int year, int month, int day);
inline std::int64_t DaysFromDate(const CivilDate &d) { return DaysFromDate(d.year, d.month, d.day); }

// The date of a day number (days since 1970-01-01, negative before).
CivilDate DateFromDays(std::int64_t days);

// Day number of a time (rounded toward minus infinity) and the time of a day's midnight.
std::int64_t DaysOf(TTime t);
TTime Midnight(TTime t);
inline TTime TimeFromDays(std::int64_t days) { return days * SecondsPerDay; }

// Day of the week of a time or a day number: 0 Sunday .. 6 Saturday.
int WeekdayOfDays(std::int64_t days);
inline int Weekday(TTime t) { return WeekdayOfDays(DaysOf(t)); }

// A time from its parts; every part carries over like DaysFromDate's month and day.
TTime MakeTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
inline TTime MakeTime(const CivilDateTime &dt) {
    return MakeTime(dt.date.year, dt.date.month, dt.date.day, dt.hour, dt.minute, dt.second);
}
CivilDateTime Split(TTime t);

// The time n months later (earlier for negative n) at the same time of day; a day that the target
// month lacks carries over into the next month (31 January + 1 month = 3 March, or 2 March in a
// leap year).
TTime AddMonths(TTime t, int months);

bool IsLeapYear(int year);

// The dates for which calendars generate days of their own: 1900-01-01 to 9999-12-31, as day
// numbers. Nothing a file describes lies outside; a damaged date or count cannot make a calendar
// generate days without end.
constexpr std::int64_t FirstGeneratedDay = -25567;
constexpr std::int64_t LastGeneratedDay = 2932896;
int DaysInMonth(int year, int month);

}  // namespace civil
}  // namespace FPM
