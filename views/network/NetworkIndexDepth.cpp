/*
 * Lowers the depth of a scene's BSP tree when the items' rectangles would otherwise be filed under
 * too many cells. chooseIndexDepth asks indexDepth, which starts at Qt's automatic value and steps
 * down while the count from indexEntries exceeds a budget proportional to the number of
 * rectangles. Nothing is kept between calls, so a scene whose rectangles change needs a new call.
 */
#include "views/network/NetworkIndexDepth.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

namespace kvt::network {

int automaticIndexDepth(std::size_t itemCount) {
    // log(0) is minus infinity, which has no int value, so an empty scene is answered apart.
    if (itemCount == 0)
        return 5;
    // 1000 items give log2 = 9.97, rounded up to 10; 20 items give 4.3, rounded up to 5.
    return std::max(int(std::ceil(std::log(double(itemCount)) / std::log(2.0))), 5);
}

namespace {

// The cell index along one axis of n cells over [origin, origin + length), clamped to the ends.
int cellOf(qreal value, qreal origin, qreal length, int n) {
    if (length <= 0)
        return 0;
    const qreal cell = std::floor((value - origin) / length * n);
    // A rectangle ending exactly on the far edge computes cell n, one past the last, and is pulled
    // back to n - 1.
    return int(std::clamp<qreal>(cell, 0, n - 1));
}

}  // namespace

std::size_t indexEntries(const QRectF &sceneRect, const std::vector<QRectF> &rects, int depth) {
    // The first split halves the width, the next the height, and so on.
    const int columns = 1 << ((depth + 1) / 2);
    // Depth 5 gives 8 columns and 4 rows, the odd split going to the width.
    const int rows = 1 << (depth / 2);
    std::size_t entries = 0;
    for (const QRectF &rect : rects) {
        const std::size_t across = std::size_t(cellOf(rect.right(), sceneRect.left(), sceneRect.width(), columns) -
                                               cellOf(rect.left(), sceneRect.left(), sceneRect.width(), columns) + 1);
        const std::size_t down = std::size_t(cellOf(rect.bottom(), sceneRect.top(), sceneRect.height(), rows) -
                                             cellOf(rect.top(), sceneRect.top(), sceneRect.height(), rows) + 1);
        entries += across * down;
    }
    return entries;
}

int indexDepth(const QRectF &sceneRect, const std::vector<QRectF> &rects, std::size_t entriesPerItem) {
    const std::size_t budget = std::max<std::size_t>(rects.size(), 1) * entriesPerItem;
    int depth = automaticIndexDepth(rects.size());
    while (depth > 5 && indexEntries(sceneRect, rects, depth) > budget)
        --depth;
    return depth;
}

void chooseIndexDepth(QGraphicsScene &scene, const std::vector<QRectF> &itemRects) {
    if (scene.itemIndexMethod() != QGraphicsScene::BspTreeIndex)
        return;
    const int depth = indexDepth(scene.sceneRect(), itemRects);
    // Depth 0 hands the choice back to Qt, which then follows later changes in the item count.
    scene.setBspTreeDepth(depth == automaticIndexDepth(itemRects.size()) ? 0 : depth);
}

}  // namespace kvt::network
