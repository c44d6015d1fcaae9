// The sheet's selection through a new layout of its proxy: the same cells of the same source rows
// stay selected when the rows are sorted anew, rows filtered out leave it, and a change that does
// not go through a proxy keeps the plain handling.

#include "views/sheet/table/SheetSelectionModel.h"

#include <gtest/gtest.h>

#include <QItemSelection>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringList>

#include <functional>

namespace {

constexpr int kRows = 40;
constexpr int kColumns = 20;

// Each row's column 0 holds its source row number (the proxy sorts and filters by it).
void fill(QStandardItemModel &model) {
    model.setRowCount(kRows);
    model.setColumnCount(kColumns);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            model.setData(model.index(row, column), column == 0 ? QVariant(row) : QVariant(row * 100 + column));
}

// The row a cell of the proxy shows, by the number its source row was filled with.
int filledRow(const QModelIndex &index) { return index.sibling(index.row(), 0).data().toInt(); }

// The selected cells as "filled row:column", sorted.
QStringList selectedSourceCells(const QItemSelectionModel &selection) {
    QStringList cells;
    for (const QModelIndex &index : selection.selectedIndexes())
        cells << QStringLiteral("%1:%2").arg(filledRow(index)).arg(index.column());
    cells.sort();
    return cells;
}

class RowFilter : public QSortFilterProxyModel {
public:
    int below = kRows;  // rows from here on are filtered out
    void apply(int first) {
        below = first;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return row < below; }
};

}  // namespace

TEST(SheetSelectionModel, TheSelectionFollowsItsSourceRowsThroughANewLayout) {
    const struct {
        const char *change;
        std::function<void(RowFilter &)> run;
        int rowsLeft;  // selected source rows below this stay selected
    } cases[] = {
        {"sorted descending", [](RowFilter &proxy) { proxy.sort(0, Qt::DescendingOrder); }, kRows},
        {"sorted back", [](RowFilter &proxy) {
             proxy.sort(0, Qt::DescendingOrder);
             proxy.sort(0, Qt::AscendingOrder);
         }, kRows},
        {"invalidated as after a schedule", [](RowFilter &proxy) { proxy.invalidate(); }, kRows},
        {"the last rows filtered out", [](RowFilter &proxy) { proxy.apply(30); }, 30},
        {"the source's own rows sorted anew", [](RowFilter &proxy) {
             static_cast<QStandardItemModel *>(proxy.sourceModel())->sort(0, Qt::DescendingOrder);
         }, kRows},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QStandardItemModel source;
        fill(source);
        RowFilter proxy;
        proxy.setSourceModel(&source);
        proxy.setSortRole(Qt::DisplayRole);
        CSheetSelectionModel selection(&proxy);
        // A block of whole rows, a part of two rows, one cell, and the current cell.
        QItemSelection chosen;
        chosen.select(proxy.index(2, 0), proxy.index(12, kColumns - 1));
        chosen.select(proxy.index(20, 3), proxy.index(21, 6));
        chosen.select(proxy.index(33, 9), proxy.index(33, 9));
        selection.select(chosen, QItemSelectionModel::ClearAndSelect);
        selection.setCurrentIndex(proxy.index(20, 3), QItemSelectionModel::NoUpdate);
        QStringList expected;
        for (const QString &cell : selectedSourceCells(selection))
            if (cell.section(QLatin1Char(':'), 0, 0).toInt() < c.rowsLeft)
                expected << cell;
        ASSERT_EQ(selectedSourceCells(selection).size(), 11 * kColumns + 2 * 4 + 1);

        c.run(proxy);
        EXPECT_EQ(selectedSourceCells(selection), expected);
        EXPECT_EQ(filledRow(selection.currentIndex()), 20);
        EXPECT_EQ(selection.currentIndex().column(), 3);
        // Neighbouring rows with the same columns are one range again.
        EXPECT_LE(selection.selection().size(), 3);
    }
}

TEST(SheetSelectionModel, AModelThatIsNoProxyKeepsThePlainHandling) {
    QStandardItemModel source;
    fill(source);
    CSheetSelectionModel selection(&source);
    selection.select(QItemSelection(source.index(1, 0), source.index(3, kColumns - 1)), QItemSelectionModel::ClearAndSelect);
    source.sort(0, Qt::DescendingOrder);
    // Rows 1 to 3 are now at the places kRows - 4 to kRows - 2.
    EXPECT_EQ(selection.selectedRows().size(), 3);
    for (const QModelIndex &row : selection.selectedRows())
        EXPECT_GE(row.row(), kRows - 4);
}
