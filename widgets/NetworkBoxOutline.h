#pragma once
// The outline of a network box and what its drawing needs: the polygon of one of the eight box
// shapes, the points where links attach, the rectangle of the box's cell table and four corner
// points. Shapes: 1 narrowed rectangle, 2 rectangle, 3 octagon, 4 hexagon, 5 and 6
// parallelograms, 7 and 8 trapezoids. Plain geometry: no widget is involved.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

// The outputs of computeBoxOutline; null pointers are not filled.
struct BoxOutlineParts {
    QRectF *contentRect = nullptr;  // where the cell table goes
    QPointF *rightAnchor = nullptr;  // outgoing links start here
    QPointF *leftAnchor = nullptr;   // incoming links end here
    QPolygonF *corners = nullptr;    // four points, emptied first
};

// Fills polygon (emptied first) with the outline of the shape for the size, its top-left corner at
// position; margin is the border pen width. Shape 0 or a negative width or height leaves the
// polygon empty and touches no other output. A shape above 8 gives an empty polygon and no
// corners, computes the content rectangle and leaves the anchors unchanged.
void computeBoxOutline(const QSizeF &size, int shape, const QPointF &position, double margin,
                       QPolygonF &polygon, const BoxOutlineParts &parts = {});

// The outline alone, fitted into the rectangle (x, y, width, height); scale is passed as the
// margin. Nothing without a polygon.
void boxShapeOutline(int shape, double x, double y, double width, double height, double scale,
                     QPolygonF *polygon);
