#include "views/calendar/CalendarDayLanes.h"

#include <algorithm>

int calendarShownLevels(int cellHeight, int highestLevel) {
    const int fit = cellHeight >= 38 ? (cellHeight - 38) / 20 + 1 : 0;
    if (highestLevel < fit)
        return std::max(0, highestLevel + 1);
    return std::max(0, fit - 1);
}

QRect calendarMoreMarkRect(const QRect &cell, int shownLevels) {
    const int top = cell.top() + calendarBarTop(shownLevels);
    return QRect(cell.left() + 5, top, std::max(0, cell.width() - 10), 15);
}
