#pragma once
// The page grid of a Gantt-like sheet printed together with its chart: the chart starts to the
// right of the sheet on the sheet's last column page and fills further page columns to its right,
// the same task rows on every page of a page row.

#include <QList>
#include <QPair>
#include <QSize>

// The horizontal extents [left, right] of the chart's bar labels, in pixels at print scale from
// the chart's left edge; a page edge that cuts one of them moves to its left.
using ChartLabelSpans = QList<QPair<int, int>>;

// The widths of the chart's parts for a chart W pixels wide at print scale, with `room` pixels left
// beside the sheet on its last column page and pages pw wide: the first entry is the part beside
// the sheet (0 when the chart starts on the next page column), each further entry the part on one
// more page column. A chart that fits into the room takes the room; one no wider than a page, but
// wider than the room, goes whole onto a page of its own; a wider one fills the room and then
// whole pages. A part ends before a label that its page edge would cut when the label starts in
// the part's second half. The last part always reaches its page's edge (the room, or a whole
// page): the chart's time scale runs on to it, so the chart never ends on a sliver of a page.
QList<int> chartPageSpans(int chartWidth, int room, int pageWidth, const ChartLabelSpans &labels = {});

// The table's grid (pages row by row, columns pages across) widened for a chart W pixels wide at
// print scale. lastSheetColumn is L, the sheet's last column page; pageWidth is pw. Page (0, L)
// becomes a whole page wide when the chart takes the room left on it; every page row then gets one
// page column per further part of chartPageSpans, as wide as that part and as high as the first
// page of its row; the last page of the grid is always a whole page wide.
void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth,
                           const ChartLabelSpans &labels = {});
