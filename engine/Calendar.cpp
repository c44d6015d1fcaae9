/*
 * Turns a date into the working day that applies to it, by searching the calendar's own records
 * and those of its base level by level, and keeps those records consistent while they are filled
 * or edited. The fill functions build and check a new record first and touch the members only
 * afterwards. Work weeks and exceptions are held twice, as resolved records and as the plain
 * records handed out, and the two lists are matched by index. A change to the exceptions ends in
 * rerankExceptions, which rebuilds the date index that resolveJulian and weekPatternRun read.
 */
#include "engine/Calendar.h"

#include "engine/IScheduleEngine.h"
#include "model/CalendarsContainer.h"
#include "model/IProject.h"

#include <algorithm>
#include <limits>

namespace {

// The day a date resolves to when no level answers (a calendar without data).
const ResolvedDay &dayOffRecord()
{
    // One record shared by all calendars and never destroyed before program end, so a pointer to
    // it can be handed out like one to a calendar's own day.
    static const ResolvedDay record(std::make_shared<const DayCalendar>(), false);
    return record;
}

template <class List, class Pred>
auto findIf(List &list, Pred pred)
{
    return std::find_if(list.begin(), list.end(), pred);
}

} // namespace

// The standard week starts as an empty WorkWeek rather than null, because the resolution code
// dereferences m_stdWeek without a test.
Calendar::Calendar(CalendarLookup lookup, ICalendarAccessor *rows, ISqlStorage *storage)
    : m_lookup(std::move(lookup)), m_rows(rows), m_storage(storage),
      m_stdWeek(std::make_shared<ResolvedWeek>(std::make_shared<const WorkWeek>()))
{
}

Calendar::Calendar(CCalendarsContainer *container, IScheduleEngine *engine, ISqlStorage *storage)
    : Calendar(
          [engine](const DBOID &id) -> ICalendar * {
              // The project is asked for at each lookup, not captured, so the base is searched in
              // whatever project the engine holds at that moment.
              IProject *project = engine ? engine->getProject() : nullptr;
              return project ? project->GetCalendar(id) : nullptr;
          },
          engine, storage)
{
    m_container = container;
}

Calendar::~Calendar()
{
    if (!m_container || m_container->isClearing())
        return;
    // Remove() takes the first object with the ID: only when that is this calendar.
    for (const ICalendar *calendar : m_container->objects()) {
        if (calendar && calendar->getID() == m_id) {
            if (calendar == this)
                m_container->Remove(m_id);
            // Stop at the first match whether or not it was removed: after Remove the list being
            // iterated may have changed.
            return;
        }
    }
}

// --- filling ---------------------------------------------------------------------------------

void Calendar::assignStdWeek(const WorkWeek &week)
{
    auto record = std::make_shared<WorkWeek>();
    record->id = week.id;
    record->name = week.name;
    record->days = week.days;
    record->start = record->finish = QDate::currentDate();
    m_stdWeek = std::make_shared<ResolvedWeek>(std::move(record));  // checks before replacing
}

void Calendar::appendWorkWeek(const WorkWeek &week, const DBOID &id)
{
    auto record = std::make_shared<WorkWeek>(week);
    record->id = id;
    auto resolved = std::make_shared<ResolvedWeek>(record);
    // Both checks, the day check in ResolvedWeek and this one, come before the first push_back, so
    // a throw leaves the two lists unchanged and equally long.
    checkWorkWeekConflicts(*record, m_weeks);
    m_weeks.push_back(resolved);
    m_weekRecords.push_back(record);
}

void Calendar::eraseWorkWeek(const DBOID &id)
{
    const auto it = findIf(m_weeks, [&](const auto &w) { return w->week->id == id; });
    if (it == m_weeks.end())
        return;
    // The index is taken from the iterator, so the plain record must go first; erasing from
    // m_weeks invalidates it.
    m_weekRecords.removeAt(it - m_weeks.begin());
    m_weeks.erase(it);
}

void Calendar::replaceWorkWeek(const WorkWeek &week)
{
    const auto it = findIf(m_weeks, [&](const auto &w) { return w->week->id == week.id; });
    if (it == m_weeks.end())
        return;
    auto record = std::make_shared<WorkWeek>(week);
    auto resolved = std::make_shared<ResolvedWeek>(record);
    checkWorkWeekConflicts(*record, m_weeks);
    m_weekRecords[it - m_weeks.begin()] = record;
    *it = resolved;
}

// The ID inside the exception names the record to replace, while `id` is the one stored. Passing
// an exception with ID A and `id` B drops a held A and appends the copy as B, at the end of the
// order added.
void Calendar::appendException(const CalendarException &exception, const DBOID &id)
{
    CalendarException copy = exception;
    copy.id = id;
    auto resolved = std::make_shared<ResolvedException>(copy);
    // The exception this one replaces takes no part in the conflict test.
    std::vector<std::shared_ptr<ResolvedException>> others;
    others.reserve(m_exceptionsAdded.size());
    for (const auto &e : m_exceptionsAdded)
        if (e->exception->id != exception.id)
            others.push_back(e);
    checkExceptionConflicts(*resolved, others);
    // Erased only after the conflict check has passed, so a refused exception does not cost the
    // calendar the one it was to replace.
    eraseException(exception.id);
    m_exceptionsAdded.push_back(resolved);
    m_exceptionRecords.push_back(resolved->exception);
    rerankExceptions();
}

void Calendar::eraseException(const DBOID &id)
{
    const auto it = findIf(m_exceptionsAdded, [&](const auto &e) { return e->exception->id == id; });
    if (it == m_exceptionsAdded.end())
        return;
    m_exceptionRecords.removeAt(it - m_exceptionsAdded.begin());
    m_exceptionsAdded.erase(it);
    rerankExceptions();
}

void Calendar::replaceException(const CalendarException &exception)
{
    const auto it = findIf(m_exceptionsAdded, [&](const auto &e) { return e->exception->id == exception.id; });
    if (it == m_exceptionsAdded.end())
        return;
    auto resolved = std::make_shared<ResolvedException>(exception);
    checkExceptionConflicts(*resolved, m_exceptionsAdded);
    // The record keeps its position in the order added, which decides its rank among exceptions
    // that ranksBefore treats as equal.
    m_exceptionRecords[it - m_exceptionsAdded.begin()] = resolved->exception;
    *it = resolved;
    rerankExceptions();
}

// Must run after each change to m_exceptionsAdded, or dates go on resolving by the old set. The
// sort works on a copy, because m_exceptionsAdded has to stay index-aligned with
// m_exceptionRecords; being stable, it leaves ties in the order added.
void Calendar::rerankExceptions()
{
    m_ranked = m_exceptionsAdded;
    std::stable_sort(m_ranked.begin(), m_ranked.end(),
                     [](const auto &a, const auto &b) { return ranksBefore(*a, *b); });
    m_index.rebuild(m_ranked);
}

// --- resolution ------------------------------------------------------------------------------

const Calendar *Calendar::baseCalendar() const
{
    if (!isValid(m_baseId) || !m_lookup)
        return nullptr;
    const ICalendar *base = m_lookup(m_baseId);
    // The isStoredCalendar test is what permits the static_cast below. A calendar naming itself as
    // base counts as having none.
    if (!base || base == this || !base->isStoredCalendar())
        return nullptr;
    return static_cast<const Calendar *>(base);
}

const ResolvedDay *Calendar::findInWeeks(std::int64_t day, int weekday, DBOID &id) const
{
    for (const auto &w : m_weeks) {
        // A covering week that passes this weekday on does not end the scan; a later week may
        // still answer. `id` is written only on a hit.
        if (w->covers(day) && w->answers[std::size_t(weekday)]) {
            id = w->week->id;
            return &w->days[std::size_t(weekday)];
        }
    }
    return nullptr;
}

const ResolvedDay *Calendar::findInStdWeek(int weekday, DBOID &id) const
{
    if (!m_stdWeek->answers[std::size_t(weekday)])
        return nullptr;
    id = m_stdWeek->week->id;
    return &m_stdWeek->days[std::size_t(weekday)];
}

BaseCalendarFunctionality::Resolution Calendar::resolveDay(const QDate &date) const
{
    return resolveJulian(date.toJulianDay(), date.dayOfWeek());
}

const ResolvedDay &Calendar::resolvedDayOf(std::int64_t julianDay) const
{
    // Julian day 0 was a Monday.
    const std::int64_t weekday = julianDay % 7;
    // Weekdays run from 1 (Monday) to 7. Day 2440588 leaves remainder 3 and gives 4, a Thursday;
    // day -1 leaves -1, which becomes 6 and gives 7, a Sunday.
    return *resolveJulian(julianDay, int(weekday < 0 ? weekday + 7 : weekday) + 1).day;
}

// Only the base's own records are consulted, never the base's base, so calendars naming each other
// as base cannot recurse. The day returned is never null, which resolvedDayOf relies on.
BaseCalendarFunctionality::Resolution Calendar::resolveJulian(std::int64_t day, int weekday) const
{
    if (const ResolvedException *e = m_index.find(day))
        return {&e->day, RESOLVED_BY_EXCEPTION, e->exception->id};
    const Calendar *base = baseCalendar();
    if (base)
        if (const ResolvedException *e = base->m_index.find(day))
            return {&e->day, RESOLVED_BY_BASE_EXCEPTION, e->exception->id};
    DBOID id;
    if (const ResolvedDay *d = findInWeeks(day, weekday, id))
        return {d, RESOLVED_BY_WORK_WEEK, id};
    if (base)
        if (const ResolvedDay *d = base->findInWeeks(day, weekday, id))
            return {d, RESOLVED_BY_BASE_WORK_WEEK, id};
    if (const ResolvedDay *d = findInStdWeek(weekday, id))
        return {d, RESOLVED_BY_STD_WEEK, id};
    if (base)
        if (const ResolvedDay *d = base->findInStdWeek(weekday, id))
            return {d, RESOLVED_BY_BASE_STD_WEEK, id};
    // The fallback reports the calendar's own standard week as the source, although that week did
    // not answer.
    return {&dayOffRecord(), RESOLVED_BY_STD_WEEK, m_stdWeek->week->id};
}

// Shrinks first..last around `day` to stop short of the nearest exception dates and work-week
// boundaries. With day 100, exceptions on 95 and 110 and a week starting on 103, the run becomes
// 96..109 and then 96..102.
void Calendar::narrowRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const
{
    const std::int64_t next = m_index.nextDateAfter(day);
    const std::int64_t previous = m_index.previousDateBefore(day);
    // The extreme value means there is no exception date on that side, so the bound stays as it
    // is.
    if (next != std::numeric_limits<std::int64_t>::max())
        last = std::min(last, next - 1);
    if (previous != std::numeric_limits<std::int64_t>::min())
        first = std::max(first, previous + 1);
    for (const auto &w : m_weeks) {
        if (w->first > w->last)
            continue;  // an undated week never applies
        if (w->covers(day)) {
            // A covering week limits the run too, since the days beyond its ends resolve without
            // it.
            first = std::max(first, w->first);
            last = std::min(last, w->last);
        } else if (w->first > day) {
            last = std::min(last, w->first - 1);
        } else {
            first = std::max(first, w->last + 1);
        }
    }
}

bool Calendar::weekPatternRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const
{
    const Calendar *base = baseCalendar();
    // An exception date has no weekly pattern to report; first and last are then left untouched.
    if (m_index.find(day) || (base && base->m_index.find(day)))
        return false;
    // The 32-bit limits stand for an open end; day arithmetic on them in 64 bits cannot overflow.
    first = std::numeric_limits<std::int32_t>::min();
    last = std::numeric_limits<std::int32_t>::max();
    narrowRun(day, first, last);
    // The base's exceptions and weeks also change how days resolve here, so the run has to satisfy
    // both calendars.
    if (base)
        base->narrowRun(day, first, last);
    return true;
}
