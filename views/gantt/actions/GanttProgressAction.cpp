/*
 * Lets the user drag a task's complete-through point and writes the chosen date to the task on
 * release. begin takes the task, the x limits and the grab offset; mouse moves and auto-scroll
 * steps then go through updateAt, which stores the new x and asks for a repaint. The popup and the
 * commit both take their date from drop, so they agree while the pointer is on the bar. m_item
 * marks a drag under way: begin refuses while it is set, and reset or commit clears it.
 */
#include "views/gantt/actions/GanttProgressAction.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttDragSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QString ganttProgressTr(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }

}  // namespace

CBaseGanttSceneProgressAction::CBaseGanttSceneProgressAction(IBaseGanttScene *scene, QObject *tracker)
    : CBaseGanttSceneTaskAction(scene, GanttActionKind::Progress, tracker, false, tracker) {
    // showToolTipAt fills these two rows by index, date in row 0 and percent in row 1, so their
    // order must stay the same there.
    ganttSetUpValuePopup(table(), ganttProgressTr("Progress"),
                         {ganttProgressTr("CompleteThrough"), ganttProgressTr("% Complete (approx.)")});
}

CBaseGanttSceneProgressAction::~CBaseGanttSceneProgressAction() = default;

int CBaseGanttSceneProgressAction::getCursorShape() { return GanttProgressCursor; }

void CBaseGanttSceneProgressAction::reset() {
    CBaseGanttSceneTaskAction::reset();
    m_item = nullptr;
    m_x = 0.0;
    m_offset = 0.0;
    m_minX = 0.0;
    m_maxX = 0.0;
    m_minXAdjusted = false;
}

void CBaseGanttSceneProgressAction::begin(CBaseGanttAbstractItem *barItem, const QPointF &pressPoint) {
    // The cast gives null for a null item or one of another type; m_item then stays null and the
    // action remains idle.
    auto *item = dynamic_cast<CBaseGanttTaskItemEx *>(barItem);
    if (m_item || !item || !item->unit())
        return;
    const DateTimeRanges &chunks = item->unit()->GetChunks();
    if (chunks.isEmpty())
        return;
    m_item = item;
    // The limits rely on the chunks being in time order. The clamp below needs m_minX not above
    // m_maxX, and it pulls a stored date outside the work back to the nearer end.
    m_minX = scene()->dateTimeToX(chunks.first().first);
    m_maxX = scene()->dateTimeToX(chunks.last().second);
    // The handle is grabbed where it was pressed: the complete-through point starts where the
    // task's progress is and moves as far as the pointer does.
    const double stored = std::clamp(scene()->dateTimeToX(storedProgressDate()), m_minX, m_maxX);
    // With the stored progress at x 140 and a press at 143 the offset is 3, so a pointer at 160
    // later asks for 157 and the point does not jump at the first move.
    m_offset = pressPoint.x() - stored;
    m_x = stored;
}

QRectF CBaseGanttSceneProgressAction::feedbackRect() { return m_item ? m_item->getPaintRect() : QRectF(); }

// Needs m_item, which the callers test first. Only the height counts, so a pointer beyond the left
// or right end of the bar still passes.
bool CBaseGanttSceneProgressAction::isPointerOnBar() {
    const QRectF bar = m_item->getPaintRect();
    const double y = globalToScene(pointerPos()).y();
    return bar.top() <= y && y <= bar.bottom();
}

// --- dragging ----------------------------------------------------------------------------------

bool CBaseGanttSceneProgressAction::eventFilter(QObject *watched, QEvent *event) {
    if (m_item && isActive() && !isLocked()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const bool left = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            // Releasing another button also ends the drag, but as a refusal. The result has to be
            // set before requestFinalization, because the tracker reads it when it handles that
            // signal.
            setResult(left && isPointerOnBar() ? GanttActionResult::Committed : GanttActionResult::Refused);
            requestFinalization();
            return true;
        }
        ganttFollowLeftDrag(*this, event, [this](const QPointF &scenePos) { updateAt(scenePos); });
    }
    // Moves still reach the base class, whose filter starts and stops the auto-scroll.
    return CBaseGanttSceneTaskAction::eventFilter(watched, event);
}

void CBaseGanttSceneProgressAction::onAutoScrolled() {
    // After a scroll step a pointer at rest lies over another scene x, and no mouse move reports
    // that, so the point is worked out again here.
    if (m_item)
        updateAt(globalToScene(pointerPos()));
}

void CBaseGanttSceneProgressAction::updateAt(const QPointF &scenePos) {
    if (!m_item)
        return;
    QList<GanttDrag::SegmentSpan> spans;
    for (CBaseGanttChunkItemEx *segment : m_item->segments()) {
        const QRectF rect = segment->getPaintRect();
        spans.append({rect.x(), rect.x() + rect.width()});
    }
    const double candidate = GanttDrag::progressPointX(spans, scenePos.x() - m_offset, m_minX, m_maxX);
    // An unchanged x needs no repaint, which is common while the pointer crosses a gap.
    if (candidate == m_x)
        return;
    m_x = candidate;
    refresh(feedbackRect());
}

// --- drawing and popup -------------------------------------------------------------------------

QRectF CBaseGanttSceneProgressAction::paintProgressOutline(QPainter *painter) {
    CGanttChartContentPEV2 *content = scene()->getContentPainter();
    const QRectF bar = m_item->getPaintRect();
    if (content) {
        // The chart's painter draws the dragged range as one outline from the task's start.
        QRectF range;
        content->paintSplitRange(painter, m_item->unit().get(), bar.y(), m_x, &range);
        return range;
    }
    const double height = content ? content->progressBarHeight() : 4.0;
    // Centres the outline on the bar: for a bar at y 10 with height 12 and an outline 4 high, y is
    // 14.
    const double y = bar.y() + (bar.height() - height) / 2;
    QRectF outline;
    painter->save();
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    for (const DateTimeRange &chunk : m_item->unit()->GetChunks()) {
        const double left = scene()->dateTimeToX(chunk.first);
        // Stopping at the first chunk that starts at or after m_x relies on time order. With
        // chunks drawn at 100 to 140 and 160 to 200 and m_x at 170, the pieces are 100 to 140 and
        // 160 to 170.
        if (!(left < m_x))
            break;
        const double right = std::min(scene()->dateTimeToX(chunk.second), m_x);
        const QRectF piece(left, y, right - left, height);
        painter->drawRect(piece);
        outline = outline.isNull() ? piece : outline.united(piece);
    }
    painter->restore();
    return outline;
}

void CBaseGanttSceneProgressAction::paintFeedback(QPainter *painter) {
    if (!painter || !m_item || !isPointerOnBar())
        return;
    const QRectF outline = paintProgressOutline(painter);
    // The first outline that is not empty sets the left limit, once per drag, and may push m_x
    // right to meet it. Painting thus changes the value that drop reads; the flag holds until
    // reset.
    if (!m_minXAdjusted && !outline.isEmpty()) {
        m_minX = outline.x();
        if (m_minX > m_x)
            m_x = m_minX;
        m_minXAdjusted = true;
    }
}

QDateTime CBaseGanttSceneProgressAction::storedProgressDate() {
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    const QDateTime &stored = unit->GetProgressDate();
    // Without a progress date and without chunks the invalid date itself is returned, so first is
    // not called on an empty list.
    return stored.isValid() || unit->GetChunks().isEmpty() ? stored : unit->GetChunks().first().first;
}

QDateTime CBaseGanttSceneProgressAction::momentAt(double x) {
    const QDateTime under = scene()->xToDateTime(x);
    if (!under.isValid() || scene()->timeUnitSeconds() < 86400)
        return under;
    // A day's end of work is drawn on the day's right edge, which is also the next day's left
    // edge: nearer a day's left edge than its right one, the point lies at the end of the day
    // before, as the outline drawn up to it shows.
    QDateTime day = GanttDrag::dayStart(under);
    // With a day drawn from x 100 to 124, x 105 is 5 from the left edge and 19 from the right, so
    // it means the day before; x 115 means the day itself, as does the exact middle, 112.
    if (x - scene()->dateTimeToX(day) < scene()->dateTimeToX(day.addDays(1)) - x)
        day = day.addDays(-1);
    return day.addSecs(12 * 3600);
}

CBaseGanttSceneProgressAction::Drop CBaseGanttSceneProgressAction::drop(bool onBar) {
    IBaseGanttSceneUnit *unit = m_item->unit().get();
    const DateTimeRanges &chunks = unit->GetChunks();
    Drop result;
    if (onBar) {
        IDocument *document = scene()->getDocument();
        IProject *project = document ? document->GetProject() : nullptr;
        // The order matters: the date is fixed first, the work done is counted up to that date,
        // and the percent comes from that work. The date uses the project's calendar, or null
        // without a project, while the work uses the task's own.
        result.date = GanttDrag::progressDropDate(momentAt(m_x), m_x, m_minX, m_maxX, chunks,
                                                  project ? project->GetProjectCalendar() : nullptr,
                                                  scene()->timeUnitSeconds());
        result.done = GanttDrag::progressWorkDone(result.date, unit->GetCalendar(), chunks);
        result.percent = GanttDrag::progressPercent(result.done, unit->GetDuration());
    } else {
        result.date = storedProgressDate();
        result.done = GanttDrag::progressWorkDone(result.date, unit->GetCalendar(), chunks);
        // Off the bar the percent is the one the task holds, not one worked out from the work
        // done.
        result.percent = unit->GetPercentComplete();
    }
    return result;
}

QDateTime CBaseGanttSceneProgressAction::snappedDate() { return m_item && m_item->unit() ? drop(true).date : QDateTime(); }

QVariant CBaseGanttSceneProgressAction::dropValue() {
    // Gives an invalid QVariant unless the drag ended as committed; storedValue has no such
    // condition.
    if (result() != GanttActionResult::Committed || !m_item || !m_item->unit())
        return {};
    return QVariant::fromValue(qint64(drop(true).done.value()));
}

QVariant CBaseGanttSceneProgressAction::storedValue() {
    if (!m_item || !m_item->unit())
        return {};
    return QVariant::fromValue(qint64(drop(false).done.value()));
}

void CBaseGanttSceneProgressAction::showToolTipAt(const QPointF &) {
    if (!m_item || !m_item->unit() || m_item->unit()->GetChunks().isEmpty())
        return;
    const bool onBar = isPointerOnBar();
    const Drop shown = drop(onBar);
    CHtmlTableGenerator &popup = table();
    popup.setCellText(0, 1, shown.date.date().toString(Qt::TextDate));
    popup.setCellText(1, 1, QStringLiteral("%1").arg(shown.percent));
    ganttShowNothingChangesFooter(popup, !onBar);
    showTable();
}

// --- the edit ----------------------------------------------------------------------------------

void CBaseGanttSceneProgressAction::commit() {
    if (result() != GanttActionResult::Committed || !m_item || !m_item->unit())
        return;
    // The date and the old area must be read while m_item is set, since drop dereferences it and
    // feedbackRect is empty without it.
    const QDateTime d = drop(true).date;
    const QRectF former = feedbackRect();
    CBaseGanttTaskItemEx *item = m_item;
    // Clearing the item before the edit makes paintFeedback draw nothing, so the refresh wipes the
    // outline before the task changes.
    m_item = nullptr;
    refresh(former);
    // A refusal leaves through the finish protocol, which makes it the result message.
    item->unit()->ResizeTaskProgress(d);
}
