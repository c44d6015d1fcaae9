/*
 * Turns a day's shift list into second ranges and their total without rejecting anything, so a bad
 * list comes to light only when check() is called on the built day.
 */
#include "engine/ResolvedDay.h"

#include "engine/CalendarErrors.h"

ResolvedDay::ResolvedDay(DayCalendarPtr day, bool checkAlways)
    : m_day(day ? std::move(day) : std::make_shared<const DayCalendar>()), m_checkAlways(checkAlways)
{
    m_spans.reserve(static_cast<std::size_t>(m_day->shifts.size()));
    for (const TimeShift &shift : m_day->shifts) {
        const ShiftSpan span{startSeconds(shift.start), finishSeconds(shift.finish)};
        m_spans.push_back(span);
        // A span that does not run forward stays in the list but adds nothing, so the total cannot
        // shrink before check() has run.
        if (span.end > span.start)
            m_total += span.end - span.start;
    }
}

bool isValidShiftList(const QList<TimeShift> &shifts)
{
    bool hasPrevious = false;
    QTime previousFinish;
    for (const TimeShift &shift : shifts) {
        if (!shift.start.isValid() || !shift.finish.isValid())
            return false;
        const bool finishIsMidnight = shift.finish.msecsSinceStartOfDay() == 0;
        const bool startIsMidnight = shift.start.msecsSinceStartOfDay() == 0;
        if (hasPrevious && previousFinish.msecsSinceStartOfDay() == 0)
            return false;  // nothing may follow a shift that ends at 24:00
        if (hasPrevious && shift.start <= previousFinish)
            return false;  // descending or touching
        // Midnight to midnight passes as a shift of the whole day, 0 to 86,400 seconds, while
        // 08:00 to 08:00 is refused as empty.
        if (!startIsMidnight && shift.start == shift.finish)
            return false;
        if (!finishIsMidnight && shift.start > shift.finish)
            return false;
        hasPrevious = true;
        previousFinish = shift.finish;
    }
    return true;
}

void ResolvedDay::check() const
{
    if (m_day->useBase && !m_checkAlways)
        return;
    if (!isValidShiftList(m_day->shifts))
        throw CCalendarRecordError(kInvalidShiftsError);
}
