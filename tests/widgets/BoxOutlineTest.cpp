// The network box outline: polygons of the eight shapes, anchors, content rectangle, corners.

#include "widgets/NetworkBoxOutline.h"

#include <gtest/gtest.h>

namespace {

// Absolute tolerance, needed because values such as 26.2 come out of floating point arithmetic and
// need not be exact.
constexpr double Eps = 1e-9;

void expectPoint(const QPointF &actual, double x, double y) {
    EXPECT_NEAR(actual.x(), x, Eps);
    EXPECT_NEAR(actual.y(), y, Eps);
}

// Points are compared in order. The closed shapes repeat their first point at the end; shape 3
// lists its eight corners without closing.
struct ShapeCase {
    int shape;
    QList<QPointF> points;  // for 100 x 40 at the origin (s = 5)
    // The anchor lies where the side crosses half height. For shape 5 the right side runs from
    // (100, 0) to (95, 40), which gives 97.5.
    double rightX;          // anchors' x at margin 0
    double leftX;
};

}  // namespace

TEST(BoxOutline, ShapesOneToEightForAHundredByForty) {
    const QList<ShapeCase> cases = {
        {1, {{5, 0}, {95, 0}, {95, 40}, {5, 40}, {5, 0}}, 95, 5},
        {2, {{0, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 0}}, 100, 0},
        {3, {{5, 0}, {95, 0}, {100, 5}, {100, 35}, {95, 40}, {5, 40}, {0, 35}, {0, 5}}, 100, 0},
        {4, {{5, 0}, {95, 0}, {100, 20}, {95, 40}, {5, 40}, {0, 20}, {5, 0}}, 100, 0},
        {5, {{5, 0}, {100, 0}, {95, 40}, {0, 40}, {5, 0}}, 97.5, 2.5},
        {6, {{0, 0}, {95, 0}, {100, 40}, {5, 40}, {0, 0}}, 97.5, 2.5},
        {7, {{5, 0}, {95, 0}, {100, 40}, {0, 40}, {5, 0}}, 97.5, 2.5},
        {8, {{0, 0}, {100, 0}, {95, 40}, {5, 40}, {0, 0}}, 97.5, 2.5},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.shape);
        QPolygonF polygon;
        QPointF right;
        QPointF left;
        computeBoxOutline(QSizeF(100, 40), c.shape, QPointF(0, 0), 0.0, polygon,
                          {nullptr, &right, &left, nullptr});
        // Guards the indexing below; a wrong count ends the whole test, so later shapes are not
        // tried.
        ASSERT_EQ(polygon.size(), c.points.size());
        for (int i = 0; i < polygon.size(); ++i)
            expectPoint(polygon.at(i), c.points.at(i).x(), c.points.at(i).y());
        expectPoint(right, c.rightX, 20);
        expectPoint(left, c.leftX, 20);
    }
}

TEST(BoxOutline, WorkedExampleRectangleAndHexagon) {
    QPolygonF polygon;
    QRectF content;
    QPointF right;
    QPointF left;
    QPolygonF corners;
    const BoxOutlineParts parts{&content, &right, &left, &corners};
    // With margin 1 the right anchor is 10 + 304 + 1 = 315, the left one 10 - 1 = 9, both at 10 +
    // 126 / 2 = 73. The content starts at 10 + 304 / 20 + 1 = 26.2 and ends at 314 - 15.2 = 298.8.
    computeBoxOutline(QSizeF(304, 126), 2, QPointF(10, 10), 1.0, polygon, parts);
    expectPoint(right, 315, 73);
    expectPoint(left, 9, 73);
    EXPECT_NEAR(content.left(), 26.2, Eps);
    EXPECT_NEAR(content.top(), 11, Eps);
    EXPECT_NEAR(content.width(), 272.6, Eps);
    EXPECT_NEAR(content.height(), 125, Eps);
    ASSERT_EQ(corners.size(), 4);  // the first four points of the translated rectangle
    expectPoint(corners.at(0), 10, 10);
    expectPoint(corners.at(2), 314, 136);

    // The same output objects are reused, so the four corners expected next also show that old
    // ones are replaced, not appended to.
    computeBoxOutline(QSizeF(304, 126), 4, QPointF(10, 10), 1.0, polygon, parts);
    ASSERT_EQ(corners.size(), 4);
    // For the hexagon the corners are those of the content rectangle, not points of the polygon.
    expectPoint(corners.at(0), 26.2, 11);
    expectPoint(corners.at(1), 298.8, 11);
    expectPoint(corners.at(2), 298.8, 136);
    expectPoint(corners.at(3), 26.2, 136);
    // The right tip is at 10 + 304; the margin moves the anchor but not the polygon.
    expectPoint(polygon.at(2), 314, 73);  // translated by the position
}

TEST(BoxOutline, NothingForShapeZeroOrNegativeSizes) {
    // Recognisable start values: on these inputs the optional outputs must keep them, while the
    // polygon, which starts with a point, must be emptied.
    const QRectF untouchedRect(1, 2, 3, 4);
    const QPointF untouchedPoint(7, 7);
    const QPolygonF untouchedCorners({QPointF(1, 1)});
    for (const auto &[shape, size] : {std::pair{0, QSizeF(100, 40)}, std::pair{2, QSizeF(-1, 40)},
                                      std::pair{2, QSizeF(100, -1)}}) {
        QPolygonF polygon({QPointF(5, 5)});
        QRectF content = untouchedRect;
        QPointF right = untouchedPoint;
        QPolygonF corners = untouchedCorners;
        computeBoxOutline(size, shape, QPointF(3, 3), 1.0, polygon,
                          {&content, &right, nullptr, &corners});
        EXPECT_TRUE(polygon.isEmpty());
        EXPECT_EQ(content, untouchedRect);
        EXPECT_EQ(right, untouchedPoint);
        EXPECT_EQ(corners, untouchedCorners);
    }
}

TEST(BoxOutline, WidthZeroAndUnknownShape) {
    QPolygonF polygon;
    // Unlike a negative width, zero still yields the five points, collapsed onto the x of the
    // position.
    computeBoxOutline(QSizeF(0, 30), 2, QPointF(4, 6), 1.0, polygon);
    ASSERT_EQ(polygon.size(), 5);
    for (const QPointF &point : polygon)
        EXPECT_NEAR(point.x(), 4, Eps);

    QRectF content;
    QPointF right(1, 1);
    QPolygonF corners({QPointF(9, 9)});
    // An unknown shape differs from shape 0: polygon and corners are emptied and the content
    // rectangle is still computed (5 + 1 = 6 on the left), yet the anchor keeps its value.
    computeBoxOutline(QSizeF(100, 40), 9, QPointF(0, 0), 1.0, polygon,
                      {&content, &right, nullptr, &corners});
    EXPECT_TRUE(polygon.isEmpty());
    EXPECT_TRUE(corners.isEmpty());
    EXPECT_NEAR(content.left(), 6, Eps);
    EXPECT_EQ(right, QPointF(1, 1));

    QPolygonF fitted;
    boxShapeOutline(2, 10, 20, 50, 10, 1.0, &fitted);
    EXPECT_EQ(fitted.boundingRect(), QRectF(10, 20, 50, 10));
    boxShapeOutline(2, 10, 20, 50, 10, 1.0, nullptr);  // no polygon: nothing
}
