#pragma once
// MergedCalendars: a calendar whose days are the intersection of the days of several calendars
// (an assignment works only when both its task's and its resource's calendars work). Members are
// calendar IDs found through the project's calendars; the creator appends them (at least one).
//
// Each date asks the members for their current days, so a change to a member calendar shows at
// once. Merged days are cached by the combination of member day records they came from (the
// records are immutable and kept alive by the cache), so a date costs one resolution per member
// and a small table lookup, and the cache stays as small as the number of distinct combinations.
// Edits through a merged calendar are ignored.

#include "engine/BaseCalendarFunctionality.h"

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class MergedCalendars : public QObject, public BaseCalendarFunctionality {
    Q_OBJECT
    Q_INTERFACES(BaseCalendarFunctionality ICalendar)

public:
    using CalendarLookup = std::function<ICalendar *(const DBOID &)>;

    explicit MergedCalendars(CalendarLookup lookup);
    ~MergedCalendars() override;

    void appendMember(const DBOID &calendarId) { m_members.push_back(calendarId); }
    const std::vector<DBOID> &members() const { return m_members; }

    Resolution resolveDay(const QDate &date) const override;

    const CalendarExceptionList &exceptions() const override;
    void setException(const CalendarException &) override {}
    void removeException(const DBOID &) override {}
    void addException(const CalendarException &) override {}
    const WorkWeekList &workWeeks() const override;
    void setWorkWeek(const WorkWeek &) override {}
    void removeWorkWeek(const DBOID &) override {}
    void addWorkWeek(const WorkWeek &) override {}
    WorkWeekPtr stdWeek() const override { return {}; }
    void setStdWeek(const WorkWeek &) override {}
    bool isBaseCalendar() const override { return false; }
    const DBOID &baseCalendarID() const override { return m_noId; }
    void setBaseCalendarID(const DBOID &) override {}
    const DBOID &getID() const override { return m_noId; }
    bool isStoredCalendar() const override { return false; }

protected:
    bool weekPatternRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const override;

private:
    struct Entry {
        std::vector<DayCalendarPtr> sources;  // the member days, in member order
        ResolvedDay day;                      // their intersection
    };
    const Entry &entryFor(const std::vector<DayCalendarPtr> &sources) const;

    CalendarLookup m_lookup;         // the project's calendars
    std::vector<DBOID> m_members;    // member calendar IDs, in order
    const DBOID m_noId;              // the invalid DBOID handed out as ID and base ID
    mutable std::unordered_map<std::size_t, std::vector<std::unique_ptr<Entry>>> m_cache;
    mutable std::vector<DayCalendarPtr> m_scratch;  // member days of the date being resolved
};

// The intersection of two ascending shift lists: every non-empty overlap, ascending.
QList<TimeShift> intersectShifts(const QList<TimeShift> &a, const QList<TimeShift> &b);
