#include "views/sheet/gantt/GanttPageGrid.h"

#include <algorithm>

QList<int> chartPageSpans(int chartWidth, int room, int pageWidth) {
    // The chart's pixels are counted from 0 to W - 1, the width the pages take being W - 1.
    const int width = std::max(0, chartWidth - 1);
    room = std::max(0, room);
    if (pageWidth <= 0 || width <= room)
        return {width};
    const int rest = width - room;
    const int extra = (rest + pageWidth - 1) / pageWidth;
    const int last = rest - (extra - 1) * pageWidth;
    QList<int> spans{room};
    if (last * 2 >= pageWidth) {
        for (int k = 0; k < extra; ++k)
            spans.append(std::min(pageWidth, rest - k * pageWidth));
        return spans;
    }
    if (width <= pageWidth && room > 0)
        return {0, width};  // the whole chart on the next page rather than cut after a few days
    if (extra == 1) {
        spans[0] = width - width / 2;
        spans.append(width / 2);
        return spans;
    }
    for (int k = 0; k < extra; ++k)
        spans.append(rest / extra + (k < rest % extra ? 1 : 0));
    return spans;
}

void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth) {
    if (columns <= 0 || pageWidth <= 0 || pages.isEmpty() || lastSheetColumn < 0 || lastSheetColumn >= columns)
        return;
    const int sheetWidth = pages.at(lastSheetColumn).width();
    const int room = sheetWidth < pageWidth ? pageWidth - sheetWidth : 0;
    const QList<int> spans = chartPageSpans(chartWidth, room, pageWidth);
    if (room > 0 && spans.first() > 0)
        pages[lastSheetColumn].setWidth(pageWidth);
    const int extra = int(spans.size()) - 1;
    if (extra > 0) {
        const int pageRows = int(pages.size()) / columns;
        QList<QSize> widened;
        widened.reserve(pageRows * (columns + extra));
        for (int row = 0; row < pageRows; ++row) {
            const int height = pages.at(row * columns).height();
            for (int column = 0; column < columns; ++column)
                widened.append(pages.at(row * columns + column));
            for (int k = 1; k <= extra; ++k)
                widened.append(QSize(spans.at(k), height));
        }
        pages = widened;
        columns += extra;
    }
    if (!pages.isEmpty() && pages.last().width() < pageWidth)
        pages.last().setWidth(pageWidth);
}
