// The table view base on a minimal test sheet over a real document, driven offscreen: commands
// and undo texts, keys, the header menus with their undo steps, row numbering with hidden rows,
// the stored layout (save, reopen, restore; damaged blobs), outline symbols, the scroll-bar
// setting and the row header's heights. Pictures go to the build folder's shots/.

#include "SheetDocumentFixture.h"
#include "TestSheet.h"
#include "TestSupport.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "tests/support/RecordingSinks.h"
#include "ui/CommandIds.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "views/sheet/table/BaseViewVerticalHeader.h"
#include "views/sheet/table/ViewStateStream.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSignalMapper>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Works a CTestSheet on a document in a temporary folder through commands, keys, mouse events sent
// to the headers and direct calls. The outcome is read back from the header sections, the models
// and the document's undo stack, whose count and texts show whether a change was recorded and as
// what. The layout tests take a longer path: change the sheet, write its state with
// saveViewState(), save and reopen the document, build a new sheet and call restoreViewState().
// The sheet works on the document through a plain pointer, so wherever both are replaced the sheet
// goes first.
constexpr int NameType = 0x0003, DurationType = 0x0018, StartType = 0x0016;

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file(QStringLiteral("plan.kvt"));
        document = sheetDocumentFromSql(path, QString::fromUtf8(kSheetPlanSql));
        sheet = makeSheet(document.get());
    }
    // The sheet goes first, then the undo steps are deleted while their document still exists,
    // then the document itself.
    void TearDown() override {
        sheet.reset();
        if (document)
            document->GetUndoStack()->clear();
        document.reset();
    }

    // Without the proxy the view sits directly on the task model. The events are handled here so
    // that callers get a sheet whose layout has settled; the caller owns it and has to drop it
    // before the document.
    std::unique_ptr<CTestSheet> makeSheet(IDocument *doc, bool withProxy = true) {
        auto view = std::make_unique<CTestSheet>(withProxy);
        view->initView(&frame, doc);
        view->resize(900, 500);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // This and columns() look up the current object at each call, so they stay right after a test
    // has replaced document and sheet. A reference kept from them does not.
    QUndoStack &undo() { return *document->GetUndoStack(); }
    CBaseTableViewHeader &columns() { return *sheet->columnHeader(); }
    int column(int type) const { return sheet->taskModel->columns().positionOf(type); }
    // Builds the index in the model the view shows, which is the proxy when there is one. A
    // refresh can make an index outdated, so tests ask for the cell again after a change.
    QModelIndex cell(int row, int type) const { return sheet->model()->index(row, column(type)); }
    void saveShot(QWidget &widget, const QString &name) {
        QDir().mkpath(QStringLiteral("shots"));
        widget.grab().save(QStringLiteral("shots/%1.png").arg(name));
    }

    TempDir dir;
    QString path;
    CTestCallDispatcher dispatcher;
    // Takes the message boxes in place of a user, so that a warning can be examined and does not
    // hold up the test.
    MessageBoxRecorder boxes;
    CTestFrame frame;
    std::shared_ptr<CBaseDocument> document;
    // Declared last and so destroyed first, before the document and frame it points to.
    std::unique_ptr<CTestSheet> sheet;
};

// --- binding and commands ---------------------------------------------------------------------------

TEST_F(TableViewTest, BindsModelProxyHeadersAndContextMenu) {
    ASSERT_NE(sheet->taskModel, nullptr);
    ASSERT_NE(sheet->proxy, nullptr);
    // The view shows the proxy, while column settings and cell formats are asked of the task model
    // behind it. Tests use both, so it matters which one a call goes to.
    EXPECT_EQ(sheet->tableModel(), sheet->taskModel);
    EXPECT_EQ(sheet->proxyModel(), sheet->proxy);
    EXPECT_EQ(sheet->model(), sheet->proxy);
    EXPECT_EQ(columns().columnContainer(), &sheet->taskModel->columns());
    EXPECT_TRUE(qobject_cast<CObjectsViewVerticalHeader *>(sheet->verticalHeader()));
    // Later tests count on these two heights: 25 for an untouched row and 150 as the limit for a
    // dragged or fitted one.
    EXPECT_EQ(sheet->verticalHeader()->defaultSectionSize(), 25);
    EXPECT_EQ(qobject_cast<CBaseViewVerticalHeader *>(sheet->verticalHeader())->maxRowHeight(), 150);
    // Entry table: Ind., Name, Duration, Start, Finish and three more; default widths applied.
    EXPECT_EQ(sheet->columnWidth(column(NameType)), 170);
    EXPECT_GE(sheet->columnWidth(column(StartType)), 140);  // wider when its dates need it
    // A column outside the active table stays in the model with its own position and is merely
    // hidden; the tests below use this one as their hidden column.
    EXPECT_TRUE(sheet->isColumnHidden(column(0x1011)));  // a Cost column

    // Entries are compared by object name, which holds the command id, so the check does not
    // depend on the displayed text.
    QStringList menu;
    for (QAction *action : sheet->contextMenu()->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(menu, (QStringList{CommandId::Edit_Cut, CommandId::Edit_Copy, CommandId::Edit_Paste, "-",
                                 CommandId::Insert_Rows, CommandId::Delete_Rows}));
    // The View_Settings row exists and a second bind of the class is harmless.
    auto second = makeSheet(document.get());
    // Counts the rows stored for this view class; a bind that inserted one every time would give 2
    // here.
    EXPECT_EQ(SelectScalarValue(document->GetStorage(),
                                QStringLiteral("SELECT COUNT(*) FROM View_Settings WHERE View_ID = '%1'")
                                    .arg(CTestSheet::Id.toString()))
                  .toInt(),
              1);
    saveShot(*sheet, QStringLiteral("table_view_sheet"));
}

TEST_F(TableViewTest, CommandTableAnswersAndRuns) {
    const QString copy = CommandId::Edit_Copy, settings = CommandId::Format_Column_Views,
                  all = CommandId::Edit_Select_All, outline = CommandId::ShowHide_Outline_Symbols;
    // Copy needs a selection, so it is refused now and accepted after Select All. The column
    // settings and Select All do not need one.
    EXPECT_FALSE(sheet->isAcceptable(copy));
    EXPECT_TRUE(sheet->isAcceptable(settings));
    EXPECT_TRUE(sheet->isAcceptable(all));
    EXPECT_FALSE(sheet->isAcceptable(QString::fromLatin1(CommandId::Edit_Find)));  // the sheets register it
    sheet->execute(all, {});
    EXPECT_EQ(sheet->selectionModel()->selectedRows().size(), sheet->model()->rowCount());
    EXPECT_TRUE(sheet->isAcceptable(copy));
    sheet->clearSelection();

    // Outline symbols: an undo step; the checked state follows the property.
    EXPECT_TRUE(sheet->isChecked(outline));
    sheet->execute(outline, {});
    // index() is the place of the next step to redo, so the step just done is the one before it.
    EXPECT_EQ(undo().text(undo().index() - 1), QStringLiteral("Hide outline symbols"));
    EXPECT_FALSE(sheet->isChecked(outline));
    sheet->execute(outline, {});
    EXPECT_TRUE(sheet->isChecked(outline));
    // The two commands went from shown to hidden and back to shown, so the first undo lands on
    // hidden and the second on shown.
    undo().undo();
    EXPECT_FALSE(sheet->isChecked(outline));
    undo().undo();
    EXPECT_TRUE(sheet->isChecked(outline));
    // Another document's window is not touched.
    CTestSheet other;
    auto otherDocument = sheetDocumentFromSql(dir.file(QStringLiteral("other.kvt")), QString::fromUtf8(kSheetPlanSql));
    other.initView(&frame, otherDocument.get());
    // Both sheets share one frame and differ in their document, so a step that reached sheets by
    // their frame or class would show up in the other one.
    sheet->execute(outline, {});
    EXPECT_TRUE(other.isShowHideOutlineSyms());
    EXPECT_FALSE(sheet->isShowHideOutlineSyms());
}

TEST_F(TableViewTest, InsertChecksAdjacencyAndDeleteKeepsDates) {
    // Selects single Name cells and not whole rows, in the order given. The old selection is
    // cleared first because Select only adds.
    auto selectRows = [&](std::initializer_list<int> rows) {
        sheet->clearSelection();
        for (int row : rows)
            sheet->selectionModel()->select(cell(row, NameType), QItemSelectionModel::Select);
    };
    selectRows({3, 4, 6});
    // Called by name, so a renamed slot is not noticed by the compiler; invokeMethod() would
    // return false at run time and the count of boxes below would fail.
    QMetaObject::invokeMethod(sheet.get(), "OnInsert");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("This operation can be performed only on selections that are adjacent to each other."));
    EXPECT_EQ(boxes.shown().at(0).icon, QMessageBox::Warning);
    EXPECT_TRUE(sheet->inserted.isEmpty());
    // The rows are picked out of order on purpose. Rows 3 to 5 are still one block, recorded as
    // first row 3 and count 3.
    selectRows({5, 3, 4});
    QMetaObject::invokeMethod(sheet.get(), "OnInsert");
    EXPECT_EQ(sheet->inserted, (QList<QPair<int, int>>{{3, 3}}));

    // Delete with cells: a format is cleared everywhere, Start keeps its value, Name is emptied.
    const QModelIndex start = cell(5, StartType), name = cell(5, NameType);
    sheet->model()->setData(start, QColor(Qt::red), Qt::BackgroundRole);
    ASSERT_TRUE(sheet->taskModel->hasCellFormat(5, column(StartType)));
    // The text is copied now because the delete refreshes the model, after which this index can no
    // longer be relied on.
    const QString startText = start.data().toString();
    sheet->clearSelection();
    sheet->selectionModel()->select(start, QItemSelectionModel::Select);
    sheet->selectionModel()->select(name, QItemSelectionModel::Select);
    const int steps = undo().count();
    QTest::keyClick(sheet.get(), Qt::Key_Delete);
    QCoreApplication::processEvents();  // the deferred cell write
    EXPECT_FALSE(sheet->taskModel->hasCellFormat(5, column(StartType)));
    EXPECT_EQ(cell(5, StartType).data().toString(), startText);  // the refresh made new indexes
    EXPECT_TRUE(cell(5, NameType).data().toString().isEmpty());
    // Checks that the delete can be undone without fixing how many steps it takes.
    EXPECT_GT(undo().count(), steps);
    EXPECT_TRUE(sheet->deleted.isEmpty());

    // Whole rows go to deleteRows and nothing is cleared.
    sheet->selectRow(6);
    const QString six = cell(6, NameType).data().toString();
    QTest::keyClick(sheet.get(), Qt::Key_Delete);
    // The recorded 1 is the number of rows, as the row selected is number 6.
    EXPECT_EQ(sheet->deleted, QList<int>{1});
    EXPECT_EQ(cell(6, NameType).data().toString(), six);
    EXPECT_FALSE(sheet->selectionModel()->hasSelection());
}

TEST_F(TableViewTest, KeysStartEditingAndSliderAppendsOneRow) {
    // F2 edits the current cell, so one has to be set first.
    sheet->setCurrentIndex(cell(1, NameType));
    QTest::keyClick(sheet.get(), Qt::Key_F2);
    EXPECT_TRUE(sheet->isEditing());
    // Escape goes to the editor, which has the focus while a cell is being edited, and not to the
    // sheet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isEditing());

    const int rows = sheet->model()->rowCount();
    QScrollBar *bar = sheet->verticalScrollBar();
    // Reaching the end of the bar appends a row, and that in turn moves the end further down.
    bar->setValue(bar->maximum());
    EXPECT_EQ(sheet->model()->rowCount(), rows + 1);
    // Moving away from the end adds nothing. It also makes the next setValue() a real change,
    // since a slider stays silent when it is given the value it already has.
    bar->setValue(bar->maximum() - 3);
    EXPECT_EQ(sheet->model()->rowCount(), rows + 1);
    bar->setValue(bar->maximum());
    EXPECT_EQ(sheet->model()->rowCount(), rows + 2);
}

// --- rows -----------------------------------------------------------------------------------------

TEST_F(TableViewTest, RowNumbersSkipHiddenRows) {
    sheet->setRowHidden(2, true);
    // With row 2 hidden, the model rows 0, 1, 3, 4 are numbered 0, 1, 2, 3, so model row 3 is
    // visual row 2 and the hidden row has no number.
    EXPECT_EQ(sheet->visualRow(3), 2);
    EXPECT_EQ(sheet->logicalRow(2), 3);
    EXPECT_EQ(sheet->visualRow(2), -1);
    const int rows = sheet->model()->rowCount();
    // One hidden row leaves rows - 1 numbers, counted from 0 to rows - 2, so this number is past
    // the last one. A model row past the end gives -1 as well.
    EXPECT_EQ(sheet->logicalRow(rows - 1), -1);
    EXPECT_EQ(sheet->visualRow(rows), -1);
    // Showing row 2 and hiding row 4 keeps the counts; the numbers still follow.
    sheet->setRowHidden(2, false);
    sheet->setRowHidden(4, true);
    EXPECT_EQ(sheet->visualRow(2), 2);
    EXPECT_EQ(sheet->visualRow(4), -1);
    EXPECT_EQ(sheet->logicalRow(4), 5);
    sheet->setRowHidden(4, false);

    // One visible cell, one cell in a hidden column and one invalid index go in; the visible cell
    // alone comes back.
    const QModelIndexList shown = sheet->visibleSelectedIndexes({cell(1, NameType), cell(2, 0x1011), QModelIndex()});
    EXPECT_EQ(shown, QModelIndexList{cell(1, NameType)});

    // Without a frame Qt's row header stays and rows are numbered as Qt does.
    CTestSheet plain;
    plain.initView(nullptr, document.get());
    EXPECT_FALSE(qobject_cast<CBaseViewVerticalHeader *>(plain.verticalHeader()));
    plain.setRowHidden(2, true);
    EXPECT_EQ(plain.visualRow(3), 3);
}

TEST_F(TableViewTest, RowHeaderFitsTextsUpToTheMaximum) {
    auto *rows = qobject_cast<CBaseViewVerticalHeader *>(sheet->verticalHeader());
    ASSERT_NE(rows, nullptr);
    // Empty rows are fixed, task rows resizable.
    EXPECT_EQ(rows->sectionResizeMode(1), QHeaderView::Interactive);
    EXPECT_EQ(rows->sectionResizeMode(10), QHeaderView::Fixed);  // no task 10
    EXPECT_EQ(rows->sectionResizeMode(300), QHeaderView::Fixed);

    // Text of 30 px cannot fit a 25 px row, so the row has to grow once the font is set on one of
    // its cells.
    QFont large = sheet->font();
    large.setPixelSize(30);
    sheet->model()->setData(cell(3, NameType), large, Qt::FontRole);
    EXPECT_GT(rows->sectionSize(3), 25);
    EXPECT_LE(rows->sectionSize(3), 150);
    EXPECT_EQ(rows->sectionSize(10), 25);

    // Lowering the limit shrinks a row that was already fitted, without another change to its
    // cells.
    rows->setMaxRowHeight(30);
    EXPECT_LE(rows->sectionSize(3), 30);
}

TEST_F(TableViewTest, RowsOutOfViewAreFittedWhenTheyComeIntoView) {
    auto *rows = qobject_cast<CBaseViewVerticalHeader *>(sheet->verticalHeader());
    ASSERT_NE(rows, nullptr);
    // At 25 px a row, a window 120 px high has room for fewer than five rows, which keeps row 12
    // well out of view.
    sheet->resize(900, 120);  // a few rows in view
    QCoreApplication::processEvents();
    // A precondition of the test: if row 12 were in view, it would be fitted at once and the
    // checks below would prove nothing about the delay.
    ASSERT_EQ(rows->visualIndexAt(rows->height() - 1) < 12, true);
    // Created after the first layout has settled, so the count covers just the fitting this test
    // causes.
    QSignalSpy ends(rows, &CBaseViewVerticalHeader::endOfSectionResizing);
    QFont large = sheet->font();
    large.setPixelSize(30);
    sheet->model()->setData(cell(12, NameType), large, Qt::FontRole);
    // The font is set, but a row out of view is not measured yet, so neither its height nor the
    // signal count has changed.
    EXPECT_EQ(rows->sectionSize(12), 25);
    EXPECT_EQ(ends.count(), 0);
    sheet->scrollTo(cell(12, NameType), QAbstractItemView::PositionAtTop);
    // The fitting is finished once the events that follow the scrolling are handled.
    QCoreApplication::processEvents();
    EXPECT_GT(rows->sectionSize(12), 25);
    ASSERT_EQ(ends.count(), 1);  // the chart beside the sheet places its bars again
    EXPECT_EQ(ends.at(0).at(0).toInt(), 12);
    // Measured once: scrolling back and forth changes nothing more.
    sheet->scrollToTop();
    sheet->scrollTo(cell(12, NameType), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(ends.count(), 1);
}

// --- headers --------------------------------------------------------------------------------------

TEST_F(TableViewTest, ColumnResizeAndMoveAreUndoSteps) {
    CBaseTableViewHeader &header = columns();
    const int name = column(NameType);
    // The last pixel of the section, where a press takes hold of the border and not of the column
    // itself.
    const int edge = header.sectionViewportPosition(name) + header.sectionSize(name) - 1;
    const int y = header.height() / 2;
    const int before = header.sectionSize(name);

    // Released at the same size: nothing recorded.
    const int steps = undo().count();
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    EXPECT_EQ(undo().count(), steps);

    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // Built by hand to name the left button as held; a header drops the drag when a move arrives
    // with no button down.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y), header.viewport()->mapToGlobal(QPointF(edge + 40, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &move);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    // The whole drag makes one step, and the 40 px the mouse travelled are the 40 px the column
    // gains.
    ASSERT_EQ(undo().count(), steps + 1);
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("Column Width"));
    EXPECT_EQ(header.sectionSize(name), before + 40);
    undo().undo();
    EXPECT_EQ(header.sectionSize(name), before);
    undo().redo();
    EXPECT_EQ(header.sectionSize(name), before + 40);

    // A move: one step whose first redo does not move twice.
    const int duration = column(DurationType);
    const int from = header.visualIndex(duration);
    // The column two places to the right is the target of the move. Section positions go by
    // logical index, hence the translation from the visual place.
    const int target = header.logicalIndex(from + 2);
    const QPoint grab(header.sectionViewportPosition(duration) + header.sectionSize(duration) / 2, y);
    // Five pixels before the target's right edge is past its middle, which is where the header
    // lets the moved column go behind it.
    const QPoint drop(header.sectionViewportPosition(target) + header.sectionSize(target) - 5, y);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, grab);
    // The mouse travels in steps of 10 px, because a section drag has to pass the start distance
    // first and then follows the moves to find its drop place.
    for (int x = grab.x(); x <= drop.x(); x += 10) {
        QMouseEvent step(QEvent::MouseMove, QPointF(x, y), header.viewport()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &step);
    }
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, drop);
    // The place reached is read and not assumed. It has to differ from the start, and undo and
    // redo have to hit the two places exactly.
    const int to = header.visualIndex(duration);
    ASSERT_NE(to, from);
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("Column Position"));
    undo().undo();
    EXPECT_EQ(header.visualIndex(duration), from);
    undo().redo();
    EXPECT_EQ(header.visualIndex(duration), to);
}

TEST_F(TableViewTest, RowHeightIsAnUndoStepAndStaysUnderTheMaximum) {
    auto *rows = qobject_cast<CBaseViewVerticalHeader *>(sheet->verticalHeader());
    ASSERT_NE(rows, nullptr);
    QSignalSpy begins(rows, &CBaseViewVerticalHeader::beginOfSectionResizing);
    QSignalSpy ends(rows, &CBaseViewVerticalHeader::endOfSectionResizing);
    const int x = rows->width() / 2;
    const int edge = rows->sectionViewportPosition(1) + rows->sectionSize(1) - 1;
    // Each drag presses at the edge measured above. That is right for the second one too, because
    // the undo in between puts row 1 back to 25 px.
    auto drag = [&](int to) {
        QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, QPoint(x, edge));
        QMouseEvent move(QEvent::MouseMove, QPointF(x, to), rows->viewport()->mapToGlobal(QPointF(x, to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &move);
        QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, QPoint(x, to));
    };
    // 25 px plus 20 px of travel gives the 45 px expected below. The two spies then show one begin
    // and one end for the drag, the end naming the row.
    drag(edge + 20);
    EXPECT_EQ(rows->sectionSize(1), 45);
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("Row Height"));
    EXPECT_EQ(begins.count(), 1);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(ends.at(0).at(0).toInt(), 1);
    undo().undo();
    EXPECT_EQ(rows->sectionSize(1), 25);
    // Without a limit this would make 25 + 400 = 425 px.
    drag(edge + 400);  // held at the maximum
    EXPECT_EQ(rows->sectionSize(1), 150);
    // An empty row cannot be resized.
    EXPECT_EQ(rows->sectionResizeMode(10), QHeaderView::Fixed);
}

TEST_F(TableViewTest, ColumnMenuSwitchesTablesAndShowsColumns) {
    CBaseTableViewHeader &header = columns();
    // Made without a parent, so the test owns the menu and deletes it.
    std::unique_ptr<QMenu> menu(header.contextMenu(CBaseTableViewHeader::AllMenus, nullptr));
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"Table: ", "Show/Hide Column", "-", "7F43E58D"}));
    QMenu *tables = menu->actions().at(0)->menu();
    // A star is put after the checked entry, so one list shows both the tables offered and the
    // active one.
    QStringList names;
    for (QAction *action : tables->actions())
        names << action->text() + (action->isChecked() ? "*" : "");
    EXPECT_EQ(names.first(), QStringLiteral("Cost"));
    EXPECT_TRUE(names.contains(QStringLiteral("Entry*")));

    // Choosing the active table records nothing; another one is a "Switch Table" step.
    const int steps = undo().count();
    tables->actions().at(names.indexOf("Entry*"))->trigger();
    EXPECT_EQ(undo().count(), steps);
    // Created after the no-change case and before the real switch, so that it watches the switch
    // alone.
    QSignalSpy modified(sheet.get(), &CBaseTableView::OnViewModified);
    tables->actions().at(names.indexOf("Cost"))->trigger();
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("Switch Table"));
    EXPECT_EQ(header.activeTableName(), QStringLiteral("Cost"));
    // The step itself marks the document (through the undo stack's clean state), so that undoing
    // it back to the saved point counts as saved again.
    EXPECT_EQ(modified.count(), 0);
    // The Cost column belongs to the Cost table, so it appears with the switch and is hidden again
    // by the undo.
    EXPECT_FALSE(sheet->isColumnHidden(column(0x1011)));
    undo().undo();
    EXPECT_EQ(header.activeTableName(), QStringLiteral("Entry"));
    EXPECT_TRUE(sheet->isColumnHidden(column(0x1011)));

    // Show a hidden column after a right-click on Duration: it lands at Duration's place.
    const int duration = column(DurationType);
    const QPoint press(header.sectionViewportPosition(duration) + 5, 5);
    // The right-click tells the header which column was meant. The visibility menu made afterwards
    // uses it to choose the place of a newly shown column.
    QTest::mousePress(header.viewport(), Qt::RightButton, {}, press);
    QTest::mouseRelease(header.viewport(), Qt::RightButton, {}, press);
    // Read before the column is shown, because that column takes this place and pushes Duration
    // along.
    const int durationPlace = header.visualIndex(duration);
    std::unique_ptr<QMenu> visibility(header.columnVisibilityMenu(nullptr));
    QAction *cost = nullptr;
    // The entry is found by the column name as the model gives it. The assertion after the loop
    // stops the test if there is none, since the pointer is used from there on.
    for (QAction *action : visibility->actions())
        if (action->text() == sheet->taskModel->getColumnName(0x1011, true))
            cost = action;
    ASSERT_NE(cost, nullptr);
    EXPECT_FALSE(cost->isChecked());
    cost->trigger();
    EXPECT_TRUE(undo().text(undo().count() - 1).startsWith(QStringLiteral("Column Show [")));
    EXPECT_FALSE(sheet->isColumnHidden(column(0x1011)));
    EXPECT_EQ(header.visualIndex(column(0x1011)), durationPlace);
    EXPECT_TRUE(cost->isChecked());
    undo().undo();
    EXPECT_TRUE(sheet->isColumnHidden(column(0x1011)));
    // Undo hides the column again. The place it then has is read, not assumed, and the redo must
    // show the column there without a second move.
    const int placeAfterUndo = header.visualIndex(column(0x1011));
    undo().redo();
    EXPECT_EQ(header.visualIndex(column(0x1011)), placeAfterUndo);  // moved only the first time

    // Hiding is a step too.
    cost->trigger();
    EXPECT_TRUE(undo().text(undo().count() - 1).startsWith(QStringLiteral("Column Hide [")));
    EXPECT_TRUE(sheet->isColumnHidden(column(0x1011)));
    // Hiding takes the column out of the active table's definition too, and does not stop at the
    // header section.
    EXPECT_FALSE(sheet->taskModel->columns().activeTable()->containsColumn(0x1011));
}

// --- stored layout --------------------------------------------------------------------------------

TEST_F(TableViewTest, SavedLayoutComesBackAfterReopening) {
    // This reference and the one to the find settings belong to the first sheet and are good until
    // it is reset; after that the test goes through columns() and the new sheet.
    CBaseTableViewHeader &header = columns();
    header.resizeSection(column(NameType), 222);
    // moveSection() works with visual places, so the model column is translated first.
    header.moveSection(header.visualIndex(column(StartType)), 2);
    sheet->verticalHeader()->resizeSection(1, 40);
    sheet->hiddenObjectKeys() = {7, 3};
    CFindReplaceSettings &find = sheet->findSettings();
    find.whereColumn = 4;
    find.condition = 2;
    find.searchUp = false;
    find.findText = QStringLiteral("Wall");
    find.replaceText = QStringLiteral("Fence");
    find.findTabActive = false;
    sheet->model()->setData(cell(3, NameType), QColor(Qt::yellow), Qt::BackgroundRole);
    sheet->model()->setHeaderData(column(NameType), Qt::Horizontal, QStringLiteral("Task"), Qt::DisplayRole);
    // A copy, because find refers into the sheet that is about to be destroyed.
    const CFindReplaceSettings saved = find;
    const int startPlace = header.visualIndex(column(StartType));

    // The state goes into the document's storage first and the document into its file second; in
    // the other order the file would lack the new state.
    sheet->saveViewState();
    document->Save(path);
    sheet.reset();
    document.reset();
    // No SQL this time: the plan and the layout have to come from the file just saved.
    document = sheetDocumentFromSql(path, QString());
    sheet = makeSheet(document.get());
    // The new sheet does not have the width yet, which proves that restoreViewState() brings it
    // and not the construction.
    EXPECT_NE(columns().sectionSize(column(NameType)), 222);
    sheet->restoreViewState();

    EXPECT_EQ(columns().sectionSize(column(NameType)), 222);
    EXPECT_EQ(columns().visualIndex(column(StartType)), startPlace);
    EXPECT_EQ(sheet->verticalHeader()->sectionSize(1), 40);
    EXPECT_EQ(sheet->hiddenObjectKeys(), (QSet<qint32>{3, 7}));
    EXPECT_EQ(sheet->findSettings(), saved);
    EXPECT_TRUE(sheet->taskModel->hasCellFormat(3, column(NameType)));
    // The header text is asked of the task model, so the title is shown to be stored there and not
    // merely in the view.
    EXPECT_EQ(sheet->taskModel->headerData(column(NameType), Qt::Horizontal).toString(), QStringLiteral("Task"));
    EXPECT_FALSE(sheet->isColumnHidden(column(NameType)));
    EXPECT_TRUE(sheet->isColumnHidden(column(0x1011)));
}

// A document an earlier build saved does not say which widths the user set: a width other than the
// sheet's default comes back as stored, a column left at its default widens to its texts.
TEST_F(TableViewTest, WidthsAnEarlierBuildSavedComeBackAndDefaultColumnsFitTheirTexts) {
    // Long enough to need more than the default 170 px, so that a column fitted to its texts can
    // be told from one left alone.
    const QString longName = QStringLiteral("Design the whole building with every floor and the roof");
    // 60 and 380 both differ from the default, one on either side, and so count as set by the
    // user. 170 is equal to it and is taken as never touched.
    const struct {
        const char *what;
        int storedWidth;  // of the Name column; 170 is its default
        bool keptAsStored;
    } cases[] = {
        {"narrowed by the user", 60, true},
        {"widened by the user", 380, true},
        {"at its default", 170, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sheet.reset();
        document.reset();
        // The plan is built anew at the same path for each case, with one task renamed to the long
        // text.
        document = sheetDocumentFromSql(path, QString::fromUtf8(kSheetPlanSql) +
                                                  QStringLiteral("UPDATE Tasks SET Task_Name = '%1' WHERE ID = 2;").arg(longName));
        sheet = makeSheet(document.get());
        // Sets the width from code; the width stored is what the case depends on, not how it came
        // about.
        columns().resizeSection(column(NameType), c.storedWidth);
        sheet->saveViewState();
        // The view state as the earlier build wrote it: no list of the columns the user sized.
        QSet<qint32> keys = sheet->hiddenObjectKeys();
        const QByteArray earlier =
            writeViewState({&keys, &sheet->findSettings(), sheet->taskModel, sheet->proxy});
        // Overwrites this one field and leaves the rest of the row as saveViewState() wrote it, so
        // the stored header layout keeps the width of the case.
        CSqlQueryPtr update = document->GetStorage()->GetQuery(
            QStringLiteral("UPDATE View_Settings SET Hidden_Objects = :Hidden_Objects WHERE View_ID = :View_ID;"));
        update->bindValue(QStringLiteral(":Hidden_Objects"), earlier);
        update->bindValue(QStringLiteral(":View_ID"), CTestSheet::Id.toString());
        update->execute();
        // Comes after the update, so that the file holds the replaced field when it is opened
        // again.
        document->Save(path);
        sheet.reset();
        document.reset();

        document = sheetDocumentFromSql(path, QString());
        sheet = makeSheet(document.get());
        sheet->restoreViewState();
        // Columns are widened to their texts once the pending events are handled; reading the
        // width earlier could still give the stored one.
        QCoreApplication::processEvents();
        const int restored = sheet->columnWidth(column(NameType));
        // The width of the bare text. The column must be wider still, as a cell has margins around
        // its text.
        const int needed = QFontMetrics(sheet->font()).horizontalAdvance(longName);
        if (c.keptAsStored) {
            EXPECT_EQ(restored, c.storedWidth);
        } else {
            EXPECT_GT(restored, needed);
        }
        // Saved again, the widths the user set stay his.
        sheet->saveViewState();
        // A second sheet on the same document, without reopening it. In the last case the fitted
        // width is no longer 170, and it too has to come back unchanged.
        auto other = makeSheet(document.get());
        other->restoreViewState();
        QCoreApplication::processEvents();
        EXPECT_EQ(other->columnWidth(column(NameType)), restored);
    }
}

TEST_F(TableViewTest, EmptyOrDamagedBlobsKeepTheDefaults) {
    // An empty Hidden_Objects (a row just inserted) keeps the construction defaults.
    sheet->hiddenObjectKeys() = {5};
    // Nothing has been saved yet, so the restore has no keys to read and must replace the 5 set by
    // hand with an empty set.
    sheet->restoreViewState();
    EXPECT_TRUE(sheet->hiddenObjectKeys().isEmpty());
    EXPECT_EQ(sheet->findSettings(), CFindReplaceSettings());

    // Every prefix of a real blob reads without harm; the find settings are either all read or
    // keep what they had field by field.
    sheet->hiddenObjectKeys() = {1, 2};
    sheet->findSettings().findText = QStringLiteral("abc");
    sheet->findSettings().searchUp = false;
    sheet->model()->setData(cell(2, NameType), QColor(Qt::green), Qt::ForegroundRole);
    // Taken with two keys, find settings and a cell format in place, so that the cuts below fall
    // into differing kinds of data.
    const QByteArray blob = sheet->viewStateBlob();
    const CFindReplaceSettings full = sheet->findSettings();
    // Runs from the empty blob up to the complete one. The find settings are reset before each
    // read, so after the last pass they can equal the saved ones only if the complete blob was
    // read.
    for (int size = 0; size <= blob.size(); ++size) {
        sheet->findSettings() = CFindReplaceSettings();
        sheet->readViewStateBlob(blob.left(size));
        // The blob holds two keys, so no cut of it may produce more.
        EXPECT_LE(sheet->hiddenObjectKeys().size(), 2);
    }
    EXPECT_EQ(sheet->findSettings(), full);
    // Every byte damaged in turn (formats, column titles and proxy state included) reads safely.
    for (int at = 0; at < blob.size(); ++at) {
        QByteArray damaged = blob;
        // One byte at a time is changed and the rest stays. Damage to the first byte turns the key
        // count 2 into 0xff000002, a negative number, so the reader has to cope with a count that
        // makes no sense. Finishing the loop is the whole check.
        damaged[at] = char(0xff);
        sheet->readViewStateBlob(damaged);
    }
    // A key count far beyond the data stops at its end.
    QByteArray huge;
    {
        QDataStream out(&huge, QIODevice::WriteOnly);
        // Fixes the stream version so that the bytes do not change with the Qt release the test is
        // built with.
        out.setVersion(QDataStream::Qt_4_8);
        // The count says 2147483647 keys and one key follows. The reader has to keep that 9 and
        // stop, not trust the count.
        out << qint32(0x7fffffff) << qint32(9);
    }
    sheet->readViewStateBlob(huge);
    EXPECT_EQ(sheet->hiddenObjectKeys(), QSet<qint32>{9});
}

TEST_F(TableViewTest, BlobSectionsFollowTheBoundModels) {
    QSet<qint32> keys{4};
    CFindReplaceSettings find;
    // With no model and no proxy given, their sections are left out, and the size can be added up
    // by hand.
    const QByteArray plain = writeViewState({&keys, &find, nullptr, nullptr});
    // 4 + 4 key, 2 bools, 2 x qint32, two empty texts (4 bytes each, 0xffffffff for null).
    EXPECT_EQ(plain.size(), 8 + 2 + 8 + 8);
    auto noProxy = makeSheet(document.get(), false);
    EXPECT_EQ(noProxy->proxyModel(), nullptr);
    const QByteArray withModel = noProxy->viewStateBlob();
    // The new sheet has no hidden keys, so without a model section its blob would have at most the
    // 26 bytes above less the 4 of the one key, 22. Anything more comes from the model.
    EXPECT_GT(withModel.size(), plain.size() - 4);
    EXPECT_LT(withModel.size(), sheet->viewStateBlob().size());

    // The proxy's section carries its grouping to another sheet.
    sheet->proxy->applyGroup(CTaskSheetProxyModel::GroupPriority);
    // The blob is handed over directly, with no storage between, so the grouping can have come
    // from nowhere else.
    auto other = makeSheet(document.get());
    other->readViewStateBlob(sheet->viewStateBlob());
    EXPECT_EQ(other->proxy->groupKind(), int(CTaskSheetProxyModel::GroupPriority));
}

// --- column settings and scroll bars --------------------------------------------------------------

TEST_F(TableViewTest, ScrollBarSettingIsFollowed) {
    // The setting is global and the sheet follows it at once, with no call on the sheet. It is
    // turned on again below, which also leaves it on for tests that run later in the same process.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@show_scroll_bars"), false);
    EXPECT_EQ(sheet->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(sheet->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    CGlobalConfig::instance().SetProperty(QStringLiteral("@show_scroll_bars"), true);
    EXPECT_EQ(sheet->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(sheet->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The name is escaped before it goes into the tooltip, so "<b>x" is shown as typed and does
    // not start bold text. Row -1 stands for no row in the sheet and is accepted.
    EXPECT_TRUE(CBaseTableViewWithScrollBarsPolicy::rowToolTipText(-1, QStringLiteral("<b>x"))
                    .contains(QStringLiteral("Name: &lt;b&gt;x")));
}

}  // namespace
