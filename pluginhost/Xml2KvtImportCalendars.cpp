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

#include <QLocale>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace IETool {

namespace {

// The model day a DayType names (0 stays 0); a DayType outside 0..7 is refused, naming the
// calendar it belongs to.
int modelDay(int dayType, const QString &calendar) {
    // DayTypes from 8 up become -1 without a table lookup, so they meet the same refusal as a
    // negative result from dayTypeFromXml. The exception is not caught by readWeekDays or
    // readWorkWeeks, so DayType 9 ends the reading of the calendars, while DayType 0 passes and is
    // left to the caller.
    const int day = dayType >= 8 ? -1 : codes::dayTypeFromXml(dayType);
    if (day < 0)
        throw std::invalid_argument(QStringLiteral("Calendar \"%1\": DayType %2 is not a day of the week (1 is Sunday, "
                                                   "7 Saturday).")
                                        .arg(calendar.left(100))
                                        .arg(dayType)
                                        .toStdString());
    return day;
}

// The week day a DayType names, as the report says it ("Monday"); "day type 9" for any other.
QString dayTypeName(int dayType) {
    // Unlike modelDay this has to take any number without throwing: the callers build the name for
    // their report lines before modelDay has checked the type.
    const int day = dayType >= 1 && dayType <= 7 ? codes::dayTypeFromXml(dayType) : 0;
    return day >= 1 ? QLocale::c().dayName(day) : QStringLiteral("day type %1").arg(dayType);
}

QString timeText(int seconds) {
    // Whole minutes only, seconds are dropped: 30600 gives 30600 / 3600 = 8 and 510 % 60 = 30, so
    // "08:30". Callers pass a finish through % 86400 first, so that the day's end shows as 00:00
    // and not as 24:00.
    return QStringLiteral("%1:%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

// Gives the first calendar whose name matches exactly, upper and lower case included, or null when
// the project has none of that name.
ICalendar *findCalendar(IProject *project, const QString &name) {
    const auto [begin, end] = project->GetCalendars();
    for (auto it = begin; it != end; ++it) {
        if ((*it)->GetName() == name)
            return *it;
    }
    return nullptr;
}

}  // namespace

// Runs over the calendars twice: the UIDs are all checked before the first calendar is added or
// changed, so a repeated UID is refused with the project's calendars untouched. The check covers
// resource calendars too, and a missing UID counts as 0, so two calendars without one are refused
// as well.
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
        // Counted before the base calendar test, so that calendars passed over here still move the
        // progress on.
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
        // Has to live to the end of the loop body: values that cannot be read in the week,
        // exceptions and work weeks below are reported under this calendar's name.
        const OwnerScope owner(*this, {QStringLiteral("Calendar \"%1\"").arg(reportedName(name))});
        // A calendar of the same name already in the project is read into rather than doubled. Two
        // calendars of the file that share a name therefore end up as one, with both UIDs leading
        // to it.
        ICalendar *calendar = findCalendar(m_project, name);
        if (!calendar)
            calendar = m_engine->addCalendar(name, DBOID());
        m_calendarUids.insert(uid, calendar->getID());
        readWeekDays(element, calendar);
        readExceptions(element, calendar);
        readWorkWeeks(element, calendar);
    }
    // Looked up only after the loop, because the project's calendar may stand anywhere in the
    // section and its UID is known only once it has been read. A UID of 0 or less leaves the
    // project's calendar as it is.
    if (m_projectCalendarUid > 0) {
        const auto it = m_calendarUids.constFind(m_projectCalendarUid);
        if (it == m_calendarUids.cend())
            throw std::invalid_argument(
                QStringLiteral("The project's CalendarUID %1 is not a base calendar of the file.").arg(m_projectCalendarUid).toStdString());
        m_engine->editProjectCalendar(*it);
        // Resource 1 is the placeholder that holds the work of tasks without resources. Its own
        // calendar is based on the project calendar, so that this work follows the same working
        // time as the project.
        if (IResource *placeholder = m_engine->getResource(DBOID(1))) {
            if (ICalendar *calendar = placeholder->GetCalendar())
                calendar->setBaseCalendarID(*it);
        }
    }
    advance();
}

// Collects the listed days into one week and hands it to the calendar in a single call at the end.
// A day whose DayWorking is not set is stored without shifts, which makes it a day off; that
// differs from a day the file does not list, which is not set in the week at all.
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
            readWorkingTimes(element, day, calendar->GetName(), dayTypeName(dayType));
        const int index = modelDay(dayType, calendar->GetName());
        if (index >= 1) {
            week.setDayCalendar(index, day);
            stored = true;
        } else {
            // DayType 0 is how older files write a dated exception inside the week.
            reportSkipped(QStringLiteral("Skipped element \"WeekDays/WeekDay\" with DayType 0 (an exception in an older form)"));
        }
    }
    // With no day from 1 to 7 read, the calendar keeps the standard week it has instead of getting
    // an empty one.
    if (!stored)
        return;
    // The standard week has no period in the file, so both ends simply get a valid date.
    week.start = week.finish = QDate::currentDate();
    calendar->setStdWeek(week);
}

// Works in three steps: reads the spans as seconds of the day, sorts and joins them, then appends
// them to day as shifts. It only appends, so callers pass a fresh DayCalendar.
void Xml2KvtImportImpl::readWorkingTimes(CXmlNode *dayElement, DayCalendar &day, const QString &calendar,
                                         const QString &dayName) {
    const auto report = [&](const QString &what) {
        reportSkipped(QStringLiteral("Calendar \"%1\": %2 %3").arg(reportedName(calendar), dayName, what));
    };
    // Working times as seconds of the day; a ToTime of 00:00 is the day's end.
    std::vector<std::pair<int, int>> spans;
    CXmlNode *times = childNode(dayElement, "WorkingTimes");
    for (CXmlNode *element : childNodes(times, "WorkingTime")) {
        const QTime from = timeValue(element, "FromTime");
        // A day worked whole ends at 24:00, as some writers put it: the day's end, as 00:00 is.
        const QString toText = text(element, "ToTime").trimmed();
        const bool dayEnd = toText == QLatin1String("24:00:00") || toText == QLatin1String("24:00");
        // QTime has no 24:00 and would give an invalid time, which would lose the span. It is read
        // as 00:00 instead, which becomes 86400 below.
        const QTime to = dayEnd ? QTime(0, 0) : timeValue(element, "ToTime");
        // Nothing is reported here: timeValue has already reported a text it could not read.
        if (!from.isValid() || !to.isValid())
            continue;
        const int start = from.msecsSinceStartOfDay() / 1000;
        // The day's end has to be 86400 and not 0 for the comparisons and the sort: 22:00-00:00
        // becomes 79200 to 86400. 00:00-00:00 becomes 0 to 86400, a whole day, and so is not taken
        // for a span that lasts no time.
        const int finish = to.msecsSinceStartOfDay() == 0 ? 86400 : to.msecsSinceStartOfDay() / 1000;
        // A span cannot run past midnight: 22:00-06:00 is 79200 to 21600 and is dropped, not split
        // over two days.
        if (finish <= start) {
            report(QStringLiteral("working time %1-%2 %3; it was not kept")
                       .arg(timeText(start), timeText(finish % 86400),
                            finish == start ? QStringLiteral("lasts no time") : QStringLiteral("ends before it starts")));
            continue;
        }
        spans.emplace_back(start, finish);
    }
    // A day holds its working times in order, apart: times that overlap or touch are joined.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto &span : spans) {
        // Sorted by start, a span can only meet the last one joined, so one comparison is enough.
        // 08:00-12:00 and 12:00-13:00 touch and become 08:00-13:00; with 08:00-17:00 and
        // 09:00-10:00 the larger finish is kept, so the inner span does not shorten the outer one.
        if (!joined.empty() && span.first <= joined.back().second) {
            const std::pair<int, int> before = joined.back();
            joined.back().second = std::max(before.second, span.second);
            report(QStringLiteral("working times %1-%2 and %3-%4 overlap or touch; they were joined into %1-%5")
                       .arg(timeText(before.first), timeText(before.second % 86400), timeText(span.first),
                            timeText(span.second % 86400), timeText(joined.back().second % 86400)));
            continue;
        }
        joined.push_back(span);
    }
    // A finish of 86400 goes back to 00:00, so a shift whose finish is 00:00 runs to the end of
    // the day.
    for (const auto &[start, finish] : joined)
        day.shifts.append(TimeShift(QTime(0, 0).addSecs(start), QTime(0, 0).addSecs(finish % 86400)));
}

// Both dates are changed in place when they are cut. An invalid date stands for an open side: it
// is not tested and stays invalid, so a period without dates passes unchanged. The order of the
// two dates is not checked here.
bool Xml2KvtImportImpl::keptPeriod(const QString &calendar, const QString &what, QDate &start, QDate &finish) {
    // The years the scheduler works in, as for the dates of tasks.
    const QDate first(1957, 1, 1);
    const QDate last(2053, 12, 31);
    const auto shown = [](const QDate &date) { return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("none"); };
    // Put together before the dates are cut, so that the report line shows the file's own dates
    // next to the ones kept.
    const QString period = QStringLiteral("%1 from %2 to %3").arg(what, shown(start), shown(finish));
    const QString where = QStringLiteral("Calendar \"%1\": %2").arg(reportedName(calendar), period);
    if ((start.isValid() && start > last) || (finish.isValid() && finish < first)) {
        reportSkipped(QStringLiteral("%1 lies outside the years 1957-2053 that can be scheduled; it was not kept").arg(where));
        return false;
    }
    // A period from 1950-03-01 to 1960-05-31 gets past the test above, since its finish is not
    // before 1957, and is kept here from 1957-01-01 to 1960-05-31.
    if ((start.isValid() && start < first) || (finish.isValid() && finish > last)) {
        if (start.isValid())
            start = std::max(start, first);
        if (finish.isValid())
            finish = std::min(finish, last);
        reportSkipped(QStringLiteral("%1 reaches beyond the years 1957-2053 that can be scheduled; it was kept from %2 "
                                     "to %3")
                          .arg(where, shown(start), shown(finish)));
    }
    return true;
}

// True when at least one of the two dates could be read, so a caller must still expect the other
// to be invalid. The times of day are dropped. Without a TimePeriod the caller's dates are left as
// they were.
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
        // The result is not needed: without a period both dates stay invalid, pass keptPeriod, and
        // leave the exception without a start, which isValidException decides on below.
        readTimePeriod(element, from, to);
        if (!keptPeriod(calendar->GetName(),
                        QStringLiteral("exception \"%1\"").arg(reportedName(text(element, "Name").left(kLineTextLimit))),
                        from, to))
            continue;
        // An exception entered by occurrences takes only its start, and its finish stays unset
        // even if the file gives a ToDate. One entered by dates needs both; with only one of them
        // neither is set.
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
        // A recurrence step of 0 or less is raised to 1.
        exception.period = std::max(1, intValue(element, "Period", 1));
        exception.daysOfWeek = codes::daysOfWeekFromXml(intValue(element, "DaysOfWeek"));
        // The low seven bits stand for the days of the week. This test comes before
        // isValidException because it throws and stops the import, where the checks further down
        // only leave the exception out.
        if (exception.type == CalendarException::Weekly && (exception.daysOfWeek & 0x7f) == 0)
            throw std::invalid_argument(QStringLiteral("Calendar \"%1\": exception \"%2\" recurs weekly on no day of the "
                                                       "week (DaysOfWeek %3).")
                                            .arg(reportedName(calendar->GetName()), reportedName(exception.name),
                                                 text(element, "DaysOfWeek").trimmed().left(64))
                                            .toStdString());
        // Each of these fields is set only when its element is there, so a missing one keeps the
        // default of CalendarException. The fallbacks passed to intValue count only for a text
        // that cannot be read.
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
            readWorkingTimes(element, day, calendar->GetName(),
                             QStringLiteral("exception \"%1\"").arg(reportedName(exception.name)));
        // Without DayWorking the day has no shifts, so the exception makes its dates days off.
        exception.setDayCalendar(day);
        // An exception that ends before it starts holds no day: it is left out and reported.
        if (exception.start.isValid() && exception.finish.isValid() && exception.finish < exception.start) {
            reportSkipped(QStringLiteral("Calendar \"%1\": exception \"%2\" from %3 to %4 ends before it starts; it was "
                                         "not kept")
                              .arg(reportedName(calendar->GetName()), reportedName(exception.name),
                                   exception.start.toString(Qt::ISODate), exception.finish.toString(Qt::ISODate)));
            continue;
        }
        // A calendar cannot hold an exception without a start, of an unknown type or with an
        // impossible recurrence: it is left out and reported.
        if (!isValidException(exception)) {
            reportSkipped(QStringLiteral("Skipped exception \"%1\" of calendar \"%2\": its dates or recurrence are invalid")
                              .arg(exception.name, calendar->GetName()));
            continue;
        }
        // Caught for each exception on its own, so that one refusal does not end the import and
        // the following exceptions are still read.
        try {
            calendar->addException(exception);
        } catch (const std::exception &refused) {
            // The calendar refuses the exception: it is left out, named with the reason given.
            reportSkipped(QStringLiteral("Calendar \"%1\": exception \"%2\" from %3 to %4 was not kept: %5")
                              .arg(reportedName(calendar->GetName()), reportedName(exception.name),
                                   exception.start.toString(Qt::ISODate), exception.finish.toString(Qt::ISODate),
                                   QString::fromUtf8(refused.what()).trimmed()));
        }
    }
}

void Xml2KvtImportImpl::readWorkWeeks(CXmlNode *calendarElement, ICalendar *calendar) {
    CXmlNode *weeks = childNode(calendarElement, "WorkWeeks");
    for (CXmlNode *element : childNodes(weeks, "WorkWeek")) {
        WorkWeek week;
        // These dates stay only when the file gives no readable period. With one readable date
        // both are replaced, and the other side may be invalid.
        week.start = week.finish = QDate::currentDate();
        QDate from;
        QDate to;
        if (readTimePeriod(element, from, to)) {
            if (!keptPeriod(calendar->GetName(),
                            QStringLiteral("work week \"%1\"").arg(reportedName(text(element, "Name").left(kLineTextLimit))),
                            from, to))
                continue;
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
                readWorkingTimes(dayElement, day, calendar->GetName(),
                                 QStringLiteral("work week \"%1\" %2").arg(reportedName(week.name), dayTypeName(dayType)));
            const int index = modelDay(dayType, calendar->GetName());
            // DayType 0 names no day of the week, so there is nothing to set for it.
            if (index >= 1)
                week.setDayCalendar(index, day);
        }
        DayCalendar useBase;
        useBase.useBase = true;
        // Has to run after the file's days are set, as it fills only the gaps. A work week that
        // lists just Monday and Friday gets useBase on the other five days, while a listed day
        // that is not worked keeps its empty day and stays a day off.
        for (int day = 1; day <= 7; ++day) {
            if (!week.dayCalendar(day))
                week.setDayCalendar(day, useBase);
        }
        calendar->addWorkWeek(week);
    }
}

}  // namespace IETool
