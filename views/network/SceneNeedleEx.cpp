/*
 * Keeps a link's two ends, step and style, and computes line, arrow head, bounds and hit area from
 * them on demand. A new connector is inert until route stores the ends, marks it routed and adds
 * it to the scene; before that it has empty bounds and shape, paints nothing and cannot be hit.
 * routePath, arrowHead and routeRect describe the same geometry and have to change together.
 */
#include "views/network/SceneNeedleEx.h"

#include "views/framework/BaseRenderInfo.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace {
// The line's stroke as the pen draws it, without its dashes: where a click meets the line.
QPainterPath strokeOf(const QPainterPath &path, const QPen &pen) {
    QPainterPathStroker stroker;
    // A pen of width 0 still draws a hairline, so at least 1 unit is kept to click on.
    stroker.setWidth(std::max<qreal>(1, pen.widthF()));
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    return stroker.createStroke(path);
}
}  // namespace

CSceneNeedleEx::CSceneNeedleEx(QGraphicsScene *scene, CNetworkDiagramChartRenderInfo *chartStyle,
                               QGraphicsItem *predecessor, QGraphicsItem *successor, bool childLink)
    : m_scene(scene), m_predecessor(predecessor), m_successor(successor), m_chartStyle(chartStyle),
      m_childLink(childLink) {
    setZValue(childLink ? 2 : 1);
}

// Deleting an item takes it out of its scene; the scene's tree index then only marks it.
CSceneNeedleEx::~CSceneNeedleEx() = default;

// From (0, 0) to (100, 60) with step 20 the line passes (10, 0), (20, 10), (20, 50) and (30, 60):
// slanted corners around a vertical run. For an end above the start, g turns negative and mirrors
// the bends.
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
    route(start, end, step, m_chartStyle ? linkStyle(*m_chartStyle, m_childLink) : m_style);
}

void CSceneNeedleEx::route(QPointF start, QPointF end, int step, const LinkStyle &style) {
    if (!m_scene)
        return;
    // Must come before the ends change, as the scene's index still files the item under its old
    // bounds.
    prepareGeometryChange();
    m_start = start;
    m_end = end;
    m_step = step;
    m_routed = true;
    m_style = style;
    if (scene() != m_scene)
        m_scene->addItem(this);
    update();
}

CSceneNeedleEx::LinkStyle CSceneNeedleEx::linkStyle(const CNetworkDiagramChartRenderInfo &chartStyle, bool childLink) {
    CBaseRenderInfo *style = childLink ? chartStyle.childLinkStyle() : chartStyle.successorLinkStyle();
    LinkStyle link;
    link.pen = style->makePen(false);
    // The head spans 5 units either side of its tip, so a gradient is requested for a height of
    // 10.
    const double arrowHeight = arrowHead(QPointF()).boundingRect().height();
    link.fill = style->isGradient() ? style->getBrush(arrowHeight, false) : style->getSolidBrush(false);
    return link;
}

void CSceneNeedleEx::applyStyle() {
    // Skipped before the first routing, since route sets the style itself.
    if (m_chartStyle && m_routed)
        setLinkStyle(linkStyle(*m_chartStyle, m_childLink));
}

void CSceneNeedleEx::setLinkStyle(const LinkStyle &style) {
    prepareGeometryChange();  // the pen's width widens the bounds
    m_style = style;
    update();
}

QRectF CSceneNeedleEx::routeRect() const {
    // The corners of routePath and arrowHead, without making either: the scene's index and a
    // printout's extent ask every connector for it.
    qreal left = std::min(m_start.x(), m_end.x() - 10);
    qreal right = std::max(m_start.x(), m_end.x());
    qreal top = std::min(m_start.y(), m_end.y() - 5);
    qreal bottom = std::max(m_start.y(), m_end.y() + 5);
    // Bends can reach past both ends: with start x 0, end x 10 and step 20 the last bend lies at x
    // 30. Rows at y 0 and 4 give g = 10, so the corners at y 10 and -6 overshoot as well.
    if (m_start.y() != m_end.y()) {
        const int g = (m_end.y() > m_start.y() ? 1 : -1) * m_step / 2;
        for (const qreal x : {m_start.x() + m_step / 2, m_start.x() + m_step, m_start.x() + m_step + m_step / 2}) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
        for (const qreal y : {m_start.y() + g, m_end.y() - g}) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF CSceneNeedleEx::boundingRect() const {
    if (!m_routed)
        return QRectF();
    const qreal margin = m_style.pen.style() == Qt::NoPen ? 0 : std::max<qreal>(1, m_style.pen.widthF()) * 2;
    return routeRect().adjusted(-margin, -margin, margin, margin);
}

QRectF CSceneNeedleEx::drawnRect() const {
    if (!m_routed)
        return QRectF();
    const qreal pen = m_style.pen.widthF() / 2;
    return routeRect().adjusted(-pen, -pen, pen, pen);
}

QPainterPath CSceneNeedleEx::shape() const {
    QPainterPath shape;
    if (!m_routed)
        return shape;
    shape = strokeOf(path(), m_style.pen);
    QPainterPath arrow;
    arrow.addPolygon(arrowPolygon());
    arrow.closeSubpath();
    shape.addPath(arrow);
    // Winding keeps the area where line and arrow head overlap inside the shape; the odd-even rule
    // could make a hole of it.
    shape.setFillRule(Qt::WindingFill);
    return shape;
}

void CSceneNeedleEx::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (!painter || !m_routed)
        return;
    painter->setPen(m_style.pen);
    // The line is an open path, which a brush would fill as if it were closed.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
    painter->setBrush(m_style.fill);
    painter->drawPolygon(arrowPolygon());
}

bool CSceneNeedleEx::hits(const QPointF &scenePoint) const {
    if (!m_routed || !scene())
        return false;
    // Line and arrow head are kept in item coordinates, so the scene point is mapped before either
    // test.
    const QPointF local = mapFromScene(scenePoint);
    return strokeOf(path(), m_style.pen).contains(local) || arrowPolygon().containsPoint(local, Qt::OddEvenFill);
}
