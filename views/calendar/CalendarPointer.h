#pragma once
// The pointer geometry of the calendar grid: the date and date-time under a point, where a task's
// link line leaves its bar, where an add-task ghost begins after the grid scrolled, and the bar
// band of the level under a point. All points are in the table's viewport coordinates.

#include "model/DBOID.h"
#include "views/calendar/CalendarDayGeometry.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>

class QTableView;
class CCalendarModel;
class ITask;

// The calendar model of the view; null when it has another model.
CCalendarModel *calendarModelOf(const QTableView *view);

QDate calendarDateAt(const QTableView *view, int x, int y);
// The date-time at the point by the fraction of its day: the task's calendar when given, else the
// project calendar.
QDateTime calendarDateTimeAt(const QTableView *view, const QPoint &point, const ITask *task, ECalendarDayEdge edge);
// 0 before the shown weeks, 1 within them, 2 after them.
int calendarDatePosition(const QTableView *view, const QDate &date);
// Where a link line leaves the task: the end of its bar on its finish day.
QPoint taskAnchorPoint(const QTableView *view, DBOID taskId);
// Where an add-task ghost begins for a drag pressed at pressPoint on startDate.
QPoint addStartPoint(const QTableView *view, const QPoint &pressPoint, const QDate &startDate);

struct CalendarCellGeometry {
    int rowTop = 0;
    int rowHeight = 0;
    int row = -1;
    int column = -1;
    int columnCount = 0;
    int columnWidth = 0;
};
CalendarCellGeometry cellGeometry(const QTableView *view, const QPoint &point);

struct CalendarBarBand {
    int level = 0;
    int top = 0;
    int bottom = 0;
};
CalendarBarBand barBand(const QTableView *view, const QPoint &point);

QDateTime truncateToHour(const QDateTime &moment);
// The start a move drag of the task released at the point gives it: the pointer's moment on the
// hour (as the add and resize gestures take it), at the first working moment from there. A task
// whose start follows its predecessors keeps its start. Invalid without a task or a day there.
QDateTime calendarMoveStart(const QTableView *view, const QPoint &point, const ITask *task);
