#include "views/gantt/GanttAbstractItem.h"

#include "views/gantt/IBaseGanttScene.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

CBaseGanttAbstractItem::CBaseGanttAbstractItem(CGanttChartContentPEV2 *painter) : m_painter(painter) {}

CBaseGanttAbstractItem::~CBaseGanttAbstractItem() = default;

const QRectF &CBaseGanttAbstractItem::getSceneRect() { return m_sceneRect; }

const QRectF &CBaseGanttAbstractItem::getPaintRect() { return m_paintRect; }

bool CBaseGanttAbstractItem::contains(const QPointF &scenePos) { return getSceneRect().contains(scenePos); }

void CBaseGanttAbstractItem::updateGeometry() { clearDrawing(); }

CBaseGanttAbstractItem *CBaseGanttAbstractItem::getChild(int) { return nullptr; }

IBaseGanttScene *CBaseGanttAbstractItem::ganttScene() {
    QGraphicsItem *item = graphicsItem();
    return item ? dynamic_cast<IBaseGanttScene *>(item->scene()) : nullptr;
}

void CBaseGanttAbstractItem::setPaintRect(const QRectF &rect) {
    if (rect == m_paintRect || rect.width() <= 0 || rect.height() <= 0)
        return;
    clearDrawing();
    m_paintRect = rect;
}

void CBaseGanttAbstractItem::setSceneRect(const QRectF &rect) {
    if (rect == m_sceneRect)
        return;
    clearDrawing();
    m_sceneRect = rect;
}

void CBaseGanttAbstractItem::replayDrawing(QPainter *painter) {
    if (!hasDrawing()) {
        m_drawing = std::make_unique<QPicture>();
        QPainter recorder(m_drawing.get());
        paintContent(&recorder);
    }
    painter->drawPicture(0, 0, *m_drawing);
}

const QString &CBaseGanttAbstractItem::toolTipText() {
    if (m_toolTipStale) {
        m_toolTipStale = false;
        updateToolTip();
    }
    return m_toolTip;
}

void CBaseGanttAbstractItem::refreshChildren() {
    for (int kind = 1; kind <= 4; ++kind)
        if (CBaseGanttAbstractItem *child = getChild(kind))
            child->updateGeometry();
}
