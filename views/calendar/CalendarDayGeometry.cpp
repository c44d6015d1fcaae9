#include "views/calendar/CalendarDayGeometry.h"

#include "model/ICalendar.h"
#include "model/ITask.h"

#include <QTimeZone>

#include <algorithm>

QDateTime calendarDateTime(const QDate &date, const QTime &time) { return QDateTime(date, time, Qt::UTC); }

QDateTime dayWorkStart(const ICalendar *calendar, const QDate &date) {
    const QDateTime midnight = calendarDateTime(date, QTime(0, 0));
    return calendar ? calendar->nearestFutureWorktime(midnight) : midnight;
}

QDateTime dayWorkEnd(const ICalendar *calendar, const QDate &date) {
    const QDateTime late = calendarDateTime(date, QTime(23, 59));
    return calendar ? calendar->nearestPastWorktime(late) : late;
}

QDateTime dayWorkMiddle(const ICalendar *calendar, const QDate &date, bool future) {
    const QDateTime start = dayWorkStart(calendar, date);
    const QDateTime mid = start.addSecs(start.secsTo(dayWorkEnd(calendar, date)) / 2);
    if (!calendar)
        return mid;
    return future ? calendar->nearestFutureWorktime(mid) : calendar->nearestPastWorktime(mid);
}

namespace {

float fractionOfDay(const ICalendar *calendar, const QDateTime &moment) {
    if (!moment.isValid())
        return 0.0f;
    const QDate date = moment.date();
    const QDateTime start = dayWorkStart(calendar, date);
    const qint64 span = start.secsTo(dayWorkEnd(calendar, date));
    const qint64 into = start.secsTo(moment);
    // A day without a working span has no fractions.
    if (span <= 0 || into < 0)
        return 0.0f;
    return float(double(into) / double(span));
}

}  // namespace

float taskStartDayFraction(const ITask *task) {
    return task ? fractionOfDay(task->GetCalendar(), task->GetStart()) : 0.0f;
}

float taskFinishDayFraction(const ITask *task) {
    return task ? fractionOfDay(task->GetCalendar(), task->GetFinish()) : 0.0f;
}

float taskLengthInDays(const ITask *task) {
    if (!task)
        return 0.0f;
    const QDate start = task->GetStart().date();
    const QDate finish = task->GetFinish().date();
    const float startFraction = taskStartDayFraction(task);
    const float finishFraction = taskFinishDayFraction(task);
    if (start == finish)
        return finishFraction - startFraction;
    return float(start.daysTo(finish) - 1) + (1.0f - startFraction) + finishFraction;
}

QDateTime dateTimeAtDayFraction(const QDate &date, ECalendarDayEdge edge, float f, const ITask *task,
                                const ICalendar *fallback) {
    if (!date.isValid())
        return {};
    const ICalendar *calendar = task && task->GetCalendar() ? task->GetCalendar() : fallback;
    const bool start = edge == CalendarStartEdge;
    if (f < 0.1f)
        return start ? dayWorkStart(calendar, date) : dayWorkEnd(calendar, date.addDays(-1));
    if (f > 0.9f)
        return start ? dayWorkStart(calendar, date.addDays(1)) : dayWorkEnd(calendar, date);
    if (f > 0.45f && f < 0.55f)
        return dayWorkMiddle(calendar, date, start);
    const QDateTime from = dayWorkStart(calendar, date);
    // A day without a working span (a day off) answers its first working time.
    const qint64 span = std::max<qint64>(0, from.secsTo(dayWorkEnd(calendar, date)));
    return from.addSecs(qint64(double(f) * double(span)));
}
