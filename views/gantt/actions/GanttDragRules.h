#pragma once
// The arithmetic of the Gantt drag actions (move, progress, segment resize, split), kept apart from
// their event handling: which part of a task a drag moves, how far the dragged rectangles may go,
// where the complete-through point and a resized segment's end snap to, and which dates each
// drop hands to the task's edit. Dates are wall-clock values; a calendar may be null, and then no
// working-time snapping happens.

#include "model/DateTimeRange.h"
#include "model/Duration.h"

#include <QDateTime>
#include <QList>
#include <QRectF>

class ICalendar;

namespace GanttDrag {

// What a move drag takes along.
enum MoveMode : int {
    MoveNone = 0,
    MoveWholeTask = 0x1000,         // a milestone, or any segment dragged with Shift held
    MoveByFirstSegment = 0x1001,    // the whole task, dragged by its first (or only) segment
    MoveMiddleSegment = 0x2001,     // one segment between its neighbours
    MoveLastSegment = 0x2002,       // the last segment, right of the previous one
    MoveRemainder = 0x3000,         // the unfinished part, right of the progress date
    MoveRolledUp = 0x4000,          // a milestone rolled up onto its summary bar
};

// The mode of a drag that starts on the segment at index of count segments.
int segmentMoveMode(bool shiftHeld, int index, int count);

// Bounds the left and right edge of dragged rectangles may not pass.
struct DragLimits {
    bool hasLeft = false;
    double left = 0.0;
    bool hasRight = false;
    double right = 0.0;
};

// The pointer x moved so that bounds, shifted by x - pressX, keeps within the limits (the left
// limit is tested first, the right limit wins).
double limitMoveX(double x, double pressX, const QRectF &bounds, const DragLimits &limits);

// The date of a date-time at 00:00: times of day are dropped from dropped dates.
QDateTime dayStart(const QDateTime &dateTime);

// A segment's horizontal extent in scene x.
struct SegmentSpan {
    double left = 0.0;
    double right = 0.0;
};

// The complete-through x for the pointer at px: px inside a segment, else the right end of the
// last segment left of it (the first segment's left when none), kept within [minX, maxX].
double progressPointX(const QList<SegmentSpan> &segments, double px, double minX, double maxX);

// The complete-through date-time for the date-time under the pointer: on a day off the nearest
// future working time, else that day at the full hour (hour zoom, unitSeconds 3600) or at the end
// of its working time.
QDateTime snapProgressDate(const QDateTime &dateTime, const ICalendar *calendar, int unitSeconds);

// The working time a task that works in its chunks has done through d: the working time of its
// chunks up to d (gaps between chunks do no work); 0 without a calendar.
Duration progressWorkDone(const QDateTime &d, const ICalendar *calendar, const DateTimeRanges &chunks);

// The percent complete a task of that duration holds with that work done, rounded as the task's
// own percent complete is; 0 without a duration.
int progressPercent(Duration done, Duration duration);

// The complete-through date-time a progress drag records for its point at x, given the date-time
// under x: the first chunk's start at the left limit (no progress), the last chunk's finish at the
// right limit (done), else the date-time snapped as snapProgressDate does and kept within the
// chunks.
QDateTime progressDropDate(const QDateTime &underX, double x, double minX, double maxX, const DateTimeRanges &chunks,
                           const ICalendar *calendar, int unitSeconds);

// The right end of a resized segment for the pointer at px: not past the next segment's left edge.
double limitResizeX(double px, bool hasLimit, double limitX);

// The finish a popup shows for a date-time: on a day off the nearest past working time, else the
// day at the end of its working time.
QDateTime snapFinishDate(const QDateTime &dateTime, const ICalendar *calendar);

// The new end of a resized segment dropped at dateTime: the midnight that ends that day, or the
// task's finish minus one second when that midnight is not before the finish and the segment is
// not the task's last.
QDateTime resizedSegmentEnd(const QDateTime &dateTime, const QDateTime &taskFinish, bool lastSegment);

// Where a split starting at dateTime begins: the start of work of its day, on a day off the
// nearest past working time.
QDateTime splitStart(const QDateTime &dateTime, const ICalendar *calendar);
// Where a range split ending at dateTime ends: the end of work of its day, on a day off the
// nearest future working time.
QDateTime splitEnd(const QDateTime &dateTime, const ICalendar *calendar);

}  // namespace GanttDrag
