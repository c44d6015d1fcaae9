#pragma once
// CBaseGanttLinkItem: one dependency drawn as an orthogonal polyline of seven points from the
// predecessor's bar to the successor's, with a small filled arrow head. It is picked only on its
// drawn pixels or inside the arrow. Its tool tip names the type, the lag and both tasks. It lives
// in the scene's link layer (GanttLinkLayer.h).

#include "views/gantt/GanttAbstractItem.h"
#include "views/gantt/GanttTaskComponentItem.h"

#include <QGraphicsPathItem>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

class CBaseGanttTaskItemEx;
class IDocument;

class CBaseGanttLinkItem : public CBaseGanttAbstractItem, public QGraphicsPathItem {
public:
    CBaseGanttLinkItem(const QPen *linkPen, CGanttChartContentPEV2 *painter, IDocument *document,
                       CBaseGanttTaskItemEx *predecessor, CBaseGanttTaskItemEx *successor, int linkType);

    using QGraphicsPathItem::contains;
    // Inside the scene rectangle and on a line or inside the arrow.
    bool contains(const QPointF &scenePos) override;
    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *painter) override;
    CBaseGanttTaskComponentItem *parentComponent() override { return nullptr; }
    void rebuildChildren() override { setZValue(type()); }
    double getZValue() const override { return zValue(); }
    QGraphicsItem *graphicsItem() override { return this; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    GanttUnitPtr predecessorUnit() const;
    GanttUnitPtr successorUnit() const;
    int linkType() const { return m_linkType; }
    const QPolygonF &arrow() const { return m_arrow; }
    // The straight pieces of the polyline.
    QVector<QLineF> segments() const;

private:
    void updateToolTip() override;

    CBaseGanttTaskItemEx *m_predecessor;  // bar of the predecessor; not owned
    CBaseGanttTaskItemEx *m_successor;    // bar of the successor; not owned
    int m_linkType;                       // 1 FS, 2 SS, 3 FF, 4 SF
    QPainterPath m_path;                  // the routed polyline
    QPolygonF m_arrow;                    // four points, the last equal to the first
    QPolygonF m_points;                   // the polyline's points; its straight pieces join them
    IDocument *m_document;                // not owned; the tool tip needs it
    const QPen *m_linkPen;                // the chart style's link pen; not owned
};
