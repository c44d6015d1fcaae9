#pragma once
// CSceneNeedleEx: the connector of one dependency between two network boxes: an elbowed line
// from the predecessor's right anchor to the successor's left anchor with a filled arrow head at
// the successor's end. A child link (predecessor is the successor's parent) takes the chart's
// child link style and lies above the successor links (z 2 against 1); boxes lie above both.
// The connector owns its two graphics items and removes them from the scene when it goes.

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

class CNetworkDiagramChartRenderInfo;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsScene;
class QGraphicsItem;

class CSceneNeedleEx {
public:
    // childLink: the predecessor is the successor's parent.
    CSceneNeedleEx(QGraphicsScene *scene, CNetworkDiagramChartRenderInfo *chartStyle, QGraphicsItem *predecessor,
                   QGraphicsItem *successor, bool childLink);
    virtual ~CSceneNeedleEx();
    CSceneNeedleEx(const CSceneNeedleEx &) = delete;
    CSceneNeedleEx &operator=(const CSceneNeedleEx &) = delete;

    // Shapes the line and arrow head from start to end with the step (the box margin); the items
    // are made on the first routing and kept after it.
    void route(QPointF start, QPointF end, int step);
    // Sets pen and arrow fill from the chart style.
    void applyStyle();
    // Whether the point lies on the line's stroke or inside the arrow head.
    bool hits(const QPointF &scenePoint) const;
    // Shows or hides line and arrow head.
    void setVisible(bool visible);

    // The elbowed path from start to end: straight when both lie on one row.
    static QPainterPath routePath(QPointF start, QPointF end, int step);
    // The arrow head pointing right at end.
    static QPolygonF arrowHead(QPointF end);

    QGraphicsItem *predecessor() const { return m_predecessor; }
    QGraphicsItem *successor() const { return m_successor; }
    bool isChildLink() const { return m_childLink; }
    QGraphicsPathItem *line() const { return m_line; }
    QGraphicsPolygonItem *arrow() const { return m_arrow; }

private:
    void removeItems();

    QGraphicsScene *m_scene;                      // not owned
    QGraphicsPathItem *m_line = nullptr;          // owned
    QGraphicsPolygonItem *m_arrow = nullptr;      // owned
    QGraphicsItem *m_predecessor;                 // not owned
    QGraphicsItem *m_successor;                   // not owned
    CNetworkDiagramChartRenderInfo *m_chartStyle; // not owned
    bool m_childLink;
};
