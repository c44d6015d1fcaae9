#pragma once
// Small pieces shared by the engine's time-phase edits (splits, shifts, resizes, progress and the
// assignment edits): the assignment's calendar, the work load of a span at the assignment's
// units, the period a split unit covers, and the index helpers over an assignment's chain.
// Header-only, engine-internal.

#include "engine/TimePhase.h"
#include "model/Duration.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace chartedit {

// The assignment's calendar; an assignment without one cannot be edited in time.
inline const ICalendar &calendarOf(const IAssignment &assignment) {
    const ICalendar *calendar = assignment.GetCalendar();
    if (!calendar)
        throw std::logic_error("The assignment has no calendar.");
    return *calendar;
}

// Work in seconds of `seconds` of working time at `units` percent, truncated toward zero.
inline std::int64_t loadAt(double units, std::int64_t seconds) {
    return static_cast<std::int64_t>(units * double(seconds) / 100.0);
}

// The period of a split unit that holds `start`: its first moment and the moment after it.
// Units other than seconds, minutes, hours, days, weeks, months and years give nothing.
inline std::optional<std::pair<QDateTime, QDateTime>> unitPeriod(const QDateTime &start, DurationType unit,
                                                                   int firstDayOfWeek) {
    const QDate day = start.date();
    const QTime time = start.time();
    auto moment = [](const QDate &d, const QTime &t) { return QDateTime(d, t, Qt::UTC); };
    switch (unit.value()) {
    case EDurationType::Second: {
        const QDateTime s = moment(day, QTime(time.hour(), time.minute(), time.second()));
        return std::make_pair(s, s.addSecs(1));
    }
    case EDurationType::Minute: {
        const QDateTime s = moment(day, QTime(time.hour(), time.minute()));
        return std::make_pair(s, s.addSecs(60));
    }
    case EDurationType::Hour: {
        const QDateTime s = moment(day, QTime(time.hour(), 0));
        return std::make_pair(s, s.addSecs(3600));
    }
    case EDurationType::Day: {
        const QDateTime s = moment(day, QTime(0, 0));
        return std::make_pair(s, s.addDays(1));
    }
    case EDurationType::Week: {
        const int first = (firstDayOfWeek >= 1 && firstDayOfWeek <= 7) ? firstDayOfWeek : 1;
        const QDateTime midnight = moment(day, QTime(0, 0));
        const int d = day.dayOfWeek();
        if (d < first) {
            const QDateTime end = midnight.addDays(first - d);
            return std::make_pair(end.addDays(-7), end);
        }
        const QDateTime s = midnight.addDays(-(d - first));
        return std::make_pair(s, s.addDays(7));
    }
    case EDurationType::Month: {
        const QDateTime s = moment(QDate(day.year(), day.month(), 1), QTime(0, 0));
        return std::make_pair(s, s.addMonths(1));
    }
    case EDurationType::Year: {
        const QDateTime s = moment(QDate(day.year(), 1, 1), QTime(0, 0));
        return std::make_pair(s, s.addYears(1));
    }
    default:
        return std::nullopt;
    }
}

inline bool isGap(const TimePhase &phase) { return phase.timeType == ETimePhaseType::Gap; }

// The ID of phases[index], or the invalid ID past the end.
inline DBOID idAt(const TimePhases &phases, std::size_t index) {
    return index < phases.size() ? phases[index]->id : INVALID_DBOID;
}

// The progress point: the finish of the last completed chunk before the first remaining chunk;
// null when no remaining chunk follows a completed one.
inline QDateTime progressPoint(const TimePhases &phases) {
    QDateTime point;
    for (const TimePhasePtr &phase : phases) {
        if (phase->timeType == ETimePhaseType::ActualWork)
            point = phase->finish;
        else if (phase->timeType == ETimePhaseType::RemainingWork)
            return point;
    }
    return QDateTime();
}

}  // namespace chartedit
