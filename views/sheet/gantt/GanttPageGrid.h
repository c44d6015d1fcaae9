#pragma once
// The page grid of a Gantt-like sheet printed together with its chart: the chart starts to the
// right of the sheet on the sheet's last column page and fills further page columns to its right,
// the same task rows on every page of a page row.

#include <QList>
#include <QSize>

// The widths of the chart's parts for a chart W pixels wide at print scale, with `room` pixels left
// beside the sheet on its last column page and pages pw wide: the first entry is the part beside
// the sheet (0 when the chart starts on the next page column), each further entry the part on one
// more page column. The parts fill the room and then whole pages, except that the chart never ends
// on a sliver (a part under half a page): a chart no wider than a page then starts on a page of its
// own, a wider one shares its width evenly among its page columns, so that each holds at least half
// a page of it.
QList<int> chartPageSpans(int chartWidth, int room, int pageWidth);

// The table's grid (pages row by row, columns pages across) widened for a chart W pixels wide at
// print scale. lastSheetColumn is L, the sheet's last column page; pageWidth is pw. Page (0, L)
// becomes a whole page wide when the chart takes the room left on it; every page row then gets one
// page column per further part of chartPageSpans, as wide as that part and as high as the first
// page of its row; the last page of the grid is always a whole page wide.
void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth);
