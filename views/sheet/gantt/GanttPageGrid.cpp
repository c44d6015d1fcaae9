#include "views/sheet/gantt/GanttPageGrid.h"

#include <algorithm>

namespace {
// The labels as disjoint extents sorted from left to right: labels that overlap become one.
ChartLabelSpans mergedLabels(ChartLabelSpans labels) {
    std::sort(labels.begin(), labels.end());
    ChartLabelSpans merged;
    for (const QPair<int, int> &label : labels) {
        if (label.second <= label.first)
            continue;
        if (!merged.isEmpty() && label.first < merged.last().second)
            merged.last().second = std::max(merged.last().second, label.second);
        else
            merged.append(label);
    }
    return merged;
}

// Where the part from start to end ends: at end, unless a label runs across it; then at that
// label's left edge when that lies in the part's second half, the label going whole onto the next
// page.
int cutBetween(const ChartLabelSpans &labels, int start, int end) {
    // The first label that ends after end.
    const auto after = std::upper_bound(labels.begin(), labels.end(), end,
                                        [](int x, const QPair<int, int> &label) { return x < label.second; });
    if (after == labels.end() || after->first >= end)
        return end;
    return after->first > start + (end - start) / 2 ? after->first : end;
}
}  // namespace

QList<int> chartPageSpans(int chartWidth, int room, int pageWidth, const ChartLabelSpans &labels) {
    // The chart's pixels are counted from 0 to W - 1, the width the pages take being W - 1.
    const int width = std::max(0, chartWidth - 1);
    room = std::max(0, room);
    if (pageWidth <= 0 || width == 0)
        return {width};
    if (width <= room)
        return {room};
    if (width <= pageWidth)
        return {0, pageWidth};  // the whole chart on the next page rather than cut after a few days
    const ChartLabelSpans merged = mergedLabels(labels);
    const int first = room > 0 ? cutBetween(merged, 0, room) : 0;
    QList<int> spans{first};
    int position = first;
    while (width - position > pageWidth) {
        const int end = cutBetween(merged, position, position + pageWidth);
        spans.append(end - position);
        position = end;
    }
    spans.append(pageWidth);
    return spans;
}

void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth,
                           const ChartLabelSpans &labels) {
    if (columns <= 0 || pageWidth <= 0 || pages.isEmpty() || lastSheetColumn < 0 || lastSheetColumn >= columns)
        return;
    const int sheetWidth = pages.at(lastSheetColumn).width();
    const int room = sheetWidth < pageWidth ? pageWidth - sheetWidth : 0;
    const QList<int> spans = chartPageSpans(chartWidth, room, pageWidth, labels);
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
