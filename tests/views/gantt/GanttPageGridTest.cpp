// The page grid of a sheet printed with its chart: the chart in the room left on the sheet's last
// column page, further chart page columns on every page row, the last page a whole page wide; the
// chart's parts never end on a sliver of a few days.

#include "views/sheet/gantt/GanttPageGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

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
         {{500, 400}, {600, 400}, {350, 400}, {349, 400}, {500, 200}, {280, 200}, {350, 200}, {600, 200}},
         4},
        {"a chart of a page after a sliver of room starts on a page of its own",
         {{500, 400}, {150, 400}},
         2,
         1,
         601,
         {{500, 400}, {150, 400}, {600, 400}},
         3},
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

TEST(GanttPageGrid, TheChartNeverEndsOnASliver) {
    const int pw = 600;
    const struct {
        const char *name;
        int chartWidth, room;
        QList<int> expected;
    } cases[] = {
        {"fits into the room", 301, 300, {300}},
        {"no chart", 0, 300, {0}},
        {"room, then half a page or more", 601, 300, {300, 300}},
        {"room, then less than half a page: the chart of a page on a page of its own", 501, 300, {0, 500}},
        {"room, then a sliver: the chart of a page on a page of its own", 401, 300, {0, 400}},
        {"a page of its own, exactly", 601, 450, {0, 600}},
        {"room and a sliver, wider than a page: halves", 651, 500, {325, 325}},
        {"room, two pages and a sliver: three even parts", 1451, 200, {200, 417, 417, 416}},
        {"room and two whole pages", 1401, 200, {200, 600, 600}},
        {"room, three pages and a sliver: four even parts", 1951, 100, {100, 463, 463, 462, 462}},
        {"no room, a page and a sliver", 651, 0, {0, 325, 325}},
        {"no room, two whole pages", 1201, 0, {0, 600, 600}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        const QList<int> spans = chartPageSpans(entry.chartWidth, entry.room, pw);
        EXPECT_EQ(spans, entry.expected);
        int sum = 0;
        for (int span : spans)
            sum += span;
        EXPECT_EQ(sum, std::max(0, entry.chartWidth - 1));
        for (int k = 1; k < int(spans.size()); ++k) {
            EXPECT_LE(spans.at(k), pw);
            EXPECT_GE(spans.at(k) * 2, pw) << "chart part " << k;
        }
    }
}
