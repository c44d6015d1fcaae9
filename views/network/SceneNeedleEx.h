#pragma once
// CSceneNeedleEx: the connector of one dependency between two network boxes: an elbowed line
// from the predecessor's right anchor to the successor's left anchor with a filled arrow head at
// the successor's end. A child link (predecessor is the successor's parent) takes the chart's
// child link style and lies above the successor links (z 2 against 1); boxes lie above both.
//
// The connector is one graphics item that keeps only its two ends and draws line and arrow head
// from them: a large diagram holds a connector for every link, and an item and a stored path for
// each of line and arrow head made the first showing of a 100,000-task diagram twice as slow and
// large. It enters its scene on its first routing and leaves it when it goes.

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

class CNetworkDiagramChartRenderInfo;
class QGraphicsScene;

class CSceneNeedleEx : public QGraphicsItem {
public:
    enum { Type = QGraphicsItem::UserType + 2 };

    // The pen of line and arrow head and the arrow head's fill of one kind of link.
    struct LinkStyle {
        QPen pen;
        QBrush fill;
    };

    // childLink: the predecessor is the successor's parent.
    CSceneNeedleEx(QGraphicsScene *scene, CNetworkDiagramChartRenderInfo *chartStyle, QGraphicsItem *predecessor,
                   QGraphicsItem *successor, bool childLink);
    ~CSceneNeedleEx() override;
    CSceneNeedleEx(const CSceneNeedleEx &) = delete;
    CSceneNeedleEx &operator=(const CSceneNeedleEx &) = delete;

    // Shapes line and arrow head from start to end with the step (the box margin) and takes the
    // chart's style; the first routing puts the connector into its scene.
    void route(QPointF start, QPointF end, int step);
    // The same with a style worked out once for many connectors (see linkStyle).
    void route(QPointF start, QPointF end, int step, const LinkStyle &style);
    // Sets pen and arrow fill from the chart style.
    void applyStyle();
    void setLinkStyle(const LinkStyle &style);
    // The chart's style of child links or of successor links.
    static LinkStyle linkStyle(const CNetworkDiagramChartRenderInfo &chartStyle, bool childLink);
    // Whether the point lies on the line's stroke or inside the arrow head.
    bool hits(const QPointF &scenePoint) const;
    bool isRouted() const { return m_routed; }
    // The connector's place in its scene's list (-1: none): the first of overlapping ones wins.
    qsizetype listIndex() const { return m_listIndex; }
    void setListIndex(qsizetype index) { m_listIndex = index; }

    // The elbowed path from start to end: straight when both lie on one row.
    static QPainterPath routePath(QPointF start, QPointF end, int step);
    // The arrow head pointing right at end.
    static QPolygonF arrowHead(QPointF end);

    QGraphicsItem *predecessor() const { return m_predecessor; }
    QGraphicsItem *successor() const { return m_successor; }
    bool isChildLink() const { return m_childLink; }
    QPainterPath path() const { return routePath(m_start, m_end, m_step); }
    QPolygonF arrowPolygon() const { return arrowHead(m_end); }
    const QPen &pen() const { return m_style.pen; }
    const QBrush &arrowFill() const { return m_style.fill; }
    // What line and arrow head cover with half the pen's width around them: what a printout spans.
    QRectF drawnRect() const;

    // QGraphicsItem. The bounding rectangle is the route's corners widened by the pen (twice its
    // width, which holds any miter join of the elbows) instead of the stroked outline, which
    // costs a stroke of the path each time the scene asks.
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The rectangle through the corners of line and arrow head.
    QRectF routeRect() const;

    QGraphicsScene *m_scene;                      // not owned
    QGraphicsItem *m_predecessor;                 // not owned
    QGraphicsItem *m_successor;                   // not owned
    CNetworkDiagramChartRenderInfo *m_chartStyle; // not owned
    LinkStyle m_style;
    QPointF m_start;
    QPointF m_end;
    int m_step = 0;
    qsizetype m_listIndex = -1;
    bool m_childLink;
    bool m_routed = false;
};
