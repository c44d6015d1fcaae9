#pragma once

#include <QBrush>
#include <QRectF>

class QPainter;

// The brush to fill a shape with on the painter's device. On screen that is the brush itself. On a
// printer (and the print preview) a gradient that repeats or mirrors itself is stretched to the
// shape as one plain gradient with the same colours, and translucent colours are laid over the white
// paper: a PDF writes a fill object for every repeat of a gradient across the whole page, and a
// soft mask for every translucent one, each time the brush is set.
QBrush printedBrush(QPainter *painter, const QBrush &brush, const QRectF &shape);

// Takes the fill off the painter at once rather than at its next drawing. A printer writes the fill
// it last saw again after every save, restore, clip and transformation, however long ago the brush
// was set to none: a gradient would be written once for each.
void clearPrintedFill(QPainter *painter);
