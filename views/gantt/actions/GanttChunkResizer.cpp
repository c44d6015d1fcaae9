#include "views/gantt/actions/GanttChunkResizer.h"

#include "engine/IDocument.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttActionPens.h"
#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttDragSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

QString ganttResizeTr(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }

}  // namespace

CBaseGanttSceneChunkResizer::CBaseGanttSceneChunkResizer(IBaseGanttScene *scene, QObject *tracker)
    : CBaseGanttSceneTaskAction(scene, GanttActionKind::SegmentResize, tracker, false, tracker) {
    ganttSetUpValuePopup(table(), ganttResizeTr("Task"), {ganttResizeTr("Finish"), ganttResizeTr("Duration")});
}

CBaseGanttSceneChunkResizer::~CBaseGanttSceneChunkResizer() = default;

int CBaseGanttSceneChunkResizer::getCursorShape() { return GanttResizeCursor; }

void CBaseGanttSceneChunkResizer::reset() {
    CBaseGanttSceneTaskAction::reset();
    m_x = 0.0;
    m_limitX = 0.0;
    m_hasLimit = 0.0;
    m_segment = nullptr;
    m_segmentIndex = -1;
}

void CBaseGanttSceneChunkResizer::restoreCursor() {
    refresh(feedbackRect());
    m_segment = nullptr;
    CBaseGanttSceneTaskAction::restoreCursor();
}

void CBaseGanttSceneChunkResizer::begin(CBaseGanttAbstractItem *item, const QPointF &pressPoint) {
    auto *segment = dynamic_cast<CBaseGanttChunkItemEx *>(item);
    CBaseGanttTaskItemEx *bar = segment ? segment->taskBar() : nullptr;
    if (!bar || m_segment)
        return;
    const QList<CBaseGanttChunkItemEx *> &segments = bar->segments();
    const int index = int(segments.indexOf(segment));
    if (index < 0)
        return;
    m_segment = segment;
    m_x = pressPoint.x();
    m_segmentIndex = index;
    if (index + 1 < segments.size()) {
        m_hasLimit = 1.0;
        m_limitX = segments.at(index + 1)->getPaintRect().left();
    }
}

QDateTime CBaseGanttSceneChunkResizer::finishAt(double x) {
    QDateTime day = GanttDrag::dayStart(scene()->xToDateTime(x));
    if (!day.isValid())
        return day;
    // Nearer the day's start (the end of the day before) than its end: the day before.
    if (x - scene()->dateTimeToX(day) < scene()->dateTimeToX(day.addDays(1)) - x)
        day = day.addDays(-1);
    IDocument *document = scene()->getDocument();
    IProject *project = document ? document->GetProject() : nullptr;
    const ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
    const QDateTime finish = GanttDrag::snapFinishDate(day.addSecs(12 * 3600), calendar);
    return finish.isValid() ? finish : day.addDays(1);
}

QRectF CBaseGanttSceneChunkResizer::feedbackRect() {
    if (!m_segment)
        return QRectF();
    QRectF rect = m_segment->getPaintRect();
    // The frame ends where the drop ends the segment, never past the next segment.
    const QDateTime finish = finishAt(m_x);
    const double right = GanttDrag::limitResizeX(finish.isValid() ? scene()->dateTimeToX(finish) : m_x,
                                                 m_hasLimit != 0.0, m_limitX);
    rect.setWidth(right - rect.left());
    return rect.normalized();
}

bool CBaseGanttSceneChunkResizer::isPointerWithin(const QRectF &rect) {
    const double y = globalToScene(pointerPos()).y();
    return rect.top() <= y && y <= rect.bottom();
}

// --- dragging ----------------------------------------------------------------------------------

bool CBaseGanttSceneChunkResizer::eventFilter(QObject *watched, QEvent *event) {
    if (m_segment && m_segmentIndex != -1 && isActive() && !isLocked()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QRectF rect = m_segment->getPaintRect();
            CBaseGanttTaskItemEx *bar = m_segment->taskBar();
            const bool changed = rect.x() + rect.width() != m_x;
            const bool left = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            setResult(left && changed && bar && isPointerWithin(bar->getPaintRect()) ? GanttActionResult::Committed
                                                                                      : GanttActionResult::Refused);
            requestFinalization();
        } else {
            ganttFollowLeftDrag(*this, event, [this](const QPointF &scenePos) { updateAt(scenePos.x()); });
        }
    }
    return CBaseGanttSceneTaskAction::eventFilter(watched, event);
}

void CBaseGanttSceneChunkResizer::onAutoScrolled() {
    if (m_segment)
        updateAt(globalToScene(pointerPos()).x());
}

void CBaseGanttSceneChunkResizer::updateAt(double px) {
    px = GanttDrag::limitResizeX(px, m_hasLimit != 0.0, m_limitX);
    if (px == m_x)
        return;
    refresh(feedbackRect());
    m_x = px;
    refresh(feedbackRect());
}

// --- drawing and popup -------------------------------------------------------------------------

void CBaseGanttSceneChunkResizer::paintFeedback(QPainter *painter) {
    if (!painter || !m_segment || !isPointerWithin(m_segment->getPaintRect()))
        return;
    painter->save();
    painter->setPen(ganttFeedbackPen(Qt::magenta));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(feedbackRect());
    painter->restore();
}

void CBaseGanttSceneChunkResizer::showToolTipAt(const QPointF &) {
    if (!m_segment || !m_segment->unit())
        return;
    IDocument *document = scene()->getDocument();
    IProject *project = document ? document->GetProject() : nullptr;
    const ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
    // Off the bar a release leaves the segment as it is: the popup says so and shows its finish.
    CBaseGanttTaskItemEx *bar = m_segment->taskBar();
    const bool onBar = bar && isPointerWithin(bar->getPaintRect());
    const QDateTime finish = onBar ? finishAt(m_x) : m_segment->finish();
    const Duration work = calendar ? calendar->workTimeBetween(m_segment->unit()->GetStart(), finish) : Duration(0);
    CHtmlTableGenerator &popup = table();
    popup.setCellText(0, 1, finish.date().toString(Qt::TextDate));
    popup.setCellText(1, 1, CBaseDurationParser(work, DurationType(EDurationType::None), false).toString());
    ganttShowNothingChangesFooter(popup, !onBar);
    showTable();
}

QVariant CBaseGanttSceneChunkResizer::dropValue() {
    if (!m_segment || result() != GanttActionResult::Committed)
        return {};
    return finishAt(m_x);
}

QVariant CBaseGanttSceneChunkResizer::storedValue() { return m_segment ? QVariant(m_segment->finish()) : QVariant(); }

// --- the edit ----------------------------------------------------------------------------------

void CBaseGanttSceneChunkResizer::commit() {
    if (!m_segment || result() != GanttActionResult::Committed)
        return;
    IBaseGanttSceneUnit *unit = m_segment->unit().get();
    CBaseGanttTaskItemEx *bar = m_segment->taskBar();
    const bool last = !bar || m_segmentIndex + 1 >= bar->segments().size();
    const QDateTime end = GanttDrag::resizedSegmentEnd(finishAt(m_x).addSecs(-1), unit->GetFinish(), last);
    unit->ResizeTaskChunk(m_segmentIndex, end);
}
