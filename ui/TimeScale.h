#pragma once
// Periods of the time scale. A unit is named by its step code; minutes to weeks are counted in
// seconds from an origin (the views use 1984-01-01 00:00 local time, a Sunday), months and years
// follow the calendar.

#include <QDateTime>

namespace TimeScaleStep {
constexpr int Minute = 62;  // 60 seconds; the code is 62
constexpr int Hour = 3600;
constexpr int Day = 86400;
constexpr int Week = 604800;
constexpr int Month = 2592000;
constexpr int Quarter = 7776000;
constexpr int HalfYear = 15552000;
constexpr int Year = 31104000;
}  // namespace TimeScaleStep

// The period of the unit that contains date; for an unknown code start and end equal date.
void timeScalePeriodBounds(int stepCode, const QDateTime &origin, const QDateTime &date, QDateTime &start,
                           QDateTime &end);

// date moved forward by one unit; an invalid date-time for an unknown code.
QDateTime nextTimeScaleStep(int stepCode, const QDateTime &date);

// The start of the period `steps` units after start (before it when negative), for the columns of
// the time-phased grids: minutes and hours add seconds, days and weeks add calendar days, months,
// quarters, half years and years add calendar months. An invalid date-time for an unknown code.
QDateTime timeScaleStepsFrom(int stepCode, const QDateTime &start, qint64 steps);

// The zoom order of the step codes, shortest first: minute, hour, day, week, month, quarter, half
// year, year. The next longer (or shorter) code; the code itself at either end and for an unknown
// code.
int timeScaleLongerStep(int stepCode);
int timeScaleShorterStep(int stepCode);
