#pragma once
// Recurrence of calendar exceptions: the validity rule of each type and the expansion of an
// exception into its ascending occurrence dates (Julian day numbers).
//
// Expansion is bounded: only dates inside kExpansionFirstDay..kExpansionLastDay are produced, and
// the steps before that window are skipped arithmetically where the pattern allows, so even a
// daily exception over centuries expands in time proportional to the window. Month and year steps
// are computed from the anchor (start month or year plus k steps) with the day clamped to the end
// of the month, so a monthly 31st yields the last day of every month without drifting to the 28th.

#include "model/CalendarTypes.h"

#include <QDate>

#include <cstdint>
#include <vector>

// The dates an exception can materialise: years 1900 to 2199, around the arithmetic's window.
extern const std::int64_t kExpansionFirstDay;
extern const std::int64_t kExpansionLastDay;

// The validity rule: a start date, a finish date or occurrences > 0, and the fields of its type.
bool isValidException(const CalendarException &exception);

// The occurrence dates of a valid exception in ascending order (type 1 steps by one day whatever
// its period says).
std::vector<std::int32_t> expandOccurrences(const CalendarException &exception);

// The Nth weekday of a month: position 0-3 the first..fourth `weekday` (1 Monday .. 7 Sunday),
// 4 the last one.
QDate nthWeekdayOfMonth(int year, int month, int position, int weekday);
