#pragma once
// CMergedCalendarCache: one MergedCalendars per (task calendar, resource calendar) pair, made on
// first request and kept until clear(). The schedule engine owns one and clears it whenever the
// calendars of the project change (a calendar added, edited or deleted, a reload), so no merged
// calendar outlives the calendars it was built over and no request leaks an object.
//
// GUI thread only, like the rest of the model.

#include "engine/IMergedCalendarSource.h"
#include "storage/SqlTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

class MergedCalendars;

class CMergedCalendarCache : public IMergedCalendarSource {
public:
    using CalendarLookup = std::function<ICalendar *(const DBOID &)>;

    // lookup finds a project calendar by identifier (IProject::GetCalendar), null when none.
    explicit CMergedCalendarCache(CalendarLookup lookup);
    ~CMergedCalendarCache() override;
    CMergedCalendarCache(const CMergedCalendarCache &) = delete;
    CMergedCalendarCache &operator=(const CMergedCalendarCache &) = delete;

    ICalendar *mergedCalendar(const DBOID &taskCalendar, const DBOID &resourceCalendar) override;

    // Destroys every merged calendar handed out so far.
    void clear();
    // clear() when the changed tables include one of the calendar tables; true when it cleared.
    bool clearIfCalendarsChanged(const ChangedTablesMap &tables);

    std::size_t size() const { return m_merged.size(); }

private:
    CalendarLookup m_lookup;  // the project's calendars
    std::map<std::pair<int, int>, std::unique_ptr<MergedCalendars>> m_merged;  // (task, resource) -> merged
};
