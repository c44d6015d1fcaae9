#include "views/gantt/GanttLinkLayer.h"

#include "views/gantt/GanttItemTypes.h"

CGanttLinkLayer::CGanttLinkLayer() {
    setFlag(QGraphicsItem::ItemHasNoContents);
    setFlag(QGraphicsItem::ItemContainsChildrenInShape);
    // Links keep their place among the other items: over segments, under labels.
    setZValue(GanttItemType::Link);
}

void CGanttLinkLayer::cover(const QRectF &rect) {
    if (rect.isEmpty() || m_bounds.contains(rect))
        return;
    prepareGeometryChange();
    m_bounds = m_bounds.isEmpty() ? rect : m_bounds.united(rect);
}

void CGanttLinkLayer::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
