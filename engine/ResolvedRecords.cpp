/*
 * Turns week and exception records into forms that answer date questions by comparing Julian days.
 * The constructors throw on a bad record, so an object that exists has passed its checks. The
 * conflict functions then compare a candidate with the records already held and throw on the first
 * clash, changing nothing.
 */
#include "engine/ResolvedRecords.h"

#include "engine/CalendarErrors.h"
#include "engine/ExceptionExpansion.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

ResolvedWeek::ResolvedWeek(WorkWeekPtr record) : week(std::move(record))
{
    for (int d = 1; d <= 7; ++d) {
        const DayCalendarPtr &day = week->days[std::size_t(d)];
        days[std::size_t(d)] = ResolvedDay(day, false);
        days[std::size_t(d)].check();
        answers[std::size_t(d)] = day && !day->useBase;
    }
    // An undated week keeps first = 0 and last = -1, a range that covers() finds no day in.
    if (week->start.isValid() && week->finish.isValid()) {
        first = week->start.toJulianDay();
        last = week->finish.toJulianDay();
    }
}

namespace {
CalendarExceptionPtr normalised(const CalendarException &record)
{
    // Works on a copy because the caller's record is const; the checks and the expansion then see
    // the period of 1.
    auto copy = std::make_shared<CalendarException>(record);
    if (copy->type == CalendarException::Daily)
        copy->period = 1;
    return copy;
}
} // namespace

ResolvedException::ResolvedException(const CalendarException &record) : exception(normalised(record))
{
    day = ResolvedDay(exception->dayCalendar(), true);
    day.check();
    if (!isValidException(*exception))
        throw CCalendarRecordError(kInvalidExceptionError);
    dates = expandOccurrences(*exception);
}

bool ResolvedException::contains(std::int64_t d) const
{
    return std::binary_search(dates.begin(), dates.end(), std::int32_t(d));
}

std::int64_t ResolvedException::span() const
{
    // The -1 marks an exception without a finish; one that starts and finishes on the same day has
    // span 0 and still counts as bounded.
    if (!exception->finish.isValid())
        return -1;
    return exception->start.daysTo(exception->finish);
}

bool ranksBefore(const ResolvedException &a, const ResolvedException &b)
{
    const std::int64_t sa = a.span(), sb = b.span();
    const bool boundedA = sa >= 0, boundedB = sb >= 0;
    if (boundedA != boundedB)
        return boundedA;
    if (!boundedA && a.exception->start != b.exception->start)
        return a.exception->start < b.exception->start;
    if (sa != sb)
        return sa > sb;
    return a.exception->type > b.exception->type;
}

void checkExceptionConflicts(const ResolvedException &candidate,
                             const std::vector<std::shared_ptr<ResolvedException>> &others)
{
    for (const auto &other : others) {
        if (other->exception->id == candidate.exception->id || other->exception->type != candidate.exception->type)
            continue;
        auto a = candidate.dates.cbegin();
        auto b = other->dates.cbegin();
        // Both lists ascend, so the side that is behind jumps to the other's date: with {1, 8, 15}
        // and {10, 15}, a goes from 1 to 15, b from 10 to 15, and the match throws.
        while (a != candidate.dates.end() && b != other->dates.end()) {
            if (*a == *b)
                throw std::logic_error(kExceptionConflictError);
            if (*a < *b)
                a = std::lower_bound(a, candidate.dates.cend(), *b);
            else
                b = std::lower_bound(b, other->dates.cend(), *a);
        }
    }
}

void checkWorkWeekConflicts(const WorkWeek &candidate, const std::vector<std::shared_ptr<ResolvedWeek>> &others)
{
    for (const auto &other : others) {
        if (other->week->id == candidate.id)
            continue;
        // Both ends are inclusive: a week finishing on the day another starts conflicts with it.
        const QDate start = std::max(candidate.start, other->week->start);
        const QDate finish = std::min(candidate.finish, other->week->finish);
        if (start <= finish)
            throw std::logic_error(kWorkWeekConflictError);
    }
}
