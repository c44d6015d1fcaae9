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
#include <exception>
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

// A JSON array of identifiers, bound to the ":ids" placeholder of the batched reads.
QString jsonIds(const std::vector<int> &ids) {
    QString text = QStringLiteral("[");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids[i]);
    }
    return text + QLatin1Char(']');
}

// The stored weeks and exceptions of a set of calendars, each table read with one statement for
// all of them (a paste of many resources reads back a calendar each), in the order the rows of one
// calendar would be read alone.
struct CalendarRowsRead {
    std::map<int, std::vector<WorkWeek>> weeks;                 // calendar -> weeks, days filled
    std::map<int, std::vector<CalendarException>> exceptions;   // calendar -> exceptions, day filled

    CalendarRowsRead(ISqlStorage *storage, const std::vector<int> &calendars, CCalendarRowOwners &owners) {
        const QString calendarIds = jsonIds(calendars);
        std::map<int, std::pair<int, std::size_t>> weekAt;  // week -> calendar, index in its list
        std::vector<int> weekIds;
        forEachRow(storage,
                   QStringLiteral("SELECT * FROM Work_Weeks WHERE Calendar_ID IN (SELECT value FROM json_each(:ids)) "
                                  "ORDER BY Calendar_ID, ID;"),
                   QStringLiteral(":ids"), calendarIds, [&](const CSqlQuery &row) {
                       const int calendar = toInt(row.value(QStringLiteral("Calendar_ID")));
                       WorkWeek week;
                       week.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
                       week.start = toDate(row.value(QStringLiteral("Time_Period_Start")));
                       week.finish = toDate(row.value(QStringLiteral("Time_Period_Finish")));
                       week.name = checkedText(row, "Work_Weeks", "Name");
                       std::vector<WorkWeek> &list = weeks[calendar];
                       weekAt[week.id.value()] = {calendar, list.size()};
                       weekIds.push_back(week.id.value());
                       list.push_back(week);
                       owners.weeks[week.id.value()] = calendar;
                   });
        std::map<int, std::pair<int, std::size_t>> exceptionAt;  // exception -> calendar, index
        std::vector<int> exceptionIds;
        forEachRow(storage,
                   QStringLiteral("SELECT * FROM Calendar_Exceptions WHERE Calendar_ID IN (SELECT value FROM "
                                  "json_each(:ids)) ORDER BY Calendar_ID, ID;"),
                   QStringLiteral(":ids"), calendarIds, [&](const CSqlQuery &row) {
                       const int calendar = toInt(row.value(QStringLiteral("Calendar_ID")));
                       CalendarException exception;
                       exception.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
                       exception.start = toDate(row.value(QStringLiteral("Time_Period_Start")));
                       exception.finish = toDate(row.value(QStringLiteral("Time_Period_Finish")));
                       exception.name = checkedText(row, "Calendar_Exceptions", "Name");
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
                       std::vector<CalendarException> &list = exceptions[calendar];
                       exceptionAt[exception.id.value()] = {calendar, list.size()};
                       exceptionIds.push_back(exception.id.value());
                       list.push_back(exception);
                       owners.exceptions[exception.id.value()] = calendar;
                   });
        // The day rows of those weeks and exceptions, then the shifts of all of them.
        struct DayRead {
            int id = 0;
            bool ofWeek = true;  // else of an exception
            int owner = 0;       // the week or exception
            int number = 0;      // the weekday of a week's day
            bool useBase = false;
        };
        std::vector<DayRead> days;
        std::vector<int> dayIds;
        forEachRow(storage,
                   QStringLiteral("SELECT * FROM Day_Calendars WHERE Work_Week_ID IN (SELECT value FROM json_each(:ids)) "
                                  "ORDER BY Work_Week_ID, Day_Number;"),
                   QStringLiteral(":ids"), jsonIds(weekIds), [&](const CSqlQuery &row) {
                       DayRead day;
                       day.id = toInt(row.value(QStringLiteral("ID")));
                       day.owner = toInt(row.value(QStringLiteral("Work_Week_ID")));
                       // The schema refuses other numbers; a damaged file that holds one is refused.
                       day.number = checkedCode(row, "Day_Calendars", "Day_Number", 1, 7);
                       day.useBase = checkedFlag(row, "Day_Calendars", "Use_Base");
                       days.push_back(day);
                       dayIds.push_back(day.id);
                   });
        forEachRow(storage,
                   QStringLiteral("SELECT * FROM Day_Calendars WHERE Calendar_Exception_ID IN (SELECT value FROM "
                                  "json_each(:ids)) ORDER BY Calendar_Exception_ID, ID;"),
                   QStringLiteral(":ids"), jsonIds(exceptionIds), [&](const CSqlQuery &row) {
                       DayRead day;
                       day.id = toInt(row.value(QStringLiteral("ID")));
                       day.ofWeek = false;
                       day.owner = toInt(row.value(QStringLiteral("Calendar_Exception_ID")));
                       day.useBase = checkedFlag(row, "Day_Calendars", "Use_Base");
                       days.push_back(day);
                       dayIds.push_back(day.id);
                   });
        std::map<int, QList<TimeShift>> shifts;  // day row -> its shifts in ascending order of start
        forEachRow(storage,
                   QStringLiteral("SELECT * FROM Time_Shifts WHERE Day_Calendar_ID IN (SELECT value FROM json_each(:ids)) "
                                  "ORDER BY Day_Calendar_ID, start, rowid;"),
                   QStringLiteral(":ids"), jsonIds(dayIds), [&](const CSqlQuery &row) {
                       shifts[toInt(row.value(QStringLiteral("Day_Calendar_ID")))].append(
                           TimeShift(toTime(row.value(QStringLiteral("start"))),
                                     toShiftFinish(row.value(QStringLiteral("finish")))));
                   });
        for (const DayRead &read : days) {
            DayCalendar day;
            day.useBase = read.useBase;
            if (const auto found = shifts.find(read.id); found != shifts.end())
                day.shifts = found->second;
            const auto &at = read.ofWeek ? weekAt.at(read.owner) : exceptionAt.at(read.owner);
            owners.days[read.id] = at.first;
            if (read.ofWeek)
                weeks[at.first][at.second].setDayCalendar(read.number, day);
            else
                exceptions[at.first][at.second].setDayCalendar(day);
        }
    }
};

void applyWorkWeeks(Calendar &calendar, std::vector<WorkWeek> &weeks) {
    // Weeks whose rows are gone leave first, so that a moved week cannot collide with them.
    eraseStale(calendar.workWeeks(), weeks, [&](const DBOID &id) { calendar.eraseWorkWeek(id); });
    for (WorkWeek &week : weeks) {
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

void applyExceptions(Calendar &calendar, const std::vector<CalendarException> &exceptions) {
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
            checkedText(row, "Calendars", "Name")};
}

// The calendar of each changed row of table, looked up by the query (the changed rows' identifiers
// bound as :ids, answering each row's identifier and calendar in order of identifier) while the row
// exists, and in held (the rows read before) in case it is gone or has moved. False when a row
// leads to no calendar either way.
bool addOwners(ISqlStorage *storage, const ChangedTablesMap &tables, const char *table, const QString &sql,
               const std::unordered_map<int, int> *held, std::set<int> &calendars) {
    const auto changed = tables.constFind(QLatin1String(table));
    if (changed == tables.cend())
        return true;
    bool traced = true;
    forEachChangedRowIn(storage, changed->rows, sql, [&](int id, const CSqlQuery *row) {
        bool found = false;
        if (row && !row->value(1).isNull()) {
            calendars.insert(toInt(row->value(1)));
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

void CScheduleEngine::loadCalendarRows(const std::vector<CalendarRow> &rows) {
    if (rows.empty())
        return;
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const CalendarRow &row : rows)
        ids.push_back(row.id.value());
    CalendarRowsRead read(m_storage, ids, m_calendarRowOwners);
    CCalendarsContainer &calendars = m_project->calendars();
    for (const CalendarRow &row : rows) {
        auto *calendar = isValid(row.id) ? dynamic_cast<Calendar *>(calendars.findById(row.id)) : nullptr;
        if (!calendar) {
            // Its edits write through this engine's calendar rows, in the storage's transactions.
            calendar = new Calendar(&calendars, this, m_storage);
            calendar->setID(row.id);
            calendars.add(calendar);
        }
        calendar->assignBaseCalendarID(row.base);
        calendar->setName(row.name);
        try {
            applyWorkWeeks(*calendar, read.weeks[row.id.value()]);
            applyExceptions(*calendar, read.exceptions[row.id.value()]);
        } catch (const CModelLoadError &) {
            throw;
        } catch (const std::exception &error) {
            // The calendar's own checks speak of its operations: the user is told which calendar.
            const QString object = row.name.isEmpty() ? tr("Calendar %1").arg(row.id.value())
                                                      : tr("Calendar %1 \"%2\"").arg(row.id.value()).arg(row.name);
            throw CModelLoadError(object + tr(": its work weeks, working times or exceptions are not valid."),
                                  QStringLiteral("Calendars row %1: %2").arg(row.id.value()).arg(QString::fromUtf8(error.what())));
        }
    }
}

void CScheduleEngine::LoadCalendars() {
    CCalendarsContainer &calendars = m_project->calendars();
    std::vector<CalendarRow> rows;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Calendars ORDER BY Base_Calendar_ID;"),
               [&](const CSqlQuery &row) { rows.push_back(readCalendarRow(row)); });

    m_calendarRowOwners.clear();
    std::unordered_set<int> seen;
    seen.reserve(rows.size());
    loadCalendarRows(rows);
    for (const CalendarRow &row : rows)
        seen.insert(row.id.value());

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
        addOwners(m_storage, tables, "Work_Weeks",
                  QStringLiteral("SELECT ID, Calendar_ID FROM Work_Weeks WHERE ID IN (SELECT value FROM json_each(:ids)) "
                                 "ORDER BY ID;"),
                  &owners.weeks, affected) &&
        addOwners(m_storage, tables, "Calendar_Exceptions",
                  QStringLiteral("SELECT ID, Calendar_ID FROM Calendar_Exceptions WHERE ID IN (SELECT value FROM "
                                 "json_each(:ids)) ORDER BY ID;"),
                  &owners.exceptions, affected) &&
        addOwners(m_storage, tables, "Day_Calendars",
                  QStringLiteral("SELECT d.ID, COALESCE(w.Calendar_ID, e.Calendar_ID) FROM Day_Calendars d "
                                 "LEFT JOIN Work_Weeks w ON w.ID = d.Work_Week_ID "
                                 "LEFT JOIN Calendar_Exceptions e ON e.ID = d.Calendar_Exception_ID "
                                 "WHERE d.ID IN (SELECT value FROM json_each(:ids)) ORDER BY d.ID;"),
                  &owners.days, affected) &&
        // A shift row is traced only while it exists: a removed shift reads every calendar again.
        addOwners(m_storage, tables, "Time_Shifts",
                  QStringLiteral("SELECT s.rowid, COALESCE(w.Calendar_ID, e.Calendar_ID) FROM Time_Shifts s "
                                 "JOIN Day_Calendars d ON d.ID = s.Day_Calendar_ID "
                                 "LEFT JOIN Work_Weeks w ON w.ID = d.Work_Week_ID "
                                 "LEFT JOIN Calendar_Exceptions e ON e.ID = d.Calendar_Exception_ID "
                                 "WHERE s.rowid IN (SELECT value FROM json_each(:ids)) ORDER BY s.rowid;"),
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
        forEachChangedRowIn(m_storage, ids,
                            QStringLiteral("SELECT ID, * FROM Calendars WHERE ID IN (SELECT value FROM json_each(:ids)) "
                                           "ORDER BY ID;"),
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
    loadCalendarRows(rows);
    for (const DBOID &id : gone) {
        ICalendar *calendar = calendars.findById(id);
        calendars.Remove(id);
        detach(calendar, calendars);
    }
    return true;
}
