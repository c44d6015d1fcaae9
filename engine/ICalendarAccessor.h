#pragma once
// ICalendarAccessor: the engine's calendar edits. The first seven write the document database only
// (the calendar itself updates its in-memory state) and run inside the named storage transaction
// that the calendar has opened; they throw CSqlException on SQL errors. The operations stand in
// the order of the interface's virtual table.

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "storage/IBase.h"

#include <QString>

class ICalendar;

class ICalendarAccessor : public virtual IBase {
public:
    // Returns the new exception's identifier.
    virtual DBOID addCalendarException(const CalendarException &exception, const DBOID &calendar) = 0;
    virtual void updateCalendarException(const CalendarException &exception) = 0;
    // An identifier without a row deletes nothing.
    virtual void removeCalendarException(const DBOID &exception) = 0;
    // Returns the new week's identifier.
    virtual DBOID addWorkWeek(const WorkWeek &week, const DBOID &calendar) = 0;
    virtual void updateWorkWeek(const WorkWeek &week) = 0;
    virtual void removeWorkWeek(const DBOID &week) = 0;
    // Inserts the calendar's Calendars row; returns the new identifier.
    virtual DBOID insertCalendar(const ICalendar *calendar) = 0;
    // Writes Base_Calendar_ID and Name from the calendar's current values.
    virtual void updateCalendar(const ICalendar *calendar) = 0;
    // One undo step "Add Calendar" holding the Calendars row and, for a derived calendar, a standard
    // week that takes every day from the base. Refused with "Calendar with this name already exist"
    // for a name the project already has (case-sensitive; empty names are never compared) and with
    // "Invalid calendar ID!" for an unknown base.
    virtual ICalendar *addCalendar(const QString &name, const DBOID &baseCalendar) = 0;
    // One rescheduling undo step "Edit Project Calendar"; the current calendar makes none.
    virtual void editProjectCalendar(const DBOID &calendar) = 0;
};

Q_DECLARE_INTERFACE(ICalendarAccessor, "KVT.ICalendarAccessor/1.0")
