#pragma once
// ResolvedDay: a day of working shifts as a calendar keeps it after the day entered it: the
// DayCalendar record, its shifts as second ranges [start, end) with end 86,400 for a 00:00 finish,
// and its total working time. Built (and checked) when a week or exception enters a calendar, so
// resolving a date and walking its shifts never allocates.

#include "model/CalendarTypes.h"

#include <vector>

inline constexpr int kSecondsPerDay = 86400;

// One shift in seconds of the day: 0 <= start < end <= 86,400.
struct ShiftSpan {
    int start;  // first working second
    int end;    // first second after the shift; 86,400 for a 00:00 finish
};

class ResolvedDay {
public:
    ResolvedDay() = default;
    // A null day stands for a day off. checkAlways makes the shift check apply even when the day
    // says useBase (exception days and merged days).
    ResolvedDay(DayCalendarPtr day, bool checkAlways);

    // Throws CCalendarRecordError(kInvalidShiftsError) when the shift list breaks the rules: ascending,
    // not touching, start < finish unless finish is 00:00, nothing after a 00:00 finish. Days that
    // say useBase are not checked unless checkAlways is set.
    void check() const;

    const DayCalendarPtr &day() const { return m_day; }
    bool useBase() const { return m_day && m_day->useBase; }
    const std::vector<ShiftSpan> &spans() const { return m_spans; }
    Duration workTime() const { return Duration(m_total); }
    bool isDayOff() const { return m_spans.empty(); }

private:
    DayCalendarPtr m_day;               // the record (never null once built)
    std::vector<ShiftSpan> m_spans;     // the shifts in seconds, in list order
    std::int64_t m_total = 0;           // sum of the shift lengths
    bool m_checkAlways = false;         // check even when the day says useBase
};

// Shift checks of a bare shift list, shared with the merged days.
bool isValidShiftList(const QList<TimeShift> &shifts);

// Seconds of a shift bound; a finish of 00:00 reads as 86,400.
inline int startSeconds(QTime t) { return t.msecsSinceStartOfDay() / 1000; }
inline int finishSeconds(QTime t)
{
    const int s = t.msecsSinceStartOfDay() / 1000;
    return s == 0 ? kSecondsPerDay : s;
}
// The QTime of a second of the day; 86,400 gives 00:00.
inline QTime timeOfSeconds(int s) { return QTime::fromMSecsSinceStartOfDay((s % kSecondsPerDay) * 1000); }
