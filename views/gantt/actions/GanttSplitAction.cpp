/*
 * Splits a task where the user clicks on a segment, or over the range the user drags. The press
 * picks the segment, a move past the drag threshold builds the rectangles of the part to be
 * shifted, and the release sets the result and asks for finalization. m_rects tells the two cases
 * apart: commit and the popup treat an empty list as a click and a filled one as a range.
 * m_segment stays null until a press lands on a segment, and without it there is nothing to
 * commit.
 */
#include "views/gantt/actions/GanttSplitAction.h"

#include "model/ICalendar.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttActionPens.h"
#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttDragRules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace {

QString ganttSplitTr(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }

}  // namespace

CBaseGanttSceneMouseSplitAction::CBaseGanttSceneMouseSplitAction(IBaseGanttScene *scene, QObject *parent)
    : CBaseGanttSceneMouseMoveBaseAction(scene, GanttActionKind::Split, nullptr, true, parent) {
    // The action is active from the start, so the cursor is updated here without waiting for a
    // mouse event. In this body virtual calls already reach this class's overrides, which they
    // would not do from the base constructor.
    updateCursor(true);
}

CBaseGanttSceneMouseSplitAction::~CBaseGanttSceneMouseSplitAction() = default;

int CBaseGanttSceneMouseSplitAction::getCursorShape() { return GanttSplitCursor; }

void CBaseGanttSceneMouseSplitAction::reset() {
    CBaseGanttSceneMouseMoveBaseAction::reset();
    m_segment = nullptr;
    m_spanWidth = 0.0;
}

void CBaseGanttSceneMouseSplitAction::restoreCursor() {
    CBaseGanttSceneMouseMoveBaseAction::restoreCursor();
    // The area is read before the rectangles and bounds are cleared, so refresh gets the place the
    // feedback occupied.
    const QRectF former = feedbackRect();
    setRects({});
    m_bounds = QRectF();
    refresh(former);
}

CBaseGanttChunkItemEx *CBaseGanttSceneMouseSplitAction::segmentAt(const QPointF &scenePos) {
    CBaseGanttAbstractItem *item = scene()->itemAt(scenePos);
    // The type test is what makes the static_cast valid. Spacers and finish parts have types of
    // their own and give null, so a press on them picks no segment.
    return item && item->type() == GanttItemType::Chunk ? static_cast<CBaseGanttChunkItemEx *>(item) : nullptr;
}

// Needs m_segment, which the callers test first. The x is left out on purpose of the range drag,
// which may end well to the right of the pressed segment.
bool CBaseGanttSceneMouseSplitAction::isPointerOnSegment() {
    const QRectF rect = m_segment->getPaintRect();
    const double y = globalToScene(pointerPos()).y();
    return rect.top() <= y && y <= rect.bottom();
}

// --- input -------------------------------------------------------------------------------------

bool CBaseGanttSceneMouseSplitAction::eventFilter(QObject *watched, QEvent *event) {
    if (!isActive() || isLocked())
        return CBaseGanttSceneMouseMoveBaseAction::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint global = pointerPos();
        // The first segment picked stays until reset; a further press does not replace it.
        if (!m_segment && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isInsideViewport(global)) {
            const QPointF scenePos = globalToScene(global);
            m_segment = segmentAt(scenePos);
            if (m_segment) {
                m_hasLeftLimit = true;
                // All three start at the press x, so the range is empty at first and cannot reach
                // left of the press.
                m_pressX = m_currentX = m_leftLimit = scenePos.x();
            }
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_segment && m_hasLeftLimit && isLeftButtonDown()) {
            const double x = globalToScene(pointerPos()).x();
            // With a press at 100 and a threshold of 10, x 106 moves the end but builds nothing,
            // 112 builds the rectangles, and 95 is held at 100. Moving back does not remove the
            // rectangles, so the drag stays a range drag.
            if (x < m_leftLimit) {
                m_currentX = m_leftLimit;
            } else {
                m_currentX = x;
                if (std::abs(x - m_pressX) >= scene()->dragThreshold() && m_rects.isEmpty())
                    buildRects();
            }
            if (!m_rects.isEmpty())
                refresh(feedbackRect());
            // Lets pending repaints through during the drag; user input stays queued until this
            // event is done.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        break;
    case QEvent::MouseButtonRelease: {
        qDebug("CBaseGanttSceneMouseSplitAction::eventFilter - QEvent::MouseButtonRelease");
        // The base class sees the release before the result is set, and its answer is returned
        // directly, since leaving by the end of the switch would hand it the same event twice.
        const bool handled = CBaseGanttSceneMouseMoveBaseAction::eventFilter(watched, event);
        const bool left = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        // A release of another button, without a segment or above or below it, ends the action as
        // refused.
        setResult(left && m_segment && isPointerOnSegment() ? GanttActionResult::Committed
                                                            : GanttActionResult::Refused);
        requestFinalization();
        return handled;
    }
    case QEvent::MouseButtonDblClick:
        // A double click or Escape sets no result here, and commit acts on nothing but Committed.
        requestFinalization();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            requestFinalization();
        break;
    default:
        break;
    }
    return CBaseGanttSceneMouseMoveBaseAction::eventFilter(watched, event);
}

void CBaseGanttSceneMouseSplitAction::buildRects() {
    CBaseGanttTaskItemEx *bar = m_segment->taskBar();
    QRectF first = m_segment->getSceneRect();
    // setLeft moves the left edge and keeps the right one, so the rectangle shrinks to the part
    // after the press.
    first.setLeft(m_pressX);
    QList<QRectF> rects{first};
    if (bar) {
        const QList<CBaseGanttChunkItemEx *> &segments = bar->segments();
        // For a segment at index 1 of 4 this adds those at 2 and 3. If the segment is not found,
        // indexOf gives -1, i starts at 0 and the loop does not run.
        for (qsizetype i = segments.indexOf(m_segment) + 1; i > 0 && i < segments.size(); ++i)
            rects.append(segments.at(i)->getSceneRect());
    }
    // With a press at 100 and the last segment ending at 180 the span is 80; once the drag is at
    // 130 the popup gives the finish under x 210.
    m_spanWidth = rects.last().right() - m_pressX;
    setRects(rects);
}

// --- drawing and popup -------------------------------------------------------------------------

void CBaseGanttSceneMouseSplitAction::paintFeedback(QPainter *painter) {
    // Hides the rectangles at heights where a release would be refused.
    if (m_segment && isPointerOnSegment())
        CBaseGanttSceneMouseMoveBaseAction::paintFeedback(painter);
}

void CBaseGanttSceneMouseSplitAction::showToolTipAt(const QPointF &scenePos) {
    CHtmlTableGenerator &popup = table();
    popup.clear();
    const QString label = ganttSplitTr(m_segment ? "Task" : "Split Task");
    const QString image = m_segment ? QStringLiteral(":/GUI/Bitmaps/task.png")
                                    : QStringLiteral(":/GUI/Bitmaps/split_task_img.png");
    QList<std::pair<QString, QString>> values;  // label and value of the rows after the image row
    if (m_segment) {
        popup.setHeaderRowEnabled(false);
        popup.setFooterRowEnabled(false);
        const bool ranged = !m_rects.isEmpty();
        // For a range these are the dates at which the shifted part would start and finish. Before
        // the threshold is passed both rows show the press date.
        const double startX = ranged ? m_currentX : m_pressX;
        const double finishX = ranged ? m_currentX + m_spanWidth : m_pressX;
        values.append({ganttSplitTr("Start"), dateText(scene()->xToDateTime(startX))});
        values.append({ganttSplitTr("Finish"), dateText(scene()->xToDateTime(finishX))});
    } else {
        popup.setHeaderRowEnabled(false);
        popup.setFooterRowEnabled(true);
        popup.setFooterRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        popup.setFooterRowText(ganttSplitTr("Click the mouse to insert a split on the task"));
        if (segmentAt(scenePos))
            values.append({ganttSplitTr("Start"), dateText(scene()->xToDateTime(scenePos.x()))});
    }
    // The size follows the values gathered above, plus the image row: two dates give 3 rows, and
    // hovering off a segment gives 1.
    popup.setSize(unsigned(values.size()) + 1, 2);
    popup.setCellText(0, 0, label);
    popup.setCellAlignment(0, 0, Qt::AlignRight);
    popup.setFirstColumnWidth(textWidth(label + QStringLiteral(" :")));
    popup.setCellText(0, 1, CHtmlTableGenerator::imageTag(image, ganttSplitTr("split task")));
    popup.setCellAlignment(0, 1, Qt::AlignLeft);
    if (!values.isEmpty())
        popup.addRuleAfterRow(0);
    for (unsigned row = 1; row <= unsigned(values.size()); ++row) {
        popup.setCellText(row, 0, values[row - 1].first);
        popup.setCellAlignment(row, 0, Qt::AlignLeft);
        popup.setCellText(row, 1, values[row - 1].second);
        popup.setCellAlignment(row, 1, Qt::AlignRight);
        if (m_segment)
            popup.setCellBold(row, 1);
    }
    const QPoint global = sceneToGlobal(scenePos) + QPoint(0, 8);
    showTable(&global);
}

// --- the edit ----------------------------------------------------------------------------------

void CBaseGanttSceneMouseSplitAction::splitAt(const QDateTime &d) {
    IBaseGanttSceneUnit *unit = m_segment->unit().get();
    const QDateTime t = GanttDrag::splitStart(d, unit->GetCalendar());
    // Both comparisons are strict, so a split at the very start or finish is not made. For a task
    // that starts with Monday's working time, a click on Monday changes nothing.
    if (unit->GetStart() < t && t < unit->GetFinish())
        unit->SplitTask(t, DurationType(EDurationType::Day));
}

void CBaseGanttSceneMouseSplitAction::commit() {
    if (!m_segment || result() != GanttActionResult::Committed)
        return;
    // No rectangles means the threshold was not passed, so the press counts as a click, split at
    // the press x and not at the release x.
    if (m_rects.isEmpty()) {
        splitAt(scene()->xToDateTime(m_pressX));
        return;
    }
    double from = m_pressX;
    double to = m_currentX;
    if (from > to)
        std::swap(from, to);
    IBaseGanttSceneUnit *unit = m_segment->unit().get();
    const ICalendar *calendar = unit->GetCalendar();
    // The two ends are rounded by different rules, splitStart for the left one and splitEnd for
    // the right one, both on the task's calendar.
    const QDateTime start = GanttDrag::splitStart(scene()->xToDateTime(from), calendar);
    const QDateTime end = GanttDrag::splitEnd(scene()->xToDateTime(to), calendar);
    unit->SplitTaskRange(DateTimeRange(start, end));
}
