/*
 * Measures, shrinks, elides and draws the text of a box cell, and draws its grid lines. The text
 * functions share one margin, so a text that networkCellTextWidth finds fitting is not elided
 * afterwards. The font has to be chosen before the text is elided, and both before it is painted;
 * painting leaves the painter's font and pen changed.
 */
#include "views/network/NetworkCellPainter.h"

#include "views/network/NetworkDiagramRenderInfo.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {
// The space QItemDelegate leaves left and right of a cell text.
constexpr int kCellTextMargin = 3;
}  // namespace

QString elidedNetworkCellText(const QRect &cell, const QString &text, const QFont &font) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width() - 2 * kCellTextMargin);
}

QFont fittingNetworkCellFont(const QRect &cell, const QString &text, const QFont &font) {
    if (text.isEmpty() || networkCellTextWidth(text, font) <= cell.width())
        return font;
    QFont smaller = font;
    // A font is sized either in points or in pixels; pointSizeF() is -1 for one set in pixels.
    const bool points = font.pointSizeF() > 0;
    const double size = points ? font.pointSizeF() : double(font.pixelSize());
    if (size <= 0)
        return font;
    for (int step = 1; step <= 5; ++step) {
        // A 10 point font is tried at 9.5, 9, 8.5, 8 and 7.5 points; the last is returned even
        // when the text is still too wide.
        const double scaled = size * (1.0 - 0.05 * step);
        if (points)
            smaller.setPointSizeF(scaled);
        else
            smaller.setPixelSize(std::max(1, int(std::floor(scaled))));
        if (networkCellTextWidth(text, smaller) <= cell.width())
            return smaller;
    }
    return smaller;
}

int networkCellTextWidth(const QString &text, const QFont &font) {
    // Whole pixels up: the elided text is measured with fractions.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * kCellTextMargin + 1;
}

void paintNetworkCellText(QPainter *painter, const QRect &cell, const QString &text, const QFont &font, int alignment,
                          const CNetworkDiagramRenderInfo *style) {
    if (text.isEmpty())
        return;
    const QRect band = cell.adjusted(kCellTextMargin, 0, -kCellTextMargin, 0);
    painter->setFont(font);
    painter->setPen(style ? style->textColor() : QColor(Qt::black));
    painter->drawText(band, alignment, text);
}

void paintNetworkCellGrid(QPainter *painter, const QRect &cell, const CNetworkCellPlace &place,
                          const CNetworkDiagramRenderInfo *style) {
    if (!style || (!style->showHorizontalLines() && !style->showVerticalLines()))
        return;
    painter->setPen(QPen(QBrush(style->penColor()), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // QRect::bottom() is the last pixel row inside the cell, so the line falls on the next one: a
    // cell with top 0 and height 20 gets it at y = 20.
    if (style->showHorizontalLines() && !place.lastRow && place.rowSpan <= 1)
        painter->drawLine(cell.left(), cell.bottom() + 1, cell.right(), cell.bottom() + 1);
    if (style->showVerticalLines() && !place.lastColumn && place.columnSpan <= 1)
        painter->drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom());
}
