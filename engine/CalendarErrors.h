#pragma once
// The errors of the calendars, as their callers catch them:
//   - kInvalidShiftsError and kInvalidExceptionError are thrown as plain C strings while a
//     calendar is filled or edited;
//   - the working-time-absent message is thrown as a QString by the arithmetic when a search
//     leaves the years 1956-2054.

#include <QString>

inline constexpr const char *kInvalidShiftsError = "Day Calendar has an invalid shifts";
inline constexpr const char *kInvalidExceptionError = "CalendarException is invalid";
inline constexpr const char *kExceptionConflictError = "Exception conflicts with other Exception";
inline constexpr const char *kWorkWeekConflictError = "work week conflicts with other workweek";

// The translated "Working time is absent in the current calendar..." message.
QString workingTimeAbsentMessage();

// Throws workingTimeAbsentMessage() by value.
[[noreturn]] void throwWorkingTimeAbsent();
