/*
 * Computes the working time several calendars share, one date at a time. resolveDay() collects
 * each member's day record, and entryFor() turns that combination into an intersected day, reusing
 * an earlier one when the same records recur. weekPatternRun() separately narrows the members'
 * runs of days to their common part.
 */
#include "engine/MergedCalendars.h"

#include "engine/CalendarErrors.h"

#include <algorithm>
#include <functional>
#include <limits>

QList<TimeShift> intersectShifts(const QList<TimeShift> &a, const QList<TimeShift> &b)
{
    // Walks both lists once, always dropping the shift that ends first, since it cannot overlap
    // anything later. With a = 8-12, 13-17 and b = 10-15, it emits 10-12, moves on in a, then
    // emits 13-15.
    QList<TimeShift> out;
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int aStart = startSeconds(a[i].start), aEnd = finishSeconds(a[i].finish);
        const int bStart = startSeconds(b[j].start), bEnd = finishSeconds(b[j].finish);
        const int lo = std::max(aStart, bStart), hi = std::min(aEnd, bEnd);
        if (lo < hi)
            out.append(TimeShift(timeOfSeconds(lo), timeOfSeconds(hi)));
        if (aEnd < bEnd)
            ++i;
        else
            ++j;
    }
    return out;
}

MergedCalendars::MergedCalendars(CalendarLookup lookup) : m_lookup(std::move(lookup)) {}

MergedCalendars::~MergedCalendars() = default;

const CalendarExceptionList &MergedCalendars::exceptions() const
{
    static const CalendarExceptionList empty;
    return empty;
}

const WorkWeekList &MergedCalendars::workWeeks() const
{
    static const WorkWeekList empty;
    return empty;
}

const MergedCalendars::Entry &MergedCalendars::entryFor(const std::vector<DayCalendarPtr> &sources) const
{
    std::size_t hash = 0;
    for (const DayCalendarPtr &d : sources)
        hash = hash * 1000003u ^ std::hash<const void *>()(d.get());
    // The hash only picks a bucket; comparing the full source list keeps colliding combinations
    // apart.
    auto &bucket = m_cache[hash];
    for (const auto &entry : bucket)
        if (entry->sources == sources)
            return *entry;

    auto merged = std::make_shared<DayCalendar>();
    // The first member alone supplies useBase; later members can only shrink the shifts, and a
    // null one empties them.
    if (!sources.empty() && sources.front()) {
        merged->useBase = sources.front()->useBase;
        merged->shifts = sources.front()->shifts;
    }
    for (std::size_t k = 1; k < sources.size(); ++k)
        merged->shifts = intersectShifts(merged->shifts, sources[k] ? sources[k]->shifts : QList<TimeShift>());
    // Held by pointer so the entry's address survives bucket growth, because resolveDay() returns
    // a pointer into it.
    auto entry = std::make_unique<Entry>();
    entry->sources = sources;
    entry->day = ResolvedDay(std::move(merged), true);
    entry->day.check();
    bucket.push_back(std::move(entry));
    return *bucket.back();
}

BaseCalendarFunctionality::Resolution MergedCalendars::resolveDay(const QDate &date) const
{
    m_scratch.clear();
    for (const DBOID &id : m_members) {
        const ICalendar *member = m_lookup ? m_lookup(id) : nullptr;
        // A member that names no calendar contributes no working time.
        m_scratch.push_back(member ? std::get<0>(member->dayCalendar(date)) : DayCalendarPtr());
    }
    return {&entryFor(m_scratch).day, RESOLVED_BY_COMBINATION, m_noId};
}

bool MergedCalendars::weekPatternRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const
{
    if (m_members.empty())
        return false;
    // Starts from the widest range and narrows it per member: runs 10..40 and 25..60 give 25..40.
    // One member without a run fails the whole call, leaving first and last meaningless.
    first = std::numeric_limits<std::int32_t>::min();
    last = std::numeric_limits<std::int32_t>::max();
    for (const DBOID &id : m_members) {
        const auto *member = dynamic_cast<const BaseCalendarFunctionality *>(m_lookup ? m_lookup(id) : nullptr);
        std::int64_t f = 0, l = 0;
        if (!member || !member->runOf(day, f, l))
            return false;
        first = std::max(first, f);
        last = std::min(last, l);
    }
    return true;
}
