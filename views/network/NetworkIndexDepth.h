#pragma once
// The depth of a scene's tree index for a diagram's items. The tree splits the scene rectangle
// into 2^depth equal cells (halved across, then down, in turn) and files each item under every
// cell its bounding rectangle touches. Qt picks the depth from the item count alone, which suits
// short connectors; on a plan dense in links most connectors run across much of the diagram and
// each was filed under hundreds of cells: memory and build time grew with links times cells.
// The depth chosen here is the deepest, up to Qt's own, whose filing stays within a few cells
// per item on average.

#include <QRectF>

#include <vector>

class QGraphicsScene;

namespace kvt::network {

// The depth Qt would pick for that many items (at least 5).
int automaticIndexDepth(std::size_t itemCount);

// How many cells of a tree of that depth over the scene rectangle the rectangles touch in all.
std::size_t indexEntries(const QRectF &sceneRect, const std::vector<QRectF> &rects, int depth);

// The deepest depth up to automaticIndexDepth(rects.size()) whose entries stay within
// entriesPerItem per rectangle (at least depth 5).
int indexDepth(const QRectF &sceneRect, const std::vector<QRectF> &rects, std::size_t entriesPerItem = 8);

// Gives the scene's tree index that depth for its items' bounding rectangles (in scene
// coordinates), or leaves Qt's own choice where that is the same; nothing for a scene without a
// tree index.
void chooseIndexDepth(QGraphicsScene &scene, const std::vector<QRectF> &itemRects);

}  // namespace kvt::network
