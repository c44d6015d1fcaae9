/*
 * Drags a milestone, a rolled-up marker, a whole task, one segment or the work still to do along
 * the time axis. A begin method stores the item, mode, frames and limits; updateAt then bounds the
 * pointer's x and repaints, and the popup, dropValue and commit all read the dropped position from
 * feedbackRect. The popup and the no-change test work out dates with the task's calendar, while
 * the commit hands plain days to the unit. Both sides must agree, or the popup promises dates
 * other than those stored. m_item doubles as the sign that a drag is on.
 */
#include "views/gantt/actions/GanttMoveAction.h"

#include "model/DateTimeRange.h"
#include "model/Duration.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttDragSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Looks texts up under the context CBaseGanttSceneTaskAction, not this class's name; a changed
// context would no longer find translations filed there.
QString ganttMoveTr(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }

}  // namespace

// The tracker is passed twice, as the owner to deactivate at the finish and as the Qt parent. The
// action starts unregistered and gets input only after setActive(true).
CBaseGanttSceneMoveAction::CBaseGanttSceneMoveAction(IBaseGanttScene *scene, QObject *tracker)
    : CBaseGanttSceneMouseMoveBaseAction(scene, GanttActionKind::Move, tracker, false, tracker) {}

CBaseGanttSceneMoveAction::~CBaseGanttSceneMoveAction() = default;

int CBaseGanttSceneMoveAction::getCursorShape() {
    if (m_mode != GanttDrag::MoveRolledUp && isMilestoneBar())
        return GanttMilestoneCursor;
    return GanttMoveCursor;
}

bool CBaseGanttSceneMoveAction::isCursorActive() { return m_item && m_mode != GanttDrag::MoveNone; }

// A summary flagged as a milestone does not count, so its popup and drop read the frame's left
// edge instead of its centre.
bool CBaseGanttSceneMoveAction::isMilestoneBar() const {
    return m_item && m_item->type() == GanttItemType::TaskBar && m_item->unit() && !m_item->unit()->IsSummary() &&
           m_item->unit()->IsMilestone();
}

void CBaseGanttSceneMoveAction::reset() {
    CBaseGanttSceneMouseMoveBaseAction::reset();
    m_item = nullptr;
    m_mode = GanttDrag::MoveNone;
    m_hasRightLimit = false;
    m_rightLimit = 0.0;
    m_segmentIndex = -1;
    // The picture has to go with the drag: beginWhole records one only when none is held, so a
    // kept picture would show the previous item.
    m_picture.reset();
}

// --- beginning a drag --------------------------------------------------------------------------

void CBaseGanttSceneMoveAction::begin(CBaseGanttAbstractItem *barItem, const QPointF &pressPoint) {
    auto *item = dynamic_cast<CBaseGanttTaskItemEx *>(barItem);
    // A press during a running drag is ignored, because m_item is still set.
    if (!item || !item->unit() || m_item)
        return;
    if (item->unit()->IsMilestone()) {
        beginWhole(item, pressPoint, GanttDrag::MoveWholeTask, 0.5);
        return;
    }
    // Any task that is not a milestone is dragged by the segment under the press. A press on no
    // segment starts nothing and leaves the action idle.
    CBaseGanttAbstractItem *under = scene()->itemAt(pressPoint);
    if (under && under->type() == GanttItemType::Chunk)
        beginSegmentMove(static_cast<CBaseGanttChunkItemEx *>(under), pressPoint);
}

void CBaseGanttSceneMoveAction::beginRolledUp(CBaseGanttAbstractItem *markerItem, const QPointF &pressPoint) {
    auto *item = dynamic_cast<CBaseGanttTaskComponentItem *>(markerItem);
    if (!item || !item->unit() || m_item)
        return;
    beginWhole(item, pressPoint, GanttDrag::MoveRolledUp, 1.0);
}

void CBaseGanttSceneMoveAction::beginWhole(CBaseGanttTaskComponentItem *item, const QPointF &pressPoint, int mode,
                                           double opacity) {
    m_item = item;
    m_mode = mode;
    m_pressX = m_currentX = pressPoint.x();
    // The margin is equal on all sides, so the frame's centre, from which the day of a milestone
    // or marker is read, stays the item's own centre.
    setRects({item->getSceneRect().adjusted(-2, -2, 2, 2)});
    if (!m_picture) {
        m_picture = std::make_unique<QPicture>();
        // The painter lives only in this block because its destruction ends the recording, which
        // must be complete before paintFeedback plays it.
        QPainter painter(m_picture.get());
        painter.setOpacity(opacity);
        item->paintContent(&painter);
    }
    refresh(feedbackRect());
}

void CBaseGanttSceneMoveAction::beginSegmentMove(CBaseGanttChunkItemEx *segment, const QPointF &pressPoint) {
    CBaseGanttTaskItemEx *bar = segment->taskBar();
    if (!bar)
        return;
    // Everything is cleared first, since each branch below sets only the values its own mode
    // needs.
    setRects({});
    m_pressX = m_currentX = 0.0;
    m_hasLeftLimit = false;
    m_leftLimit = 0.0;
    m_hasRightLimit = false;
    m_rightLimit = 0.0;
    m_mode = GanttDrag::MoveNone;
    m_segmentIndex = -1;

    const QList<CBaseGanttChunkItemEx *> &segments = bar->segments();
    const int index = int(segments.indexOf(segment));
    const QDateTime &progress = segment->unit()->GetProgressDate();
    const double progressX = progress.isValid() ? scene()->dateTimeToX(progress) : 0.0;
    QList<QRectF> rects;
    // A segment in progress is cut at the progress date if the press lies at or right of it. With
    // a segment from x 100 to 200 and progress at 140, a press at 160 moves 140 to 200 plus all
    // later segments, and 140 becomes the left limit. A press at 120 takes the other branch.
    if (progress.isValid() && segment->start() < progress && progress < segment->finish() && progressX <= pressPoint.x()) {
        m_hasLeftLimit = true;
        m_leftLimit = progressX;
        m_mode = GanttDrag::MoveRemainder;
        QRectF rest = segment->getPaintRect();
        rest.setLeft(progressX);
        rects.append(rest);
        for (int i = index + 1; i < segments.size(); ++i)
            rects.append(segments.at(i)->getPaintRect());
    } else {
        // Shift, the segment's index and the number of segments choose the mode. Two of the modes
        // frame all segments; the others frame the pressed one and keep it from passing the
        // segment before it.
        m_mode = GanttDrag::segmentMoveMode(pointerModifiers().testFlag(Qt::ShiftModifier), index, int(segments.size()));
        if (m_mode == GanttDrag::MoveWholeTask || m_mode == GanttDrag::MoveByFirstSegment) {
            for (CBaseGanttChunkItemEx *each : segments)
                rects.append(each->getPaintRect());
        } else {
            rects.append(segment->getPaintRect());
            if (index > 0) {
                m_hasLeftLimit = true;
                m_leftLimit = segments.at(index - 1)->getPaintRect().right();
            }
            // Only this mode has a limit on the right. For segments at 0 to 50, 80 to 120 and 150
            // to 200, the second one gets the limits 50 and 150.
            if (m_mode == GanttDrag::MoveMiddleSegment && index + 1 < segments.size()) {
                m_hasRightLimit = true;
                m_rightLimit = segments.at(index + 1)->getPaintRect().left();
            }
            // Stored only when a single segment moves. In the other cases it stays -1, which keeps
            // segmentDates and ShiftTaskChunk out of play.
            m_segmentIndex = index;
        }
    }
    if (rects.isEmpty())
        return;
    // Set after the last early return, so a press that cannot start a drag leaves the action idle.
    m_item = bar;
    m_pressX = m_currentX = pressPoint.x();
    setRects(rects);
    refresh(feedbackRect());
}

// --- dragging ----------------------------------------------------------------------------------

bool CBaseGanttSceneMoveAction::eventFilter(QObject *watched, QEvent *event) {
    if (m_item && isActive() && !isLocked()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Releasing another button does not end the drag.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                requestFinalization();
        } else {
            ganttFollowLeftDrag(*this, event, [this](const QPointF &scenePos) { updateAt(scenePos.x()); });
        }
    }
    return CBaseGanttSceneMouseMoveBaseAction::eventFilter(watched, event);
}

void CBaseGanttSceneMoveAction::onAutoScrolled() {
    // Scrolling moves the scene under a resting pointer without a mouse move, so the scene x has
    // to be read again.
    if (m_item)
        updateAt(globalToScene(pointerPos()).x());
}

void CBaseGanttSceneMoveAction::updateAt(double x) {
    if (!m_item || m_rects.isEmpty())
        return;
    GanttDrag::DragLimits limits;
    limits.hasLeft = m_hasLeftLimit;
    limits.left = m_leftLimit;
    limits.hasRight = m_hasRightLimit;
    limits.right = m_rightLimit;
    // The limits are edges for the frames while x is the pointer, so the press point and the
    // bounds go along to relate the two.
    x = GanttDrag::limitMoveX(x, m_pressX, m_bounds, limits);
    // A task whose start follows its predecessors cannot be moved: its frame stays with the
    // dates its popup shows, and the release says why.
    if (wholeTaskMove() && followsPredecessors())
        x = m_pressX;
    // Marks the old place before m_currentX changes, and the second call marks the new one;
    // without the first, the old frame could stay on screen.
    refresh(feedbackRect());
    if (x != m_currentX) {
        m_currentX = x;
        refresh(feedbackRect());
    }
}

void CBaseGanttSceneMoveAction::paintFeedback(QPainter *painter) {
    CBaseGanttSceneMouseMoveBaseAction::paintFeedback(painter);
    // Bars and segments show frames only; the recorded picture is for milestones and rolled-up
    // markers.
    if (!m_picture || !(isMilestoneBar() || m_mode == GanttDrag::MoveRolledUp))
        return;
    const QRectF frame = feedbackRect();
    const QRect picture = m_picture->boundingRect();
    const QPointF topLeft(frame.x() + (frame.width() - picture.width()) * 0.5,
                          frame.y() + (frame.height() - picture.height()) * 0.5);
    // The recording keeps the coordinates the item was painted at, so only the difference is
    // applied: recorded at (300, 40) and wanted at (340, 40), it is shifted by (40, 0).
    painter->drawPicture(topLeft - QPointF(picture.topLeft()), *m_picture);
}

// --- popup -------------------------------------------------------------------------------------

void CBaseGanttSceneMoveAction::showToolTipAt(const QPointF &) {
    if (!m_item)
        return;
    // The scene point passed in is not used. Dates come from the frame, which can stay behind the
    // pointer at a limit.
    const QRectF frame = feedbackRect();
    QString header;
    QStringList labels;
    QList<QDateTime> values;
    if (m_mode == GanttDrag::MoveRolledUp) {
        header = ganttMoveTr("Rolled Up") + QLatin1Char(' ') + ganttMoveTr("Task");
        labels = {ganttMoveTr("Start")};
        values = {GanttDrag::dayStart(scene()->xToDateTime(frame.center().x()))};
    } else if (isMilestoneBar()) {
        header = ganttMoveTr("Milestone");
        labels = {ganttMoveTr("Finish")};
        values = {scene()->xToDateTime(frame.center().x())};
    } else {
        header = ganttMoveTr("Task");
        labels = {ganttMoveTr("Start"), ganttMoveTr("Finish")};
        if (wholeTaskMove())
            values = movedDates();
        else if (m_mode == GanttDrag::MoveRemainder)
            values = remainderDates();
        else if ((m_mode & 0x2000) && m_segmentIndex >= 0)
            values = segmentDates();
        else
            values = {scene()->xToDateTime(frame.left()), scene()->xToDateTime(frame.right())};
    }
    ganttSetUpValuePopup(table(), header, labels);
    // Values match labels by position, so each branch must supply as many values as labels: one
    // for a marker or milestone, two for a task.
    for (unsigned row = 0; row < unsigned(values.size()); ++row)
        table().setCellText(row, 1, dateText(values.at(row)));
    showTable();
}

// --- the edit ----------------------------------------------------------------------------------

QDateTime CBaseGanttSceneMoveAction::dayAtX(double x) { return GanttDrag::dayStart(scene()->xToDateTime(x)); }

// MoveWholeTask is tested as a bit, so any mode carrying it counts, while MoveRemainder is ruled
// out by equality whatever bits it has. A RolledUpMilestone fails the type test.
bool CBaseGanttSceneMoveAction::wholeTaskMove() const {
    return m_item && m_item->type() == GanttItemType::TaskBar && m_mode != GanttDrag::MoveRemainder &&
           (m_mode & GanttDrag::MoveWholeTask);
}

bool CBaseGanttSceneMoveAction::followsPredecessors() {
    // The task is looked up by ID on each call, and one that is not found counts as free to move.
    ITask *task = m_item && m_item->unit() ? scene()->getTask(m_item->unit()->GetID()) : nullptr;
    return task && task->HasPredecessorsInHierarchy();
}

QList<QDateTime> CBaseGanttSceneMoveAction::movedDates() {
    // No null check here: callers make sure that m_item is set, and the begin methods take only
    // items that have a unit.
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    // A task whose start follows its predecessors stays where it is.
    if (followsPredecessors())
        return {unit->GetStart(), unit->GetFinish()};
    // The start lands on the first working moment of the day under the frame's left edge, and
    // the task keeps its working duration from there.
    const QDateTime day = dayAtX(feedbackRect().left());
    const ICalendar *calendar = unit->GetCalendar();
    // Without a calendar the elapsed time is kept: Monday 8:00 to Wednesday 17:00 is 57 hours, so
    // a start on Thursday 0:00 ends on Saturday 9:00.
    if (!calendar)
        return {day, day.addSecs(unit->GetFinish().toSecsSinceEpoch() - unit->GetStart().toSecsSinceEpoch())};
    const QDateTime start = calendar->nearestFutureWorktime(day);
    // With work from 8:00 to 16:00, Monday to Friday, and a duration of 16 hours, a drop on
    // Saturday gives Monday 8:00 to Tuesday 16:00. This file passes false when it computes a
    // finish and true for a start.
    return {start, calendar->addWorkTimeSpan(start, unit->GetDuration(), false)};
}

QList<QDateTime> CBaseGanttSceneMoveAction::remainderDates() {
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    const ICalendar *calendar = unit->GetCalendar();
    const QDateTime day = dayAtX(feedbackRect().left());
    if (!calendar)
        return {day, unit->GetFinish()};
    // The drop puts a gap from the progress date to the end of the working time before the day
    // under the frame's left edge (as the task's split does): the work still to do resumes at
    // the next working moment and keeps its working time.
    const QDateTime from = calendar->nearestPastWorktime(unit->GetProgressDate());
    const QDateTime to = calendar->nearestPastWorktime(day);
    // A day at or before the progress date leaves no gap to insert, so the present dates are
    // shown.
    if (!(from < to))
        return {calendar->nearestFutureWorktime(unit->GetProgressDate()), unit->GetFinish()};
    // Take days of 8:00 to 16:00, progress at Tuesday 12:00, a finish on Thursday 16:00 and the
    // frame's edge on Thursday. The gap ends Wednesday 16:00 and 4 + 8 + 8 = 20 hours remain, so
    // work resumes Thursday 8:00 and ends Monday 12:00.
    const Duration toDo = calendar->workTimeBetween(from, unit->GetFinish());
    return {calendar->nearestFutureWorktime(to), calendar->addWorkTimeSpan(to, toDo, false)};
}

QList<QDateTime> CBaseGanttSceneMoveAction::segmentDates() {
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    const QRectF frame = feedbackRect();
    const QDateTime newStart = dayAtX(frame.left());
    const QDateTime newFinish = dayAtX(frame.right());
    const DateTimeRanges &chunks = unit->GetChunks();
    const ICalendar *calendar = unit->GetCalendar();
    // The index was counted in the bar's drawn segments at the press, so it is checked against the
    // unit's chunks before use.
    if (!calendar || m_segmentIndex >= chunks.size())
        return {newStart, newFinish};
    // The drop hands the days under the frame's edges to the task's chunk shift: dragged left,
    // the segment starts at the first working moment of the day under the left edge (never before
    // the previous segment's end); dragged right, it moves by the working time from its finish to
    // the end of the working time before the day under the right edge. Either way it keeps its
    // working time.
    const DateTimeRange old = chunks.at(m_segmentIndex);
    // Stored edges may lie outside working time; they are first pulled inward to working moments,
    // from which the shift below is measured.
    const QDateTime s0 = calendar->nearestFutureWorktime(old.first);
    const QDateTime f0 = calendar->nearestPastWorktime(old.second);
    const Duration work = calendar->workTimeBetween(s0, f0);
    QDateTime start;
    // An unmoved segment also comes this way: starting at 8:00, it lies after its own day's 0:00,
    // and rounding forward gives 8:00 again, which dropValue then finds unchanged.
    if (newStart < old.first) {
        start = calendar->nearestFutureWorktime(newStart);
        if (m_segmentIndex > 0) {
            const QDateTime previousEnd = calendar->nearestFutureWorktime(chunks.at(m_segmentIndex - 1).second);
            if (start < previousEnd)
                start = previousEnd;
        }
    } else {
        // For a segment from Tuesday 8:00 to Wednesday 16:00, dropped with its left edge on
        // Wednesday and its right edge on Friday, working time before Friday ends Thursday 16:00.
        // The shift is 8 working hours, so it runs from Wednesday 8:00 to Thursday 16:00.
        const Duration shift = calendar->workTimeBetween(f0, calendar->nearestPastWorktime(newFinish));
        start = calendar->addWorkTimeSpan(s0, shift, true);
    }
    return {start, calendar->addWorkTimeSpan(start, work, false)};
}

QDateTime CBaseGanttSceneMoveAction::landingDay(double x) {
    // Rounded forward to working time for the comparison with the stored start; the commit itself
    // passes the plain day.
    const QDateTime day = dayAtX(x);
    const ICalendar *calendar = m_item->unit()->GetCalendar();
    return calendar ? calendar->nearestFutureWorktime(day) : day;
}

QVariant CBaseGanttSceneMoveAction::dropValue() {
    // The branches below mirror commit and commitTaskBar. A mode changed there must be changed
    // here and in storedValue too, or a real move could be dropped as no change.
    if (!m_item || !m_item->unit() || m_mode == GanttDrag::MoveNone)
        return {};
    const QRectF frame = feedbackRect();
    if (m_item->type() == GanttItemType::RolledUpMilestone || isMilestoneBar())
        return landingDay(frame.center().x());
    if (m_item->type() != GanttItemType::TaskBar)
        return {};
    // Comparing the start is enough, because the work keeps its length and the finish follows from
    // the start.
    if (m_mode == GanttDrag::MoveRemainder)
        return remainderDates().value(0);
    if (m_mode & GanttDrag::MoveWholeTask)
        // A linked task's refusal is the commit's to say.
        return followsPredecessors() ? QVariant() : QVariant(movedDates().value(0));
    if ((m_mode & 0x2000) && m_segmentIndex >= 0 && m_segmentIndex < m_item->unit()->GetChunks().size())
        return segmentDates().value(0);
    return {};
}

QVariant CBaseGanttSceneMoveAction::storedValue() {
    if (!m_item || !m_item->unit())
        return {};
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    if (m_mode == GanttDrag::MoveRemainder) {
        // Where the work still to do resumes now.
        const ICalendar *calendar = unit->GetCalendar();
        return calendar ? calendar->nearestFutureWorktime(unit->GetProgressDate()) : unit->GetProgressDate();
    }
    // The whole-task bit takes precedence over 0x2000 when both are set, the same order as in
    // dropValue and commitTaskBar.
    if ((m_mode & 0x2000) && !(m_mode & GanttDrag::MoveWholeTask) && m_segmentIndex >= 0 &&
        m_segmentIndex < unit->GetChunks().size())
        return unit->GetChunks().at(m_segmentIndex).first;
    return unit->GetStart();
}

bool CBaseGanttSceneMoveAction::commitTaskBar() {
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    const QRectF frame = feedbackRect();
    const QDateTime start = dayAtX(frame.left());
    if (m_mode == GanttDrag::MoveRemainder) {
        // The move is made as a split: the unit gets the gap, from the progress date to the day
        // under the frame, and not a new start.
        unit->SplitTaskRange(DateTimeRange(unit->GetProgressDate(), start));
        return true;
    }
    if (m_mode & GanttDrag::MoveWholeTask) {
        // A linked task's start is the plan's to give: the refusal says so instead of nothing.
        if (followsPredecessors())
            throw ganttMoveTr("The start of this task follows its predecessors. To move it, change or remove its links.");
        // A milestone lands on the day its popup showed: the one under its centre.
        unit->SetStart(isMilestoneBar() ? dayAtX(frame.center().x()) : start);
        return true;
    }
    if ((m_mode & 0x2000) && m_segmentIndex >= 0) {
        const DateTimeRanges &chunks = unit->GetChunks();
        // With no chunk for the index nothing is edited, and false ends as a refusal without a
        // message.
        if (m_segmentIndex >= chunks.size())
            return false;
        // A copy, because the shift is about to change the very chunks this range was read from.
        const DateTimeRange old = chunks.at(m_segmentIndex);
        unit->ShiftTaskChunk(old.first, old.second, start, dayAtX(frame.right()));
        return true;
    }
    return false;
}

void CBaseGanttSceneMoveAction::commit() {
    bool done = false;
    // Used on both ways out, and only after the edit, which still reads the item and the frames.
    // The whole scene is repainted because an edit can affect more than the dragged bar.
    const auto clear = [this] {
        m_item = nullptr;
        setRects({});
        scene()->updateAll();
    };
    try {
        if (m_item && m_item->unit() && m_mode != GanttDrag::MoveNone) {
            if (m_item->type() == GanttItemType::TaskBar) {
                done = commitTaskBar();
            } else if (m_item->type() == GanttItemType::RolledUpMilestone) {
                // A marker has no meaningful left edge, so its day is read at the frame's centre,
                // as in the popup.
                m_item->unit()->SetStart(dayAtX(feedbackRect().center().x()));
                done = true;
            }
        }
    } catch (...) {
        // The finish protocol turns the refusal into the result message and result 0.
        clear();
        throw;
    }
    clear();
    // Reached only without an exception. Refused covers a missing item, MoveNone, other item types
    // and a false from commitTaskBar.
    setResult(done ? GanttActionResult::Committed : GanttActionResult::Refused);
}
