#pragma once
// The date the working-time dialogs take as today (the month view's frame, the dates of new
// records and of a new calendar's week). It comes from the program's clock; tests set their own.

#include <QDate>

#include <functional>

// Today by the set clock; the system date without one.
QDate calendarToday();
// Sets the clock (empty: the system date again).
void setCalendarClock(std::function<QDate()> clock);
