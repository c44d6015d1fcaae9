#pragma once
// The errors of the calendars, as their callers catch them:
//   - kInvalidShiftsError and kInvalidExceptionError are thrown as CCalendarRecordError while a
//     calendar is filled or edited;
//   - the working-time-absent message is thrown as a CMessageError by the arithmetic when a
//     search leaves the years 1956-2054.

#include "storage/MessageError.h"

#include <QString>

#include <stdexcept>

inline constexpr const char *kInvalidShiftsError = "Day Calendar has an invalid shifts";
inline constexpr const char *kInvalidExceptionError = "CalendarException is invalid";
inline constexpr const char *kExceptionConflictError = "Exception conflicts with other Exception";
inline constexpr const char *kWorkWeekConflictError = "work week conflicts with other workweek";

// A calendar record that breaks the rules (shifts out of order, an invalid exception); what() is
// one of the texts above.
class CCalendarRecordError : public std::logic_error {
public:
    explicit CCalendarRecordError(const char *text) : std::logic_error(text) {}
};

// The translated "Working time is absent in the current calendar..." message.
QString workingTimeAbsentMessage();

// Throws CMessageError(workingTimeAbsentMessage()).
[[noreturn]] void throwWorkingTimeAbsent();

// The message's first sentence followed by words that name the task, the calendar and the date
// searched from, and by the stored names under "Details:" when there are any.
QString workingTimeAbsentNamed(const QString &words, const QString &details);

// True for the calendars' message, bare or named.
bool isWorkingTimeAbsent(const QString &message);
