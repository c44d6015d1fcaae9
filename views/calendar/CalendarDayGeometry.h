#pragma once
// Where a task lies within its days: the working span of a day (first working time after
// midnight to the last one before 23:59), a task's start and finish as fractions of that span,
// its length in days, and back from a fraction of a day to a date-time. The calendar of a task is
// its own, else the one passed in (the project calendar). Days without a working span give the
// fraction 0.

#include <QDate>
#include <QDateTime>

class ICalendar;
class ITask;

// Which edge of a bar a date-time is asked for.
enum ECalendarDayEdge { CalendarStartEdge = 0, CalendarFinishEdge = 1 };

// A model date-time (UTC spec) of the date and time.
QDateTime calendarDateTime(const QDate &date, const QTime &time);

QDateTime dayWorkStart(const ICalendar *calendar, const QDate &date);
QDateTime dayWorkEnd(const ICalendar *calendar, const QDate &date);
// The working time nearest the middle of the day's span, towards the future or the past.
QDateTime dayWorkMiddle(const ICalendar *calendar, const QDate &date, bool future);

float taskStartDayFraction(const ITask *task);
float taskFinishDayFraction(const ITask *task);
float taskLengthInDays(const ITask *task);

// The date-time at fraction f of the date's working span: below 0.1 the start of the day (start
// edge) or the end of the day before (finish edge), above 0.9 the start of the next day or the end
// of this one, between 0.45 and 0.55 the working time nearest the middle, otherwise the point at
// f of the span. The task's calendar when a task is given, else fallback.
QDateTime dateTimeAtDayFraction(const QDate &date, ECalendarDayEdge edge, float f, const ITask *task,
                                const ICalendar *fallback);
