// The page grid of a sheet printed with its chart: the chart in the room left on the sheet's last
// column page, further chart page columns on every page row, the last page a whole page wide; the
// chart's pages take the whole page width, its last part reaching the page's edge rather than
// ending on a sliver, and no page edge cuts a bar's label.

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
         {{500, 400}, {600, 400}, {600, 400}, {600, 400}, {500, 200}, {280, 200}, {600, 200}, {600, 200}},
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

TEST(GanttPageGrid, ChartPagesTakeTheWholePageWidthAndEndOnNoSliver) {
    const int pw = 600;
    const struct {
        const char *name;
        int chartWidth, room;
        QList<int> expected;
    } cases[] = {
        {"fits into the room", 301, 300, {300}},
        {"fits into the room with room to spare", 101, 300, {300}},
        {"no chart", 0, 300, {0}},
        {"a page wide, half of it in the room: the chart on a page of its own", 601, 300, {0, 600}},
        {"room, then less than half a page: the chart of a page on a page of its own", 501, 300, {0, 600}},
        {"room, then a sliver: the chart of a page on a page of its own", 401, 300, {0, 600}},
        {"a page of its own, exactly", 601, 450, {0, 600}},
        {"room and a sliver, wider than a page", 651, 500, {500, 600}},
        {"room, two pages and a sliver", 1451, 200, {200, 600, 600, 600}},
        {"room and two whole pages", 1401, 200, {200, 600, 600}},
        {"room, three pages and a sliver", 1951, 100, {100, 600, 600, 600, 600}},
        {"no room, a page and a sliver", 651, 0, {0, 600, 600}},
        {"no room, two whole pages", 1201, 0, {0, 600, 600}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        const QList<int> spans = chartPageSpans(entry.chartWidth, entry.room, pw);
        EXPECT_EQ(spans, entry.expected);
        // The parts hold the whole chart; only the last runs on past its end.
        int sum = 0;
        for (int span : spans)
            sum += span;
        EXPECT_GE(sum, std::max(0, entry.chartWidth - 1));
        EXPECT_LT(sum - spans.last(), std::max(1, entry.chartWidth - 1));
        for (int k = 1; k < int(spans.size()); ++k)
            EXPECT_EQ(spans.at(k), pw) << "chart part " << k;
    }
}

// Labels are [left, right] at print scale from the chart's left edge.
TEST(GanttPageGrid, NoPageEdgeCutsABarLabel) {
    const int pw = 600;
    const struct {
        const char *name;
        int chartWidth, room;
        ChartLabelSpans labels;
        QList<int> expected;
    } cases[] = {
        {"a label across the first page edge moves whole to the next page",
         1501, 0, {{560, 640}}, {0, 560, 600, 600}},
        {"labels ending or starting at the edge are not cut", 1501, 0, {{520, 600}, {600, 660}}, {0, 600, 600, 600}},
        {"overlapping labels across the edge move together", 1501, 0, {{540, 590}, {570, 620}, {580, 610}},
         {0, 540, 600, 600}},
        {"a label across the room's edge moves to the first chart page", 1501, 300, {{250, 330}},
         {250, 600, 600, 600}},
        {"a label across the second page edge", 1501, 0, {{100, 160}, {1150, 1230}}, {0, 600, 550, 600}},
        // A label starting in the part's first half stays cut: the page keeps most of its width.
        {"a label too long to move", 1501, 0, {{250, 700}}, {0, 600, 600, 600}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        const QList<int> spans = chartPageSpans(entry.chartWidth, entry.room, pw, entry.labels);
        EXPECT_EQ(spans, entry.expected);
    }
    // The page grid follows the moved edges.
    QList<QSize> pages{{600, 400}};
    int columns = 1;
    widenPageGridForChart(pages, columns, pw, 0, 1501, {{560, 640}});
    EXPECT_EQ(pages, (QList<QSize>{{600, 400}, {560, 400}, {600, 400}, {600, 400}}));
    EXPECT_EQ(columns, 4);
}
