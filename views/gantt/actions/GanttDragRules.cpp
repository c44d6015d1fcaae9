/*
 * Turns pointer positions and the dates under them into the limited positions and snapped dates
 * that the drag actions show and record. The functions keep no state, so a popup and a drop that
 * pass the same arguments get the same answer. Positions are limited in scene x, while dates are
 * snapped through the calendar. progressDropDate joins the two: the limits in x decide first, and
 * only a point between them is snapped.
 */
#include "views/gantt/actions/GanttDragRules.h"

#include "model/ICalendar.h"
#include "model/TaskSegments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // An end of 00:00 set on the same date would be the day's beginning, so a day is added: 5
    // March becomes 6 March 00:00.
    return end == QTime(0, 0) ? at.addDays(1) : at;
}

}  // namespace

int segmentMoveMode(bool shiftHeld, int index, int count) {
    if (shiftHeld)
        return MoveWholeTask;
    // Tested before the last index, so the only segment of a task (index 0 of 1) moves the whole
    // task.
    if (index == 0)
        return MoveByFirstSegment;
    if (index == count - 1)
        return MoveLastSegment;
    return MoveMiddleSegment;
}

double limitMoveX(double x, double pressX, const QRectF &bounds, const DragLimits &limits) {
    // Example: bounds at 100 and 50 wide, pressed at 110, pointer at 90, so the new left is 80. A
    // left limit of 95 moves x to 105. A right limit of 140 then finds the right edge at 145 and
    // takes x back to 100.
    const double newLeft = x - pressX + bounds.x();
    if (limits.hasLeft && limits.left > newLeft) {
        x += limits.left - newLeft;
    }
    // Computed afresh because the left limit may have changed x.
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

// The segments must run from left to right, as the loop stops at the first one that starts at or
// after px. With segments 0 to 10 and 20 to 30, px 25 stays 25, while px 15 lies in the gap and
// gives 10.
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
    // Applied last, so minX wins if the two limits cross.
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

Duration progressWorkDone(const QDateTime &d, const ICalendar *calendar, const DateTimeRanges &chunks) {
    if (!calendar || !d.isValid())
        return Duration(0);
    std::int64_t done = 0;
    for (const DateTimeRange &chunk : chunks) {
        // Relies on chunks sorted by start: once one starts at or after d, the later ones do too.
        if (!(chunk.first < d))
            break;
        // The chunk that contains d counts only up to d.
        done += calendar->workTimeBetween(chunk.first, std::min(chunk.second, d)).value();
    }
    return Duration(done);
}

int progressPercent(Duration done, Duration duration) {
    if (duration.value() <= 0 || done.value() <= 0)
        return 0;
    return roundedPercent(double(done.value()), double(duration.value()));
}

QDateTime progressDropDate(const QDateTime &underX, double x, double minX, double maxX, const DateTimeRanges &chunks,
                           const ICalendar *calendar, int unitSeconds) {
    if (chunks.isEmpty())
        return snapProgressDate(underX, calendar, unitSeconds);
    const QDateTime first = chunks.first().first;
    const QDateTime last = chunks.last().second;
    if (std::abs(x - minX) <= std::numeric_limits<double>::epsilon() || x < minX)
        return first;
    if (x >= maxX)
        return last;
    const QDateTime snapped = snapProgressDate(underX, calendar, unitSeconds);
    // An invalid date has no place in the order that clamp relies on, so it is returned as it is.
    if (!snapped.isValid())
        return snapped;
    return std::clamp(snapped, first, last);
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

// A drop on 5 March at 14:00 gives 6 March 00:00. If the task finishes on 5 March at 18:00 and the
// segment is not the last, the result is 17:59:59, which keeps the end before the task's finish.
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
    // An invalid start of work means the day has no working time to snap to.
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
