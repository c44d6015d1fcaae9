#pragma once
// Calendars on a real document: a writer of the calendar rows (the engine's own row writer
// behind a hook that lets a test make a write fail), a loader that builds a calendar from its
// rows, and a readable description of a calendar for comparing states.

#include "engine/Calendar.h"
#include "engine/ICalendarAccessor.h"
#include "storage/ISqlStorage.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace kvt::test {

class SqlCalendarRows : public ICalendarAccessor {
public:
    explicit SqlCalendarRows(ISqlStorage *storage) : m_storage(storage) {}

    // Runs before every write; a test throws from it to make the write fail.
    std::function<void()> beforeWrite;

    DBOID addCalendarException(const CalendarException &exception, const DBOID &calendar) override;
    void updateCalendarException(const CalendarException &exception) override;
    void removeCalendarException(const DBOID &exception) override;
    DBOID addWorkWeek(const WorkWeek &week, const DBOID &calendar) override;
    void updateWorkWeek(const WorkWeek &week) override;
    void removeWorkWeek(const DBOID &week) override;
    DBOID insertCalendar(const ICalendar *calendar) override;
    void updateCalendar(const ICalendar *calendar) override;
    ICalendar *addCalendar(const QString &, const DBOID &) override { return nullptr; }
    void editProjectCalendar(const DBOID &) override {}

private:
    void notifyWrite();

    ISqlStorage *m_storage;  // not owned
};

// Builds the calendar `id` from its rows, as the model loader does.
std::unique_ptr<Calendar> loadCalendar(ISqlStorage &storage, const DBOID &id,
                                       Calendar::CalendarLookup lookup = {});

// One line per record: base calendar, standard week (ID and days), each work week, each
// exception with its fields and day. Dates of the standard week (always today) are left out.
QStringList describe(const ICalendar &calendar);

// The calendar rows of the document (Calendars, Work_Weeks, Calendar_Exceptions, Day_Calendars,
// Time_Shifts), one line each.
QStringList calendarRows(ISqlStorage &storage);

} // namespace kvt::test
