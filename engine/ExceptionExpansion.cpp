#include "engine/ExceptionExpansion.h"

#include <algorithm>
#include <bit>

const std::int64_t kExpansionFirstDay = QDate(1900, 1, 1).toJulianDay();
const std::int64_t kExpansionLastDay = QDate(2199, 12, 31).toJulianDay();

namespace {

int daysInMonth2008(int month) { return QDate(2008, month, 1).daysInMonth(); }

bool isValidMonthDay(const CalendarException &e)
{
    return e.monthMonth >= 1 && e.monthMonth <= 12 && e.monthDay >= 1 && e.monthDay <= daysInMonth2008(e.monthMonth);
}

bool isValidNthWeekday(const CalendarException &e)
{
    return e.monthPosition >= 0 && e.monthPosition <= 4 && e.monthItem >= 1 && e.monthItem <= 7;
}

// The day `day` of a month, clamped to the month's last day.
QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

// Month counted from year 0: lets month steps be plain integer additions.
std::int64_t monthIndex(int year, int month) { return std::int64_t(year) * 12 + (month - 1); }
int yearOfIndex(std::int64_t index) { return int(index >= 0 ? index / 12 : (index - 11) / 12); }
int monthOfIndex(std::int64_t index) { return int(index - std::int64_t(yearOfIndex(index)) * 12) + 1; }

// Collects dates while the end condition allows; says when to stop.
class Collector {
public:
    explicit Collector(const CalendarException &e)
        : m_finish(e.finish.isValid() ? e.finish.toJulianDay() : INT64_MAX),
          m_limit(e.finish.isValid() ? INT64_MAX : std::int64_t(e.occurrences)) {}

    // True once the pattern has ended (past the finish, the occurrences or the window).
    bool done(std::int64_t day) const { return day > m_finish || m_count >= m_limit || day > kExpansionLastDay; }
    void add(std::int64_t day)
    {
        ++m_count;
        if (day >= kExpansionFirstDay)
            m_dates.push_back(std::int32_t(day));
    }
    // Counts occurrences skipped arithmetically before the window.
    void skip(std::int64_t count) { m_count += count; }
    std::vector<std::int32_t> take() { return std::move(m_dates); }

private:
    std::int64_t m_finish;  // last Julian day, or unbounded
    std::int64_t m_limit;   // number of dates, or unbounded
    std::int64_t m_count = 0;
    std::vector<std::int32_t> m_dates;
};

void expandEveryNDays(const CalendarException &e, std::int64_t period, Collector &out)
{
    std::int64_t day = e.start.toJulianDay();
    if (day < kExpansionFirstDay) {
        const std::int64_t steps = (kExpansionFirstDay - day + period - 1) / period;
        out.skip(steps);
        day += steps * period;
    }
    for (; !out.done(day); day += period)
        out.add(day);
}

void expandWeekly(const CalendarException &e, Collector &out)
{
    const int mask = e.daysOfWeek & 0x7F;
    const std::int64_t stride = 7 * std::int64_t(e.period);
    std::int64_t block = e.start.toJulianDay();
    if (block + 7 <= kExpansionFirstDay) {
        const std::int64_t blocks = (kExpansionFirstDay - block) / stride;
        out.skip(blocks * std::popcount(unsigned(mask)));
        block += blocks * stride;
    }
    for (;; block += stride) {
        for (int i = 0; i < 7; ++i) {
            const std::int64_t day = block + i;
            if (out.done(day))
                return;
            const int weekday = QDate::fromJulianDay(day).dayOfWeek();
            if (mask & (1 << (weekday - 1)))
                out.add(day);
        }
    }
}

void expandMonthly(const CalendarException &e, bool onWeekday, int stepMonths, Collector &out)
{
    auto dateOf = [&](std::int64_t index) {
        const int y = yearOfIndex(index), m = monthOfIndex(index);
        return onWeekday ? nthWeekdayOfMonth(y, m, e.monthPosition, e.monthItem) : clampedDate(y, m, e.monthDay);
    };
    const int anchorMonth = (e.type == CalendarException::YearlyOnDay || e.type == CalendarException::YearlyOnWeekday)
        ? e.monthMonth : e.start.month();
    std::int64_t index = monthIndex(e.start.year(), anchorMonth);
    if (dateOf(index) < e.start)
        index += (stepMonths == 12) ? 12 : 1;
    // Each date depends only on its month, so the months before the window are skipped at once.
    const std::int64_t firstIndex = monthIndex(1900, 1), lastIndex = monthIndex(2199, 12);
    if (index < firstIndex) {
        const std::int64_t steps = (firstIndex - index) / stepMonths;
        out.skip(steps);
        index += steps * stepMonths;
    }
    for (; index <= lastIndex; index += stepMonths) {
        const std::int64_t day = dateOf(index).toJulianDay();
        if (out.done(day))
            return;
        out.add(day);
    }
}

} // namespace

QDate nthWeekdayOfMonth(int year, int month, int position, int weekday)
{
    const QDate first(year, month, 1);
    if (position >= 4) {
        const QDate last = first.addDays(first.daysInMonth() - 1);
        return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
    }
    return first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * position);
}

bool isValidException(const CalendarException &e)
{
    if (!e.start.isValid())
        return false;
    if (!e.finish.isValid() && e.occurrences <= 0)
        return false;
    switch (e.type) {
    case CalendarException::Daily:
        return true;
    case CalendarException::EveryNDays:
        return e.period >= 1;
    case CalendarException::Weekly:
        return e.period >= 1 && (e.daysOfWeek & 0xFF) >= 1 && (e.daysOfWeek & 0xFF) <= 127;
    case CalendarException::MonthlyOnDay:
        return e.period >= 1 && isValidMonthDay(e);
    case CalendarException::MonthlyOnWeekday:
        return e.period >= 1 && isValidNthWeekday(e);
    case CalendarException::YearlyOnDay:
        return isValidMonthDay(e);
    case CalendarException::YearlyOnWeekday:
        return e.monthMonth >= 1 && e.monthMonth <= 12 && isValidNthWeekday(e);
    default:
        return false;
    }
}

std::vector<std::int32_t> expandOccurrences(const CalendarException &e)
{
    Collector out(e);
    switch (e.type) {
    case CalendarException::Daily:
        expandEveryNDays(e, 1, out);
        break;
    case CalendarException::EveryNDays:
        expandEveryNDays(e, e.period, out);
        break;
    case CalendarException::Weekly:
        expandWeekly(e, out);
        break;
    case CalendarException::MonthlyOnDay:
        expandMonthly(e, false, e.period, out);
        break;
    case CalendarException::MonthlyOnWeekday:
        expandMonthly(e, true, e.period, out);
        break;
    case CalendarException::YearlyOnDay:
        expandMonthly(e, false, 12, out);
        break;
    case CalendarException::YearlyOnWeekday:
        expandMonthly(e, true, 12, out);
        break;
    default:
        break;
    }
    return out.take();
}
