#include "views/network/SceneNeedleEx.h"

#include "views/framework/BaseRenderInfo.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"

#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QPen>

#include <algorithm>

namespace {
// The connector's line. Its bounding rectangle is the path's control points widened by the pen
// (twice its width, which holds any miter join of the line's elbows) instead of the stroked
// outline Qt computes for a wide pen: stroking every line again on each routing dominated the
// layout of large diagrams. The shape, which hit tests use, stays the stroke.
class CNeedleLineItem : public QGraphicsPathItem {
public:
    explicit CNeedleLineItem(const QPainterPath &path) : QGraphicsPathItem(path) {}
    QRectF boundingRect() const override {
        const qreal margin = pen().style() == Qt::NoPen ? 0 : std::max<qreal>(1, pen().widthF()) * 2;
        return path().controlPointRect().adjusted(-margin, -margin, margin, margin);
    }
};

// The arrow head, bounded the same way.
class CNeedleArrowItem : public QGraphicsPolygonItem {
public:
    explicit CNeedleArrowItem(const QPolygonF &polygon) : QGraphicsPolygonItem(polygon) {}
    QRectF boundingRect() const override {
        const qreal margin = pen().style() == Qt::NoPen ? 0 : std::max<qreal>(1, pen().widthF()) * 2;
        return polygon().boundingRect().adjusted(-margin, -margin, margin, margin);
    }
};
}  // namespace

CSceneNeedleEx::CSceneNeedleEx(QGraphicsScene *scene, CNetworkDiagramChartRenderInfo *chartStyle,
                               QGraphicsItem *predecessor, QGraphicsItem *successor, bool childLink)
    : m_scene(scene), m_predecessor(predecessor), m_successor(successor), m_chartStyle(chartStyle),
      m_childLink(childLink) {}

CSceneNeedleEx::~CSceneNeedleEx() { removeItems(); }

void CSceneNeedleEx::removeItems() {
    // The arrow head first: the scene drops its latest items fastest.
    // Deleting an item takes it out of its scene; the scene's tree index then only marks it.
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(m_arrow), static_cast<QGraphicsItem *>(m_line)})
        delete item;
    m_line = nullptr;
    m_arrow = nullptr;
}

QPainterPath CSceneNeedleEx::routePath(QPointF start, QPointF end, int step) {
    QPainterPath path(start);
    if (start.y() == end.y()) {
        path.lineTo(end);
        return path;
    }
    const int d = end.y() > start.y() ? 1 : -1;
    const int h = step / 2;
    const int g = d * step / 2;
    path.lineTo(start.x() + h, start.y());
    path.lineTo(start.x() + step, start.y() + g);
    path.lineTo(start.x() + step, end.y() - g);
    path.lineTo(start.x() + step + h, end.y());
    path.lineTo(end);
    return path;
}

QPolygonF CSceneNeedleEx::arrowHead(QPointF end) {
    return QPolygonF({QPointF(end.x() - 10, end.y() - 5), QPointF(end.x() - 10, end.y() + 5), end});
}

void CSceneNeedleEx::route(QPointF start, QPointF end, int step) {
    if (!m_scene)
        return;
    // A connector routed before keeps its two items and takes the new shapes: removing and adding
    // items one by one costs a scan of the scene's lists each.
    if (m_line && m_arrow) {
        m_line->setPath(routePath(start, end, step));
        m_arrow->setPolygon(arrowHead(end));
    } else {
        removeItems();
        m_line = new CNeedleLineItem(routePath(start, end, step));
        m_scene->addItem(m_line);
        m_arrow = new CNeedleArrowItem(arrowHead(end));
        m_scene->addItem(m_arrow);
    }
    const qreal z = m_childLink ? 2 : 1;
    m_line->setZValue(z);
    m_arrow->setZValue(z);
    applyStyle();
}

void CSceneNeedleEx::applyStyle() {
    if (!m_chartStyle || !m_line || !m_arrow)
        return;
    CBaseRenderInfo *style = m_childLink ? m_chartStyle->childLinkStyle() : m_chartStyle->successorLinkStyle();
    const QPen pen = style->makePen(false);
    m_line->setPen(pen);
    m_arrow->setPen(pen);
    m_arrow->setBrush(style->isGradient() ? style->getBrush(m_arrow->boundingRect().height(), false)
                                          : style->getSolidBrush(false));
}

bool CSceneNeedleEx::hits(const QPointF &scenePoint) const {
    if (!m_line || !m_arrow)
        return false;
    return m_line->contains(m_line->mapFromScene(scenePoint)) ||
           m_arrow->polygon().containsPoint(m_arrow->mapFromScene(scenePoint), Qt::OddEvenFill);
}

void CSceneNeedleEx::setVisible(bool visible) {
    if (m_line)
        m_line->setVisible(visible);
    if (m_arrow)
        m_arrow->setVisible(visible);
}
