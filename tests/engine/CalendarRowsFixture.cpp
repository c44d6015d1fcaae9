#include "CalendarRowsFixture.h"

#include "engine/CalendarRows.h"
#include "storage/SqlQuery.h"

#include <utility>

namespace kvt::test {

namespace {

using Bindings = std::initializer_list<std::pair<const char *, QVariant>>;

CSqlQueryPtr run(ISqlStorage &storage, const char *sql, Bindings values)
{
    CSqlQueryPtr query = storage.GetQuery(QString());
    query->prepare(QString::fromLatin1(sql));
    for (const auto &[name, value] : values)
        query->bindValue(QString::fromLatin1(name), value);
    query->execute();
    return query;
}

QVariant idValue(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

bool boolValue(const QVariant &value)
{
    return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
}

DayCalendar loadDay(ISqlStorage &storage, int dayId, bool useBase)
{
    DayCalendar day;
    day.useBase = useBase;
    CSqlQueryPtr q = run(storage, "SELECT start, finish FROM Time_Shifts WHERE Day_Calendar_ID = :id ORDER BY start;",
                         {{":id", dayId}});
    while (q->next())
        day.shifts.append(TimeShift(QTime::fromString(q->value(0).toString(), Qt::ISODate),
                                    QTime::fromString(q->value(1).toString(), Qt::ISODate)));
    return day;
}

QString describeDay(const DayCalendarPtr &day)
{
    if (!day)
        return QStringLiteral("-");
    QStringList shifts;
    for (const TimeShift &s : day->shifts)
        shifts << s.start.toString(QStringLiteral("hh:mm")) + QLatin1Char('-') + s.finish.toString(QStringLiteral("hh:mm"));
    return (day->useBase ? QStringLiteral("base") : QString()) + QLatin1Char('[') + shifts.join(QLatin1Char(',')) +
           QLatin1Char(']');
}

QString describeDays(const WorkWeek &week)
{
    QStringList days;
    for (int d = 1; d <= 7; ++d)
        days << describeDay(week.dayCalendar(d));
    return days.join(QLatin1Char(' '));
}

} // namespace

void SqlCalendarRows::notifyWrite()
{
    if (beforeWrite)
        beforeWrite();
}

DBOID SqlCalendarRows::addCalendarException(const CalendarException &exception, const DBOID &calendar)
{
    notifyWrite();
    return CCalendarRows(m_storage).addCalendarException(exception, calendar);
}

void SqlCalendarRows::updateCalendarException(const CalendarException &exception)
{
    notifyWrite();
    CCalendarRows(m_storage).updateCalendarException(exception);
}

void SqlCalendarRows::removeCalendarException(const DBOID &exception)
{
    notifyWrite();
    CCalendarRows(m_storage).removeCalendarException(exception);
}

DBOID SqlCalendarRows::addWorkWeek(const WorkWeek &week, const DBOID &calendar)
{
    notifyWrite();
    return CCalendarRows(m_storage).addWorkWeek(week, calendar);
}

void SqlCalendarRows::updateWorkWeek(const WorkWeek &week)
{
    notifyWrite();
    CCalendarRows(m_storage).updateWorkWeek(week);
}

void SqlCalendarRows::removeWorkWeek(const DBOID &week)
{
    notifyWrite();
    CCalendarRows(m_storage).removeWorkWeek(week);
}

DBOID SqlCalendarRows::insertCalendar(const ICalendar *calendar)
{
    notifyWrite();
    return CCalendarRows(m_storage).insertCalendar(*calendar);
}

void SqlCalendarRows::updateCalendar(const ICalendar *calendar)
{
    notifyWrite();
    CCalendarRows(m_storage).updateCalendar(*calendar);
}

// --- loading and describing --------------------------------------------------------------------

std::unique_ptr<Calendar> loadCalendar(ISqlStorage &storage, const DBOID &id, Calendar::CalendarLookup lookup)
{
    auto calendar = std::make_unique<Calendar>(std::move(lookup));
    CSqlQueryPtr row = run(storage, "SELECT Base_Calendar_ID, Name FROM Calendars WHERE ID = :id;", {{":id", idValue(id)}});
    if (!row->next())
        return nullptr;
    calendar->setID(id);
    calendar->assignBaseCalendarID(DBOID(row->value(0).toInt()));
    calendar->setName(row->value(1).toString());

    CSqlQueryPtr weeks = run(storage,
                             "SELECT ID, Name, Time_Period_Start, Time_Period_Finish FROM Work_Weeks "
                             "WHERE Calendar_ID = :id ORDER BY ID;",
                             {{":id", idValue(id)}});
    while (weeks->next()) {
        WorkWeek week;
        week.id = DBOID(weeks->value(0).toInt());
        week.name = weeks->value(1).toString();
        week.start = QDate::fromString(weeks->value(2).toString(), Qt::ISODate);
        week.finish = QDate::fromString(weeks->value(3).toString(), Qt::ISODate);
        CSqlQueryPtr days = run(storage, "SELECT ID, Use_Base, Day_Number FROM Day_Calendars WHERE Work_Week_ID = :id;",
                                {{":id", idValue(week.id)}});
        while (days->next())
            week.setDayCalendar(days->value(2).toInt(), loadDay(storage, days->value(0).toInt(), boolValue(days->value(1))));
        if (week.name.isEmpty()) {
            calendar->assignStdWeek(week);
            calendar->eraseWorkWeek(week.id);
        } else {
            calendar->eraseWorkWeek(week.id);
            calendar->appendWorkWeek(week, week.id);
        }
    }

    CSqlQueryPtr exceptions = run(storage,
                                  "SELECT e.ID, Name, Time_Period_Start, Time_Period_Finish, Occurrences, Type, Period, "
                                  "Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day, d.ID "
                                  "FROM Calendar_Exceptions e LEFT JOIN Day_Calendars d ON d.Calendar_Exception_ID = e.ID "
                                  "WHERE Calendar_ID = :id ORDER BY e.ID;",
                                  {{":id", idValue(id)}});
    while (exceptions->next()) {
        CalendarException e;
        e.id = DBOID(exceptions->value(0).toInt());
        e.name = exceptions->value(1).toString();
        e.start = QDate::fromString(exceptions->value(2).toString(), Qt::ISODate);
        e.finish = QDate::fromString(exceptions->value(3).toString(), Qt::ISODate);
        e.occurrences = exceptions->value(4).toInt();
        e.type = exceptions->value(5).toInt();
        e.period = exceptions->value(6).toInt();
        e.daysOfWeek = exceptions->value(7).toInt();
        e.monthItem = exceptions->value(8).toInt();
        e.monthPosition = exceptions->value(9).toInt();
        e.monthMonth = exceptions->value(10).toInt();
        e.monthDay = exceptions->value(11).toInt();
        e.setDayCalendar(loadDay(storage, exceptions->value(12).toInt(), false));
        calendar->appendException(e, e.id);
    }
    return calendar;
}

QStringList describe(const ICalendar &calendar)
{
    QStringList lines;
    lines << QStringLiteral("base %1").arg(calendar.baseCalendarID().value());
    const WorkWeekPtr std = calendar.stdWeek();
    lines << QStringLiteral("std %1 %2").arg(std->id.value()).arg(describeDays(*std));
    for (const WorkWeekPtr &w : calendar.workWeeks())
        lines << QStringLiteral("week %1 %2 %3..%4 %5")
                     .arg(w->id.value())
                     .arg(w->name, w->start.toString(Qt::ISODate), w->finish.toString(Qt::ISODate), describeDays(*w));
    for (const CalendarExceptionPtr &e : calendar.exceptions())
        lines << QStringLiteral("exception %1 %2 %3..%4 occ%5 type%6 period%7 dow%8 item%9 pos%10 month%11 day%12 %13")
                     .arg(e->id.value())
                     .arg(e->name, e->start.toString(Qt::ISODate), e->finish.toString(Qt::ISODate))
                     .arg(e->occurrences)
                     .arg(e->type)
                     .arg(e->period)
                     .arg(e->daysOfWeek)
                     .arg(e->monthItem)
                     .arg(e->monthPosition)
                     .arg(e->monthMonth)
                     .arg(e->monthDay)
                     .arg(describeDay(e->dayCalendar()));
    return lines;
}

QStringList calendarRows(ISqlStorage &storage)
{
    static const char *const queries[] = {
        "SELECT 'cal', ID, quote(Base_Calendar_ID), Name FROM Calendars ORDER BY ID;",
        "SELECT 'week', ID, Calendar_ID, quote(Name), quote(Time_Period_Start), quote(Time_Period_Finish) FROM Work_Weeks ORDER BY ID;",
        "SELECT 'exc', ID, Calendar_ID, Name, Time_Period_Start, quote(Time_Period_Finish), Occurrences, Type, Period, "
        "Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day FROM Calendar_Exceptions ORDER BY ID;",
        "SELECT 'day', ID, quote(Work_Week_ID), quote(Use_Base), quote(Calendar_Exception_ID), quote(Day_Number) "
        "FROM Day_Calendars ORDER BY ID;",
        "SELECT 'shift', Day_Calendar_ID, start, finish FROM Time_Shifts ORDER BY Day_Calendar_ID, start;",
    };
    QStringList lines;
    for (const char *sql : queries) {
        CSqlQueryPtr q = run(storage, sql, {});
        while (q->next()) {
            QStringList columns;
            for (int i = 0; i < q->columnCount(); ++i)
                columns << q->value(i).toString();
            lines << columns.join(QLatin1Char('|'));
        }
    }
    return lines;
}

} // namespace kvt::test
