// Network boxes on a real document: geometry and placement, the eight outlines, progress
// diagonals, the outline button, rubber-band hits, cell grid and grid lines, the one shared table
// over several selected boxes, and pictures of all shapes with their connectors.

#include "LiveDocumentFixture.h"

#include "TestSupport.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkTaskBox.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/network/NetworkTaskItemModelTemplate.h"
#include "views/network/SceneNeedleEx.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace kvt::test;

namespace {

// Exercises single network boxes without the diagram's own scene class. The fixture makes a phase
// with two children and one separate task, plus a template and a style that it owns and the boxes
// merely point to. Tests then change the style, the task or the symbol flag and look at the same
// box again, either through its geometry or by painting it into an image and reading pixels. Where
// a plain graphics scene is used, the tests still own the boxes, so they take them out or destroy
// them before the scene goes.
struct BoxFixture : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;
    std::unique_ptr<CNetworkTaskItemModelTemplate> cells;
    CNetworkDiagramRenderInfo plain{false};
    // Boxes receive the address of this flag, so flipping it affects boxes that already exist.
    bool outlineSymbols = true;

    void SetUp() override {
        IScheduleEngine &engine = doc.engine();
        // Fixes the indexes used throughout: 0 Phase, 1 Dig, 2 Pour, 3 Cure. Dig and Pour become
        // children of Phase below, so only index 0 is a summary.
        for (const char *name : {"Phase", "Dig", "Pour", "Cure"}) {
            ITask *task = engine.addTask(-1);
            engine.editTaskName(task->GetID(), QString::fromLatin1(name));
            engine.editTaskDuration(task->GetID(), Duration(8 * 3600), false);
            ids.push_back(task->GetID());
        }
        doc.settle();
        engine.editTaskParent(ids[1], ids[0]);
        engine.editTaskParent(ids[2], ids[0]);
        doc.settle();
        // Name across the top, two rows of two fields, a literal row spanning two rows.
        cells = std::make_unique<CNetworkTaskItemModelTemplate>(doc.document.get(), QStringLiteral("Standard"), 5);
        // The second argument is the number of rows merged: 1 here, and 2 for row 3 below, which
        // therefore also covers row 4.
        cells->setFullWidthRow(0, 1);
        cells->cell(0, 0).field = ColumnType::Name;
        cells->cell(0, 0).alignment = Qt::AlignCenter;
        cells->setFirstCellBold();
        cells->cell(1, 0).field = 22;
        cells->cell(1, 1).field = ColumnType::Duration;
        // A literal value instead of a field: the cell shows this text whatever the task is.
        cells->cell(2, 0).value = QStringLiteral("ID");
        cells->cell(3, 0).value = QStringLiteral("Notes");
        cells->setFullWidthRow(3, 2);
        plain.setTemplateName(cells->name());
    }
    // Looks the task up by ID on each call, so no task pointer is kept across edits.
    ITask *task(int i) { return doc.project().GetTask(ids[size_t(i)]); }
    // Without a style the box uses the fixture's plain one. A style passed in is only pointed to,
    // so it has to be declared before the box to outlive it.
    std::unique_ptr<CNetworkGraphTaskItem> box(int i, CNetworkDiagramRenderInfo *style = nullptr) {
        auto item = std::make_unique<CNetworkGraphTaskItem>(task(i), style ? style : &plain, &outlineSymbols);
        item->setTemplate(cells.get());
        return item;
    }
    // The image of the box alone, white behind.
    static QImage picture(CBaseNetworkGraphTaskItem &item) {
        QImage image(item.boundingRect().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Painted directly with neither option nor widget, so paint has to manage without both.
        // Item coordinates equal image pixels here.
        item.paint(&painter, nullptr, nullptr);
        return image;
    }
};

}  // namespace

TEST_F(BoxFixture, GeometryPlacementAndCellGrid) {
    auto item = box(1);
    EXPECT_EQ(item->type(), QGraphicsItem::UserType + 1);
    EXPECT_EQ(item->zValue(), 3);
    EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 304, 126));
    CDescriptiveNetworkGraphTaskItem descriptive(task(1), &plain, &outlineSymbols);
    EXPECT_EQ(descriptive.boundingRect(), QRectF(0, 0, 394, 111));
    // Grid positions count from 1: column 3, row 2 lies at (2 * 364, 1 * 186) = (728, 186).
    item->setGridPosition(3, 2);
    EXPECT_EQ(item->pos(), QPointF(728, 186));
    // Moving again shows that previousPos keeps the place the box had before its latest move.
    item->setGridPosition(1, 1);
    EXPECT_EQ(item->previousPos(), QPointF(728, 186));
    // Five rows of 18: 94 pixels, centred in the content rectangle.
    EXPECT_EQ(item->tableRect().height(), 94);
    // Half the box height of 126; the 94 pixels are five rows of 18 and four lines of 1 between
    // them.
    EXPECT_NEAR(item->tableRect().center().y(), 63, 0.5);
    QStringList grid;
    for (const CBaseNetworkGraphTaskItem::Cell &cell : item->cells())
        grid << QStringLiteral("%1,%2 %3x%4 y%5 h%6")
                    .arg(cell.row)
                    .arg(cell.column)
                    .arg(cell.place.rowSpan)
                    .arg(cell.place.columnSpan)
                    .arg(cell.rect.y())
                    .arg(cell.rect.height());
    // Rows start every 19 pixels, 18 plus the line. The merged cell covers rows 3 and 4 and the
    // line between them, 18 + 1 + 18 = 37, and covered positions give no cell of their own,
    // leaving six of ten.
    EXPECT_EQ(grid, (QStringList{"0,0 1x2 y0 h18", "1,0 1x1 y19 h18", "1,1 1x1 y19 h18", "2,0 1x1 y38 h18",
                                 "2,1 1x1 y38 h18", "3,0 2x2 y57 h37"}));
    // A template without the merged rows gives single cells again.
    CNetworkTaskItemModelTemplate flat(doc.document.get(), QStringLiteral("Flat"), 5);
    item->setTemplate(&flat);
    // Setting a template rebuilds the cells at once: five rows of two columns.
    EXPECT_EQ(item->cells().size(), 10u);
    EXPECT_EQ(item->cells().front().place.columnSpan, 1);
}

TEST_F(BoxFixture, EveryShapeHasAnOutlineAndDiagonalsFollowProgress) {
    for (int shape = 1; shape <= 8; ++shape) {
        SCOPED_TRACE(shape);
        CNetworkDiagramRenderInfo style(false);
        style.setBorderShape(shape);
        auto item = box(1, &style);
        EXPECT_GE(item->outline().size(), 4);
        // The middle of the 304 by 126 box is a hit, while (1, 1) is inside the bounding rectangle
        // but outside every outline. The box sits at the origin, so scene and box coordinates
        // agree.
        EXPECT_TRUE(item->containsScenePoint(QPointF(152, 63)));
        EXPECT_FALSE(item->containsScenePoint(QPointF(1, 1)));
        // Links attach at the sides, on or just outside the outline.
        EXPECT_LT(item->leftAnchor().x(), 40);
        // Mirrors the left limit: 304 - 40 = 264.
        EXPECT_GT(item->rightAnchor().x(), 264);
        EXPECT_FALSE(item->outline().containsPoint(item->leftAnchor() - QPointF(0.5, 0), Qt::OddEvenFill));
        EXPECT_FALSE(item->outline().containsPoint(item->rightAnchor() + QPointF(0.5, 0), Qt::OddEvenFill));
    }
    struct Case {
        int percent;
        bool progress, complete;
    };
    // The values on either side of each switch: the first diagonal appears from 1 percent, the
    // second only at 100.
    for (const Case &c : {Case{0, false, false}, Case{1, true, false}, Case{99, true, false}, Case{100, true, true}}) {
        SCOPED_TRACE(c.percent);
        doc.engine().editTaskPercentComplete(ids[1], c.percent);
        doc.settle();
        QGraphicsScene scene;
        auto item = box(1);
        scene.addItem(item.get());
        // Lays the box out explicitly, so the diagonals are read after the new percentage has been
        // applied.
        item->relayout();
        EXPECT_EQ(item->progressLine().has_value(), c.progress);
        EXPECT_EQ(item->completeLine().has_value(), c.complete);
        if (c.complete) {
            // The rectangle's own diagonals: they cross in the middle of the box.
            EXPECT_EQ(item->progressLine()->center(), item->completeLine()->center());
        }
        // The scene took ownership in addItem; removing the box leaves the unique_ptr as its only
        // owner.
        scene.removeItem(item.get());
    }
    // A style without shape keeps the marks it had.
    CNetworkDiagramRenderInfo none(false);
    // Dig is still at 100 percent from the last case. The first layout uses the default shape and
    // creates the marks; then the shape becomes 0 on the same style object, and the next layout
    // empties the outline but leaves the progress line.
    auto item = box(1);
    item->setStyleAndRelayout(&none);
    none.setBorderShape(0);
    item->relayout();
    EXPECT_TRUE(item->outline().isEmpty());
    EXPECT_TRUE(item->progressLine().has_value());
}

TEST_F(BoxFixture, OutlineButtonOnlyForSummariesWhileShown) {
    auto summary = box(0);
    auto leaf = box(1);
    // Kept as the reference picture, to be compared with the collapsed state below.
    QImage expanded = picture(*summary);
    ASSERT_FALSE(summary->outlineButtonRect().isEmpty());
    const QRectF button = summary->outlineButtonRect();
    // The button hangs outside the outline, its bottom right corner on the outline's first point.
    EXPECT_EQ(button.bottomRight(), summary->outline().first());
    EXPECT_TRUE(summary->hitsOutlineButton(button.center()));
    // The button counts as part of the box in hit tests although it lies outside the outline.
    EXPECT_TRUE(summary->containsScenePoint(button.center()));
    picture(*leaf);
    EXPECT_TRUE(leaf->outlineButtonRect().isEmpty());
    task(0)->SetExpanded(false);
    EXPECT_NE(picture(*summary), expanded);  // Plus instead of Minus
    task(0)->SetExpanded(true);
    // No new layout or paint follows: both hit tests read the flag directly, so the old button
    // place stops responding at once.
    outlineSymbols = false;
    EXPECT_FALSE(summary->hitsOutlineButton(button.center()));
    EXPECT_FALSE(summary->containsScenePoint(button.center()));
    // Rubber bands: none without area; one over a corner of the outline hits.
    EXPECT_FALSE(leaf->intersectsSceneRect(QRectF(100, 50, 0, 40)));
    EXPECT_FALSE(leaf->intersectsSceneRect(QRectF(100, 50, 40, 0)));
    EXPECT_TRUE(leaf->intersectsSceneRect(QRectF(-20, -20, 40, 40)));
    // This band ends at (5, 5), inside the bounding rectangle but short of the outline, while the
    // one above reaches (20, 20) and crosses its corner.
    EXPECT_FALSE(leaf->intersectsSceneRect(QRectF(-20, -20, 25, 25)));
}

TEST_F(BoxFixture, GridLinesFollowTheStyleAndTheSpans) {
    CNetworkDiagramRenderInfo style(false);
    // A white fill leaves the pen as the only source of blue pixels.
    style.setGradientColors(QColor(Qt::white), QColor(Qt::white));
    style.setPenColor(QColor(0, 0, 255));
    style.setTextColor(QColor(Qt::white));  // texts drawn invisible: only lines count
    auto item = box(1, &style);
    const QRectF table = item->tableRect();
    // Counts the blue rows down a column of pixels and the blue columns along a row.
    auto blueRows = [&](const QImage &image, int x) {
        // Counts pixels, which equals the number of lines only because each line is one pixel
        // thick.
        int count = 0;
        for (int y = int(table.top()); y < int(table.bottom()); ++y)
            count += image.pixelColor(x, y) == QColor(0, 0, 255);
        return count;
    };
    auto blueColumns = [&](const QImage &image, int y) {
        int count = 0;
        // Two pixels at each end are left out, so the table's edges do not count as column lines.
        for (int x = int(table.left()) + 2; x < int(table.right()) - 2; ++x)
            count += image.pixelColor(x, y) == QColor(0, 0, 255);
        return count;
    };
    // A quarter of the table's width keeps the scan inside the left column, away from the line
    // between the columns.
    const int leftX = int(table.left() + table.width() / 4);
    // Rows repeat every 19 pixels, so these two offsets hit the middle of the second row and the
    // upper part of the merged cell, which starts at 57.
    const int rowTwo = int(table.top() + 19 + 9);
    const int rowFour = int(table.top() + 57 + 9);
    // Horizontal lines: under rows 0, 1 and 2; none under the spanning cell.
    QImage image = picture(*item);
    EXPECT_EQ(blueRows(image, leftX), 3);
    EXPECT_EQ(blueColumns(image, rowTwo), 0);
    // The box reads the style while painting, so changing it needs only a new picture and no new
    // layout.
    style.setShowHorizontalLines(false);
    style.setShowVerticalLines(true);
    image = picture(*item);
    EXPECT_EQ(blueRows(image, leftX), 0);
    EXPECT_EQ(blueColumns(image, rowTwo), 1);   // between two cells
    EXPECT_EQ(blueColumns(image, rowFour), 0);  // a cell over both columns
}

TEST_F(BoxFixture, OneTableForThreeSelectedBoxes) {
    QGraphicsScene scene;
    CNetworkBoxTable table;
    // Declared after scene and table, so the boxes are destroyed before both.
    std::vector<std::unique_ptr<CNetworkGraphTaskItem>> boxes;
    for (int i = 1; i <= 3; ++i) {
        boxes.push_back(box(i));
        boxes.back()->setTable(&table);
        boxes.back()->setGridPosition(i, 1);
        scene.addItem(boxes.back().get());
    }
    // The boxes are selected in turn and the table moves along, ending at the last one, which is
    // Cure (boxes[2], task 3).
    for (auto &item : boxes)
        item->setSelectedState(true, true);
    // Counts embedded widgets in the whole scene, children included, to show that the selected
    // boxes do not each get one.
    int tables = 0;
    for (QGraphicsItem *item : scene.items())
        tables += dynamic_cast<QGraphicsProxyWidget *>(item) != nullptr;
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(table.box(), boxes[2].get());
    EXPECT_EQ(table.proxy()->parentItem(), boxes[2].get());
    EXPECT_EQ(table.proxy()->zValue(), 4);
    EXPECT_EQ(table.model()->task, task(3));
    EXPECT_EQ(table.model()->data(table.model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Cure"));
    EXPECT_EQ(table.table()->rowSpan(3, 0), 2);
    EXPECT_EQ(table.table()->columnSpan(0, 0), 2);
    // As a child of the box, the proxy is placed in box coordinates, so the grid position does not
    // enter here.
    EXPECT_EQ(table.proxy()->pos(), boxes[2]->tableRect().topLeft());
    // Its rows lie on the box's painted cells, the last one ending with the table's area.
    for (const CBaseNetworkGraphTaskItem::Cell &cell : boxes[2]->cells())
        EXPECT_EQ(table.table()->rowViewportPosition(cell.row), cell.rect.top()) << cell.row;
    const int last = table.model()->rowCount() - 1;
    EXPECT_EQ(table.table()->rowViewportPosition(last) + table.table()->rowHeight(last),
              int(boxes[2]->tableRect().height()));
    // Losing the table to another box does not deselect a box.
    EXPECT_TRUE(boxes[0]->itemSelected());
    // A click on a cell selects it in the table.
    EXPECT_TRUE(table.selectCellAt(boxes[2]->tableRect().topLeft() + QPointF(200, 25)));
    // Offset 25 falls in row 1, which runs from 19 to 37, and 200 is past the middle of the table,
    // so column 1.
    EXPECT_EQ(table.table()->currentIndex(), table.model()->index(1, 1));
    // Deselecting the box with the table takes the table off; deleting a box that carries it too.
    boxes[2]->setSelectedState(false, false);
    EXPECT_EQ(table.box(), nullptr);
    // The proxy itself survives and only leaves the scene, ready for the next box.
    EXPECT_EQ(table.proxy()->scene(), nullptr);
    // This box was still selected, so it is deselected first; selecting it again then brings the
    // table over.
    boxes[1]->setSelectedState(false, false);
    boxes[1]->setSelectedState(true, true);
    EXPECT_EQ(table.box(), boxes[1].get());
    // Qt deletes child items with their parent, and the proxy was a child of this box. The table
    // must not go on naming the destroyed box.
    boxes[1].reset();
    EXPECT_EQ(table.box(), nullptr);
}

TEST_F(BoxFixture, PicturesOfTheEightShapesWithConnectors) {
    QGraphicsScene scene;
    CNetworkDiagramChartRenderInfo chart;
    std::vector<std::unique_ptr<CNetworkDiagramRenderInfo>> styles;
    std::vector<std::unique_ptr<CNetworkGraphTaskItem>> boxes;
    for (int shape = 1; shape <= 8; ++shape) {
        // The flag is true for shapes 3 and 6. Holding the styles by pointer keeps their addresses
        // valid for the boxes while the vector grows.
        styles.push_back(std::make_unique<CNetworkDiagramRenderInfo>(shape % 3 == 0));
        styles.back()->setBorderShape(shape);
        // The remainder cycles through the four tasks, so shapes 4 and 8 show the summary Phase.
        boxes.push_back(box(shape % 4, styles.back().get()));
        // Four boxes to a row: shape 4 goes to column 4, row 1, and shape 5 to column 1, row 2.
        boxes.back()->setGridPosition((shape - 1) % 4 + 1, (shape - 1) / 4 + 1);
        scene.addItem(boxes.back().get());
    }
    std::vector<std::unique_ptr<CSceneNeedleEx>> links;
    for (int i = 0; i + 1 < 8; ++i) {
        CBaseNetworkGraphTaskItem *from = boxes[size_t(i)].get();
        // The last box of the first row links to the one below it, index 7, instead of running
        // back to column 1. Only the first link is a child link.
        CBaseNetworkGraphTaskItem *to = boxes[size_t(i == 3 ? 7 : i + 1)].get();
        links.push_back(std::make_unique<CSceneNeedleEx>(&scene, &chart, from, to, i == 0));
        // Anchors are in box coordinates, but a route takes scene points.
        links.back()->route(from->pos() + from->rightAnchor(), to->pos() + to->leftAnchor(), 30);
    }
    // One pixel per scene unit, so scene positions can be used as pixel positions in the checks
    // below.
    QImage image(4 * 364, 2 * 186, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 4 * 364, 2 * 186));
    // Finishes painting before the image is saved and read.
    painter.end();
    // The picture is written only when the variable names a directory; the checks below do not
    // depend on it.
    if (const QByteArray dir = qgetenv("KVT_NETWORK_GRABS"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/network-shapes.png"));
    // Every box is filled with its style's colours, and the first connector is red (a child link).
    for (const auto &item : boxes) {
        const QPoint middle = (item->pos() + QPointF(152, 20)).toPoint();
        EXPECT_NE(image.pixelColor(middle), QColor(Qt::white)) << item->style()->borderShape();
    }
    const QPointF start = boxes[0]->pos() + boxes[0]->rightAnchor();
    // Four pixels past the anchor is still on the first straight stretch, since a route with step
    // 30 runs 15 before it turns.
    EXPECT_EQ(image.pixelColor((start + QPointF(4, 0)).toPoint()), QColor(Qt::red));
    for (auto &item : boxes)
        scene.removeItem(item.get());
}
