// The reader's "Calendars" section: base calendars with their standard week, exceptions and work
// weeks. Resource calendars are read with their resources.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "pluginhost/XmlCodeMaps.h"

#include "engine/ExceptionExpansion.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "sdk/XmlNode.h"

#include <algorithm>
#include <stdexcept>

namespace IETool {

namespace {

// The model day a DayType names (0 stays 0); a DayType outside 0..7 is refused.
int modelDay(int dayType) {
    if (dayType >= 8)
        throw std::invalid_argument("Number of days should not be bigger than 7");
    const int day = codes::dayTypeFromXml(dayType);
    if (day < 0)
        throw std::invalid_argument("Number of days should not be below 0");
    return day;
}

ICalendar *findCalendar(IProject *project, const QString &name) {
    const auto [begin, end] = project->GetCalendars();
    for (auto it = begin; it != end; ++it) {
        if ((*it)->GetName() == name)
            return *it;
    }
    return nullptr;
}

}  // namespace

void Xml2KvtImportImpl::readCalendars(CXmlNode *calendars) {
    QSet<int> uids;
    for (CXmlNode *element : childNodes(calendars, "Calendar")) {
        const int uid = intValue(element, "UID");
        if (uids.contains(uid))
            throw std::invalid_argument(
                QStringLiteral("Calendar UID \"%1\" is used by more than one calendar.").arg(uid).toStdString());
        uids.insert(uid);
    }
    for (CXmlNode *element : childNodes(calendars, "Calendar")) {
        advance();
        if (!boolValue(element, "IsBaseCalendar"))
            continue;
        reportUnknownChildren(element, "Calendar",
                              {"BaseCalendarUID", "Exceptions", "IsBaseCalendar", "Name", "UID", "WeekDays",
                               "WorkWeeks"});
        QStringList cuts;
        const QString name = limitedText(element, "Name", kLineTextLimit, cuts);
        const int uid = intValue(element, "UID");
        reportCalendarCuts(name, cuts);
        ICalendar *calendar = findCalendar(m_project, name);
        if (!calendar)
            calendar = m_engine->addCalendar(name, DBOID());
        m_calendarUids.insert(uid, calendar->getID());
        readWeekDays(element, calendar);
        readExceptions(element, calendar);
        readWorkWeeks(element, calendar);
    }
    if (m_projectCalendarUid > 0) {
        const auto it = m_calendarUids.constFind(m_projectCalendarUid);
        if (it == m_calendarUids.cend())
            throw std::invalid_argument("Base calendar of a project was not found.");
        m_engine->editProjectCalendar(*it);
        if (IResource *placeholder = m_engine->getResource(DBOID(1))) {
            if (ICalendar *calendar = placeholder->GetCalendar())
                calendar->setBaseCalendarID(*it);
        }
    }
    advance();
}

void Xml2KvtImportImpl::readWeekDays(CXmlNode *calendarElement, ICalendar *calendar) {
    CXmlNode *weekDays = childNode(calendarElement, "WeekDays");
    if (!weekDays)
        return;
    WorkWeek week;
    bool stored = false;
    for (CXmlNode *element : childNodes(weekDays, "WeekDay")) {
        DayCalendar day;
        const int dayType = intValue(element, "DayType");
        if (boolValue(element, "DayWorking"))
            readWorkingTimes(element, day);
        const int index = modelDay(dayType);
        if (index >= 1) {
            week.setDayCalendar(index, day);
            stored = true;
        } else {
            // DayType 0 is how older files write a dated exception inside the week.
            reportSkipped(QStringLiteral("Skipped element \"WeekDays/WeekDay\" with DayType 0 (an exception in an older form)"));
        }
    }
    if (!stored)
        return;
    week.start = week.finish = QDate::currentDate();
    calendar->setStdWeek(week);
}

void Xml2KvtImportImpl::readWorkingTimes(CXmlNode *dayElement, DayCalendar &day) {
    CXmlNode *times = childNode(dayElement, "WorkingTimes");
    for (CXmlNode *element : childNodes(times, "WorkingTime")) {
        const QTime from = timeValue(element, "FromTime");
        const QTime to = timeValue(element, "ToTime");
        if (from.isValid() && to.isValid())
            day.shifts.append(TimeShift(from, to));
    }
}

bool Xml2KvtImportImpl::readTimePeriod(CXmlNode *element, QDate &start, QDate &finish) {
    CXmlNode *period = childNode(element, "TimePeriod");
    if (!period)
        return false;
    start = dateTimeValue(period, "FromDate").date();
    finish = dateTimeValue(period, "ToDate").date();
    return start.isValid() || finish.isValid();
}

void Xml2KvtImportImpl::readExceptions(CXmlNode *calendarElement, ICalendar *calendar) {
    CXmlNode *exceptions = childNode(calendarElement, "Exceptions");
    for (CXmlNode *element : childNodes(exceptions, "Exception")) {
        CalendarException exception;
        exception.type = 1;
        const bool byOccurrences = boolValue(element, "EnteredByOccurrences");
        QDate from;
        QDate to;
        readTimePeriod(element, from, to);
        if (from.isValid()) {
            if (byOccurrences) {
                exception.start = from;
            } else if (to.isValid()) {
                exception.start = from;
                exception.finish = to;
            }
        }
        exception.occurrences = intValue(element, "Occurrences");
        QStringList cuts;
        exception.name = limitedText(element, "Name", kLineTextLimit, cuts);
        reportCalendarCuts(calendar->GetName(), cuts, QStringLiteral("exception"));
        exception.type = intValue(element, "Type");
        exception.period = std::max(1, intValue(element, "Period", 1));
        exception.daysOfWeek = codes::daysOfWeekFromXml(intValue(element, "DaysOfWeek"));
        if (exception.type == CalendarException::Weekly && (exception.daysOfWeek & 0x7f) == 0)
            throw std::invalid_argument(
                "\"DaysOfWeek\" field in a calendar's exception is invalid while type of an exception is \"Weekly\"");
        if (childNode(element, "MonthItem"))
            exception.monthItem = codes::monthItemFromXml(intValue(element, "MonthItem"));
        if (childNode(element, "MonthPosition"))
            exception.monthPosition = intValue(element, "MonthPosition");
        if (childNode(element, "Month"))
            exception.monthMonth = intValue(element, "Month", 1);
        if (childNode(element, "MonthDay"))
            exception.monthDay = intValue(element, "MonthDay", 1);
        DayCalendar day;
        if (boolValue(element, "DayWorking"))
            readWorkingTimes(element, day);
        exception.setDayCalendar(day);
        // A calendar cannot hold an exception without a start, of an unknown type or with an
        // impossible recurrence: it is left out and reported.
        if (!isValidException(exception)) {
            reportSkipped(QStringLiteral("Skipped exception \"%1\" of calendar \"%2\": its dates or recurrence are invalid")
                              .arg(exception.name, calendar->GetName()));
            continue;
        }
        calendar->addException(exception);
    }
}

void Xml2KvtImportImpl::readWorkWeeks(CXmlNode *calendarElement, ICalendar *calendar) {
    CXmlNode *weeks = childNode(calendarElement, "WorkWeeks");
    for (CXmlNode *element : childNodes(weeks, "WorkWeek")) {
        WorkWeek week;
        week.start = week.finish = QDate::currentDate();
        QDate from;
        QDate to;
        if (readTimePeriod(element, from, to)) {
            week.start = from;
            week.finish = to;
        }
        QStringList cuts;
        week.name = limitedText(element, "Name", kLineTextLimit, cuts);
        reportCalendarCuts(calendar->GetName(), cuts, QStringLiteral("work week"));
        for (CXmlNode *dayElement : childNodes(element, "WeekDay")) {
            DayCalendar day;
            const int dayType = intValue(dayElement, "DayType");
            // The working times are read as they are written, like those of the standard week.
            if (boolValue(dayElement, "DayWorking"))
                readWorkingTimes(dayElement, day);
            const int index = modelDay(dayType);
            if (index >= 1)
                week.setDayCalendar(index, day);
        }
        DayCalendar useBase;
        useBase.useBase = true;
        for (int day = 1; day <= 7; ++day) {
            if (!week.dayCalendar(day))
                week.setDayCalendar(day, useBase);
        }
        calendar->addWorkWeek(week);
    }
}

}  // namespace IETool
