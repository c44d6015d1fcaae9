#pragma once
// How a network box cell is drawn, shared by the box (which paints its cells itself) and the
// delegate of the one embedded table: the text in the box style's text colour, elided inside the
// cell, and the grid lines the style asks for: a horizontal line under every cell but those of
// the last row and those spanning rows, a vertical line right of every cell but those of the last
// column and those spanning columns, in the border pen's colour, one pixel wide.

#include <QFont>
#include <QRect>

class CNetworkDiagramRenderInfo;
class QPainter;
class QString;

// One cell's place in the grid.
struct CNetworkCellPlace {
    bool lastRow = false;
    bool lastColumn = false;
    int rowSpan = 1;
    int columnSpan = 1;
};

// The text elided to the width a cell gives it.
QString elidedNetworkCellText(const QRect &cell, const QString &text, const QFont &font);
// The font to paint the text with in the cell: the font itself when the whole text fits, else the
// font made smaller in steps down to three quarters of its size, as far as the text needs; the
// text is elided only when it does not fit even then.
QFont fittingNetworkCellFont(const QRect &cell, const QString &text, const QFont &font);
// The cell width the whole text needs, its margins included.
int networkCellTextWidth(const QString &text, const QFont &font);
// The text of a cell (elided already) with the alignment (Qt flags) and the font.
void paintNetworkCellText(QPainter *painter, const QRect &cell, const QString &text, const QFont &font, int alignment,
                          const CNetworkDiagramRenderInfo *style);
// The grid lines of a cell (none without style).
void paintNetworkCellGrid(QPainter *painter, const QRect &cell, const CNetworkCellPlace &place,
                          const CNetworkDiagramRenderInfo *style);
