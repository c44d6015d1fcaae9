/*
 * Keeps one replaceable date source for the whole process and takes the system date while that
 * source is empty.
 */
#include "dialogs/settings/CalendarClock.h"

namespace {

std::function<QDate()> &currentClock() {
    static std::function<QDate()> current;
    return current;
}

}  // namespace

QDate calendarToday() {
    const auto &current = currentClock();
    return current ? current() : QDate::currentDate();
}

void setCalendarClock(std::function<QDate()> clock) { ::currentClock() = std::move(clock); }
