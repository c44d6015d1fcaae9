#pragma once
// Duration units: how many seconds one unit of each DurationType holds, the words shown behind a
// number and the words accepted when a duration is typed, and the number part of a duration text.
//
// Working units follow three global settings, read on every call through CGlobalConfig (which
// caches them): "@hours_per_day" (default 8), "@hours_per_week" (default 40) and
// "@days_per_month" (default 20). A setting of 0 or below counts as 1, so no unit is ever zero
// seconds long; results too large for an int are held at INT_MAX. Elapsed units are fixed
// (a day 24 hours, a month 30 days, a year 360 days). GUI thread only.

#include "model/Duration.h"

#include <QHash>
#include <QString>

int secondsPerWorkingDay();
int secondsPerWorkingWeek();
int secondsPerWorkingMonth();
int secondsPerWorkingYear();
// Seconds in one unit of the type; 0 for a code outside 1 to 14 (0 included).
int secondsPerUnit(DurationType unit);

// " " then "E" for an elapsed (even) code, then the translated unit word ("Day(s)"); only the
// blank for a code outside 1 to 14.
QString durationUnitSuffix(DurationType unit);

// "@duration_precision" (default 2), held to 0..10.
int durationPrecision();

// The number part of a duration text: seconds / secondsPerUnit, trimmed to durationPrecision()
// decimals in the user's locale. A non-positive secondsPerUnit shows the plain seconds.
QString formatDurationNumber(Duration seconds, int secondsPerUnit);

// The unit that suits a magnitude: seconds, minutes, hours, days, weeks (only withWeeks), months
// or years, always a working unit; 0 seconds give days.
DurationType chooseDurationUnit(Duration seconds, bool withWeeks);
// chooseDurationUnit with weeks, for the exchange formats.
DurationType durationTypeForValue(Duration seconds);

// The accepted unit words (translated in the context "CBaseDurationParser" when first filled)
// mapped to their working unit. Filled once per process by the first call.
const QHash<QString, DurationType> &durationUnitWords();
