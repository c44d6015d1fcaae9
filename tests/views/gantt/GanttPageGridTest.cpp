// The page grid of a sheet printed with its chart: the chart in the room left on the sheet's last
// column page, further chart page columns on every page row, the last page a whole page wide.

#include "views/sheet/gantt/GanttPageGrid.h"

#include <gtest/gtest.h>

namespace {
struct GridCase {
    const char *name;
    QList<QSize> pages;
    int columns;
    int lastSheetColumn;
    int chartWidth;
    QList<QSize> expected;
    int expectedColumns;
};
}  // namespace

TEST(GanttPageGrid, ChartPagesFollowTheSheetOnEveryPageRow) {
    const int pw = 600;
    const QList<GridCase> cases{
        {"fits into the room", {{500, 400}, {300, 400}}, 2, 1, 250, {{500, 400}, {600, 400}}, 2},
        {"two rows, two chart pages",
         {{500, 400}, {300, 400}, {500, 200}, {280, 200}},
         2,
         1,
         1000,
         {{500, 400}, {600, 400}, {600, 400}, {99, 400}, {500, 200}, {280, 200}, {600, 200}, {600, 200}},
         4},
        {"no room", {{600, 300}}, 1, 0, 601, {{600, 300}, {600, 300}}, 2},
        {"chart of one pixel in a full page", {{600, 300}}, 1, 0, 1, {{600, 300}}, 1},
        {"empty chart", {{450, 300}}, 1, 0, 0, {{600, 300}}, 1},
    };
    for (const GridCase &entry : cases) {
        SCOPED_TRACE(entry.name);
        QList<QSize> pages = entry.pages;
        int columns = entry.columns;
        widenPageGridForChart(pages, columns, pw, entry.lastSheetColumn, entry.chartWidth);
        EXPECT_EQ(pages, entry.expected);
        EXPECT_EQ(columns, entry.expectedColumns);
    }
    // Without a page column nothing changes.
    QList<QSize> none;
    int columns = 0;
    widenPageGridForChart(none, columns, pw, 0, 500);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(columns, 0);
}
