// The resource graph's cells as painted: the delegate draws exactly what drawing each cell in full
// draws (a label box of the upper scale over every column it spans, the lower scale and value
// cells filled, bordered and with their text), whether it copies cells it drew before or not.

#include "views/timephased/graph/DelegatData.h"
#include "views/timephased/graph/ResourceGraphTableDelegat.h"
#include "views/timephased/graph/ResourceGraphTextCells.h"
#include "ui/TimeScale.h"

#include <QAbstractTableModel>
#include <QPainter>
#include <QPicture>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kvt::test {
namespace {

constexpr int kColumns = 24;
constexpr int kWidth = 24;
// Top to bottom these are the label row, the day row, the bars and the values. cellRect() adds up
// the heights above a row, so row 2 starts at y 30 and row 3 at y 150, ending at 165.
const int kHeights[] = {15, 15, 120, 15};

class GridModel : public QAbstractTableModel {
public:
    GridModel() : cells(4, std::vector<DelegatData>(kColumns)) {}
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 4; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return kColumns; }
    // Roles other than the display role get a default DelegatData, so what grid() filled in
    // reaches the delegate through the display role.
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole)
            return DelegatData().toVariant();
        return cells[size_t(index.row())][size_t(index.column())].toVariant();
    }
    std::vector<std::vector<DelegatData>> cells;
};

// Day columns: labels every seven columns from the third (the first two have none before them),
// one of them longer than its box; day names; bars; values, one empty and one wider than its cell.
GridModel &grid() {
    // One model serves each caller and is filled on the first call. It is handed out by reference,
    // so a test that wrote to it would change what later callers see.
    static GridModel model;
    static bool filled = false;
    if (filled)
        return model;
    filled = true;
    const char *names[] = {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"};
    for (int c = 0; c < kColumns; ++c) {
        for (int row = 0; row < 2; ++row)
            model.cells[size_t(row)][size_t(c)].timeUnit = TimeScaleStep::Day;
        // Columns 2, 9, 16 and 23 get labels. The box of column 23 would run from x 552 to 720,
        // past the last column and the image's edge, so a cut-off box is covered too.
        if (c % 7 == 2)
            model.cells[0][size_t(c)].text = c == 16 ? QStringLiteral("A label much longer than its seven columns of the scale row")
                                                    : QStringLiteral("Mon Jan %1 2027").arg(4 + c);
        model.cells[1][size_t(c)].text = QString::fromLatin1(names[c % 7]);
        DelegatData &bar = model.cells[2][size_t(c)];
        bar.limit = 100;
        bar.scaleMax = 200;
        // The values climb by 9 per column to cover each side of both thresholds: column 11 gives
        // 99, column 12 gives 108 and is over the limit of 100, column 23 gives 207 and is over
        // the scale's maximum of 200.
        bar.value = float(c * 9 % 210);
        model.cells[3][size_t(c)].text = c == 5 ? QString() : c == 7 ? QStringLiteral("123456.7h ")
                                                                       : QStringLiteral("%1% ").arg(c * 9 % 210);
    }
    return model;
}

QRect cellRect(int row, int column) {
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += kHeights[r];
    return QRect(kWidth * column, y, kWidth, kHeights[row]);
}

QPen cellPen() { return QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

// Each cell drawn in full, the way the graph's cells are described: the reference picture.
void referenceCell(QPainter *painter, const GridModel &model, int row, int column,
                   const CResourceGraphTableDelegat &delegate) {
    const QRect rect = cellRect(row, column);
    const DelegatData &data = model.cells[size_t(row)][size_t(column)];
    painter->save();
    painter->setPen(cellPen());
    if (row == 0) {
        painter->setBrush(QBrush(Qt::gray));
        const int span = 7;
        if (!data.text.isEmpty()) {
            painter->drawRect(QRect(rect.x(), rect.y(), kWidth * span, rect.height()));
            painter->drawText(QRect(rect.x() + 5, rect.y(), kWidth * span, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              data.text);
            painter->setPen(QPen(QBrush(Qt::black), 1, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin));
            // The dotted line runs down the height of the painter's window, through the rows
            // below. Cells painted later cover parts of it, so the picture depends on the cell
            // order and both pictures must be painted in the same one.
            painter->drawLine(rect.x(), rect.y(), rect.x(), rect.y() + painter->window().height());
        } else {
            bool found = false;
            // A column without a label looks left for the label whose box covers it and draws that
            // whole box again from its origin. Column 8 finds the label of column 2, six columns
            // back, so x goes from 192 to 48.
            for (int j = column - 1; j >= 0 && j >= column - span && !found; --j) {
                const QString &left = model.cells[0][size_t(j)].text;
                if (left.isEmpty())
                    continue;
                const int x = rect.x() - (column - j) * kWidth;
                painter->drawRect(QRect(x, rect.y(), kWidth * span, rect.height()));
                painter->drawText(QRect(x + 5, rect.y(), kWidth * span, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, left);
                found = true;
            }
            // This is the case of columns 0 and 1, which have no label to their left: a gray box
            // without a border, seven columns wide, which the columns after it paint over.
            if (!found) {
                painter->setPen(Qt::NoPen);
                painter->drawRect(QRect(rect.x(), rect.y(), kWidth * span, rect.height()));
            }
        }
    } else if (row == 2) {
        // For the bar row the reference comes from a second delegate. The comparison therefore
        // shows that bars come out the same on a repeated pass, not how a bar has to look.
        QStyleOptionViewItem option;
        option.rect = rect;
        delegate.paint(painter, option, model.index(row, column));
    } else {
        painter->setBrush(QBrush(row == 1 ? Qt::gray : Qt::white));
        painter->drawRect(rect);
        painter->drawText(rect, Qt::AlignCenter, data.text);
    }
    painter->restore();
}

using CellPainter = std::function<void(QPainter *, int row, int column)>;

// All cells painted by rows (as a table view does) or by columns, on a white image.
QImage paintAll(QImage::Format format, bool byRows, const std::function<void(QPainter *)> &setUp,
                const CellPainter &paintCell) {
    // The cells take 576 by 165 pixels, so the margins leave room for the painter shifted by 7 and
    // 3. Scaled by 1.5 and 1.25 the cells run past the image and are cut off there.
    QImage image(kWidth * kColumns + 30, 200, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    setUp(&painter);
    for (int outer = 0; outer < (byRows ? 4 : kColumns); ++outer)
        for (int inner = 0; inner < (byRows ? kColumns : 4); ++inner)
            paintCell(&painter, byRows ? outer : inner, byRows ? inner : outer);
    return image;
}

TEST(ResourceGraphPaintTest, TheDelegatePaintsWhatDrawingEachCellInFullPaints) {
    const GridModel &model = grid();
    struct Case {
        const char *name;
        QImage::Format format;
        // Runs once on the open painter, before the first cell. The clip covers x 40 to 339 and so
        // cuts through columns 1 and 14, which checks cells that are only partly visible.
        std::function<void(QPainter *)> setUp;
    } cases[] = {
        {"plain image", QImage::Format_ARGB32_Premultiplied, [](QPainter *) {}},
        {"opaque image", QImage::Format_RGB32, [](QPainter *) {}},
        {"shifted painter", QImage::Format_RGB32, [](QPainter *painter) { painter->translate(7, 3); }},
        {"scaled painter", QImage::Format_ARGB32_Premultiplied, [](QPainter *painter) { painter->scale(1.5, 1.25); }},
        {"clipped painter", QImage::Format_ARGB32_Premultiplied,
         [](QPainter *painter) { painter->setClipRect(QRect(40, 0, 300, 180)); }},
    };
    for (const Case &c : cases) {
        // The order decides which neighbour paints over a shared border or a label box, and also
        // which cells the delegate has already drawn when it reaches the next one.
        for (bool byRows : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byRows ? " by rows" : " by columns"));
            CResourceGraphTableDelegat referenceBars;
            const QImage expected = paintAll(c.format, byRows, c.setUp, [&](QPainter *painter, int row, int column) {
                referenceCell(painter, model, row, column, referenceBars);
            });
            // The delegate is new for each case and order but lives through both passes, while
            // each pass paints into a new image. Cells kept from another image format or painter
            // setup can thus not affect the result.
            CResourceGraphTableDelegat delegate;
            for (int pass = 0; pass < 2; ++pass) {  // the second pass copies the cells the first drew
                const QImage painted = paintAll(c.format, byRows, c.setUp, [&](QPainter *painter, int row, int column) {
                    QStyleOptionViewItem option;
                    option.rect = cellRect(row, column);
                    delegate.paint(painter, option, model.index(row, column));
                });
                EXPECT_TRUE(painted == expected) << "pass " << pass;
            }
        }
    }
}

TEST(ResourceGraphPaintTest, TextCellsAreCopiedOnlyOntoRasterImages) {
    CResourceGraphTextCells cells;
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(cellPen());
        // Size, fill and text are the same three times, so these calls leave one kept cell. The
        // white cell below adds the second.
        for (int i = 0; i < 3; ++i)
            cells.paint(&painter, QRect(i * 24, 0, 24, 15), QBrush(Qt::gray), QStringLiteral("Mon"));
        cells.paint(&painter, QRect(0, 20, 24, 15), QBrush(Qt::white), QStringLiteral("Mon"));
        EXPECT_EQ(cells.size(), 2);  // one per fill
        painter.setFont(QFont(painter.font().family(), 17));
        cells.paint(&painter, QRect(0, 20, 24, 15), QBrush(Qt::white), QStringLiteral("Mon"));
        // The count falls to one instead of rising to three: the cells kept for the earlier font
        // are dropped once the painter's font differs.
        EXPECT_EQ(cells.size(), 1);  // another font: drawn again
    }
    CResourceGraphTextCells recorded;
    QPicture picture;
    {
        // A QPicture records drawing commands, not pixels, so the cell has to be drawn directly
        // and nothing is kept. The inner block ends the painter, which completes the recording
        // before it is checked.
        QPainter painter(&picture);
        recorded.paint(&painter, QRect(0, 0, 24, 15), QBrush(Qt::gray), QStringLiteral("Mon"));
    }
    EXPECT_EQ(recorded.size(), 0);
    EXPECT_FALSE(picture.isNull());
}

}  // namespace
}  // namespace kvt::test
