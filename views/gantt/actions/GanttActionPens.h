#pragma once
// The pens of the drag feedback: width 2, solid line, square cap, bevel join in the colour of the
// action (yellow moved rectangles, green new-task span, red link ends, magenta segment resize);
// the link line is a default pen (black, cosmetic).

#include <QColor>
#include <QPen>

inline QPen ganttFeedbackPen(const QColor &color) {
    return QPen(QBrush(color, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
