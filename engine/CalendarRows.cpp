/*
 * Turns calendars, work weeks and exceptions into prepared statements on the document storage.
 * Rows are inserted from parent to child, because each child stores the key its parent has just
 * received: a week or exception first, then its day calendars, then their time shifts. Updates
 * keep the existing parent and day rows with their IDs and replace the shifts as a whole. One call
 * can run many statements, so its rows are complete only once it has returned.
 */
#include "engine/CalendarRows.h"

#include "model/ICalendar.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <initializer_list>
#include <utility>

namespace {

using Bindings = std::initializer_list<std::pair<const char *, QVariant>>;

// Prepares, binds and runs one statement; throws CSqlException when it fails.
CSqlQueryPtr run(ISqlStorage *storage, const char *sql, Bindings values) {
    CSqlQueryPtr query = storage->GetQuery(QString());
    query->prepare(QString::fromLatin1(sql));
    // The list only refers to the caller's temporary values, which last until this call returns,
    // so it must be used up here and never kept.
    for (const auto &[name, value] : values)
        query->bindValue(QString::fromLatin1(name), value);
    query->execute();
    // Handed back after execution so that callers can read the new row's ID, the count of changed
    // rows or the selected rows from it.
    return query;
}

// The invalid identifier binds NULL.
QVariant idValue(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }
QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); }
// A null text becomes an empty one before binding. Only exception names pass through here; week
// and calendar names are bound as they come.
QVariant notNullText(const QString &text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

// Meaningful only for a query that has just run an INSERT; callers take the ID before they run the
// next one.
DBOID insertedId(const CSqlQueryPtr &query) { return DBOID(int(query->lastInsertRowId())); }

// The ID of the first row the statement selects; the invalid ID when there is none.
DBOID firstId(ISqlStorage *storage, const char *sql, Bindings values) {
    CSqlQueryPtr query = run(storage, sql, values);
    return query->next() ? DBOID(query->value(0).toInt()) : DBOID();
}

// A missing day counts as not using the base calendar, so its row is stored with the flag false
// and without shifts.
bool useBase(const DayCalendarPtr &day) { return day && day->useBase; }

// Binds the placeholders that the INSERT and the UPDATE of an exception share, so a field added
// here must appear in both statements. The callers bind :Calendar_ID or :ID themselves.
void bindException(CSqlQuery &query, const CalendarException &e) {
    query.bindValue(QStringLiteral(":Name"), notNullText(e.name));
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

// An exception's day row names only its owner; the use-base flag and day number belong to the days
// of work weeks and are not set here.
const char *const InsertExceptionDay =
    "INSERT INTO Day_Calendars \t\t(Calendar_Exception_ID) \tVALUES \t\t(:Calendar_Exception_ID);";

}  // namespace

// --- time shifts -----------------------------------------------------------------------------

void CCalendarRows::insertTimeShifts(const DBOID &dayCalendar, const DayCalendarPtr &day) {
    if (!day)
        return;
    // A day with an empty shift list writes nothing, so a day row without shifts stands for a day
    // without working time of its own.
    for (const TimeShift &shift : day->shifts)
        run(m_storage,
            "INSERT INTO Time_Shifts \t\t(Day_Calendar_ID, start, finish) \tVALUES \t\t(:Day_Calendar_ID, :start, "
            ":finish);",
            {{":Day_Calendar_ID", idValue(dayCalendar)}, {":start", shift.start}, {":finish", shift.finish}});
}

void CCalendarRows::deleteTimeShifts(const DBOID &dayCalendar) {
    // An invalid ID binds NULL, and a comparison with NULL matches no row, so nothing is deleted
    // then.
    run(m_storage, "DELETE FROM Time_Shifts \tWHERE \t\tDay_Calendar_ID = :ID;", {{":ID", idValue(dayCalendar)}});
}

// --- exceptions ------------------------------------------------------------------------------

DBOID CCalendarRows::addCalendarException(const CalendarException &exception, const DBOID &calendar) {
    // Prepared by hand instead of through run(), because bindException() adds its values to a
    // query that is not yet executed.
    CSqlQueryPtr query = m_storage->GetQuery(QString());
    query->prepare(QStringLiteral(
        "INSERT INTO Calendar_Exceptions \t\t(Calendar_ID, Name, Time_Period_Start, Time_Period_Finish, Occurrences, "
        "Type, Period, Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day) \tVALUES \t\t(:Calendar_ID, "
        ":Name, :Time_Period_Start, :Time_Period_Finish, :Occurrences, :Type, :Period, :Days_Of_Week, :Month_Item, "
        ":Month_Position, :Month_Month, :Month_Day);"));
    query->bindValue(QStringLiteral(":Calendar_ID"), idValue(calendar));
    bindException(*query, exception);
    query->execute();
    const DBOID id = insertedId(query);

    // The day row is written even when the exception has no shifts, so a later update finds it.
    const DBOID day = insertedId(run(m_storage, InsertExceptionDay, {{":Calendar_Exception_ID", idValue(id)}}));
    insertTimeShifts(day, exception.dayCalendar());
    return id;
}

void CCalendarRows::updateCalendarException(const CalendarException &exception) {
    CSqlQueryPtr query = m_storage->GetQuery(QString());
    query->prepare(QStringLiteral(
        "UPDATE Calendar_Exceptions \tSET \t\tName = :Name, \t\tTime_Period_Start = :Time_Period_Start, "
        "\t\tTime_Period_Finish = :Time_Period_Finish, \t\tOccurrences = :Occurrences, \t\tType = :Type, "
        "\t\tPeriod = :Period, \t\tDays_Of_Week = :Days_Of_Week, \t\tMonth_Item = :Month_Item, "
        "\t\tMonth_Position = :Month_Position, \t\tMonth_Month = :Month_Month, \t\tMonth_Day = :Month_Day "
        "\tWHERE \t\tID = :ID;"));
    query->bindValue(QStringLiteral(":ID"), idValue(exception.id));
    bindException(*query, exception);
    query->execute();
    // An exception with an invalid ID ends here too, since ID = NULL matches nothing. The test
    // needs changes() to count a matched row whose values stay the same; otherwise an edit of the
    // shifts alone would be dropped.
    if (query->changes() == 0)
        return;  // no such exception: there is no day to write either

    DBOID day = firstId(m_storage,
                        "SELECT ID \tFROM Day_Calendars \tWHERE  \t\tCalendar_Exception_ID = :Calendar_Exception_ID;",
                        {{":Calendar_Exception_ID", idValue(exception.id)}});
    if (!isValid(day))
        day = insertedId(run(m_storage, InsertExceptionDay, {{":Calendar_Exception_ID", idValue(exception.id)}}));
    // The old shifts must go before the new ones are written, as both hang on the same day row.
    // With two stored shifts and one new one, two rows are deleted and one is inserted.
    deleteTimeShifts(day);
    insertTimeShifts(day, exception.dayCalendar());
}

void CCalendarRows::removeCalendarException(const DBOID &exception) {
    // The number of deleted rows is not looked at, so removing an unknown ID passes without an
    // error.
    run(m_storage, "DELETE FROM Calendar_Exceptions \tWHERE \tID = :ID;", {{":ID", idValue(exception)}});
}

// --- work weeks ------------------------------------------------------------------------------

DBOID CCalendarRows::insertWorkWeekDay(const DBOID &week, int dayNumber, const DayCalendarPtr &day) {
    const DBOID id = insertedId(run(m_storage,
                                    "INSERT INTO Day_Calendars \t\t(Work_Week_ID, Use_Base, Day_Number) \tVALUES "
                                    "\t\t(:Work_Week_ID, :Use_Base, :Day_Number);",
                                    {{":Work_Week_ID", idValue(week)}, {":Use_Base", useBase(day)},
                                     {":Day_Number", dayNumber}}));
    // The shifts are stored whatever the use-base flag says; a day that uses its base keeps any
    // shifts it carries.
    insertTimeShifts(id, day);
    return id;
}

DBOID CCalendarRows::addWorkWeek(const WorkWeek &week, const DBOID &calendar) {
    const DBOID id = insertedId(run(m_storage,
                                    "INSERT INTO Work_Weeks \t\t(Calendar_ID, Name, Time_Period_Start, "
                                    "Time_Period_Finish)  \tVALUES  \t\t(:Calendar_ID, :Name, :Time_Period_Start, "
                                    ":Time_Period_Finish);",
                                    {{":Calendar_ID", idValue(calendar)}, {":Name", week.name},
                                     {":Time_Period_Start", dateValue(week.start)},
                                     {":Time_Period_Finish", dateValue(week.finish)}}));
    // All seven days get a row, including those the week has no day calendar for. The ID inside
    // the given week is ignored; the caller must take over the returned one.
    for (int day = 1; day <= 7; ++day)
        insertWorkWeekDay(id, day, week.dayCalendar(day));
    return id;
}

void CCalendarRows::updateWorkWeek(const WorkWeek &week) {
    CSqlQueryPtr query = run(m_storage,
                             "UPDATE Work_Weeks \tSET \t\tName = :Name, \t\tTime_Period_Start = :Time_Period_Start, "
                             "\t\tTime_Period_Finish = :Time_Period_Finish \tWHERE \t\tID = :ID;",
                             {{":ID", idValue(week.id)}, {":Name", week.name},
                              {":Time_Period_Start", dateValue(week.start)},
                              {":Time_Period_Finish", dateValue(week.finish)}});
    // Going on without a week row would find no day rows and insert seven that belong to no stored
    // week.
    if (query->changes() == 0)
        return;  // no such week: there are no days to write either

    // Each day is handled by its number. If only days 1 to 5 have rows, those five are updated in
    // place and days 6 and 7 are inserted.
    for (int dayNumber = 1; dayNumber <= 7; ++dayNumber) {
        const DayCalendarPtr day = week.dayCalendar(dayNumber);
        const DBOID row = firstId(m_storage,
                                  "SELECT ID \tFROM Day_Calendars \tWHERE \t\tWork_Week_ID = :Work_Week_ID \t\tAND "
                                  "\t\tDay_Number = :Day_Number;",
                                  {{":Work_Week_ID", idValue(week.id)}, {":Day_Number", dayNumber}});
        if (!isValid(row)) {
            // This already writes the flag and the shifts. Without the continue, the shifts would
            // be inserted a second time, under a NULL day.
            insertWorkWeekDay(week.id, dayNumber, day);
            continue;
        }
        run(m_storage, "UPDATE Day_Calendars \tSET \t\tUse_Base = :Use_Base \tWHERE \t\tID = :ID;",
            {{":Use_Base", useBase(day)}, {":ID", idValue(row)}});
        // Same order as for an exception: clear first, then insert. A null day therefore ends with
        // no shifts at all.
        deleteTimeShifts(row);
        insertTimeShifts(row, day);
    }
}

void CCalendarRows::removeWorkWeek(const DBOID &week) {
    run(m_storage, "DELETE FROM Work_Weeks\tWHERE \t\tID = :ID;", {{":ID", idValue(week)}});
}

// --- calendars -------------------------------------------------------------------------------

DBOID CCalendarRows::insertCalendar(const ICalendar &calendar) {
    // Writes the calendar's own row only. Its weeks and exceptions need the returned ID and have
    // to be added afterwards; the ID the calendar object carries is not used.
    return insertedId(run(m_storage,
                          "INSERT INTO Calendars \t\t(Base_Calendar_ID, Name) \tVALUES \t\t(:Base_Calendar_ID, :Name);",
                          {{":Base_Calendar_ID", idValue(calendar.baseCalendarID())}, {":Name", calendar.GetName()}}));
}

void CCalendarRows::updateCalendar(const ICalendar &calendar) {
    // Both columns are taken from the calendar object as it is now, so a new base or name must be
    // set on it before this call. An ID without a row changes nothing and raises no error.
    run(m_storage,
        "UPDATE Calendars \tSET \t\tBase_Calendar_ID = :Base_Calendar_ID, \t\tName = :Name \tWHERE \t\tID = :ID;",
        {{":Base_Calendar_ID", idValue(calendar.baseCalendarID())}, {":Name", calendar.GetName()},
         {":ID", idValue(calendar.getID())}});
}
