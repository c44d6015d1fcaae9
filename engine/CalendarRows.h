#pragma once
// CCalendarRows: writes the rows of stored calendars (Calendars, Work_Weeks, Calendar_Exceptions,
// Day_Calendars, Time_Shifts) with prepared statements and bound values. It opens no transaction
// and changes no model object: it runs inside whatever transaction its caller holds (a calendar's
// named edit, "Add Calendar"). Every statement is checked; a failure throws CSqlException and the
// caller's transaction guard rolls the whole edit back.
//
// The schema's delete triggers remove the day calendars of a removed week or exception and the
// time shifts of a removed day calendar; this class never deletes those rows itself. A week or
// exception whose day-calendar row is missing (a damaged document) gets the row created on update,
// so its working times are never dropped.
//
//   CCalendarRows rows(storage);
//   const DBOID week = rows.addWorkWeek(week, calendarId);

#include "model/CalendarTypes.h"
#include "model/DBOID.h"

class ICalendar;
class ISqlStorage;

class CCalendarRows {
public:
    // The storage is not owned and must outlive the writer.
    explicit CCalendarRows(ISqlStorage *storage) : m_storage(storage) {}

    // The exception's row and its day calendar with its shifts; returns the new exception's ID.
    DBOID addCalendarException(const CalendarException &exception, const DBOID &calendar);
    // Rewrites the exception's fields (its calendar stays) and replaces its day's shifts.
    void updateCalendarException(const CalendarException &exception);
    void removeCalendarException(const DBOID &exception);
    // The week's row and its seven day calendars (day numbers 1..7); returns the new week's ID.
    DBOID addWorkWeek(const WorkWeek &week, const DBOID &calendar);
    // Rewrites name and dates, each day's use-base flag, and replaces each day's shifts.
    void updateWorkWeek(const WorkWeek &week);
    void removeWorkWeek(const DBOID &week);
    // The calendar's Calendars row from its base calendar (NULL when none) and name; returns the ID.
    DBOID insertCalendar(const ICalendar &calendar);
    void updateCalendar(const ICalendar &calendar);

private:
    DBOID insertWorkWeekDay(const DBOID &week, int dayNumber, const DayCalendarPtr &day);
    void insertTimeShifts(const DBOID &dayCalendar, const DayCalendarPtr &day);
    void deleteTimeShifts(const DBOID &dayCalendar);

    ISqlStorage *m_storage;  // the document storage; not owned
};
