#pragma once
// Dates of the full scheduling pass as wall-clock seconds (BaseCalendarFunctionality::secondsOf),
// the form the calendar walks work in: the pass keeps its per-vertex dates and link bounds so and
// makes a QDateTime only where a task takes a date.
//
// Seconds hold a whole-second UTC date exactly: such a date and the QDateTime momentOf gives back
// are equal, time zone kind (Qt::TimeSpec) included, and two of them compare as their seconds do.
// Any other date (local time or an offset, milliseconds, an invalid one that is not null) is
// marked kNotSeconds, and the step that meets one takes its dates from the tasks instead.

#include "engine/BaseCalendarFunctionality.h"

#include <QDateTime>

#include <cstdint>
#include <limits>

namespace kvt::scheduling {

using Seconds = std::int64_t;

inline constexpr Seconds kNoDate = std::numeric_limits<Seconds>::min();         // a null date
inline constexpr Seconds kNotSeconds = std::numeric_limits<Seconds>::min() + 1; // see above

inline Seconds exactSeconds(const QDateTime &date) {
    if (!date.isValid())
        return date.isNull() ? kNoDate : kNotSeconds;
    if (date.timeSpec() != Qt::UTC)
        return kNotSeconds;
    const qint64 msecs = date.toMSecsSinceEpoch();
    return msecs % 1000 == 0 ? msecs / 1000 + BaseCalendarFunctionality::kEpochSeconds : kNotSeconds;
}

// The date of exact seconds (not kNotSeconds).
inline QDateTime dateOfSeconds(Seconds seconds) {
    return seconds == kNoDate ? QDateTime() : BaseCalendarFunctionality::momentOf(seconds);
}

// Where a walk starts from a date: a null date stands at 0, as the calendars read it.
inline Seconds walkStart(Seconds seconds) { return seconds == kNoDate ? 0 : seconds; }

// The bounds of SchedulingPassDates.h on seconds.
inline Seconds laterSeconds(Seconds a, Seconds b) {
    if (a == kNoDate)
        return b;
    return b != kNoDate && b > a ? b : a;
}

inline Seconds earlierBoundSeconds(Seconds a, Seconds b) {
    if (a == kNoDate)
        return b;
    return b != kNoDate && b < a ? b : a;
}

}  // namespace kvt::scheduling
