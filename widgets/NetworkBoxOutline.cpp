/*
 * Builds the outline around a local origin and moves it into place afterwards, while the anchors
 * and the content rectangle are computed directly in final coordinates. All of them depend on the
 * same step-in, 5 % of the width, so a change to a shape's points must be matched in the edge
 * offsets. The corner points are taken last, from the polygon already moved or from the content
 * rectangle.
 */
#include "widgets/NetworkBoxOutline.h"

namespace {

// The outline in local coordinates (origin at the top-left corner); s is the step-in.
QPolygonF localOutline(int shape, double w, double h, double s) {
    switch (shape) {
    case 1:
        return {{s, 0}, {w - s, 0}, {w - s, h}, {s, h}, {s, 0}};
    case 2:
        return {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    case 3:
        // Eight distinct points; unlike the other outlines, this one does not repeat its first
        // point at the end.
        return {{s, 0}, {w - s, 0}, {w, s}, {w, h - s}, {w - s, h}, {s, h}, {0, h - s}, {0, s}};
    case 4:
        return {{s, 0}, {w - s, 0}, {w, h / 2}, {w - s, h}, {s, h}, {0, h / 2}, {s, 0}};
    case 5:
        return {{s, 0}, {w, 0}, {w - s, h}, {0, h}, {s, 0}};
    case 6:
        return {{0, 0}, {w - s, 0}, {w, h}, {s, h}, {0, 0}};
    case 7:
        return {{s, 0}, {w - s, 0}, {w, h}, {0, h}, {s, 0}};
    case 8:
        return {{0, 0}, {w, 0}, {w - s, h}, {s, h}, {0, 0}};
    default:
        return {};
    }
}

// The x offsets of the right and left edges at mid-height; false for an unknown shape.
bool edgeOffsets(int shape, double w, double s, double &right, double &left) {
    if (shape == 1) {
        right = w - s;
        left = s;
    } else if (shape >= 2 && shape <= 4) {
        right = w;
        left = 0;
    } else if (shape >= 5 && shape <= 8) {
        // A slanted side crosses mid-height halfway through its step-in: with w = 200 and s = 10
        // the edges there lie at 195 and 5.
        right = w - s / 2;
        left = s / 2;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void computeBoxOutline(const QSizeF &size, int shape, const QPointF &position, double margin,
                       QPolygonF &polygon, const BoxOutlineParts &parts) {
    polygon.clear();
    const double w = size.width();
    const double h = size.height();
    if (shape == 0 || w < 0 || h < 0)
        return;
    const double s = w / 100 * 5;
    polygon = localOutline(shape, w, h, s);

    double xr = 0;
    double xl = 0;
    if (edgeOffsets(shape, w, s, xr, xl)) {
        const double midY = position.y() + h / 2;
        if (parts.rightAnchor)
            *parts.rightAnchor = QPointF(position.x() + xr + margin, midY);
        if (parts.leftAnchor)
            *parts.leftAnchor = QPointF(position.x() + xl - margin, midY);
    }

    polygon.translate(position);
    // The margin insets the left and top only; the right edge stays at w - s. With w = 200, s = 10
    // and margin 2 the rectangle runs from 12 to 190.
    const QRectF content(position.x() + s + margin, position.y() + margin, w - 2 * s - margin,
                         h - margin);
    if (parts.contentRect)
        *parts.contentRect = content;
    if (parts.corners) {
        parts.corners->clear();
        // The first four points of an octagon or hexagon do not span the box, so the content
        // rectangle supplies the corners. For the four-sided shapes, taking four points drops the
        // repeated closing one.
        if (shape == 3 || shape == 4) {
            *parts.corners << content.topLeft() << content.topRight() << content.bottomRight()
                           << content.bottomLeft();
        } else if (polygon.size() >= 4) {
            *parts.corners = polygon.mid(0, 4);
        }
    }
}

void boxShapeOutline(int shape, double x, double y, double width, double height, double scale,
                     QPolygonF *polygon) {
    // The margin affects only the anchors and the content rectangle, which are not requested here,
    // so scale does not change the outline.
    if (polygon)
        computeBoxOutline(QSizeF(width, height), shape, QPointF(x, y), scale, *polygon);
}
