#include "views/gantt/actions/GanttDragRules.h"

#include "model/ICalendar.h"

#include <algorithm>
#include <cmath>

namespace GanttDrag {

namespace {

// The date-time moved to the time of day, keeping its time spec.
QDateTime ganttDragWithTime(QDateTime dateTime, const QTime &time) {
    dateTime.setTime(time);
    return dateTime;
}

// The day of dateTime at its end of work; 00:00 means the midnight that ends the day.
QDateTime ganttDragEndOfWork(const QDateTime &dateTime, const QTime &end) {
    const QDateTime at = ganttDragWithTime(dateTime, end);
    return end == QTime(0, 0) ? at.addDays(1) : at;
}

}  // namespace

int segmentMoveMode(bool shiftHeld, int index, int count) {
    if (shiftHeld)
        return MoveWholeTask;
    if (index == 0)
        return MoveByFirstSegment;
    if (index == count - 1)
        return MoveLastSegment;
    return MoveMiddleSegment;
}

double limitMoveX(double x, double pressX, const QRectF &bounds, const DragLimits &limits) {
    const double newLeft = x - pressX + bounds.x();
    if (limits.hasLeft && limits.left > newLeft) {
        x += limits.left - newLeft;
    }
    const double left = x - pressX + bounds.x();
    if (limits.hasRight && left + bounds.width() > limits.right)
        x -= left + bounds.width() - limits.right;
    return x;
}

QDateTime dayStart(const QDateTime &dateTime) {
    if (!dateTime.isValid())
        return dateTime;
    return ganttDragWithTime(dateTime, QTime(0, 0));
}

double progressPointX(const QList<SegmentSpan> &segments, double px, double minX, double maxX) {
    double candidate = segments.isEmpty() ? px : segments.first().left;
    for (const SegmentSpan &segment : segments) {
        if (segment.left >= px)
            break;
        if (px <= segment.right) {
            candidate = px;
            break;
        }
        candidate = segment.right;
    }
    if (candidate > maxX)
        candidate = maxX;
    if (candidate < minX)
        candidate = minX;
    return candidate;
}

QDateTime snapProgressDate(const QDateTime &dateTime, const ICalendar *calendar, int unitSeconds) {
    if (!dateTime.isValid() || !calendar)
        return dateTime;
    const QDate date = dateTime.date();
    if (calendar->isDayOff(date))
        return calendar->nearestFutureWorktime(dateTime);
    if (unitSeconds == 3600)
        return ganttDragWithTime(dateTime, QTime(dateTime.time().hour(), 0));
    return ganttDragEndOfWork(dateTime, calendar->endOfWorkTime(date));
}

unsigned progressPercent(const QDateTime &d, const ICalendar *calendar, const DateTimeRanges &chunks,
                         const QDateTime &taskStart, Duration duration) {
    if (!calendar || chunks.isEmpty() || !d.isValid())
        return 0;
    if (d < chunks.first().first || chunks.last().second < d)
        return 0;
    const double total = double(duration.value());
    if (total <= 0.0)
        return 0;
    const double work = double(calendar->workTimeBetween(taskStart, d).value());
    const double percent = std::floor(work / total * 100.0);
    return percent > 0.0 ? unsigned(percent) : 0u;
}

double limitResizeX(double px, bool hasLimit, double limitX) { return hasLimit && px > limitX ? limitX : px; }

QDateTime snapFinishDate(const QDateTime &dateTime, const ICalendar *calendar) {
    if (!dateTime.isValid() || !calendar)
        return dateTime;
    const QDate date = dateTime.date();
    if (calendar->isDayOff(date))
        return calendar->nearestPastWorktime(dateTime);
    return ganttDragEndOfWork(dateTime, calendar->endOfWorkTime(date));
}

QDateTime resizedSegmentEnd(const QDateTime &dateTime, const QDateTime &taskFinish, bool lastSegment) {
    const QDateTime next = dayStart(dateTime).addDays(1);
    if (!(next < taskFinish) && !lastSegment)
        return taskFinish.addSecs(-1);
    return next;
}

QDateTime splitStart(const QDateTime &dateTime, const ICalendar *calendar) {
    if (!dateTime.isValid() || !calendar)
        return dateTime;
    const QTime start = calendar->startOfWorkTime(dateTime.date());
    if (!start.isValid())
        return calendar->nearestPastWorktime(dateTime);
    return ganttDragWithTime(dateTime, start);
}

QDateTime splitEnd(const QDateTime &dateTime, const ICalendar *calendar) {
    if (!dateTime.isValid() || !calendar)
        return dateTime;
    const QTime end = calendar->endOfWorkTime(dateTime.date());
    if (!end.isValid())
        return calendar->nearestFutureWorktime(dateTime);
    return ganttDragEndOfWork(dateTime, end);
}

}  // namespace GanttDrag
