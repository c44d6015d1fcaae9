/*
 * Turns a left-button drag in free chart space into dates for a new or an existing task. A press
 * goes through eventFilter to createSpanRect, which accepts or refuses the spot and sets the x
 * limits; moves and auto-scrolling then go to updateSpanAt, which stretches the span and derives
 * the raw dates from its edges. A valid m_start marks a span in progress, so the press handler
 * must set it before moves have an effect, and reset clears it. The popup and createTask both pass
 * the raw dates through snapToWork, and commit runs createTask while the span still exists.
 */
#include "views/gantt/actions/GanttNewTaskAction.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttActionPens.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The texts are looked up in the base action's translation context, so their translations have to
// be filed under that class name.
QString newTaskText(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }
}  // namespace

CBaseGanttSceneMouseNewTaskAction::CBaseGanttSceneMouseNewTaskAction(IBaseGanttScene *scene,
                                                                     CGanttChartContentPEV2 *contentPainter,
                                                                     QObject *tracker)
    : CBaseGanttSceneTaskAction(scene, GanttActionKind::NewTask, tracker, false, tracker),
      m_contentPainter(contentPainter) {
    CHtmlTableGenerator &popup = table();
    popup.setHeaderRowEnabled(true);
    popup.setHeaderRowText(newTaskText("Create Task"));
    popup.setHeaderRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    popup.setWidth(100);
    // Three rows of title and value: the titles are set once here, while showToolTipAt refills the
    // bold right column each time.
    popup.setSize(3, 2);
    const char *titles[] = {"Start", "Finish", "WorkTime Duration"};
    for (unsigned row = 0; row < 3; ++row) {
        popup.setCellAlignment(row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        popup.setCellText(row, 0, newTaskText(titles[row]));
        popup.setCellAlignment(row, 1, Qt::AlignRight | Qt::AlignVCenter);
        popup.setCellBold(row, 1);
    }
}

bool CBaseGanttSceneMouseNewTaskAction::isCursorActive() { return isInsideViewport(pointerPos()) && isLeftButtonDown(); }

void CBaseGanttSceneMouseNewTaskAction::reset() {
    CBaseGanttSceneTaskAction::reset();
    m_span = QRectF();
    m_start = QDateTime();
    m_finish = QDateTime();
    m_hasMinX = m_hasMaxX = false;
    m_minX = m_maxX = 0.0;
}

void CBaseGanttSceneMouseNewTaskAction::paintFeedback(QPainter *painter) {
    if (!painter || m_span.width() <= 0 || m_span.height() <= 0)
        return;
    painter->setPen(ganttFeedbackPen(Qt::green));
    painter->setBrush(Qt::NoBrush);
    // Drawn one unit smaller each way, so that the right and bottom lines fall inside m_span, the
    // area handed to refresh.
    painter->drawRect(QRectF(m_span.x(), m_span.y(), m_span.width() - 1, m_span.height() - 1));
}

// Scrolling changes the scene x under a pointer that has not moved, so the span is stretched again
// without waiting for a mouse move.
void CBaseGanttSceneMouseNewTaskAction::onAutoScrolled() { updateSpanAt(globalToScene(pointerPos()).x()); }

// --- span ---------------------------------------------------------------------------------------

bool CBaseGanttSceneMouseNewTaskAction::createSpanRect(const QPointF &scenePos, QPointF &origin, double &height) {
    IBaseGanttScene *chart = scene();
    const int row = chart ? chart->yToRow(scenePos.y()) : -1;
    if (row < 0) {
        qDebug() << "Exit createSpanRect because row < 0";
        return false;
    }
    ITask *task = chart->getTask(chart->taskIdOfRow(row));
    CBaseGanttTaskItemEx *bar = nullptr;
    if (task) {
        if (task->IsMilestone() || task->IsSummary()) {
            qDebug() << "Exit createSpanRect because parent task or milestone";
            return false;
        }
        for (CBaseGanttAbstractItem *item : chart->getItems()) {
            if (item && item->type() == GanttItemType::TaskBar) {
                auto *candidate = static_cast<CBaseGanttTaskItemEx *>(item);
                if (candidate->unit() && candidate->unit()->GetID() == task->GetID()) {
                    bar = candidate;
                    break;
                }
            }
        }
    }
    // Limits of an earlier press must not carry over: on an empty row, or for a task without
    // chunks, the span is unbounded on both sides.
    m_hasMinX = m_hasMaxX = false;
    m_minX = m_maxX = 0.0;
    if (bar && !task->GetChunks().isEmpty()) {
        // Relies on the segments running from left to right: each one passed raises the lower
        // limit, and the first one starting at or after the press sets the upper limit and ends
        // the search. With segments 10 to 50 and 80 to 120, a press at 60 gives the limits 50 and
        // 80; a press at 50 still counts as inside the first.
        for (CBaseGanttChunkItemEx *segment : bar->segments()) {
            const QRectF rect = segment->getSceneRect();
            const double left = rect.x();
            const double right = rect.x() + rect.width();
            if (scenePos.x() <= left) {
                m_hasMaxX = true;
                m_maxX = left;
                break;
            }
            if (scenePos.x() <= right)
                return false;  // the press is inside a segment
            m_hasMinX = true;
            m_minX = right;
        }
    }
    if (m_contentPainter) {
        origin = QPointF(scenePos.x(), chart->rowToY(row) + 4);
        height = m_contentPainter->barHeight();
    } else {
        origin = QPointF(scenePos.x(), 0.0);
    }
    return true;
}

void CBaseGanttSceneMouseNewTaskAction::updateSpanAt(double x) {
    if (!m_start.isValid() || !scene())
        return;
    // The old span is kept so that the refresh below covers both outlines; otherwise a shrinking
    // span would leave its former right edge on screen.
    const QRectF before = m_span;
    if (m_hasMinX && x < m_minX)
        x = m_minX;
    if (m_hasMaxX && x > m_maxX)
        x = m_maxX;
    // Right of the left edge only the width changes; otherwise the left edge moves out and stays
    // there. Pressed at 100, a drag to 140 spans 100 to 140, going back to 80 gives 80 to 140, and
    // then 120 gives 80 to 120.
    if (x > m_span.x()) {
        m_span.setWidth(x - m_span.x());
    } else {
        m_span.setLeft(x);  // the right edge stays, the width grows by the distance moved
    }
    m_start = scene()->xToDateTime(m_span.x());
    m_finish = scene()->xToDateTime(m_span.x() + m_span.width());
    refresh(before.united(m_span));
}

// --- input --------------------------------------------------------------------------------------

bool CBaseGanttSceneMouseNewTaskAction::eventFilter(QObject *watched, QEvent *event) {
    if (!isActive() || isLocked())
        return CBaseGanttSceneTaskAction::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        // A valid m_start means a span is already being drawn, so a second press can't restart it.
        // Refused presses go on to the base class instead of being consumed.
        if (watched != view() || m_start.isValid() || !isInsideViewport(pointerPos()) || press->button() != Qt::LeftButton)
            break;
        QPointF origin;
        double height = 0.0;
        if (!createSpanRect(globalToScene(press->globalPosition().toPoint()), origin, height))
            break;
        updateCursor(true);
        // Both dates start out equal and the width is zero; updateSpanAt needs the valid m_start
        // and measures from this left edge.
        m_start = m_finish = scene()->xToDateTime(origin.x());
        m_span = QRectF(origin.x(), origin.y(), 0.0, height);
        refresh(m_span);
        return true;
    }
    case QEvent::MouseMove:
        if (m_start.isValid() && isLeftButtonDown()) {
            const QPoint global = pointerPos();
            if (isInsideViewport(global))
                updateSpanAt(globalToScene(global).x());
            // Lets pending events such as repaints run during the drag. User input is held back,
            // so that no further mouse event enters this filter while the current one is being
            // handled.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            toolTipTimer().stop();
            hidePopup();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_start.isValid() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            requestFinalization();
            return true;
        }
        break;
    default:
        break;
    }
    return CBaseGanttSceneTaskAction::eventFilter(watched, event);
}

// --- popup and commit ---------------------------------------------------------------------------

QDateTime CBaseGanttSceneMouseNewTaskAction::snapToWork(const QDateTime &dateTime, bool isStart) const {
    IDocument *document = scene() ? scene()->getDocument() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
    if (!calendar || !dateTime.isValid())
        return dateTime;
    // Both ends go back on a day off, so a span lying wholly within one weekend collapses to a
    // single moment, which createTask refuses.
    if (calendar->isDayOff(dateTime.date()))
        return calendar->nearestPastWorktime(dateTime);
    // The time of day under the pointer is dropped. With work from 8:00 to 17:00, a span from
    // 10:20 to 11:00 on one day becomes 8:00 to 17:00 of that day.
    const QTime time = isStart ? calendar->startOfWorkTime(dateTime.date()) : calendar->endOfWorkTime(dateTime.date());
    if (!time.isValid())
        return dateTime;
    // An end of work at 00:00 is midnight at the end of the day.
    if (!isStart && time == QTime(0, 0))
        return QDateTime(dateTime.date().addDays(1), time, dateTime.timeSpec());
    return QDateTime(dateTime.date(), time, dateTime.timeSpec());
}

void CBaseGanttSceneMouseNewTaskAction::showToolTipAt(const QPointF &) {
    const QDateTime start = snapToWork(m_start, true);
    const QDateTime finish = snapToWork(m_finish, false);
    IDocument *document = scene() ? scene()->getDocument() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
    // Counts the working time between the snapped dates, not the raw ones, so it matches the two
    // rows above it; without a calendar or with an invalid date it is zero.
    const Duration work = calendar && start.isValid() && finish.isValid() ? calendar->workTimeBetween(start, finish) : Duration(0);
    CHtmlTableGenerator &popup = table();
    popup.setCellText(0, 1, dateText(start));
    popup.setCellText(1, 1, dateText(finish));
    popup.setCellText(2, 1, CBaseDurationParser(work, DurationType(EDurationType::None), false).toString());
    showTable();
}

void CBaseGanttSceneMouseNewTaskAction::commit() {
    const QRectF drawn = m_span.normalized();
    // A plain click or a span of at most one scene unit creates nothing and sets no result here.
    if (drawn.width() > 1.0)
        setResult(createTask() ? GanttActionResult::Committed : GanttActionResult::Refused);
    // Cleared only after createTask, which finds the row from the span, and before the refresh, so
    // that the repaint of the saved area no longer draws the outline.
    m_span = QRectF();
    refresh(drawn);
    restoreCursor();
}

bool CBaseGanttSceneMouseNewTaskAction::createTask() {
    IBaseGanttScene *chart = scene();
    IDocument *document = chart ? chart->getDocument() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    if ((!m_start.isValid() && !m_finish.isValid()) || !project || !engine || !project->GetProjectCalendar())
        return false;
    // The middle of the span's height is used to find the row, which keeps clear of the borders
    // between rows.
    const int row = chart->yToRow(m_span.y() + m_span.height() * 0.5);
    QDateTime start = snapToWork(m_start, true);
    QDateTime finish = snapToWork(m_finish, false);
    // Also refuses equal dates, so ResizeTask gets a span of some length here.
    if (!(start < finish))
        return false;
    const DBOID &taskId = chart->taskIdOfRow(row);
    if (isValid(taskId)) {
        ITask *task = chart->getTask(taskId);
        if (!task || start == task->GetStart())
            return false;
        // Snapping to whole working days can push the dates over the task even though the drawn
        // span kept to its limits, so the overlap is cut off. For a task from day 10 to 20, a span
        // from 5 to 12 becomes 5 to 10, and one from 18 to 25 becomes 20 to 25. A span covering
        // the whole task keeps just the part before it.
        if (start < task->GetStart() && task->GetStart() < finish)
            finish = task->GetStart();
        else if (start < task->GetFinish() && task->GetFinish() < finish)
            start = task->GetFinish();
        task->ResizeTask(start, finish, ETimePhaseType::RemainingWork);
        return true;
    }
    const int number = chart->taskNumberForRow(row);
    if (number < 0)
        return false;
    // Opened after the checks above, so that a refused row starts no undo step; it stays open
    // until the return, which puts adding the task and setting its dates into one step.
    CUndoStackMacroGuard macro(document->GetUndoStack(), newTaskText("Add Task"));
    ITask *task = engine->addTask(number);
    if (!task)
        return false;
    task->ResizeTask(start, finish, ETimePhaseType::RemainingWork);
    return true;
}
