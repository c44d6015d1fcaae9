/*
 * Hands out one shared merged calendar per pair of IDs, building it on a miss and owning it until
 * clear() runs. The pointers returned are borrowed, so callers must ask again after a clear.
 */
#include "engine/MergedCalendarCache.h"

#include "engine/MergedCalendars.h"

#include <QStringList>

CMergedCalendarCache::CMergedCalendarCache(CalendarLookup lookup) : m_lookup(std::move(lookup)) {}

CMergedCalendarCache::~CMergedCalendarCache() = default;

ICalendar *CMergedCalendarCache::mergedCalendar(const DBOID &taskCalendar, const DBOID &resourceCalendar) {
    // The order counts: (3, 7) and (7, 3) are separate entries.
    const std::pair<int, int> key(taskCalendar.value(), resourceCalendar.value());
    auto found = m_merged.find(key);
    if (found != m_merged.end())
        return found->second.get();
    // A merged calendar over a missing member has no defined days: refuse to build one.
    if (!m_lookup || !m_lookup(taskCalendar) || !m_lookup(resourceCalendar))
        return nullptr;
    // Reached only when both IDs resolve; a refused pair is not stored, so a later request looks
    // it up again.
    auto merged = std::make_unique<MergedCalendars>(m_lookup);
    merged->appendMember(taskCalendar);
    merged->appendMember(resourceCalendar);
    return m_merged.emplace(key, std::move(merged)).first->second.get();
}

void CMergedCalendarCache::clear() { m_merged.clear(); }

bool CMergedCalendarCache::clearIfCalendarsChanged(const ChangedTablesMap &tables) {
    static const QStringList calendarTables = {QStringLiteral("Calendars"), QStringLiteral("Work_Weeks"),
                                               QStringLiteral("Day_Calendars"), QStringLiteral("Time_Shifts"),
                                               QStringLiteral("Calendar_Exceptions")};
    for (const QString &table : calendarTables)
        if (tables.contains(table)) {
            // One matching table is enough, and the result is true even if the cache was already
            // empty.
            clear();
            return true;
        }
    return false;
}
