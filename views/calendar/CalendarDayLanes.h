#pragma once
// The lanes a day cell of the calendar has room for. A task's bar on level L lies 20 * L + 23 to
// 20 * L + 37 pixels below the top of its day (under the 20-pixel date strip). When a day lists
// tasks on more levels than its cell holds in full, the last lane that fits carries a "+N more"
// mark instead, and the tasks from that level on are neither drawn nor hit.

#include <QRect>

// The number of levels (from 0) shown in full in a day cell of the height whose tasks reach the
// highest level; fewer than highestLevel + 1 when the cell leaves tasks out.
int calendarShownLevels(int cellHeight, int highestLevel);

// The place of the "+N more" mark in a cell that shows shownLevels levels.
QRect calendarMoreMarkRect(const QRect &cell, int shownLevels);

// The top of a bar on the level, below the top of its day.
inline int calendarBarTop(int level) { return 20 * level + 23; }
