#pragma once
// ICalendar: a working calendar. It says, for every date, at which times of day work can happen,
// and moves through working time (add a span, nearest working moment, working time between two
// moments).
//
// Implemented by the stored calendar `Calendar`, by `MergedCalendars` (the intersection of several
// calendars) and by `CSummaryCalendar` (a task's view over its assignments' calendars); the first
// two share one implementation of the arithmetic.
//
// Moments are wall-clock values without a time zone: only their date() and time() are read, and
// every moment returned carries the Qt::UTC spec. The arithmetic works inside the years 1956-2054
// and throws the QString "Working time is absent in the current calendar.\n..." when a search
// leaves that window (a calendar without working time fails instead of searching forever).
//
// Ownership: a stored calendar belongs to the project's calendars container; merged and summary
// calendars belong to whoever created them. Records come out as shared pointers to const values.

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "storage/IBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <tuple>

class ICalendar : public virtual IBase {
public:
    ~ICalendar() override = default;

    // --- working-time arithmetic ----------------------------------------------------------
    // The moment reached after `span` seconds of working time from `from` (backwards when span
    // is negative). A span ending exactly at a shift's finish yields that finish; with `snap`
    // the result moves to the nearest working moment in the direction of travel (forwards for 0).
    virtual QDateTime addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const = 0;
    // Consumes `span` only inside the shift that contains `from`; `span` receives the rest, with
    // its sign.
    virtual QDateTime addTimeSpanInsideWorkShift(const QDateTime &from, Duration &span) const = 0;
    // The first working moment at or after the moment.
    virtual QDateTime nearestFutureWorktime(const QDateTime &moment) const = 0;
    // The last working moment at or before the moment (a 00:00 moment is 24:00 of the day before).
    virtual QDateTime nearestPastWorktime(const QDateTime &moment) const = 0;
    // Working seconds between the moments; negative when from > to; 0 when either is invalid.
    virtual Duration workTimeBetween(const QDateTime &from, const QDateTime &to) const = 0;

    // --- the resolved day of a date -------------------------------------------------------
    virtual Duration workTimeDuration(const QDate &date) const = 0;  // total working time
    virtual bool isDayOff(const QDate &date) const = 0;              // no shift that day
    // The day, the level that produced it and the ID of the exception or week that supplied it.
    virtual std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> dayCalendar(const QDate &date) const = 0;
    virtual QTime startOfWorkTime(const QDate &date) const = 0;  // null on a day off
    virtual QTime endOfWorkTime(const QDate &date) const = 0;    // 00:00 means 24:00; null on a day off

    // --- content and edits (edits of a stored calendar are undoable storage transactions) ----
    virtual const CalendarExceptionList &exceptions() const = 0;  // in the order added
    virtual void setException(const CalendarException &exception) = 0;
    virtual void removeException(const DBOID &id) = 0;
    virtual void addException(const CalendarException &exception) = 0;
    virtual const WorkWeekList &workWeeks() const = 0;  // dated work weeks, in the order added
    virtual void setWorkWeek(const WorkWeek &week) = 0;
    virtual void removeWorkWeek(const DBOID &id) = 0;
    virtual void addWorkWeek(const WorkWeek &week) = 0;
    virtual WorkWeekPtr stdWeek() const = 0;  // the standard-week record itself
    virtual void setStdWeek(const WorkWeek &week) = 0;
    virtual bool isBaseCalendar() const = 0;  // true when it has no base calendar
    virtual const DBOID &baseCalendarID() const = 0;
    virtual void setBaseCalendarID(const DBOID &id) = 0;
    virtual const DBOID &getID() const = 0;
    virtual const QString &GetName() const = 0;

    // True only for the stored `Calendar` (false for merged and summary calendars), so the
    // project's calendars container can tell them apart without engine code.
    virtual bool isStoredCalendar() const = 0;
};

Q_DECLARE_INTERFACE(ICalendar, "KVT.ICalendar/1.0")
