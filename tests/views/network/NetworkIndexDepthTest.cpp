// The depth of the network diagram's scene index: Qt's own for short items, shallower where
// items run across much of the diagram (a plan dense in links).

#include "views/network/NetworkIndexDepth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvt::network::automaticIndexDepth;
using kvt::network::indexDepth;
using kvt::network::indexEntries;

const QRectF kScene(0, 0, 1000, 1000);

// count rectangles on a grid of 32 x 32 places, each w x h.
std::vector<QRectF> rects(int count, qreal w, qreal h) {
    std::vector<QRectF> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back((i % 32) * 31.0, (i / 32) * 31.0, w, h);
    return out;
}

struct DepthCase {
    std::string name;
    std::vector<QRectF> rects;
    int depth;
};

TEST(NetworkIndexDepth, DeepestWithinEightEntriesPerItem) {
    const std::vector<DepthCase> cases = {
        {"no items", {}, 5},
        {"short items keep Qt's depth", rects(1000, 20, 20), 10},
        // Each spans every column of one row: 1,000 x columns entries, at most 8 columns.
        {"items across the diagram", rects(1000, 1000, 1), 6},
        // Each spans every cell: the shallowest depth.
        {"items over the whole diagram", rects(1000, 1000, 1000), 5},
    };
    for (const DepthCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indexDepth(kScene, c.rects), c.depth);
        if (!c.rects.empty() && c.depth > 5) {
            EXPECT_LE(indexEntries(kScene, c.rects, c.depth), c.rects.size() * 8);
            if (c.depth < automaticIndexDepth(c.rects.size()))
                EXPECT_GT(indexEntries(kScene, c.rects, c.depth + 1), c.rects.size() * 8);
        }
    }
}

TEST(NetworkIndexDepth, EntriesCountTheCellsEachItemTouches) {
    // Depth 4: 4 columns and 4 rows of 250 x 250.
    EXPECT_EQ(indexEntries(kScene, {QRectF(10, 10, 20, 20)}, 4), 1u);
    EXPECT_EQ(indexEntries(kScene, {QRectF(240, 10, 20, 20)}, 4), 2u);
    EXPECT_EQ(indexEntries(kScene, {QRectF(240, 240, 20, 20)}, 4), 4u);
    EXPECT_EQ(indexEntries(kScene, {QRectF(-50, -50, 2000, 2000)}, 4), 16u);
    EXPECT_EQ(automaticIndexDepth(1000), 10);
    EXPECT_EQ(automaticIndexDepth(20), 5);
}

}  // namespace
