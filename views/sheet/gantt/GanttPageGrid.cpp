#include "views/sheet/gantt/GanttPageGrid.h"

#include <algorithm>

void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth) {
    if (columns <= 0 || pageWidth <= 0 || pages.isEmpty() || lastSheetColumn < 0 || lastSheetColumn >= columns)
        return;
    const int sheetWidth = pages.at(lastSheetColumn).width();
    const int room = sheetWidth < pageWidth ? pageWidth - sheetWidth : 0;
    if (room > 0)
        pages[lastSheetColumn].setWidth(pageWidth);
    const int rest = chartWidth - 1 - room;
    if (rest >= 0) {
        const int extra = (rest + pageWidth - 1) / pageWidth;
        const int pageRows = int(pages.size()) / columns;
        QList<QSize> widened;
        widened.reserve(pageRows * (columns + extra));
        for (int row = 0; row < pageRows; ++row) {
            const int height = pages.at(row * columns).height();
            for (int column = 0; column < columns; ++column)
                widened.append(pages.at(row * columns + column));
            for (int k = 0; k < extra; ++k)
                widened.append(QSize(std::min(pageWidth, (chartWidth - 1) - (room + k * pageWidth)), height));
        }
        pages = widened;
        columns += extra;
    }
    if (!pages.isEmpty() && pages.last().width() < pageWidth)
        pages.last().setWidth(pageWidth);
}
