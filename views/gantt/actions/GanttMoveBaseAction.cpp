/*
 * Keeps the rectangles of a horizontal drag unshifted, together with their bounds, and applies the
 * pointer's travel only when they are painted or measured. As paintFeedback and feedbackRect use
 * the same offset, the outlines and the reported area move together.
 */
#include "views/gantt/actions/GanttMoveBaseAction.h"

#include "views/gantt/actions/GanttActionPens.h"

#include <QPainter>

#include <algorithm>

void CBaseGanttSceneMouseMoveBaseAction::setRects(const QList<QRectF> &rects) {
    m_rects = rects;
    if (rects.isEmpty()) {
        m_bounds = QRectF();
        return;
    }
    double left = rects.first().left();
    double top = rects.first().top();
    double right = rects.first().right();
    double bottom = rects.first().bottom();
    for (const QRectF &rect : rects) {
        // Flat rectangles don't widen the bounds, but the first one seeds them even when flat: a
        // first one at x 0 with no width, then one from 50 to 80, gives 0 to 80.
        if (rect.width() <= 0 || rect.height() <= 0)
            continue;
        left = std::min(left, rect.left());
        top = std::min(top, rect.top());
        right = std::max(right, rect.right());
        bottom = std::max(bottom, rect.bottom());
    }
    m_bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF CBaseGanttSceneMouseMoveBaseAction::feedbackRect() { return m_bounds.translated(offset(), 0.0); }

void CBaseGanttSceneMouseMoveBaseAction::paintFeedback(QPainter *painter) {
    if (!painter)
        return;
    painter->setPen(ganttFeedbackPen(Qt::yellow));
    painter->setBrush(Qt::NoBrush);
    for (const QRectF &rect : std::as_const(m_rects))
        painter->drawRect(rect.translated(offset(), 0.0));
}

void CBaseGanttSceneMouseMoveBaseAction::reset() {
    CBaseGanttSceneTaskAction::reset();
    m_bounds = QRectF();
    m_rects.clear();
    m_currentX = 0.0;
    m_pressX = 0.0;
    m_hasLeftLimit = false;
    m_leftLimit = 0.0;
}
