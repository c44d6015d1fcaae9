// The table delegates over a task table of a real document: one editor at a time, the closing
// signals, the route of a failed write (also a deferred one), the outline symbols, and how cells
// are painted (read-only grey, the task tables' text band).

#include "CellEditingFixture.h"

#include "ui/ExpandCollapseBitmaps.h"
#include "ui/MainFrame.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace kvt::test;

namespace {

TEST_F(CellEditingTest, OneEditorAtATime) {
    QSignalSpy begun(delegate, &CBaseDelegate::beginInplaceEdit);
    QWidget *first = open(1, NameColumn);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(begun.count(), 1);
    view->edit(cell(2, NameColumn));
    EXPECT_EQ(delegate->currentEditor(), first);
    EXPECT_EQ(delegate->editedIndex(), cell(1, NameColumn));
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate->createEditor(view->viewport(), option, cell(3, NameColumn)), nullptr);
    EXPECT_EQ(begun.count(), 1);
}

TEST_F(CellEditingTest, EscapeRevertsAndReturnWritesOnce) {
    QSignalSpy closed(delegate, &CBaseDelegate::editorClosed);
    QWidget *editor = open(1, NameColumn);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.takeFirst().first().toBool());
    EXPECT_EQ(model->writes, 0);

    auto *line = qobject_cast<QLineEdit *>(open(1, NameColumn));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Design"));
    QTest::keyClick(line, Qt::Key_Return);
    settle();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.takeFirst().first().toBool());
    EXPECT_EQ(model->writes, 1);
    EXPECT_EQ(doc.task(1)->GetName(), QStringLiteral("Design"));
    EXPECT_EQ(delegate->currentEditor(), nullptr);
}

TEST_F(CellEditingTest, FailedWritesAreShownAndTheEditorReopens) {
    DelayedCallRunner deferred;
    for (const bool defer : {false, true}) {
        boxes.sink->shown.clear();
        model->failWith = defer ? QStringLiteral("later refusal") : QStringLiteral("refused \xc3\xa9");
        model->deferWrites = defer;
        auto *line = qobject_cast<QLineEdit *>(open(2, NameColumn));
        ASSERT_NE(line, nullptr);
        line->setText(QStringLiteral("Build"));
        QTest::keyClick(line, Qt::Key_Return);
        settle();
        ASSERT_EQ(boxes.shown().size(), 1) << defer;
        EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Message: ") + model->failWith);
        EXPECT_EQ(boxes.shown().first().icon, QMessageBox::Warning);
        ASSERT_NE(delegate->currentEditor(), nullptr) << defer;  // reopened on the same cell
        EXPECT_EQ(delegate->editedIndex(), cell(2, NameColumn));
        EXPECT_EQ(doc.task(2)->GetName(), QStringLiteral("B"));
        QTest::keyClick(delegate->currentEditor(), Qt::Key_Escape);
        settle();
    }
    // A deferred write that succeeds changes the task and shows nothing.
    boxes.sink->shown.clear();
    model->failWith.clear();
    auto *line = qobject_cast<QLineEdit *>(open(2, NameColumn));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Build"));
    QTest::keyClick(line, Qt::Key_Return);
    settle();
    LiveDocument::settle();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(doc.task(2)->GetName(), QStringLiteral("Build"));
}

COutliningData outline(int level, int children, bool expanded = false) {
    COutliningData data;
    data.level = level;
    data.childCount = children;
    data.expanded = expanded;
    return data;
}

TEST_F(CellEditingTest, OutlineSymbolsIndentTwoSymbolWidthsPerLevel) {
    ASSERT_EQ(CExpandCollapseBitmaps::instance()->minus.size(), QSize(9, 9));
    const QRect cellRect(0, 0, 200, 40);
    const struct {
        bool summaryShown;
        int level, children;
        QRect symbol;
        int textLeft;
    } cases[] = {
        {false, 1, 2, QRect(QPoint(0, 4), QPoint(10, 12)), 10},   // symbol at the left edge
        {false, 2, 2, QRect(QPoint(18, 4), QPoint(28, 12)), 28},  // two widths further right
        {false, 2, 0, QRect(QPoint(18, 4), QPoint(28, 12)), 18},  // a leaf takes its symbol's place
        {false, 1, 0, QRect(QPoint(0, 4), QPoint(10, 12)), 0},
        {true, 1, 2, QRect(QPoint(18, 4), QPoint(28, 12)), 28},
        {true, 0, 3, QRect(QPoint(0, 4), QPoint(10, 12)), 10},
    };
    for (const auto &c : cases) {
        QMetaObject::invokeMethod(delegate, "OnProjectConfigChanged", Q_ARG(QVariant, QVariant(c.summaryShown)),
                                  Q_ARG(QString, QStringLiteral("show_summary_task")));
        EXPECT_EQ(delegate->outlineSymbolRect(cellRect, outline(c.level, c.children)), c.symbol)
            << c.summaryShown << " " << c.level << " " << c.children;
        EXPECT_EQ(delegate->outlineTextRect(cellRect, outline(c.level, c.children)).left(), c.textLeft)
            << c.summaryShown << " " << c.level << " " << c.children;
    }
    QMetaObject::invokeMethod(delegate, "OnProjectConfigChanged", Q_ARG(QVariant, QVariant(false)),
                              Q_ARG(QString, QStringLiteral("show_summary_task")));
    QMetaObject::invokeMethod(delegate, "OnProjectConfigChanged", Q_ARG(QVariant, QVariant(true)),
                              Q_ARG(QString, QStringLiteral("other")));
    EXPECT_FALSE(delegate->showSummaryTask());
}

TEST_F(CellEditingTest, PressOnTheSymbolTogglesTheRow) {
    const QRect rect = view->visualRect(cell(1, NameColumn));
    const QPoint symbol = rect.topLeft() + QPoint(5, 8);
    const bool expanded = doc.task(1)->IsExpanded();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, symbol);
    EXPECT_NE(doc.task(1)->IsExpanded(), expanded);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, symbol);
    EXPECT_NE(doc.task(1)->IsExpanded(), expanded);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, symbol);
    EXPECT_NE(doc.task(1)->IsExpanded(), expanded);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());  // the name, not the symbol
    EXPECT_NE(doc.task(1)->IsExpanded(), expanded);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell(2, NameColumn)).topLeft() + QPoint(5, 8));
    EXPECT_NE(doc.task(1)->IsExpanded(), expanded);  // a leaf has no symbol

    showSymbols = false;  // hidden symbols still toggle
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, symbol);
    EXPECT_EQ(doc.task(1)->IsExpanded(), expanded);
}

// --- painting

// The colour of a pixel in the lower right corner of a cell, clear of its text.
QColor cornerColour(QTableView &table, const QModelIndex &index) {
    const QImage image = table.viewport()->grab().toImage();
    const QRect rect = table.visualRect(index);
    return image.pixelColor(rect.bottomRight() - QPoint(3, 3));
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        cells.setRowCount(2);
        cells.setColumnCount(2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                cells.setItem(row, column, new QStandardItem(QStringLiteral("1234567890123456789")));
        cells.item(0, 1)->setEditable(false);
        cells.item(1, 1)->setEditable(false);
        cells.item(1, 1)->setBackground(QColor(255, 0, 0));
        table.setItemDelegate(delegate);
        table.setModel(&cells);
        table.resize(400, 200);
        table.show();
    }

    QStandardItemModel cells;
    QTableView table;
    CSimpleTableDelegate *delegate = new CSimpleTableDelegate(&table);
};

TEST_F(PaintTest, ReadOnlyCellsAreGreyUnlessColouredOrUnmarked) {
    const QColor grey(224, 224, 224);
    EXPECT_NE(cornerColour(table, cells.index(0, 0)), grey);
    EXPECT_EQ(cornerColour(table, cells.index(0, 1)), grey);
    EXPECT_EQ(cornerColour(table, cells.index(1, 1)), QColor(255, 0, 0));
    delegate->setOptions(CBaseDelegate::HighlightSelection);
    EXPECT_NE(cornerColour(table, cells.index(0, 1)), grey);
    setUpdatesLockedFlag(true);
    EXPECT_EQ(cornerColour(table, cells.index(0, 0)), grey);
    setUpdatesLockedFlag(false);
}

// The rows of the cell that hold dark (text) pixels, relative to the cell's top.
std::pair<int, int> inkRows(QTableView &table, const QModelIndex &index) {
    const QImage image = table.viewport()->grab().toImage();
    const QRect rect = table.visualRect(index).adjusted(1, 1, -1, -1);
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = y - rect.top() + 1;
                last = y - rect.top() + 1;
                break;
            }
    return {first, last};
}

TEST_F(CellEditingTest, TaskTablesKeepTheTextInTheTopBandPlainTablesCentreIt) {
    view->verticalHeader()->setDefaultSectionSize(40);
    const auto [top, bottom] = inkRows(*view, cell(2, DurationColumn));
    ASSERT_GE(top, 0);
    EXPECT_LT(bottom, 24);

    QStandardItemModel cells(1, 1);
    cells.setItem(0, 0, new QStandardItem(QStringLiteral("Centred")));
    QTableView plain;
    plain.setItemDelegate(new CSimpleTableDelegate(&plain));
    plain.setModel(&cells);
    plain.verticalHeader()->setDefaultSectionSize(40);
    plain.show();
    const auto [plainTop, plainBottom] = inkRows(plain, cells.index(0, 0));
    ASSERT_GE(plainTop, 0);
    EXPECT_NEAR((plainTop + plainBottom) / 2.0, 20.0, 4.0);
}

}  // namespace
