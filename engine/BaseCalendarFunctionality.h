#pragma once
// BaseCalendarFunctionality: the working-time arithmetic of every calendar (adding a span,
// consuming a span inside one shift, the nearest working moment forwards and backwards, the
// working time between two moments) and the read operations on one resolved day, written once
// on top of resolveDay. A stored Calendar and MergedCalendars differ only in how they resolve a
// day.
//
// Moments are handled as wall-clock seconds (Julian day x 86,400 + second of the day): forward
// operations read D 00:00 as the start of D, backward ones as 24:00 of D-1. Results are Qt::UTC
// dates. Day-to-day searches stop with the working-time-absent QString once the day reached
// leaves the years 1956-2054.
//
// Whole days are skipped by their cached totals, and where the calendar reports a run of days
// that follow one weekly pattern (weekPatternRun), whole weeks are skipped at once. While a walk
// scope is open (CalendarWalkScope.h) the calendar keeps the days it resolves and the running
// total of their working time, so that repeated walks over the same days resolve each day once
// and a working time between two dates is one subtraction.

#include "engine/ResolvedDay.h"
#include "model/ICalendar.h"

#include <cstdint>
#include <memory>
#include <vector>

class BaseCalendarFunctionality : public ICalendar {
    struct WalkCache;

public:
    // The resolved day of a date: the calendar's own record (not a copy), the level that produced
    // it and the ID of the exception, work week or standard week that supplied it.
    struct Resolution {
        const ResolvedDay *day;
        ERESOLVEDBY level;
        DBOID id;
    };
    virtual Resolution resolveDay(const QDate &date) const = 0;
    // The same by Julian day, for the walks; a calendar that can resolve without building a
    // QDate overrides it.
    virtual const ResolvedDay &resolvedDayOf(std::int64_t julianDay) const;

    // The run of days around `day` that follows one weekly pattern (see weekPatternRun).
    bool runOf(std::int64_t day, std::int64_t &first, std::int64_t &last) const
    {
        return weekPatternRun(day, first, last);
    }

    // The walks on wall-clock seconds, for a caller that keeps its dates as seconds (the
    // scheduling pass): each gives the seconds of what its QDateTime form below gives (momentOf
    // makes the moment). secondsOf reads a moment as those forms do, a null one at 0.
    static constexpr std::int64_t kEpochSeconds = 2440588LL * 86400;  // 1970-01-01 00:00
    static std::int64_t secondsOf(const QDateTime &moment);
    static QDateTime momentOf(std::int64_t seconds);
    std::int64_t addWorkTimeSeconds(std::int64_t from, std::int64_t span, bool snap) const;
    // span >= 0: what is left of it once the shift at from ends (addTimeSpanInsideWorkShift).
    std::int64_t addTimeInsideWorkShiftSeconds(std::int64_t from, std::int64_t &span) const;
    std::int64_t nearestFutureSeconds(std::int64_t moment) const;
    std::int64_t nearestPastSeconds(std::int64_t moment) const;
    // Both moments must be dates (workTimeBetween gives 0 when one is not).
    std::int64_t workTimeBetweenSeconds(std::int64_t from, std::int64_t to) const;

    // The same walks with the open walk scope's kept days looked up once, for a caller that walks
    // one calendar many times in a row. Valid while nothing renews the scope.
    class SecondsWalks {
    public:
        explicit SecondsWalks(const BaseCalendarFunctionality &calendar)
            : m_calendar(&calendar), m_kept(calendar.keptDays()) {}
        std::int64_t addWorkTime(std::int64_t from, std::int64_t span, bool snap) const;
        std::int64_t addTimeInsideWorkShift(std::int64_t from, std::int64_t &span) const;
        std::int64_t nearestFuture(std::int64_t moment) const;
        std::int64_t nearestPast(std::int64_t moment) const;
        std::int64_t workTimeBetween(std::int64_t from, std::int64_t to) const;

    private:
        const BaseCalendarFunctionality *m_calendar;
        WalkCache *m_kept;
    };

    QDateTime addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const override;
    QDateTime addTimeSpanInsideWorkShift(const QDateTime &from, Duration &span) const override;
    QDateTime nearestFutureWorktime(const QDateTime &moment) const override;
    QDateTime nearestPastWorktime(const QDateTime &moment) const override;
    Duration workTimeBetween(const QDateTime &from, const QDateTime &to) const override;
    Duration workTimeDuration(const QDate &date) const override;
    bool isDayOff(const QDate &date) const override;
    std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> dayCalendar(const QDate &date) const override;
    QTime startOfWorkTime(const QDate &date) const override;
    QTime endOfWorkTime(const QDate &date) const override;
    const QString &GetName() const override;

protected:
    // A run of days first..last around `day` in which the resolved day depends on the weekday
    // only (no exception date, no work-week boundary). False when the calendar cannot say.
    virtual bool weekPatternRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const;

private:
    // What the walks kept in the open walk scope: the days first.. as resolved, and per day the
    // working time of the days before it from first on (one entry more than days).
    struct WalkCache {
        std::uint64_t stamp = 0;  // the scope the entries belong to (0: none)
        std::int64_t first = 0;
        std::vector<const ResolvedDay *> days;
        std::vector<std::int64_t> before;
    };
    // A copied calendar keeps nothing of the original's walks.
    struct WalkCacheSlot {
        std::unique_ptr<WalkCache> cache;
        WalkCacheSlot() = default;
        WalkCacheSlot(const WalkCacheSlot &) {}
        WalkCacheSlot &operator=(const WalkCacheSlot &)
        {
            cache.reset();
            return *this;
        }
    };
    // The kept days of the open scope (emptied when they belong to an earlier one); null without
    // an open scope. Each operation asks once and hands them to the walks it runs.
    WalkCache *keptDays() const;
    // Makes the kept days cover first..last; false when those days lie outside the years the walks
    // may reach.
    bool keep(WalkCache &kept, std::int64_t first, std::int64_t last) const;
    const ResolvedDay &dayOf(WalkCache *kept, std::int64_t julianDay) const;

    std::int64_t forward(WalkCache *kept, std::int64_t moment, std::int64_t remaining) const;
    std::int64_t backward(WalkCache *kept, std::int64_t moment, std::int64_t remaining) const;
    std::int64_t nearestFuture(WalkCache *kept, std::int64_t moment) const;
    std::int64_t nearestPast(WalkCache *kept, std::int64_t moment) const;
    std::int64_t totalOfDays(WalkCache *kept, std::int64_t first, std::int64_t last) const;
    std::int64_t weekTotal(WalkCache *kept, std::int64_t firstDay) const;

    mutable WalkCacheSlot m_walk;
};

Q_DECLARE_INTERFACE(BaseCalendarFunctionality, "BaseCalendarFunctionality")
