// Link connectors: routes for both box margins, stacking and style of child and successor links,
// hit tests on the line and the arrow head, and replacing the items on a second routing.

#include "views/framework/BaseRenderInfo.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/SceneNeedleEx.h"

#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace {
QList<QPointF> pointsOf(const QPainterPath &path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return points;
}
}  // namespace

TEST(NetworkConnectorTest, RoutesTurnHalfAStepOutAndMirrorUpwards) {
    struct Case {
        int step;
        QPointF start, end;
        QList<QPointF> points;
    };
    const Case cases[] = {
        {30, {314, 73}, {394, 73}, {{314, 73}, {394, 73}}},  // same row: straight
        {30, {314, 73}, {394, 259}, {{314, 73}, {329, 73}, {344, 88}, {344, 244}, {359, 259}, {394, 259}}},
        {30, {314, 259}, {394, 73}, {{314, 259}, {329, 259}, {344, 244}, {344, 88}, {359, 73}, {394, 73}}},
        {50, {444, 55}, {544, 266}, {{444, 55}, {469, 55}, {494, 80}, {494, 241}, {519, 266}, {544, 266}}},
        {50, {444, 266}, {544, 55}, {{444, 266}, {469, 266}, {494, 241}, {494, 80}, {519, 55}, {544, 55}}},
        {31, {0, 0}, {100, 100}, {{0, 0}, {15, 0}, {31, 15}, {31, 85}, {46, 100}, {100, 100}}},  // integer halves
        {31, {0, 100}, {100, 0}, {{0, 100}, {15, 100}, {31, 85}, {31, 15}, {46, 0}, {100, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(pointsOf(CSceneNeedleEx::routePath(c.start, c.end, c.step)), c.points);
    }
    EXPECT_EQ(CSceneNeedleEx::arrowHead({100, 50}), QPolygonF({{90, 45}, {90, 55}, {100, 50}}));
}

TEST(NetworkConnectorTest, ChildLinksLieAboveSuccessorLinksInTheirOwnStyle) {
    QGraphicsScene scene;
    CNetworkDiagramChartRenderInfo chart;
    QGraphicsRectItem a, b;
    CSceneNeedleEx child(&scene, &chart, &a, &b, true);
    CSceneNeedleEx successor(&scene, &chart, &a, &b, false);
    EXPECT_FALSE(child.hits({0, 0}));  // not routed yet
    child.route({0, 0}, {100, 100}, 30);
    successor.route({0, 200}, {100, 200}, 30);
    EXPECT_EQ(child.zValue(), 2);
    EXPECT_EQ(successor.zValue(), 1);
    EXPECT_EQ(child.pen().color(), QColor(Qt::red));
    EXPECT_EQ(child.arrowFill().color(), QColor(Qt::red));
    EXPECT_EQ(successor.pen().color(), QColor(64, 143, 194));
    EXPECT_EQ(successor.pen().widthF(), 2.0);
    // On the stroke, inside the arrow head off the stroke, and beside both.
    EXPECT_TRUE(successor.hits({50, 200}));
    EXPECT_TRUE(successor.hits({92, 203}));
    EXPECT_FALSE(successor.hits({50, 230}));
    // Between the elbows, off the stroke: no hit.
    EXPECT_FALSE(child.hits({20, 60}));
    EXPECT_TRUE(child.hits({30, 60}));
    EXPECT_EQ(scene.items().size(), 2);
    EXPECT_EQ(scene.items(QPointF(50, 200)), QList<QGraphicsItem *>{&successor});
    // A second routing reshapes the same item; the connector's destruction takes it away.
    child.route({0, 0}, {100, 0}, 30);
    EXPECT_EQ(scene.items().size(), 2);
    EXPECT_EQ(pointsOf(child.path()), (QList<QPointF>{{0, 0}, {100, 0}}));
    EXPECT_EQ(child.arrowPolygon(), CSceneNeedleEx::arrowHead({100, 0}));
    EXPECT_TRUE(child.boundingRect().contains(child.drawnRect()));
    // The extent is that of the drawn line and arrow head, elbows included, both ways up.
    for (auto [start, end] : {std::pair{QPointF(0, 0), QPointF(100, 100)}, std::pair{QPointF(0, 100), QPointF(100, 0)},
                              std::pair{QPointF(0, 0), QPointF(100, 0)}, std::pair{QPointF(0, 0), QPointF(100, 10)}}) {
        CSceneNeedleEx routed(&scene, &chart, &a, &b, false);
        routed.route(start, end, 31);
        const double pen = routed.pen().widthF() / 2;
        QPainterPath drawn = routed.path();
        drawn.addPolygon(routed.arrowPolygon());
        EXPECT_EQ(routed.drawnRect(), drawn.controlPointRect().adjusted(-pen, -pen, pen, pen));
    }
    chart.childLinkStyle()->setPenColor(QColor(0, 128, 0));
    child.applyStyle();
    EXPECT_EQ(child.pen().color(), QColor(0, 128, 0));
    child.setVisible(false);
    EXPECT_TRUE(scene.items(QPointF(50, 0)).isEmpty());
    {
        CSceneNeedleEx temporary(&scene, &chart, &a, &b, false);
        temporary.route({0, 0}, {10, 10}, 30);
        EXPECT_EQ(scene.items().size(), 3);
    }
    EXPECT_EQ(scene.items().size(), 2);
}
