/*
 * Paints the feedback of a calendar drag and passes input events on as signals. Apart from
 * pressed, the drag state (mode, pointer, tasks, start time) is only read here, so whoever runs
 * the drag must set it before asking for a repaint. paintEvent picks a painter by mode, and the
 * painter asks the matching text function what to say. For add, link and resize an empty text also
 * suppresses the bar or line. Tasks are held as ids and looked up again on every paint, so no task
 * pointer outlives a call.
 */
#include "views/calendar/RenderArea.h"

#include "engine/IDocument.h"
#include "fields/DurationParser.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/calendar/CalendarDayLanes.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarPointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <exception>

namespace {

ITask *lookUp(IDocument *document, DBOID id) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || !isValid(id))
        return nullptr;
    // A lookup that throws counts as no task, so callers need only a null test.
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// arg replaces the lowest-numbered marker left, so in nested calls the innermost value goes to %1,
// the next to %2.
QString fill(const QString &text, const QString &value) { return text.arg(value, 0, QLatin1Char(' ')); }

}  // namespace

QString calendarTaskLabel(const ITask *task, const char *context) {
    if (!task)
        return {};
    if (!task->GetName().isEmpty())
        return task->GetName();
    // The context names the translation group of the prefix; this class passes its own name, the
    // one tr uses.
    return QCoreApplication::translate(context, "Task ID: ") + QString::number(task->GetNumber());
}

QString calendarDurationText(const ITask *task) { return task ? CBaseDurationParser(task, false).toString() : QString(); }

RenderArea::RenderArea(QTableView *view) : QWidget(view), tableView(view) {
    // A child widget cannot be translucent through setWindowOpacity: the overlay fills nothing.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The event lives only until the handler returns, so slots on these signals must be connected
// directly, not queued.
void RenderArea::mousePressEvent(QMouseEvent *event) {
    pressed = true;
    emit mousePress(event);
}

void RenderArea::mouseReleaseEvent(QMouseEvent *event) {
    pressed = false;
    emit mouseRelease(event);
}

void RenderArea::mouseMoveEvent(QMouseEvent *event) {
    // Moves with no button press behind them are dropped. The flag is public, so a press that
    // another widget received can be recorded from outside.
    if (pressed)
        emit mouseMove(event);
}

void RenderArea::wheelEvent(QWheelEvent *event) { emit wheel(event); }

void RenderArea::keyPressEvent(QKeyEvent *event) { emit keyPress(event); }

// An overlay hidden in mid-drag may never get the release; without this reset it would forward
// plain moves when shown again.
void RenderArea::hideEvent(QHideEvent *event) {
    pressed = false;
    QWidget::hideEvent(event);
}

bool RenderArea::pointerInside() const {
    // Leaves out a one-pixel border: at width 100, x may run from 1 to 98. The default pointer (0,
    // 0) is therefore outside.
    return pointer.x() >= 1 && pointer.y() >= 1 && pointer.x() < width() - 1 && pointer.y() < height() - 1;
}

QString RenderArea::addText() const {
    const QDateTime end = calendarDateTimeAt(tableView, pointer, nullptr, CalendarFinishEdge);
    // The finish must lie at least one second after the start, so dragging back before the start
    // gives no text and no bar.
    if (!end.isValid() || !m_startTime.isValid() || m_startTime.secsTo(end) < 1)
        return {};
    return fill(fill(tr("Add Task\nStart: \t%1\nFinish: \t%2"), m_startTime.toString(Qt::TextDate)),
                end.toString(Qt::TextDate));
}

QString RenderArea::linkText() const {
    // A task cannot be linked to itself, so hovering over the source shows nothing.
    if (!isValid(sourceTask) || !isValid(targetTask) || sourceTask == targetTask)
        return {};
    ITask *source = lookUp(document, sourceTask);
    ITask *target = lookUp(document, targetTask);
    if (!source || !target)
        return {};
    return fill(fill(tr("Finish-to-Start Link\nFrom Finish Of: \t%1\nTo Start Of: \t%2"),
                     calendarTaskLabel(source, "RenderArea")),
                calendarTaskLabel(target, "RenderArea"));
}

QString RenderArea::moveText() const {
    ITask *source = lookUp(document, sourceTask);
    if (!source)
        return {};
    // Predecessors decide the start of such a task, so the text gives its present start instead of
    // one taken from the pointer.
    if (source->HasPredecessorsInHierarchy())
        return fill(tr("Linked task: its start\nfollows its predecessors\nStart: \t%1"),
                    source->GetStart().toString(Qt::TextDate));
    // The start the release sets.
    const QDateTime start = calendarMoveStart(tableView, pointer, source);
    return fill(fill(tr("Move task to\nStart: \t%1\nDuration: \t%2"), start.toString(Qt::TextDate)),
                calendarDurationText(source));
}

QString RenderArea::resizeText() const {
    ITask *source = lookUp(document, sourceTask);
    if (!source)
        return {};
    const QDateTime end = calendarDateTimeAt(tableView, pointer, source, CalendarFinishEdge);
    // secsTo also returns 0 when the task's start is invalid, so that case ends here too.
    if (!end.isValid() || source->GetStart().secsTo(end) < 1)
        return {};
    const QString text = source->IsCritical() ? tr("Critical task\nStart: \t%1\nDuration: \t%2\nFinish: \t%3")
                                              : tr("Non critical task\nStart: \t%1\nDuration: \t%2\nFinish: \t%3");
    return fill(fill(fill(text, source->GetStart().date().toString(Qt::TextDate)), calendarDurationText(source)),
                end.toString(Qt::TextDate));
}

// Uses the same pointer test and text functions as paintEvent; a new mode needs a case in both
// switches.
QString RenderArea::feedbackText() const {
    if (!pointerInside())
        return {};
    switch (mode) {
    case AddTask:
        return addText();
    case Link:
        return linkText();
    case Move:
        return moveText();
    case Resize:
        return resizeText();
    default:
        return {};
    }
}

// The tall box holds the four lines of the resize text, the other one up to three. The brush set
// here stays on the painter and also fills the ghost bars, so painters call this first, while the
// outline pen is still the default.
void RenderArea::paintBox(QPainter &painter, const QString &text, bool tall) const {
    painter.setBrush(QBrush(QColor(250, 250, 250, 190), Qt::SolidPattern));
    painter.drawRect(QRect(pointer.x(), pointer.y(), 180, tall ? 65 : 50));
    painter.drawText(QRect(pointer.x() + 10, pointer.y() + 5, 170, tall ? 60 : 45), Qt::AlignLeft, text);
}

// Draws a bar between two points that may lie on different rows, all pieces on the lane found at
// the starting point.
void RenderArea::paintGhostBar(QPainter &painter, const QPoint &from, const QPoint &to) const {
    painter.setPen(QPen(QBrush(Qt::blue), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int level = barBand(tableView, from).level;
    const int rowA = tableView->rowAt(from.y());
    const int rowB = tableView->rowAt(to.y());
    // rowAt gives -1 for a point below or above the rows, where no bar can be placed.
    if (rowA < 0 || rowB < 0)
        return;
    auto band = [&](int row, int x1, int x2) {
        // Lanes are 20 pixels apart, starting 25 below the top of the row: level 2 begins at 65.
        const int top = tableView->rowViewportPosition(row) + 20 * level + 25;
        painter.drawRect(QRect(QPoint(x1, top), QPoint(x2, top + 14)));
    };
    const int w = width();
    if (rowA == rowB) {
        band(rowA, from.x(), to.x());
    } else if (rowB > rowA) {
        // Going down, the first row is filled to the right edge, rows between in full, the last up
        // to the end point. From row 1 to row 4, rows 2 and 3 are full.
        band(rowA, from.x(), w);
        for (int row = rowA + 1; row < rowB; ++row)
            band(row, 0, w);
        band(rowB, 0, to.x());
    } else {
        // Going up is the mirror image: the starting row is filled back to the left edge and the
        // end row from the end point rightwards.
        band(rowA, 0, from.x());
        for (int row = rowB + 1; row < rowA; ++row)
            band(row, 0, w);
        band(rowB, to.x(), w);
    }
}

void RenderArea::paintAddFeedback(QPainter &painter) const {
    const QString text = addText();
    if (text.isEmpty())
        return;
    paintBox(painter, text, false);
    // The bar begins at a point worked out from the press and the start date, not at the raw press
    // position.
    paintGhostBar(painter, addStartPoint(tableView, pressPoint, m_startTime.date()), pointer);
}

void RenderArea::paintLinkFeedback(QPainter &painter) const {
    const QString text = linkText();
    if (text.isEmpty())
        return;
    paintBox(painter, text, false);
    // Reached only when linkText found both tasks, so the line appears once a target other than
    // the source is set.
    painter.drawLine(taskAnchorPoint(tableView, sourceTask), pointer);
}

void RenderArea::paintMoveFeedback(QPainter &painter) const {
    ITask *source = lookUp(document, sourceTask);
    if (!source)
        return;
    // No test for empty text is needed: moveText always returns some for a source that exists.
    paintBox(painter, moveText(), false);
    if (source->HasPredecessorsInHierarchy())
        return;  // the task stays where it is: no bar follows the pointer
    // The box runs on the lane of the bar dragged, over the bar's own height.
    CCalendarModel *calendar = calendarModelOf(tableView);
    // A missing model or a negative level falls back to lane 0.
    const int level = std::max(0, calendar ? calendar->taskLevel(sourceTask) : 0);
    painter.setPen(QPen(QBrush(Qt::blue), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const CalendarCellGeometry cell = cellGeometry(tableView, pointer);
    if (cell.row < 0)
        return;
    // The length in days becomes pixels, cut to a whole number: 2.5 days at 100 pixels a column
    // give 250.
    const int length = int(taskLengthInDays(source) * float(cell.columnWidth));
    const int rowWidth = cell.columnCount * cell.columnWidth;
    // The pixels left between the pointer and the end of the last column; a longer bar wraps to
    // the next rows.
    const int room = rowWidth - pointer.x();
    const int rows = tableView->model() ? tableView->model()->rowCount() : 0;
    auto band = [&](int row, int x, int length) {
        const int top = tableView->rowViewportPosition(row) + calendarBarTop(level);
        painter.drawRect(QRect(x, top, length, 14));
    };
    if (length <= room) {
        band(cell.row, pointer.x(), length);
        return;
    }
    band(cell.row, pointer.x(), room);
    // With 7 columns of 100 pixels, the pointer at x 500 and a length of 1000, room is 200 and
    // whole is (1000 - 200) / 700 = 1. One full row follows, then a last piece of 1000 - 700 - 200
    // = 100. The test on rowWidth prevents a division by zero.
    const int whole = rowWidth > 0 ? (length - room) / rowWidth : 0;
    int row = cell.row + 1;
    // Stops at the last row of the model; the last piece is then skipped as well.
    for (int i = 0; i < whole && row < rows; ++i, ++row)
        band(row, 0, rowWidth);
    if (row < rows)
        band(row, 0, length - whole * rowWidth - room);
}

void RenderArea::paintResizeFeedback(QPainter &painter) const {
    const QString text = resizeText();
    if (text.isEmpty())
        return;
    paintBox(painter, text, true);
    paintGhostBar(painter, taskAnchorPoint(tableView, sourceTask), pointer);
}

void RenderArea::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The painters and text functions use tableView without testing it, so the null test must stay
    // ahead of them.
    if (!pointerInside() || !tableView)
        return;
    try {
        switch (mode) {
        case AddTask:
            paintAddFeedback(painter);
            break;
        case Link:
            paintLinkFeedback(painter);
            break;
        case Move:
            paintMoveFeedback(painter);
            break;
        case Resize:
            paintResizeFeedback(painter);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        // The project changed under the drag; the next move repaints.
    }
}
