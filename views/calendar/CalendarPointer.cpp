/*
 * Converts points of the calendar table into dates, moments and bar bands, and dates back into
 * points. The functions keep no state: they read the view's current row and column geometry and
 * the model's start date, so a result is outdated once the grid scrolls, resizes or shows other
 * weeks. calendarDateTimeAt adds the time of day to what calendarDateAt finds, and
 * calendarMoveStart rounds that moment and moves it to working time.
 */
#include "views/calendar/CalendarPointer.h"

#include "engine/IDocument.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/calendar/CalendarModel.h"

#include <QTableView>

#include <stdexcept>

CCalendarModel *calendarModelOf(const QTableView *view) {
    return view ? qobject_cast<CCalendarModel *>(view->model()) : nullptr;
}

QDate calendarDateAt(const QTableView *view, int x, int y) {
    CCalendarModel *model = calendarModelOf(view);
    if (!model)
        return {};
    const int row = view->rowAt(y);
    // Qt returns -1 for a point outside the cells, which becomes an invalid date here.
    const int column = view->columnAt(x);
    if (row < 0 || column < 0)
        return {};
    return model->dateAt(row, column);
}

QDateTime calendarDateTimeAt(const QTableView *view, const QPoint &point, const ITask *task, ECalendarDayEdge edge) {
    CCalendarModel *model = calendarModelOf(view);
    if (!model)
        return {};
    const int column = view->columnAt(point.x());
    const int width = column >= 0 ? view->columnWidth(column) : 0;
    // Also keeps the division below from dividing by zero.
    if (width <= 0)
        return {};
    // The share of the cell's width left of the point: with the cell at 100 and 200 wide, x 150
    // gives 0.25.
    const float f = float(point.x() - view->columnViewportPosition(column)) / float(width);
    IProject *project = model->document() ? model->document()->GetProject() : nullptr;
    return dateTimeAtDayFraction(calendarDateAt(view, point.x(), point.y()), edge, f, task,
                                 project ? project->GetProjectCalendar() : nullptr);
}

int calendarDatePosition(const QTableView *view, const QDate &date) {
    CCalendarModel *model = calendarModelOf(view);
    if (!model || date < model->startDate())
        return 0;
    // Four rows of seven days make 28: day offset 27 is still within, 28 is after.
    return model->startDate().daysTo(date) < qint64(model->rowCount()) * model->columnCount() ? 1 : 2;
}

QPoint taskAnchorPoint(const QTableView *view, DBOID taskId) {
    CCalendarModel *model = calendarModelOf(view);
    IProject *project = model && model->document() ? model->document()->GetProject() : nullptr;
    if (!project)
        return {};
    ITask *task = nullptr;
    try {
        task = project->GetTask(taskId);
    } catch (const std::logic_error &) {
        return {};
    }
    if (!task)
        return {};
    // A task that is not listed has level -1 and is anchored as if on level 0.
    const int level = std::max(0, model->taskLevel(taskId));
    const QDate finish = task->GetFinish().date();
    int x = 0;
    int row = 0;
    switch (calendarDatePosition(view, finish)) {
    case 1:
        // A finish 16 days after the first Monday lies in row 2.
        row = int(model->startDate().daysTo(finish) / 7);
        x = model->finishDayBarEnd(taskId);
        break;
    // A finish after the shown weeks anchors at the right edge of the last row; one before them
    // keeps x 0 in the first row.
    case 2:
        x = view->width();
        row = model->rowCount() - 1;
        break;
    default:
        break;
    }
    // Levels are 20 pixels apart, and 27 lies 2 pixels below the top of the band that barBand
    // computes.
    return QPoint(x, view->rowViewportPosition(row) + 20 * level + 27);
}

QPoint addStartPoint(const QTableView *view, const QPoint &pressPoint, const QDate &startDate) {
    CCalendarModel *model = calendarModelOf(view);
    if (!model)
        return pressPoint;
    const int pressRow = view->rowAt(pressPoint.y());
    // The height of the press within its row is kept, so the ghost begins at the same height in
    // whichever row the date is now.
    const int offset = pressRow >= 0 ? pressPoint.y() - view->rowViewportPosition(pressRow) : 0;
    if (calendarDatePosition(view, startDate) != 1)
        return QPoint(0, offset);
    if (calendarDateAt(view, pressPoint.x(), pressPoint.y()) == startDate)
        return pressPoint;
    const int row = int(model->startDate().daysTo(startDate) / 7);
    // Scrolling by whole weeks leaves a date in its column, so x still fits and only the row
    // changes.
    return QPoint(pressPoint.x(), view->rowViewportPosition(row) + offset);
}

CalendarCellGeometry cellGeometry(const QTableView *view, const QPoint &point) {
    CalendarCellGeometry cell;
    if (!view || !view->model())
        return cell;
    cell.row = view->rowAt(point.y());
    cell.column = view->columnAt(point.x());
    cell.rowTop = cell.row >= 0 ? view->rowViewportPosition(cell.row) : 0;
    cell.rowHeight = cell.row >= 0 ? view->rowHeight(cell.row) : 0;
    cell.columnCount = view->model()->columnCount();
    // Outside the columns the width of the first one is used, while column stays -1.
    cell.columnWidth = view->columnWidth(std::max(0, cell.column));
    return cell;
}

CalendarBarBand barBand(const QTableView *view, const QPoint &point) {
    const CalendarCellGeometry cell = cellGeometry(view, point);
    CalendarBarBand band;
    // With the row top at 100, y 165 gives level 45 / 20 = 2 and a band from 165 to 179.
    band.level = (point.y() - cell.rowTop - 20) / 20;
    band.top = cell.rowTop + 20 * band.level + 25;
    band.bottom = cell.rowTop + 20 * band.level + 39;
    return band;
}

QDateTime truncateToHour(const QDateTime &moment) {
    if (!moment.isValid())
        return moment;
    QDateTime truncated = moment;
    // 14:45 becomes 14:00.
    truncated.setTime(QTime(moment.time().hour(), 0));
    return truncated;
}

QDateTime calendarMoveStart(const QTableView *view, const QPoint &point, const ITask *task) {
    if (!task)
        return {};
    if (task->HasPredecessorsInHierarchy())
        return task->GetStart();
    const QDateTime at = truncateToHour(calendarDateTimeAt(view, point, task, CalendarStartEdge));
    if (!at.isValid())
        return at;
    // The task's own calendar comes first, then the project's. Without either the hour is kept as
    // it is.
    const ICalendar *calendar = task->GetCalendar();
    if (!calendar) {
        CCalendarModel *model = calendarModelOf(view);
        IProject *project = model && model->document() ? model->document()->GetProject() : nullptr;
        calendar = project ? project->GetProjectCalendar() : nullptr;
    }
    // Working time is sought after the rounding. The other way round, a shift that begins at 8:30
    // would be cut back to 8:00.
    return calendar ? calendar->nearestFutureWorktime(at) : at;
}
