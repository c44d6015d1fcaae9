#pragma once
// The four calendars of a new document, built in memory: 1 "Standard" (weekdays 09:00-13:00 and
// 14:00-18:00), 2 "Unassigned" (base Standard, every day useBase), 4 "24Hours" and 5 "NightShift".
// Moments are written "yyyy-MM-dd hh:mm:ss" and read as wall-clock UTC values.

#include "engine/Calendar.h"
#include "EngineTestUnits.h"

#include <QDateTime>

#include <map>
#include <memory>

namespace kvt::test {

inline QTime hm(const char *text) { return QTime::fromString(QString::fromLatin1(text), QStringLiteral("hh:mm")); }

inline DayCalendar day(std::initializer_list<std::pair<const char *, const char *>> shifts, bool useBase = false)
{
    DayCalendar d;
    d.useBase = useBase;
    for (const auto &[s, f] : shifts)
        d.shifts.append(TimeShift(hm(s), hm(f)));
    return d;
}

inline WorkWeek week(const DayCalendar &weekdays, const DayCalendar &saturday, const DayCalendar &sunday)
{
    WorkWeek w;
    for (int d = 1; d <= 5; ++d)
        w.setDayCalendar(d, weekdays);
    w.setDayCalendar(6, saturday);
    w.setDayCalendar(7, sunday);
    return w;
}

inline QDateTime at(const char *text)
{
    QDateTime m = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QDateTime(m.date(), m.time(), Qt::UTC);
}

inline QDate date(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// An exception from one date to another, both included, with the day it gives (closed by default).
inline CalendarException exceptionDays(const char *from, const char *to, const DayCalendar &d = day({}))
{
    CalendarException e;
    e.start = date(from);
    e.finish = date(to);
    e.setDayCalendar(d);
    return e;
}


// A set of calendars that find one another by ID, as the project's calendars container does.
class CalendarSet {
public:
    Calendar &add(int id, int baseId = 0, const QString &name = {})
    {
        auto cal = std::make_unique<Calendar>(lookup());
        cal->setID(DBOID(id));
        cal->assignBaseCalendarID(DBOID(baseId));
        cal->setName(name);
        Calendar &ref = *cal;
        m_calendars[id] = std::move(cal);
        return ref;
    }
    Calendar &get(int id) { return *m_calendars.at(id); }
    Calendar::CalendarLookup lookup()
    {
        return [this](const DBOID &id) -> ICalendar * {
            auto it = m_calendars.find(id.value());
            return it == m_calendars.end() ? nullptr : it->second.get();
        };
    }

    // The initial calendars of a new document.
    static std::unique_ptr<CalendarSet> initial()
    {
        auto set = std::make_unique<CalendarSet>();
        const DayCalendar off = day({});
        WorkWeek standard = week(day({{"09:00", "13:00"}, {"14:00", "18:00"}}), off, off);
        standard.id = DBOID(1);
        set->add(1, 0, QStringLiteral("Standard")).assignStdWeek(standard);

        const DayCalendar useBase = day({}, true);
        WorkWeek unassigned = week(useBase, useBase, useBase);
        unassigned.id = DBOID(2);
        set->add(2, 1, QStringLiteral("Unassigned")).assignStdWeek(unassigned);

        const DayCalendar whole = day({{"00:00", "00:00"}});
        WorkWeek hours24 = week(whole, whole, whole);
        hours24.id = DBOID(4);
        set->add(4, 0, QStringLiteral("24Hours")).assignStdWeek(hours24);

        const DayCalendar night = day({{"00:00", "03:00"}, {"04:00", "08:00"}, {"23:00", "00:00"}});
        WorkWeek nightShift = week(night, day({{"00:00", "03:00"}, {"04:00", "08:00"}}), off);
        nightShift.setDayCalendar(1, day({{"23:00", "00:00"}}));
        nightShift.id = DBOID(5);
        set->add(5, 0, QStringLiteral("NightShift")).assignStdWeek(nightShift);
        return set;
    }

private:
    std::map<int, std::unique_ptr<Calendar>> m_calendars;
};

} // namespace kvt::test
