// Copy of table selections as tab-separated text and paste of spreadsheet text into a table.

#include "ui/TableCopyPaste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <set>

namespace {

// A table of texts; rows listed in lockedRows may not be overwritten.
struct Table : ITableRowInsert {
    QStandardItemModel model;
    QTableView view;
    std::set<int> lockedRows;
    QList<std::pair<int, int>> inserted;  // (row, count)

    Table(int rows, int columns) : model(rows, columns) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        view.setModel(&model);
    }
    QString text(int row, int column) const { return model.index(row, column).data().toString(); }
    QModelIndex at(int row, int column) const { return model.index(row, column); }

    bool insertRows(int row, int count) override {
        inserted << std::make_pair(row, count);
        return model.insertRows(row, count);
    }
    int logicalRow(int visualRow) const override { return visualRow < model.rowCount() ? visualRow : -1; }
    int visualRow(int row) const override { return row; }
    int logicalColumn(int visualColumn) const override { return view.horizontalHeader()->logicalIndex(visualColumn); }
    int visualColumn(int column) const override { return view.horizontalHeader()->visualIndex(column); }
    bool canOverwriteRow(int row) const override { return !lockedRows.count(row); }
};

void setCells(Table &table, const QList<std::pair<std::pair<int, int>, const char *>> &cells) {
    for (const auto &cell : cells)
        table.model.setData(table.at(cell.first.first, cell.first.second), QString::fromLatin1(cell.second));
}

TEST(TableCopy, SelectionsToText) {
    Table table(3, 3);
    setCells(table, {{{0, 0}, "A"}, {{0, 1}, "B"}, {{1, 0}, "C"}, {{1, 1}, "D"}, {{2, 0}, "E"}});
    EXPECT_EQ(selectionToTabText({table.at(0, 0), table.at(0, 1), table.at(1, 0), table.at(1, 1)}, &table.view),
              QStringLiteral("A\tB\nC\tD"));
    EXPECT_EQ(selectionToTabText({table.at(2, 0), table.at(0, 0)}, &table.view), QStringLiteral("A\n\nE"));
    // The column carries over from the previous cell: (0,1), (1,0), (1,1).
    EXPECT_EQ(selectionToTabText({table.at(0, 1), table.at(1, 0), table.at(1, 1)}, &table.view),
              QStringLiteral("B\nC\tD"));
    // Columns in the order the user sees them.
    table.view.horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(selectionToTabText({table.at(0, 0), table.at(0, 1)}, &table.view), QStringLiteral("B\tA"));

    setCells(table, {{{2, 1}, ""}, {{2, 2}, ""}});
    EXPECT_EQ(selectionToTabText({table.at(2, 1), table.at(2, 2)}, &table.view), QString());
    EXPECT_EQ(selectionToTabText({table.at(0, 0)}, nullptr), QString());
}

TEST(TableCopy, RowsColumnsAndText) {
    Table table(3, 3);
    const QModelIndexList indexes{table.at(2, 1), table.at(0, 1), table.at(2, 0), QModelIndex()};
    EXPECT_EQ(rowsOfIndexes(indexes), (std::set<int>{0, 2}));
    EXPECT_EQ(columnsOfIndexes(indexes), (std::set<int>{0, 1}));
    EXPECT_TRUE(rowsOfIndexes({}).empty());
    EXPECT_TRUE(anyIndexHasText(indexes));
    EXPECT_FALSE(anyIndexHasText({}));
    EXPECT_FALSE(anyIndexHasText({QModelIndex()}));
}

// Text as a spreadsheet puts it on the clipboard: cells split by tabs, every row ended by a line
// break, empty cells kept.
const QString spreadsheetText = QStringLiteral("Design\t5\t\nBuild\t12\tcritical\nTest\t3\t\n");

TEST(TablePaste, SpreadsheetTextFillsCellsWithoutExtraRow) {
    Table table(5, 4);
    QApplication::clipboard()->setText(spreadsheetText);
    ASSERT_TRUE(pasteClipboardIntoTable(&table.view, &table, 1, 1));
    EXPECT_TRUE(table.inserted.isEmpty());
    EXPECT_EQ(table.text(1, 1), QStringLiteral("Design"));
    EXPECT_EQ(table.text(1, 2), QStringLiteral("5"));
    EXPECT_EQ(table.text(1, 3), QString());  // an empty cell is pasted as empty
    EXPECT_EQ(table.text(2, 3), QStringLiteral("critical"));
    EXPECT_EQ(table.text(3, 1), QStringLiteral("Test"));
    // The line break after the last row neither blanks the next row's cell nor adds a row.
    EXPECT_EQ(table.text(4, 1), QStringLiteral("r4c1"));
    EXPECT_EQ(table.model.rowCount(), 5);
    EXPECT_EQ(table.text(1, 0), QStringLiteral("r1c0"));
}

TEST(TablePaste, SkippingEmptyCellsLeavesThemAsTheyAre) {
    Table table(5, 4);
    QApplication::clipboard()->setText(QStringLiteral("A\t\tC"));
    ASSERT_TRUE(pasteClipboardIntoTable(&table.view, &table, 1, 0, true));
    EXPECT_EQ(table.text(1, 0), QStringLiteral("A"));
    EXPECT_EQ(table.text(1, 1), QStringLiteral("r1c1"));  // between two tabs: not cleared
    EXPECT_EQ(table.text(1, 2), QStringLiteral("C"));
}

TEST(TablePaste, LockedRowMakesRoomAtTheTargetRow) {
    Table table(4, 2);
    table.lockedRows = {2};
    QApplication::clipboard()->setText(QStringLiteral("a\nb\nc\n"));
    ASSERT_TRUE(pasteClipboardIntoTable(&table.view, &table, 0, 0));
    ASSERT_EQ(table.inserted.size(), 1);
    EXPECT_EQ(table.inserted[0], std::make_pair(0, 1));
    EXPECT_EQ(table.model.rowCount(), 5);
    EXPECT_EQ(table.text(0, 0), QStringLiteral("a"));
    EXPECT_EQ(table.text(2, 0), QStringLiteral("c"));
    EXPECT_EQ(table.text(3, 0), QStringLiteral("r2c0"));  // the old rows moved down
}

TEST(TablePaste, CellsBeyondTheLastColumnAreSkippedAndCrLfIsOneBreak) {
    Table table(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\tz\r\n"));
    ASSERT_TRUE(pasteClipboardIntoTable(&table.view, &table, 0, 1));
    EXPECT_EQ(table.text(0, 0), QStringLiteral("r0c0"));
    EXPECT_EQ(table.text(0, 1), QStringLiteral("x"));
    EXPECT_EQ(table.text(1, 1), QStringLiteral("r1c1"));
}

TEST(TablePaste, RefusedTargets) {
    Table table(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_FALSE(pasteClipboardIntoTable(&table.view, &table, 0, 2));  // column count
    EXPECT_FALSE(pasteClipboardIntoTable(&table.view, &table, 2, 0));  // row count
    EXPECT_FALSE(pasteClipboardIntoTable(&table.view, &table, -1, 0));
    EXPECT_FALSE(pasteClipboardIntoTable(&table.view, nullptr, 0, 0));
    EXPECT_FALSE(pasteClipboardIntoTable(nullptr, &table, 0, 0));
    QApplication::clipboard()->clear();
    EXPECT_FALSE(pasteClipboardIntoTable(&table.view, &table, 0, 0));
    EXPECT_EQ(table.text(0, 0), QStringLiteral("r0c0"));
}

}  // namespace
