// The writer's "Calendars" section: base calendars, then the calendars of the resources.

#include "pluginhost/Kvt2XmlExportImpl.h"

#include "pluginhost/XmlCodeMaps.h"
#include "pluginhost/XmlElementStream.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "sdk/XmlNode.h"

namespace IETool {

namespace {

// The calendar of the placeholder resource "Unassigned"; never written.
constexpr int kPlaceholderCalendarId = 2;

}  // namespace

// Two passes fill the section: the project's calendar list gives only the base calendars, under
// their own names, and the resource list gives each resource's calendar under the resource's name.
// Base calendars go first, so the calendar a BaseCalendarUID points to can stand ahead of those
// that refer to it.
void Kvt2XmlExportImpl::writeCalendars(XmlElementStream &calendars) {
    const auto [begin, end] = m_project->GetCalendars();
    for (auto it = begin; it != end; ++it) {
        if ((*it)->isBaseCalendar())
            writeCalendar(calendars, *it, (*it)->GetName());
    }
    for (const IResource *resource : m_project->GetResourcesList()) {
        if (resource->GetCalendarID().value() == kPlaceholderCalendarId)
            continue;
        if (const ICalendar *calendar = resource->GetCalendar())
            writeCalendar(calendars, calendar, resource->GetName());
    }
}

// The element is filled completely before the next one is requested from the stream, which writes
// and frees a section's elements one at a time; no pointer to it may be kept afterwards.
void Kvt2XmlExportImpl::writeCalendar(XmlElementStream &calendars, const ICalendar *calendar, const QString &name) {
    CXmlNode *element = calendars.addChild("Calendar");
    addInt(element, "UID", calendar->getID().value());
    const bool base = calendar->isBaseCalendar();
    // A resource's calendar carries the resource's name, whose own element names what was left
    // out of it.
    addValue(element, "Name", text(name, [&name, base] { return base ? place("calendar", -1, name, "Name") : QString(); }));
    addValue(element, "IsBaseCalendar", formatBool(base));
    // A base calendar has no parent and gets -1. In a spreadsheet run writes() drops
    // IsBaseCalendar but keeps this field, so -1 is then what still marks a base calendar.
    addInt(element, "BaseCalendarUID", base ? -1 : calendar->baseCalendarID().value());
    writeWeekDays(element, calendar);
    writeExceptions(element, calendar);
    writeWorkWeeks(element, calendar);
}

// Only base calendars list their week; a resource's calendar shows its differences through
// exceptions and work weeks. All seven days are written, and without a standard week each one
// comes out as non-working.
void Kvt2XmlExportImpl::writeWeekDays(CXmlNode *calendarElement, const ICalendar *calendar) {
    if (!calendar->isBaseCalendar())
        return;
    const WorkWeekPtr week = calendar->stdWeek();
    CXmlNode *weekDays = calendarElement->addChild("WeekDays");
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr dayCalendar = week ? week->dayCalendar(day) : DayCalendarPtr();
        CXmlNode *weekDay = weekDays->addChild("WeekDay");
        addInt(weekDay, "DayType", codes::dayTypeToXml(day));
        const bool working = dayCalendar && !dayCalendar->shifts.isEmpty();
        addValue(weekDay, "DayWorking", formatBool(working));
        // A day that has shifts but takes its times from the base is marked working and gets no
        // WorkingTimes.
        if (working && !dayCalendar->useBase)
            writeWorkingTimes(weekDay, *dayCalendar);
    }
}

void Kvt2XmlExportImpl::writeExceptions(CXmlNode *calendarElement, const ICalendar *calendar) {
    const CalendarExceptionList &exceptions = calendar->exceptions();
    if (exceptions.isEmpty())
        return;
    CXmlNode *list = calendarElement->addChild("Exceptions");
    for (const CalendarExceptionPtr &exception : exceptions) {
        CXmlNode *element = list->addChild("Exception");
        // The -1 leaves the number out, so the place reads like: calendar "Standard", exception
        // "Holiday" (Name).
        const auto at = [&exception, calendar] {
            return place("calendar", -1, calendar->GetName(), nullptr) + QStringLiteral(", ") +
                   place("exception", -1, exception->name, "Name");
        };
        // Added directly because addValue would drop an empty name; every exception thus has a
        // Name element.
        element->addChild("Name", text(exception->name, at).constData());
        // Without a valid finish date the exception is bounded by its number of occurrences.
        const bool byOccurrences = !exception->finish.isValid();
        addValue(element, "EnteredByOccurrences", formatBool(byOccurrences));
        writeTimePeriod(element, exception->start, exception->finish);
        addInt(element, "Occurrences", exception->occurrences);
        // The type decides which recurrence fields follow. Type 3, for example, writes Month,
        // MonthPosition and MonthItem but neither Period nor MonthDay; type 6 writes Period and
        // DaysOfWeek; type 1 writes none of them.
        const int type = exception->type;
        addInt(element, "Type", type);
        if (type >= 4 && type <= 7)
            addInt(element, "Period", exception->period);
        if (type == 2 || type == 3)
            addInt(element, "Month", exception->monthMonth);
        if (type == 2 || type == 4)
            addInt(element, "MonthDay", exception->monthDay);
        if (type == 3 || type == 5) {
            addInt(element, "MonthPosition", exception->monthPosition);
            // Items of 10 and above are not passed to the code map; the element then has a
            // MonthPosition without a MonthItem.
            if (exception->monthItem < 10)
                addInt(element, "MonthItem", codes::monthItemToXml(exception->monthItem));
        }
        if (type == 6)
            addInt(element, "DaysOfWeek", codes::daysOfWeekToXml(exception->daysOfWeek));
        const DayCalendarPtr &day = exception->dayCalendar();
        const bool working = day && !day->shifts.isEmpty();
        addValue(element, "DayWorking", formatBool(working));
        if (working)
            writeWorkingTimes(element, *day);
    }
}

void Kvt2XmlExportImpl::writeWorkWeeks(CXmlNode *calendarElement, const ICalendar *calendar) {
    const WorkWeekList &weeks = calendar->workWeeks();
    if (weeks.isEmpty())
        return;
    CXmlNode *list = calendarElement->addChild("WorkWeeks");
    for (const WorkWeekPtr &week : weeks) {
        CXmlNode *element = list->addChild("WorkWeek");
        writeTimePeriod(element, week->start, week->finish);
        const auto at = [&week, calendar] {
            return place("calendar", -1, calendar->GetName(), nullptr) + QStringLiteral(", ") +
                   place("work week", -1, week->name, "Name");
        };
        addValue(element, "Name", text(week->name, at));
        for (int day = 1; day <= 7; ++day) {
            const DayCalendarPtr dayCalendar = week->dayCalendar(day);
            // Unlike the standard week, a work week omits days that follow the base, so a missing
            // WeekDay means no change. A day off of its own has no shifts and useBase unset, and
            // is written with DayWorking false.
            if (!dayCalendar || dayCalendar->useBase)
                continue;
            CXmlNode *weekDay = element->addChild("WeekDay");
            addInt(weekDay, "DayType", codes::dayTypeToXml(day));
            const bool working = !dayCalendar->shifts.isEmpty();
            addValue(weekDay, "DayWorking", formatBool(working));
            if (working)
                writeWorkingTimes(weekDay, *dayCalendar);
        }
    }
}

// Callers come here only when the day has shifts, so WorkingTimes is never left empty. Shifts keep
// their stored order.
void Kvt2XmlExportImpl::writeWorkingTimes(CXmlNode *parent, const DayCalendar &day) {
    CXmlNode *times = parent->addChild("WorkingTimes");
    for (const TimeShift &shift : day.shifts) {
        CXmlNode *time = times->addChild("WorkingTime");
        addValue(time, "FromTime", formatTime(shift.start));
        addValue(time, "ToTime", formatTime(shift.finish));
    }
}

// Both dates are inclusive: a single day runs from 00:00 to 23:59 of the same date. UTC keeps
// these clock times free of daylight saving shifts. Both elements are added directly, so they are
// present even if a date formats to empty text.
void Kvt2XmlExportImpl::writeTimePeriod(CXmlNode *parent, const QDate &start, const QDate &finish) {
    CXmlNode *period = parent->addChild("TimePeriod");
    period->addChild("FromDate", formatDateTime(QDateTime(start, QTime(0, 0), Qt::UTC)).constData());
    period->addChild("ToDate", formatDateTime(QDateTime(finish, QTime(23, 59), Qt::UTC)).constData());
}

}  // namespace IETool
