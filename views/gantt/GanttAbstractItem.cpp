#include "views/gantt/GanttAbstractItem.h"

#include "views/gantt/IBaseGanttScene.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {
// Room around an item's bounds for what its painting reaches past them (caps, shadow lines).
constexpr double kPrintSlack = 16.0;
}  // namespace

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
    // A printer (or the preview, which paints on one) gets the drawing itself. A recording keeps
    // the clips its painting set (text in a rectangle clips to it), and a clip set where none was
    // is replayed as replacing the clip: on a page that would be the chart's frame, and bars and
    // labels would run past it into the margin and over the time-scale header.
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    if (device && (device->devType() == QInternal::Printer || device->devType() == QInternal::Picture)) {
        // An item wholly outside the page's chart area is left out: drawn, it would be clipped away
        // but still be written into the printout.
        const QGraphicsItem *item = graphicsItem();
        if (item && painter->hasClipping() &&
            !item->boundingRect().adjusted(-kPrintSlack, -kPrintSlack, kPrintSlack, kPrintSlack).intersects(
                painter->clipBoundingRect()))
            return;
        painter->save();
        // The painting starts from a fresh painter's pen and brush, as a recording does.
        painter->setPen(QPen());
        painter->setBrush(Qt::NoBrush);
        paintContent(painter);
        painter->restore();
        return;
    }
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
