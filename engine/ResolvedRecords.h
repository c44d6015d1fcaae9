#pragma once
// The resolved forms of a calendar's weeks and exceptions, built (and checked) when a record
// enters the calendar, and the conflict rules between records of one calendar.

#include "engine/ResolvedDay.h"
#include "model/CalendarTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A week with its seven resolved days (index 1 Monday .. 7 Sunday; index 0 unused).
struct ResolvedWeek {
    WorkWeekPtr week;                  // the record
    std::array<ResolvedDay, 8> days;   // built from week->days, check-always clear
    std::array<bool, 8> answers{};     // the day has its own times (a record, not useBase)
    std::int64_t first = 0, last = -1; // Julian days of start and finish (empty when undated)

    // Builds and checks the seven days; throws kInvalidShiftsError.
    explicit ResolvedWeek(WorkWeekPtr record);
    bool covers(std::int64_t day) const { return first <= day && day <= last; }
};

// An exception with its resolved day and its ascending occurrence dates.
struct ResolvedException {
    CalendarExceptionPtr exception;     // the record (type 1 with period 1)
    ResolvedDay day;                    // check-always set
    std::vector<std::int32_t> dates;    // ascending Julian days

    // Checks the day (kInvalidShiftsError), the validity rule (kInvalidExceptionError, before any
    // expansion) and expands the occurrences.
    explicit ResolvedException(const CalendarException &record);
    bool contains(std::int64_t day) const;
    // Days from start to finish, or "unbounded" for an exception ending after occurrences.
    std::int64_t span() const;
};

// Ranking: the first ranked exception that contains a date resolves it. Longer spans first, then
// the higher type; exceptions without a finish rank after every dated one, earlier start first.
bool ranksBefore(const ResolvedException &a, const ResolvedException &b);

// Throws std::logic_error "Exception conflicts with other Exception" when `candidate` shares an
// occurrence date with another exception of the same type (records with the candidate's ID are
// skipped).
void checkExceptionConflicts(const ResolvedException &candidate,
                             const std::vector<std::shared_ptr<ResolvedException>> &others);

// Throws std::logic_error "work week conflicts with other workweek" when the candidate's range
// overlaps another week's (records with the candidate's ID are skipped).
void checkWorkWeekConflicts(const WorkWeek &candidate, const std::vector<std::shared_ptr<ResolvedWeek>> &others);
