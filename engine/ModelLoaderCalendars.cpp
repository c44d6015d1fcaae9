// CScheduleEngine::LoadCalendars: the stored calendars with their work weeks, days, shifts and
// exceptions. Calendars already loaded keep their objects (views may hold them); weeks and
// exceptions are replaced by identifier.

#include "engine/Calendar.h"
#include "engine/CalendarRowOwners.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"

#include <QDebug>

#include <algorithm>
#include <map>
#include <set>
#include <climits>
#include <unordered_set>
#include <vector>

using namespace kvt::load;

namespace {

// Erases every held record (week or exception) whose identifier no row carries any more.
template <class HeldList, class Rows, class Erase>
void eraseStale(const HeldList &held, const Rows &rows, Erase erase) {
    std::vector<DBOID> stale;
    for (const auto &record : held)
        if (record && std::none_of(rows.begin(), rows.end(), [&](const auto &row) { return row.id == record->id; }))
            stale.push_back(record->id);
    for (const DBOID &id : stale)
        erase(id);
}

// The shifts of one day row, in ascending order of start.
QList<TimeShift> loadTimeShifts(ISqlStorage *storage, int dayCalendarId) {
    QList<TimeShift> shifts;
    forEachRow(storage, QStringLiteral("SELECT * FROM Time_Shifts WHERE Day_Calendar_ID = :Day_Calendar_ID ORDER BY start;"),
               QStringLiteral(":Day_Calendar_ID"), dayCalendarId, [&](const CSqlQuery &row) {
                   shifts.append(TimeShift(toTime(row.value(QStringLiteral("start"))),
                                           toTime(row.value(QStringLiteral("finish")))));
               });
    return shifts;
}

DayCalendar readDay(ISqlStorage *storage, const CSqlQuery &row, CCalendarRowOwners &owners, int calendar) {
    DayCalendar day;
    owners.days[toInt(row.value(QStringLiteral("ID")))] = calendar;
    day.useBase = checkedFlag(row, "Day_Calendars", "Use_Base");
    day.shifts = loadTimeShifts(storage, toInt(row.value(QStringLiteral("ID"))));
    return day;
}

void loadWeekDays(ISqlStorage *storage, WorkWeek &week, CCalendarRowOwners &owners, int calendar) {
    forEachRow(storage, QStringLiteral("SELECT * FROM Day_Calendars WHERE Work_Week_ID = :Work_Week_ID;"),
               QStringLiteral(":Work_Week_ID"), week.id.value(), [&](const CSqlQuery &row) {
                   // The schema refuses other numbers; a damaged file that holds one is refused.
                   const int dayNumber = checkedCode(row, "Day_Calendars", "Day_Number", 1, 7);
                   week.setDayCalendar(dayNumber, readDay(storage, row, owners, calendar));
               });
}

void loadWorkWeeks(ISqlStorage *storage, Calendar &calendar, CCalendarRowOwners &owners) {
    const int calendarId = calendar.getID().value();
    std::vector<WorkWeek> weeks;
    forEachRow(storage, QStringLiteral("SELECT * FROM Work_Weeks WHERE Calendar_ID = :Calendar_ID;"),
               QStringLiteral(":Calendar_ID"), calendar.getID().value(), [&](const CSqlQuery &row) {
                   WorkWeek week;
                   week.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
                   week.start = toDate(row.value(QStringLiteral("Time_Period_Start")));
                   week.finish = toDate(row.value(QStringLiteral("Time_Period_Finish")));
                   week.name = toText(row.value(QStringLiteral("Name")));
                   weeks.push_back(week);
                   owners.weeks[week.id.value()] = calendarId;
               });
    // Weeks whose rows are gone leave first, so that a moved week cannot collide with them.
    eraseStale(calendar.workWeeks(), weeks, [&](const DBOID &id) { calendar.eraseWorkWeek(id); });
    // The day queries run after the week query has finished, one statement at a time.
    for (WorkWeek &week : weeks) {
        loadWeekDays(storage, week, owners, calendarId);
        if (week.name.isEmpty()) {
            calendar.assignStdWeek(week);
            calendar.eraseWorkWeek(week.id);
        } else {
            calendar.eraseWorkWeek(week.id);
            calendar.appendWorkWeek(week, week.id);
        }
    }
}

bool sameException(const CalendarException &a, const CalendarException &b) {
    const DayCalendarPtr &dayA = a.dayCalendar();
    const DayCalendarPtr &dayB = b.dayCalendar();
    return a.id == b.id && a.start == b.start && a.finish == b.finish && a.occurrences == b.occurrences
           && a.name == b.name && a.type == b.type && a.period == b.period && a.daysOfWeek == b.daysOfWeek
           && a.monthItem == b.monthItem && a.monthPosition == b.monthPosition && a.monthMonth == b.monthMonth
           && a.monthDay == b.monthDay && (dayA == dayB || (dayA && dayB && *dayA == *dayB));
}

// True when the calendar holds exactly these exceptions, in this order.
bool holdsExactly(const CalendarExceptionList &held, const std::vector<CalendarException> &rows) {
    if (static_cast<std::size_t>(held.size()) != rows.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!held.at(static_cast<qsizetype>(i)) || !sameException(*held.at(static_cast<qsizetype>(i)), rows[i]))
            return false;
    return true;
}

void loadExceptions(ISqlStorage *storage, Calendar &calendar, CCalendarRowOwners &owners) {
    const int calendarId = calendar.getID().value();
    std::vector<CalendarException> exceptions;
    forEachRow(storage, QStringLiteral("SELECT * FROM Calendar_Exceptions WHERE Calendar_ID = :Calendar_ID;"),
               QStringLiteral(":Calendar_ID"), calendar.getID().value(), [&](const CSqlQuery &row) {
                   CalendarException exception;
                   exception.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
                   exception.start = toDate(row.value(QStringLiteral("Time_Period_Start")));
                   exception.finish = toDate(row.value(QStringLiteral("Time_Period_Finish")));
                   exception.name = toText(row.value(QStringLiteral("Name")));
                   // The ranges of the schema's checks; NULL reads as 0 where the column allows it.
                   const char *table = "Calendar_Exceptions";
                   exception.daysOfWeek = toInt(row.value(QStringLiteral("Days_Of_Week")));
                   exception.monthMonth = checkedCodeOr(row, table, "Month_Month", 1, 12, 0);
                   exception.monthDay = checkedCodeOr(row, table, "Month_Day", 1, 31, 0);
                   exception.monthItem = checkedCodeOr(row, table, "Month_Item", 0, 9, 0);
                   exception.monthPosition = checkedCodeOr(row, table, "Month_Position", 0, 4, 0);
                   exception.occurrences = checkedCodeOr(row, table, "Occurrences", 0, INT_MAX, 0);
                   exception.period = checkedCodeOr(row, table, "Period", 0, INT_MAX, 0);
                   exception.type = checkedCode(row, table, "Type", 1, 9);
                   exceptions.push_back(exception);
                   owners.exceptions[exception.id.value()] = calendarId;
               });
    for (CalendarException &exception : exceptions)
        forEachRow(storage, QStringLiteral("SELECT * FROM Day_Calendars WHERE Calendar_Exception_ID = :Calendar_Exception_ID;"),
                   QStringLiteral(":Calendar_Exception_ID"), exception.id.value(),
                   [&](const CSqlQuery &row) { exception.setDayCalendar(readDay(storage, row, owners, calendarId)); });
    // After an edit of the calendar itself the rows say what the calendar already holds: keeping
    // it spares re-adding every exception, which checks and ranks all of them each time.
    if (holdsExactly(calendar.exceptions(), exceptions))
        return;
    eraseStale(calendar.exceptions(), exceptions, [&](const DBOID &id) { calendar.eraseException(id); });
    for (const CalendarException &exception : exceptions)
        calendar.appendException(exception, exception.id);
}

}  // namespace

namespace {

CalendarRow readCalendarRow(const CSqlQuery &row) {
    // The initial data writes the text "NULL" for a base calendar: it reads as 0, no base.
    return {DBOID(toInt(row.value(QStringLiteral("ID")))), DBOID(toInt(row.value(QStringLiteral("Base_Calendar_ID")))),
            toText(row.value(QStringLiteral("Name")))};
}

// The calendar of each changed row of table, looked up by the query (one identifier bound as :ID,
// answering the calendar's identifier) while the row exists, and in held (the rows read before)
// in case it is gone or has moved. False when a row leads to no calendar either way.
bool addOwners(ISqlStorage *storage, const ChangedTablesMap &tables, const char *table, const QString &sql,
               const std::unordered_map<int, int> *held, std::set<int> &calendars) {
    const auto changed = tables.constFind(QLatin1String(table));
    if (changed == tables.cend())
        return true;
    bool traced = true;
    forEachChangedRow(storage, changed->rows, sql, [&](int id, const CSqlQuery *row) {
        bool found = false;
        if (row && !row->value(0).isNull()) {
            calendars.insert(toInt(row->value(0)));
            found = true;
        }
        if (held) {
            if (const auto owner = held->find(id); owner != held->end()) {
                calendars.insert(owner->second);
                found = true;
            }
        }
        traced = traced && found;
    });
    return traced;
}

}  // namespace

void CScheduleEngine::loadCalendarRow(const CalendarRow &row) {
    CCalendarsContainer &calendars = m_project->calendars();
    auto *calendar = isValid(row.id) ? dynamic_cast<Calendar *>(calendars.findById(row.id)) : nullptr;
    if (!calendar) {
        // Its edits write through this engine's calendar rows, in the storage's transactions.
        calendar = new Calendar(&calendars, this, m_storage);
        calendar->setID(row.id);
        calendars.add(calendar);
    }
    calendar->assignBaseCalendarID(row.base);
    calendar->setName(row.name);
    loadWorkWeeks(m_storage, *calendar, m_calendarRowOwners);
    loadExceptions(m_storage, *calendar, m_calendarRowOwners);
}

void CScheduleEngine::LoadCalendars() {
    CCalendarsContainer &calendars = m_project->calendars();
    std::vector<CalendarRow> rows;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Calendars ORDER BY Base_Calendar_ID;"),
               [&](const CSqlQuery &row) { rows.push_back(readCalendarRow(row)); });

    m_calendarRowOwners.clear();
    std::unordered_set<int> seen;
    seen.reserve(rows.size());
    for (const CalendarRow &row : rows) {
        loadCalendarRow(row);
        seen.insert(row.id.value());
    }

    std::vector<DBOID> gone;
    for (ICalendar *calendar : calendars.objects())
        if (calendar && !seen.count(calendar->getID().value()))
            gone.push_back(calendar->getID());
    for (const DBOID &id : gone) {
        ICalendar *calendar = calendars.findById(id);
        calendars.Remove(id);
        detach(calendar, calendars);
    }
}

bool CScheduleEngine::reloadCalendarRows(const ChangedTablesMap &tables) {
    // The calendars the changed rows belong to.
    std::set<int> affected;
    if (const auto changed = tables.constFind(QStringLiteral("Calendars")); changed != tables.cend())
        for (const auto &entry : changed->rows)
            affected.insert(entry.first);
    const CCalendarRowOwners &owners = m_calendarRowOwners;
    const bool traced =
        addOwners(m_storage, tables, "Work_Weeks", QStringLiteral("SELECT Calendar_ID FROM Work_Weeks WHERE ID = :ID;"),
                  &owners.weeks, affected) &&
        addOwners(m_storage, tables, "Calendar_Exceptions",
                  QStringLiteral("SELECT Calendar_ID FROM Calendar_Exceptions WHERE ID = :ID;"), &owners.exceptions,
                  affected) &&
        addOwners(m_storage, tables, "Day_Calendars",
                  QStringLiteral("SELECT COALESCE(w.Calendar_ID, e.Calendar_ID) FROM Day_Calendars d "
                                 "LEFT JOIN Work_Weeks w ON w.ID = d.Work_Week_ID "
                                 "LEFT JOIN Calendar_Exceptions e ON e.ID = d.Calendar_Exception_ID WHERE d.ID = :ID;"),
                  &owners.days, affected) &&
        // A shift row is traced only while it exists: a removed shift reads every calendar again.
        addOwners(m_storage, tables, "Time_Shifts",
                  QStringLiteral("SELECT COALESCE(w.Calendar_ID, e.Calendar_ID) FROM Time_Shifts s "
                                 "JOIN Day_Calendars d ON d.ID = s.Day_Calendar_ID "
                                 "LEFT JOIN Work_Weeks w ON w.ID = d.Work_Week_ID "
                                 "LEFT JOIN Calendar_Exceptions e ON e.ID = d.Calendar_Exception_ID WHERE s.rowid = :ID;"),
                  nullptr, affected);
    if (!traced)
        return false;

    CCalendarsContainer &calendars = m_project->calendars();
    // A calendar that was held and still is changed in place: the calendars derived from it are
    // read again too, as reading every calendar did. Added and removed calendars have none (the
    // schema keeps a base calendar while a calendar names it).
    std::vector<CalendarRow> rows;
    std::vector<DBOID> gone;
    bool changedInPlace = false;
    {
        std::map<int, int> ids;
        for (int id : affected)
            ids.emplace(id, 0);
        forEachChangedRow(m_storage, ids, QStringLiteral("SELECT * FROM Calendars WHERE ID = :ID;"),
                          [&](int id, const CSqlQuery *row) {
                              const bool held = calendars.findById(DBOID(id)) != nullptr;
                              if (row) {
                                  rows.push_back(readCalendarRow(*row));
                                  changedInPlace = changedInPlace || held;
                              } else if (held) {
                                  gone.push_back(DBOID(id));
                              }
                          });
    }
    if (changedInPlace && !affected.empty()) {
        // The calendars derived from them, directly or through others, found through the index of
        // base calendars: a walk over every held calendar for each changed one made a paste of
        // many resources (a calendar each) grow with their square. Held ones only, as held.
        std::set<int> bases(affected);
        QStringList ids;
        for (int id : affected)
            ids << QString::number(id);
        forEachRow(m_storage,
                   QStringLiteral("WITH RECURSIVE derived(ID) AS (SELECT ID FROM Calendars WHERE Base_Calendar_ID IN (%1) "
                                  "UNION SELECT c.ID FROM Calendars c JOIN derived d ON c.Base_Calendar_ID = d.ID) "
                                  "SELECT ID FROM derived;")
                       .arg(ids.join(QLatin1Char(','))),
                   [&](const CSqlQuery &row) {
                       const int id = toInt(row.value(0));
                       ICalendar *calendar = calendars.findById(DBOID(id));
                       if (calendar && bases.insert(id).second)
                           rows.push_back({calendar->getID(), calendar->baseCalendarID(), calendar->GetName()});
                   });
    }
    // Base calendars first, as the whole reading orders them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CalendarRow &a, const CalendarRow &b) { return a.base.value() < b.base.value(); });
    for (const CalendarRow &row : rows)
        loadCalendarRow(row);
    for (const DBOID &id : gone) {
        ICalendar *calendar = calendars.findById(id);
        calendars.Remove(id);
        detach(calendar, calendars);
    }
    return true;
}
