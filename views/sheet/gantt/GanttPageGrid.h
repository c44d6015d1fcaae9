#pragma once
// The page grid of a Gantt-like sheet printed together with its chart: the chart starts to the
// right of the sheet on the sheet's last column page and fills further page columns to its right,
// the same task rows on every page of a page row.

#include <QList>
#include <QSize>

// The table's grid (pages row by row, columns pages across) widened for a chart W pixels wide at
// print scale. lastSheetColumn is L, the sheet's last column page; pageWidth is pw. The room left
// on page (0, L) is taken by the chart first; every page row then gets ceil((W - 1 - room) / pw)
// chart pages, the last of them only as wide as the rest of the chart, each as high as the first
// page of its row; the last page of the grid is always a whole page wide.
void widenPageGridForChart(QList<QSize> &pages, int &columns, int pageWidth, int lastSheetColumn, int chartWidth);
