// The engine's calendar accessor: the row writes of the stored calendars (run inside the named
// transactions their calendars open), adding a calendar as one undoable step, and the undoable
// change of the project calendar.

#include "engine/ScheduleEngine.h"

#include "commands/BaseEditCommand.h"
#include "commands/EditCommandPush.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/Calendar.h"
#include "engine/CalendarRows.h"
#include "model/CalendarsContainer.h"
#include "model/Project.h"
#include "storage/SqlStorageTransaction.h"

#include <stdexcept>

namespace {

const ICalendar &checked(const ICalendar *calendar) {
    if (!calendar)
        throw std::invalid_argument("CScheduleEngine: no calendar given");
    return *calendar;
}

std::logic_error unknownCalendar() {
    return std::logic_error(CScheduleEngine::tr("Invalid calendar ID!").toStdString());
}

}  // namespace

DBOID CScheduleEngine::addCalendarException(const CalendarException &exception, const DBOID &calendar) {
    return CCalendarRows(m_storage).addCalendarException(exception, calendar);
}

void CScheduleEngine::updateCalendarException(const CalendarException &exception) {
    CCalendarRows(m_storage).updateCalendarException(exception);
}

void CScheduleEngine::removeCalendarException(const DBOID &exception) {
    CCalendarRows(m_storage).removeCalendarException(exception);
}

DBOID CScheduleEngine::addWorkWeek(const WorkWeek &week, const DBOID &calendar) {
    return CCalendarRows(m_storage).addWorkWeek(week, calendar);
}

void CScheduleEngine::updateWorkWeek(const WorkWeek &week) { CCalendarRows(m_storage).updateWorkWeek(week); }

void CScheduleEngine::removeWorkWeek(const DBOID &week) { CCalendarRows(m_storage).removeWorkWeek(week); }

DBOID CScheduleEngine::insertCalendar(const ICalendar *calendar) {
    return CCalendarRows(m_storage).insertCalendar(checked(calendar));
}

void CScheduleEngine::updateCalendar(const ICalendar *calendar) {
    CCalendarRows(m_storage).updateCalendar(checked(calendar));
}

ICalendar *CScheduleEngine::addCalendar(const QString &name, const DBOID &baseCalendar) {
    // Every refusal comes before anything is written. Resource calendars are unnamed: an empty
    // name is never compared.
    if (!name.isEmpty()) {
        const auto [first, last] = m_project->GetCalendars();
        for (auto it = first; it != last; ++it)
            if (*it && (*it)->GetName() == name)
                throw std::logic_error(tr("Calendar with this name already exist").toLocal8Bit().toStdString());
    }
    const ICalendar *base = nullptr;
    if (isValid(baseCalendar) && !(base = m_project->GetCalendar(baseCalendar)))
        throw unknownCalendar();
    if (!m_storage)
        throw std::logic_error("CScheduleEngine::addCalendar - the project has no storage");

    CUndoStackMacroGuard macro(m_undoStack, tr("Add Calendar"));
    CCalendarsContainer &calendars = m_project->calendars();
    auto *calendar = new Calendar(&calendars, this, m_storage);
    calendar->assignBaseCalendarID(baseCalendar);
    calendar->setName(name);
    try {
        // The Calendars row and the standard week are one storage step: undoing it removes the row
        // (and, through the reload it announces, the calendar object) with the week.
        CSqlStorageTransaction transaction(m_storage, tr("Add Calendar"));
        calendar->setID(insertCalendar(calendar));
        calendars.add(calendar);
        if (base) {
            // A derived calendar takes every weekday from its base.
            WorkWeek week = *base->stdWeek();
            week.id = DBOID();
            DayCalendar fromBase;
            fromBase.useBase = true;
            for (int day = 1; day <= 7; ++day)
                week.setDayCalendar(day, fromBase);
            calendar->setStdWeek(week);
        }
        transaction.commit(true);
    } catch (...) {
        delete calendar;  // also takes it out of the container
        throw;
    }
    return calendar;
}

void CScheduleEngine::editProjectCalendar(const DBOID &calendar) {
    if (!m_storage || !m_undoStack)
        return;
    const DBOID old = m_project->GetCalendarID();
    if (old == calendar)
        return;
    if (!m_project->GetCalendar(calendar))
        throw unknownCalendar();
    pushEditCommand(m_undoStack,
                    std::make_unique<CUpdateProjectCommand<DBOID>>(
                        this, m_storage, m_project.get(), calendar, old, &CProject::setCalendarID,
                        EditTemplates::forColumn(EditTemplates::Projects, "Calendar_ID"), true),
                    QStringLiteral("Edit Project Calendar"));
}
