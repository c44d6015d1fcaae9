#include "engine/BaseCalendarFunctionality.h"

#include "engine/CalendarErrors.h"
#include "engine/CalendarWalkScope.h"
#include "engine/ShiftWalks.h"

#include <algorithm>

namespace {

constexpr std::int64_t D = kSecondsPerDay;

// The window the day-to-day searches may not leave.
const std::int64_t kWindowFirst = QDate(1956, 1, 1).toJulianDay();
const std::int64_t kWindowLast = QDate(2054, 12, 31).toJulianDay();

// The days a walk scope keeps: the window and the week on either side of it that the walks may
// read, and how many days beyond the ones asked for are resolved at once.
const std::int64_t kKeptFirst = kWindowFirst - 7;
const std::int64_t kKeptLast = kWindowLast + 7;
constexpr std::int64_t kKeptMargin = 400;

// Runs shorter than this are walked day by day.
constexpr std::int64_t kMinimumRunForJump = 14;

// A walk looks for whole weeks to skip only after it has walked this many days one by one: most
// walks end within a few days, and the look costs a week of day resolutions. Skipping gives the
// same result as walking, so when it starts changes only the cost.
constexpr int kDaysBeforeJump = 7;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where msecs since the epoch count from.
constexpr std::int64_t kEpoch = BaseCalendarFunctionality::kEpochSeconds;

std::int64_t toSeconds(const QDateTime &m)
{
    // A UTC moment's wall clock is its time since the epoch: no calendar conversion.
    if (m.timeSpec() == Qt::UTC && m.isValid())
        return floorDiv(m.toMSecsSinceEpoch(), 1000) + kEpoch;
    // A null moment has no Julian day: it stands at day 0, outside every window, instead of
    // overflowing the multiplication.
    if (!m.date().isValid())
        return 0;
    return m.date().toJulianDay() * D + m.time().msecsSinceStartOfDay() / 1000;
}

QDateTime toMoment(std::int64_t seconds)
{
    return QDateTime::fromMSecsSinceEpoch((seconds - kEpoch) * 1000, Qt::UTC);
}

void requireInWindow(std::int64_t day)
{
    if (day < kWindowFirst || day > kWindowLast)
        throwWorkingTimeAbsent();
}

// Whole weeks of the run that may be skipped while strictly less than `remaining` is consumed.
std::int64_t weeksToSkip(std::int64_t runDays, std::int64_t weekTotal, std::int64_t remaining)
{
    const std::int64_t weeks = runDays / 7;
    return weekTotal == 0 ? weeks : std::min(weeks, (remaining - 1) / weekTotal);
}

} // namespace

std::int64_t BaseCalendarFunctionality::secondsOf(const QDateTime &moment)
{
    return toSeconds(moment);
}

QDateTime BaseCalendarFunctionality::momentOf(std::int64_t seconds)
{
    return toMoment(seconds);
}

// --- day access ------------------------------------------------------------------------------

const ResolvedDay &BaseCalendarFunctionality::resolvedDayOf(std::int64_t julianDay) const
{
    return *resolveDay(QDate::fromJulianDay(julianDay)).day;
}

BaseCalendarFunctionality::WalkCache *BaseCalendarFunctionality::keptDays() const
{
    const std::uint64_t stamp = CCalendarWalkScope::current();
    if (stamp == 0)
        return nullptr;
    if (!m_walk.cache)
        m_walk.cache = std::make_unique<WalkCache>();
    WalkCache *kept = m_walk.cache.get();
    if (kept->stamp != stamp) {
        kept->stamp = stamp;
        kept->first = 0;
        kept->days.clear();
        kept->before.clear();
    }
    return kept;
}

bool BaseCalendarFunctionality::keep(WalkCache &kept, std::int64_t first, std::int64_t last) const
{
    const std::int64_t size = std::int64_t(kept.days.size());
    if (size > 0 && first >= kept.first && last < kept.first + size)
        return true;
    if (first < kKeptFirst || last > kKeptLast || first > last)
        return false;
    // Grown by at least its own size on the side it lacks, so that a walk spreading out resolves
    // each day a few times at most.
    std::int64_t from = first - kKeptMargin, to = last + kKeptMargin;
    if (size > 0) {
        const std::int64_t keptLast = kept.first + size - 1;
        from = first < kept.first ? std::min(from, kept.first - size) : kept.first;
        to = last > keptLast ? std::max(to, keptLast + size) : keptLast;
    }
    from = std::max(from, kKeptFirst);
    to = std::min(to, kKeptLast);
    const std::size_t count = std::size_t(to - from + 1);
    std::vector<const ResolvedDay *> days(count);
    std::vector<std::int64_t> before(count + 1);
    before[0] = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ResolvedDay &day = resolvedDayOf(from + std::int64_t(i));
        days[i] = &day;
        before[i + 1] = before[i] + day.workTime().value();
    }
    kept.first = from;
    kept.days.swap(days);
    kept.before.swap(before);
    return true;
}

const ResolvedDay &BaseCalendarFunctionality::dayOf(WalkCache *kept, std::int64_t julianDay) const
{
    if (kept) {
        const std::uint64_t index = std::uint64_t(julianDay - kept->first);
        if (index < kept->days.size())
            return *kept->days[index];
        if (keep(*kept, julianDay, julianDay))
            return *kept->days[std::size_t(julianDay - kept->first)];
    }
    return resolvedDayOf(julianDay);
}

bool BaseCalendarFunctionality::weekPatternRun(std::int64_t, std::int64_t &, std::int64_t &) const
{
    return false;
}

std::int64_t BaseCalendarFunctionality::weekTotal(WalkCache *kept, std::int64_t firstDay) const
{
    if (kept && keep(*kept, firstDay, firstDay + 6))
        return kept->before[std::size_t(firstDay + 7 - kept->first)] - kept->before[std::size_t(firstDay - kept->first)];
    std::int64_t total = 0;
    for (int i = 0; i < 7; ++i)
        total += dayOf(kept, firstDay + i).workTime().value();
    return total;
}

std::int64_t BaseCalendarFunctionality::totalOfDays(WalkCache *kept, std::int64_t first, std::int64_t last) const
{
    if (kept && keep(*kept, first, last))
        return kept->before[std::size_t(last + 1 - kept->first)] - kept->before[std::size_t(first - kept->first)];
    std::int64_t sum = 0;
    for (std::int64_t d = first; d <= last;) {
        std::int64_t runFirst = 0, runLast = 0;
        if (last - d + 1 >= kMinimumRunForJump && weekPatternRun(d, runFirst, runLast)) {
            const std::int64_t weeks = (std::min(runLast, last) - d + 1) / 7;
            if (weeks >= 2) {
                sum += weeks * weekTotal(kept, d);
                d += weeks * 7;
                continue;
            }
        }
        sum += dayOf(kept, d).workTime().value();
        ++d;
    }
    return sum;
}

// --- adding working time ---------------------------------------------------------------------

std::int64_t BaseCalendarFunctionality::forward(WalkCache *kept, std::int64_t moment, std::int64_t remaining) const
{
    std::int64_t day = floorDiv(moment, D);
    int t = int(moment - day * D);
    int walked = 0;  // days walked one by one
    while (remaining > 0) {
        if (t == 0 && walked >= kDaysBeforeJump) {
            std::int64_t first = 0, last = 0;
            if (weekPatternRun(day, first, last)) {
                last = std::min(last, kWindowLast + 7);
                if (last - day + 1 >= kMinimumRunForJump) {
                    const std::int64_t week = weekTotal(kept, day);
                    const std::int64_t k = weeksToSkip(last - day + 1, week, remaining);
                    if (k > 0) {
                        requireInWindow(day + 1);
                        requireInWindow(day + 7 * k);
                        remaining -= k * week;
                        day += 7 * k;
                        continue;
                    }
                }
            }
        }
        const ResolvedDay &rd = dayOf(kept, day);
        if (t == 0 && rd.workTime().value() < remaining) {
            remaining -= rd.workTime().value();
        } else {
            const int reached = shiftwalk::consumeForward(rd.spans(), t, remaining);
            if (remaining == 0) {
                if (reached == D)
                    requireInWindow(day + 1);
                return day * D + reached;
            }
        }
        t = 0;
        ++walked;
        requireInWindow(++day);
    }
    return day * D + t;
}

std::int64_t BaseCalendarFunctionality::backward(WalkCache *kept, std::int64_t moment, std::int64_t remaining) const
{
    std::int64_t endDay = floorDiv(moment - 1, D);
    int t = int(moment - endDay * D);
    int walked = 0;  // days walked one by one
    while (remaining > 0) {
        if (t == D && walked >= kDaysBeforeJump) {
            std::int64_t first = 0, last = 0;
            if (weekPatternRun(endDay, first, last)) {
                first = std::max(first, kWindowFirst - 7);
                if (endDay - first + 1 >= kMinimumRunForJump) {
                    const std::int64_t week = weekTotal(kept, endDay - 6);
                    const std::int64_t k = weeksToSkip(endDay - first + 1, week, remaining);
                    if (k > 0) {
                        requireInWindow(endDay - 1);
                        requireInWindow(endDay - 7 * k);
                        remaining -= k * week;
                        endDay -= 7 * k;
                        continue;
                    }
                }
            }
        }
        const ResolvedDay &rd = dayOf(kept, endDay);
        if (t == D && rd.workTime().value() < remaining) {
            remaining -= rd.workTime().value();
        } else {
            const int reached = shiftwalk::consumeBackward(rd.spans(), t, remaining);
            if (remaining == 0) {
                if (reached == 0)
                    requireInWindow(endDay - 1);
                return endDay * D + reached;
            }
        }
        t = int(D);
        ++walked;
        requireInWindow(--endDay);
    }
    return endDay * D + t;
}

std::int64_t BaseCalendarFunctionality::SecondsWalks::addWorkTime(std::int64_t from, std::int64_t span, bool snap) const
{
    if (span >= 0) {
        const std::int64_t reached = m_calendar->forward(m_kept, from, span);
        return snap ? m_calendar->nearestFuture(m_kept, reached) : reached;
    }
    const std::int64_t reached = m_calendar->backward(m_kept, from, -span);
    return snap ? m_calendar->nearestPast(m_kept, reached) : reached;
}

std::int64_t BaseCalendarFunctionality::addWorkTimeSeconds(std::int64_t from, std::int64_t span, bool snap) const
{
    return SecondsWalks(*this).addWorkTime(from, span, snap);
}

QDateTime BaseCalendarFunctionality::addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const
{
    return toMoment(addWorkTimeSeconds(toSeconds(from), span.value(), snap));
}

std::int64_t BaseCalendarFunctionality::SecondsWalks::addTimeInsideWorkShift(std::int64_t from, std::int64_t &span) const
{
    const std::int64_t day = floorDiv(from, D);
    return day * D
           + shiftwalk::consumeInsideShiftForward(m_calendar->dayOf(m_kept, day).spans(), int(from - day * D), span);
}

std::int64_t BaseCalendarFunctionality::addTimeInsideWorkShiftSeconds(std::int64_t from, std::int64_t &span) const
{
    return SecondsWalks(*this).addTimeInsideWorkShift(from, span);
}

QDateTime BaseCalendarFunctionality::addTimeSpanInsideWorkShift(const QDateTime &from, Duration &span) const
{
    const std::int64_t start = toSeconds(from);
    if (span.value() >= 0) {
        std::int64_t remaining = span.value();
        const std::int64_t reached = addTimeInsideWorkShiftSeconds(start, remaining);
        span = Duration(remaining);
        return toMoment(reached);
    }
    WalkCache *kept = keptDays();
    std::int64_t remaining = -span.value();
    const std::int64_t endDay = floorDiv(start - 1, D);
    const int t = shiftwalk::consumeInsideShiftBackward(dayOf(kept, endDay).spans(), int(start - endDay * D), remaining);
    span = Duration(-remaining);
    return toMoment(endDay * D + t);
}

// --- nearest working moments -----------------------------------------------------------------

std::int64_t BaseCalendarFunctionality::nearestFuture(WalkCache *kept, std::int64_t moment) const
{
    std::int64_t day = floorDiv(moment, D);
    int t = shiftwalk::firstAtOrAfter(dayOf(kept, day).spans(), int(moment - day * D));
    for (int walked = 0; t < 0; ++walked) {
        if (++day > kWindowLast)
            throwWorkingTimeAbsent();
        std::int64_t first = 0, last = 0;
        if (walked >= kDaysBeforeJump && weekPatternRun(day, first, last)
            && std::min(last, kWindowLast + 7) - day + 1 >= kMinimumRunForJump && weekTotal(kept, day) == 0) {
            day = std::min(last, kWindowLast + 7);  // every day of the run is off
            continue;
        }
        t = shiftwalk::firstAtOrAfter(dayOf(kept, day).spans(), 0);
    }
    return day * D + t;
}

std::int64_t BaseCalendarFunctionality::nearestPast(WalkCache *kept, std::int64_t moment) const
{
    std::int64_t endDay = floorDiv(moment - 1, D);
    int t = shiftwalk::lastAtOrBefore(dayOf(kept, endDay).spans(), int(moment - endDay * D));
    for (int walked = 0; t < 0; ++walked) {
        requireInWindow(--endDay);
        std::int64_t first = 0, last = 0;
        if (walked >= kDaysBeforeJump && weekPatternRun(endDay, first, last)
            && endDay - std::max(first, kWindowFirst - 7) + 1 >= kMinimumRunForJump && weekTotal(kept, endDay - 6) == 0) {
            endDay = std::max(first, kWindowFirst - 7);  // every day of the run is off
            requireInWindow(endDay);
            continue;
        }
        t = shiftwalk::lastAtOrBefore(dayOf(kept, endDay).spans(), int(D));
    }
    return endDay * D + t;
}

std::int64_t BaseCalendarFunctionality::SecondsWalks::nearestFuture(std::int64_t moment) const
{
    return m_calendar->nearestFuture(m_kept, moment);
}

std::int64_t BaseCalendarFunctionality::SecondsWalks::nearestPast(std::int64_t moment) const
{
    return m_calendar->nearestPast(m_kept, moment);
}

std::int64_t BaseCalendarFunctionality::nearestFutureSeconds(std::int64_t moment) const
{
    return nearestFuture(keptDays(), moment);
}

std::int64_t BaseCalendarFunctionality::nearestPastSeconds(std::int64_t moment) const
{
    return nearestPast(keptDays(), moment);
}

QDateTime BaseCalendarFunctionality::nearestFutureWorktime(const QDateTime &moment) const
{
    return toMoment(nearestFutureSeconds(toSeconds(moment)));
}

QDateTime BaseCalendarFunctionality::nearestPastWorktime(const QDateTime &moment) const
{
    return toMoment(nearestPastSeconds(toSeconds(moment)));
}

// --- working time between two moments --------------------------------------------------------

Duration BaseCalendarFunctionality::workTimeBetween(const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid())
        return Duration(0);
    return Duration(workTimeBetweenSeconds(toSeconds(from), toSeconds(to)));
}

std::int64_t BaseCalendarFunctionality::workTimeBetweenSeconds(std::int64_t a, std::int64_t b) const
{
    return SecondsWalks(*this).workTimeBetween(a, b);
}

std::int64_t BaseCalendarFunctionality::SecondsWalks::workTimeBetween(std::int64_t a, std::int64_t b) const
{
    if (a == b)
        return 0;
    WalkCache *kept = m_kept;
    const BaseCalendarFunctionality &calendar = *m_calendar;
    const bool reversed = a > b;
    if (reversed)
        std::swap(a, b);
    const std::int64_t dayA = floorDiv(a, D), dayB = floorDiv(b, D);
    const int ta = int(a - dayA * D), tb = int(b - dayB * D);
    std::int64_t sum = 0;
    if (dayA == dayB) {
        sum = shiftwalk::workBetween(calendar.dayOf(kept, dayA).spans(), ta, tb);
    } else {
        sum = shiftwalk::workBetween(calendar.dayOf(kept, dayA).spans(), ta, int(D));
        if (dayB - dayA > 1)
            sum += calendar.totalOfDays(kept, dayA + 1, dayB - 1);
        if (tb != 0)
            sum += shiftwalk::workBetween(calendar.dayOf(kept, dayB).spans(), 0, tb);
    }
    return reversed ? -sum : sum;
}

// --- one resolved day ------------------------------------------------------------------------

Duration BaseCalendarFunctionality::workTimeDuration(const QDate &date) const
{
    return resolveDay(date).day->workTime();
}

bool BaseCalendarFunctionality::isDayOff(const QDate &date) const
{
    return resolveDay(date).day->isDayOff();
}

std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> BaseCalendarFunctionality::dayCalendar(const QDate &date) const
{
    const Resolution r = resolveDay(date);
    return {r.day->day(), r.level, r.id};
}

QTime BaseCalendarFunctionality::startOfWorkTime(const QDate &date) const
{
    const ResolvedDay &day = *resolveDay(date).day;
    return day.isDayOff() ? QTime() : day.day()->shifts.front().start;
}

QTime BaseCalendarFunctionality::endOfWorkTime(const QDate &date) const
{
    const ResolvedDay &day = *resolveDay(date).day;
    return day.isDayOff() ? QTime() : day.day()->shifts.back().finish;
}

const QString &BaseCalendarFunctionality::GetName() const
{
    static const QString empty;
    return empty;
}
