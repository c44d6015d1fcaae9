#include "CalendarRowsFixture.h"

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
QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); }

DBOID firstId(ISqlStorage &storage, const char *sql, Bindings values)
{
    CSqlQueryPtr query = run(storage, sql, values);
    return query->next() ? DBOID(query->value(0).toInt()) : DBOID();
}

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

void SqlCalendarRows::writeShifts(const DBOID &day, const DayCalendarPtr &calendar)
{
    if (!calendar)
        return;
    for (const TimeShift &shift : calendar->shifts)
        run(*m_storage,
            "INSERT INTO Time_Shifts \t\t(Day_Calendar_ID, start, finish) \tVALUES \t\t(:Day_Calendar_ID, :start, :finish);",
            {{":Day_Calendar_ID", idValue(day)}, {":start", shift.start}, {":finish", shift.finish}});
}

void SqlCalendarRows::replaceShifts(const DBOID &day, const DayCalendarPtr &calendar)
{
    run(*m_storage, "DELETE FROM Time_Shifts \tWHERE \t\tDay_Calendar_ID = :ID;", {{":ID", idValue(day)}});
    writeShifts(day, calendar);
}

void SqlCalendarRows::bindException(CSqlQuery &query, const CalendarException &e)
{
    query.bindValue(QStringLiteral(":Name"), e.name.isNull() ? QString(QLatin1String("")) : e.name);
    query.bindValue(QStringLiteral(":Time_Period_Start"), dateValue(e.start));
    query.bindValue(QStringLiteral(":Time_Period_Finish"), dateValue(e.finish));
    query.bindValue(QStringLiteral(":Occurrences"), e.occurrences);
    query.bindValue(QStringLiteral(":Type"), e.type);
    query.bindValue(QStringLiteral(":Period"), e.period);
    query.bindValue(QStringLiteral(":Days_Of_Week"), e.daysOfWeek);
    query.bindValue(QStringLiteral(":Month_Item"), e.monthItem);
    query.bindValue(QStringLiteral(":Month_Position"), e.monthPosition);
    query.bindValue(QStringLiteral(":Month_Month"), e.monthMonth);
    query.bindValue(QStringLiteral(":Month_Day"), e.monthDay);
}

DBOID SqlCalendarRows::addCalendarException(const CalendarException &exception, const DBOID &calendar)
{
    notifyWrite();
    CSqlQueryPtr q = m_storage->GetQuery(QString());
    q->prepare(QStringLiteral(
        "INSERT INTO Calendar_Exceptions \t\t(Calendar_ID, Name, Time_Period_Start, Time_Period_Finish, Occurrences, "
        "Type, Period, Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day) \tVALUES \t\t(:Calendar_ID, "
        ":Name, :Time_Period_Start, :Time_Period_Finish, :Occurrences, :Type, :Period, :Days_Of_Week, :Month_Item, "
        ":Month_Position, :Month_Month, :Month_Day);"));
    q->bindValue(QStringLiteral(":Calendar_ID"), idValue(calendar));
    bindException(*q, exception);
    q->execute();
    const DBOID id(int(q->lastInsertRowId()));
    CSqlQueryPtr day = run(*m_storage, "INSERT INTO Day_Calendars \t\t(Calendar_Exception_ID) \tVALUES \t\t(:Calendar_Exception_ID);",
                           {{":Calendar_Exception_ID", idValue(id)}});
    writeShifts(DBOID(int(day->lastInsertRowId())), exception.dayCalendar());
    return id;
}

void SqlCalendarRows::updateCalendarException(const CalendarException &exception)
{
    notifyWrite();
    CSqlQueryPtr q = m_storage->GetQuery(QString());
    q->prepare(QStringLiteral(
        "UPDATE Calendar_Exceptions \tSET \t\tName = :Name, \t\tTime_Period_Start = :Time_Period_Start, "
        "\t\tTime_Period_Finish = :Time_Period_Finish, \t\tOccurrences = :Occurrences, \t\tType = :Type, "
        "\t\tPeriod = :Period, \t\tDays_Of_Week = :Days_Of_Week, \t\tMonth_Item = :Month_Item, "
        "\t\tMonth_Position = :Month_Position, \t\tMonth_Month = :Month_Month, \t\tMonth_Day = :Month_Day "
        "\tWHERE \t\tID = :ID;"));
    q->bindValue(QStringLiteral(":ID"), idValue(exception.id));
    bindException(*q, exception);
    q->execute();
    const DBOID day = firstId(*m_storage, "SELECT ID \tFROM Day_Calendars \tWHERE  \t\tCalendar_Exception_ID = :Calendar_Exception_ID;",
                              {{":Calendar_Exception_ID", idValue(exception.id)}});
    replaceShifts(day, exception.dayCalendar());
}

void SqlCalendarRows::removeCalendarException(const DBOID &exception)
{
    notifyWrite();
    run(*m_storage, "DELETE FROM Calendar_Exceptions \tWHERE \tID = :ID;", {{":ID", idValue(exception)}});
}

DBOID SqlCalendarRows::addWorkWeek(const WorkWeek &week, const DBOID &calendar)
{
    notifyWrite();
    CSqlQueryPtr q = run(*m_storage,
                         "INSERT INTO Work_Weeks \t\t(Calendar_ID, Name, Time_Period_Start, Time_Period_Finish)  \tVALUES  "
                         "\t\t(:Calendar_ID, :Name, :Time_Period_Start, :Time_Period_Finish);",
                         {{":Calendar_ID", idValue(calendar)}, {":Name", week.name},
                          {":Time_Period_Start", dateValue(week.start)}, {":Time_Period_Finish", dateValue(week.finish)}});
    const DBOID id(int(q->lastInsertRowId()));
    for (int d = 1; d <= 7; ++d) {
        const DayCalendarPtr day = week.dayCalendar(d);
        CSqlQueryPtr row = run(*m_storage,
                               "INSERT INTO Day_Calendars \t\t(Work_Week_ID, Use_Base, Day_Number) \tVALUES "
                               "\t\t(:Work_Week_ID, :Use_Base, :Day_Number);",
                               {{":Work_Week_ID", idValue(id)}, {":Use_Base", day && day->useBase}, {":Day_Number", d}});
        writeShifts(DBOID(int(row->lastInsertRowId())), day);
    }
    return id;
}

void SqlCalendarRows::updateWorkWeek(const WorkWeek &week)
{
    notifyWrite();
    run(*m_storage,
        "UPDATE Work_Weeks \tSET \t\tName = :Name, \t\tTime_Period_Start = :Time_Period_Start, "
        "\t\tTime_Period_Finish = :Time_Period_Finish \tWHERE \t\tID = :ID;",
        {{":ID", idValue(week.id)}, {":Name", week.name}, {":Time_Period_Start", dateValue(week.start)},
         {":Time_Period_Finish", dateValue(week.finish)}});
    for (int d = 1; d <= 7; ++d) {
        const DayCalendarPtr day = week.dayCalendar(d);
        const DBOID row = firstId(*m_storage,
                                  "SELECT ID \tFROM Day_Calendars \tWHERE \t\tWork_Week_ID = :Work_Week_ID \t\tAND "
                                  "\t\tDay_Number = :Day_Number;",
                                  {{":Work_Week_ID", idValue(week.id)}, {":Day_Number", d}});
        run(*m_storage, "UPDATE Day_Calendars \tSET \t\tUse_Base = :Use_Base \tWHERE \t\tID = :ID;",
            {{":Use_Base", day && day->useBase}, {":ID", idValue(row)}});
        replaceShifts(row, day);
    }
}

void SqlCalendarRows::removeWorkWeek(const DBOID &week)
{
    notifyWrite();
    run(*m_storage, "DELETE FROM Work_Weeks\tWHERE \t\tID = :ID;", {{":ID", idValue(week)}});
}

DBOID SqlCalendarRows::insertCalendar(const ICalendar *calendar)
{
    notifyWrite();
    CSqlQueryPtr q = run(*m_storage, "INSERT INTO Calendars \t\t(Base_Calendar_ID, Name) \tVALUES \t\t(:Base_Calendar_ID, :Name);",
                         {{":Base_Calendar_ID", idValue(calendar->baseCalendarID())}, {":Name", calendar->GetName()}});
    return DBOID(int(q->lastInsertRowId()));
}

void SqlCalendarRows::updateCalendar(const ICalendar *calendar)
{
    notifyWrite();
    run(*m_storage,
        "UPDATE Calendars \tSET \t\tBase_Calendar_ID = :Base_Calendar_ID, \t\tName = :Name \tWHERE \t\tID = :ID;",
        {{":Base_Calendar_ID", idValue(calendar->baseCalendarID())}, {":Name", calendar->GetName()},
         {":ID", idValue(calendar->getID())}});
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
