// The format tool bar: its controls, the undoable font, alignment and colour commands against a
// table backed by a QStandardItemModel, what a mixed selection shows, and a real task sheet.

#include "app/ViewRegistration.h"
#include "app/mainwindow/FormatToolBar.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/TableViewAttributesUndoAction.h"
#include "engine/IDocument.h"
#include "ui/ViewIds.h"
#include "views/framework/ITableInterfaces.h"
#include "views/framework/IView.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/table/BaseTableView.h"

#include "tests/app/FakeViewBase.h"
#include "tests/support/TestSupport.h"
#include "tests/views/sheet/SheetDocumentFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QKeyEvent>
#include <QToolBar>
#include <QUndoStack>
#include <QWidgetAction>

namespace {

// A table whose cells live in a QStandardItemModel and whose selection is a selection model.
class FakeFormatTable : public kvt::test::FakeViewBase, public ITableCellFormatSupport {
public:
    FakeFormatTable() : model(3, 3), selection(&model) {}

    QStandardItemModel model;
    QItemSelectionModel selection;

    void select(const QList<QPair<int, int>> &cells) {
        selection.clear();
        for (const auto &[row, column] : cells)
            selection.select(model.index(row, column), QItemSelectionModel::Select);
    }
    QVariant cell(int row, int column, int role) const { return model.index(row, column).data(role); }

    QAbstractItemModel *formatModel() override { return &model; }
    QList<QModelIndex> selectedCells() override { return selection.selectedIndexes(); }
    bool isKindOf(int kind) override { return kind == FormattableCellsViewKind; }
};

// Types the text into the widget key by key, as a user does.
void formatTestType(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

void formatTestReturn(QWidget *widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

QFont formatTestFont(const QString &family, int size, bool bold = false) {
    QFont font(family, size);
    font.setBold(bold);
    return font;
}

class FormatToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        window.on_action_File_New_triggered();
        ASSERT_NE(window.activeDocumentWindow(), nullptr);
        stack = window.activeDocumentWindow()->document()->GetUndoStack();
        table = std::make_unique<FakeFormatTable>();
        window.bindActiveView(table.get());
        bar = window.formatToolBar();
        bar->setEnabledTableCellFormatActions(true);
    }
    void TearDown() override {
        window.bindActiveView(nullptr);
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            delete sub;
        }
    }

    CMainWindow window;
    CFormatToolBar *bar = nullptr;
    QUndoStack *stack = nullptr;
    std::unique_ptr<FakeFormatTable> table;
};

TEST(FormatToolBarControlsTest, ControlsStartDisabledWithTheDefaultCellFormatInTheirPlace) {
    CMainWindow window;
    CFormatToolBar *bar = window.formatToolBar();
    const CMainWindowUi &ui = window.ui();
    // The tool bar: Show/Hide Subtasks, Scroll To Task | Zoom | font and size | B I U S | alignments | colours.
    QStringList order;
    for (QAction *action : ui.formatToolBar->actions()) {
        if (action->isSeparator()) {
            order.append(QStringLiteral("-"));
        } else if (!action->objectName().isEmpty()) {
            order.append(action->objectName());
        } else {
            QWidget *widget = ui.formatToolBar->widgetForAction(action);
            const bool fontControls = widget && widget->findChild<QFontComboBox *>() && widget->findChild<QComboBox *>(QStringLiteral("fontSizeComboBox"));
            order.append(fontControls ? QStringLiteral("[font size]") : widget ? widget->objectName() : QString());
        }
    }
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("action_Expand_Task action_Collaps_Task action_Scroll_To_Task - action_Zoom_In "
                             "action_Zoom_Out - [font size] - action_Format_Bold_Font action_Format_ItalicFont "
                             "action_Format_Underline_Font action_Format_Strikeout_Font - action_Format_Align_Left "
                             "action_Format_Align_Center action_Format_Align_Right - foregroundColorButton "
                             "backgroundColorButton"))
        << order.join(QLatin1Char(' ')).toStdString();

    QStringList sizes;
    for (int i = 0; i < bar->fontSizeComboBox()->count(); ++i)
        sizes.append(bar->fontSizeComboBox()->itemText(i));
    EXPECT_EQ(sizes.join(QLatin1Char(',')), QStringLiteral("8,10,12,14,16,18,20,22,24,26,28"));
    EXPECT_TRUE(bar->fontSizeComboBox()->isEditable());
    auto *validator = qobject_cast<const QIntValidator *>(bar->fontSizeComboBox()->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->bottom(), 2);
    EXPECT_EQ(validator->top(), 64);
    EXPECT_EQ(bar->fontSizeComboBox()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(bar->fontComboBox()->currentFont().family(), QFont(QStringLiteral("Tahoma")).family());

    EXPECT_TRUE(ui.action_Format_Align_Left->isChecked());
    EXPECT_TRUE(bar->alignmentGroup()->isExclusive());
    EXPECT_FALSE(bar->attributeGroup()->isExclusive());
    for (QAction *action : bar->attributeGroup()->actions()) {
        EXPECT_FALSE(action->isChecked());
        EXPECT_FALSE(action->icon().isNull());
    }
    for (QAction *action : bar->attributeGroup()->actions() + bar->alignmentGroup()->actions())
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(bar->fontComboBox()->isEnabled());
    EXPECT_FALSE(bar->fontSizeComboBox()->isEnabled());
    EXPECT_FALSE(bar->foregroundColorButton()->isEnabled());
    EXPECT_FALSE(bar->backgroundColorButton()->isEnabled());
    EXPECT_EQ(bar->foregroundColorButton()->kind(), CColorPickerButton::Foreground);
    EXPECT_EQ(bar->backgroundColorButton()->kind(), CColorPickerButton::Background);

    bar->setEnabledTableCellFormatActions(true);
    EXPECT_TRUE(ui.action_Format_Strikeout_Font->isEnabled());
    EXPECT_TRUE(ui.action_Format_Align_Right->isEnabled());
    EXPECT_TRUE(bar->backgroundColorButton()->isEnabled());
    EXPECT_TRUE(bar->fontComboBox()->isEnabled());

    const QIcon icon = CFormatToolBar::renderLetterIcon(QSize(24, 24), QFont(), window.palette(), QString());
    EXPECT_EQ(icon.pixmap(24, 24).toImage().pixelColor(12, 12).alpha(), 0);  // no text: transparent
    QImage picture = bar->attributeGroup()->actions().first()->icon().pixmap(24, 24).toImage();
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/format-bold-icon.png"));
}

TEST_F(FormatToolBarTest, AMixedAlignmentShowsEveryFlagAndCenterAlignsAllAsOneUndoStep) {
    table->model.setData(table->model.index(0, 0), int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    table->model.setData(table->model.index(0, 1), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    table->select({{0, 0}, {0, 1}, {0, 2}});
    window.tableSelectionChanged();
    const CMainWindowUi &ui = window.ui();
    EXPECT_TRUE(ui.action_Format_Align_Left->isChecked());
    EXPECT_TRUE(ui.action_Format_Align_Right->isChecked());
    EXPECT_FALSE(ui.action_Format_Align_Center->isChecked());
    EXPECT_FALSE(bar->alignmentGroup()->isExclusive());

    const int before = stack->count();
    ui.action_Format_Align_Center->trigger();
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->text(before), QStringLiteral("Center Alignment"));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(table->cell(0, column, Qt::TextAlignmentRole).toInt(), 0x84);
    EXPECT_TRUE(bar->alignmentGroup()->isExclusive());
    EXPECT_TRUE(ui.action_Format_Align_Center->isChecked());
    EXPECT_FALSE(ui.action_Format_Align_Left->isChecked());

    // Undo gives every cell its own value back, none where it had none.
    stack->undo();
    EXPECT_EQ(table->cell(0, 0, Qt::TextAlignmentRole).toInt(), 0x81);
    EXPECT_EQ(table->cell(0, 1, Qt::TextAlignmentRole).toInt(), 0x82);
    EXPECT_FALSE(table->cell(0, 2, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(bar->alignmentGroup()->isExclusive());

    // Another action handed to the slot does nothing.
    bar->on_CellAlignChanged(ui.action_Format_Bold_Font);
    bar->on_CellAlignChanged(nullptr);
    EXPECT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->index(), before);
}

TEST_F(FormatToolBarTest, AMixedBoldSelectionShowsBoldAndTogglingItOffWritesThePlainToolBarFont) {
    table->model.setData(table->model.index(1, 0), formatTestFont(QStringLiteral("Arial"), 12, true), Qt::FontRole);
    table->model.setData(table->model.index(1, 1), formatTestFont(QStringLiteral("Arial"), 12), Qt::FontRole);
    table->select({{1, 0}, {1, 1}, {1, 2}});
    window.tableSelectionChanged();
    const CMainWindowUi &ui = window.ui();
    EXPECT_TRUE(ui.action_Format_Bold_Font->isChecked());
    EXPECT_FALSE(ui.action_Format_ItalicFont->isChecked());
    EXPECT_EQ(bar->fontComboBox()->currentFont().family(), QFont(QStringLiteral("Arial")).family());
    EXPECT_EQ(bar->fontSizeComboBox()->currentText(), QStringLiteral("12"));

    const int before = stack->count();
    ui.action_Format_Bold_Font->trigger();  // now unchecked
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->text(before), QStringLiteral("Bold"));
    for (int column = 0; column < 3; ++column) {
        const QFont font = table->cell(1, column, Qt::FontRole).value<QFont>();
        EXPECT_FALSE(font.bold()) << column;
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.family(), bar->fontComboBox()->currentFont().family());
    }
    EXPECT_FALSE(ui.action_Format_Bold_Font->isChecked());

    stack->undo();
    EXPECT_TRUE(table->cell(1, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(table->cell(1, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(table->cell(1, 2, Qt::FontRole).isValid());
    EXPECT_TRUE(ui.action_Format_Bold_Font->isChecked());
}

TEST_F(FormatToolBarTest, DifferentFamiliesShowTheDefaultFamilyAndDifferentSizesKeepTheSizeText) {
    table->model.setData(table->model.index(0, 0), formatTestFont(QStringLiteral("Courier"), 14), Qt::FontRole);
    table->model.setData(table->model.index(0, 1), formatTestFont(QStringLiteral("Times"), 20), Qt::FontRole);
    bar->setFontSizeText(16);
    table->select({{0, 0}, {0, 1}});
    window.tableSelectionChanged();
    EXPECT_EQ(bar->fontComboBox()->currentFont().family(), QFontComboBox().currentFont().family());
    QFontComboBox probe;
    probe.setCurrentFont(QFont());
    EXPECT_EQ(bar->fontComboBox()->currentFont().family(), probe.currentFont().family());
    EXPECT_EQ(bar->fontSizeComboBox()->currentText(), QStringLiteral("16"));
    EXPECT_EQ(stack->count(), 0);  // showing applies nothing

    // A selection without fonts disables the font controls; with fonts they come back.
    table->select({{2, 2}});
    window.tableSelectionChanged();
    EXPECT_FALSE(bar->fontComboBox()->isEnabled());
    EXPECT_FALSE(window.ui().action_Format_Bold_Font->isEnabled());
    EXPECT_FALSE(window.ui().action_Format_Align_Left->isEnabled());
    table->select({{0, 1}});
    window.tableSelectionChanged();
    EXPECT_TRUE(bar->fontComboBox()->isEnabled());
    EXPECT_EQ(bar->fontSizeComboBox()->currentText(), QStringLiteral("20"));
}

TEST_F(FormatToolBarTest, TheSizeFieldRefusesNinetyNineAndAppliesElevenAlthoughItIsNoItem) {
    table->select({{0, 0}});
    QComboBox *sizes = bar->fontSizeComboBox();
    QLineEdit *edit = sizes->lineEdit();
    ASSERT_NE(edit, nullptr);
    sizes->setFocus();
    edit->selectAll();
    formatTestType(edit, QStringLiteral("99"));
    int position = 0;
    QString typed = edit->text();
    EXPECT_NE(sizes->validator()->validate(typed, position), QValidator::Acceptable);
    formatTestReturn(edit);  // not taken
    EXPECT_EQ(stack->count(), 0);

    edit->selectAll();
    formatTestType(edit, QStringLiteral("11"));
    EXPECT_EQ(edit->text(), QStringLiteral("11"));
    const int before = stack->count();
    formatTestReturn(edit);
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->text(before), QStringLiteral("Format Font"));
    EXPECT_EQ(table->cell(0, 0, Qt::FontRole).value<QFont>().pointSize(), 11);

    // A chosen family keeps the size of the field.
    bar->fontComboBox()->setCurrentFont(QFont(QStringLiteral("Courier")));
    const QFont font = table->cell(0, 0, Qt::FontRole).value<QFont>();
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_EQ(font.family(), bar->fontComboBox()->currentFont().family());
}

TEST_F(FormatToolBarTest, ColoursApplyFromThePopupAndTheButtonAndShowingASelectionAppliesNothing) {
    table->model.setData(table->model.index(0, 1), QColor(Qt::yellow), Qt::BackgroundRole);
    table->model.setData(table->model.index(0, 2), QColor(Qt::green), Qt::BackgroundRole);
    table->select({{0, 0}, {0, 1}, {0, 2}});
    const int before = stack->count();
    window.tableSelectionChanged();
    EXPECT_EQ(stack->count(), before);
    EXPECT_EQ(bar->backgroundColorButton()->currentColor(), QColor(Qt::yellow));  // the first colour found
    EXPECT_EQ(bar->foregroundColorButton()->currentColor(), window.palette().color(QPalette::Text));
    EXPECT_TRUE(bar->backgroundColorButton()->isEnabled());

    bar->foregroundColorButton()->setCurrentColor(QColor(Qt::red));  // a colour chosen in the popup
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->text(before), QStringLiteral("Foreground Color"));
    EXPECT_EQ(table->cell(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    emit bar->backgroundColorButton()->clicked(QColor(Qt::blue));  // the button itself
    ASSERT_EQ(stack->count(), before + 2);
    EXPECT_EQ(stack->text(before + 1), QStringLiteral("Background Color"));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(table->cell(0, column, Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(bar->backgroundColorButton()->currentColor(), QColor(Qt::blue));

    stack->undo();
    EXPECT_FALSE(table->cell(0, 0, Qt::BackgroundRole).isValid());
    EXPECT_EQ(table->cell(0, 1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(table->cell(0, 2, Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));

    // An invalid colour does nothing; so does an empty selection.
    bar->setForeColorForTableSelection(QColor());
    table->select({});
    bar->setForeColorForTableSelection(QColor(Qt::cyan));
    EXPECT_EQ(stack->count(), before + 2);
    window.tableSelectionChanged();
    EXPECT_FALSE(bar->backgroundColorButton()->isEnabled());
}

TEST_F(FormatToolBarTest, CommandsFollowMovedRowsAndDoNothingOnceTheirTableIsGone) {
    table->select({{1, 1}});
    bar->setBackColorForTableSelection(QColor(Qt::magenta));
    EXPECT_EQ(table->cell(1, 1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::magenta));
    // A row inserted above: undo still reaches the cell that was formatted.
    table->model.insertRow(0);
    stack->undo();
    EXPECT_FALSE(table->cell(2, 1, Qt::BackgroundRole).isValid());
    stack->redo();
    EXPECT_EQ(table->cell(2, 1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::magenta));

    // The table goes while its commands stay on the stack: undo and redo do nothing.
    window.bindActiveView(nullptr);
    table.reset();
    stack->undo();
    stack->redo();
    SUCCEED();
}

TEST_F(FormatToolBarTest, NothingIsPushedWithoutATableModelOrDocumentWindow) {
    table->select({{0, 0}});
    const int before = stack->count();
    window.bindActiveView(nullptr);
    bar->setForeColorForTableSelection(QColor(Qt::red));
    bar->setFontForTableSelection(QFont(QStringLiteral("Arial")), QString());
    EXPECT_EQ(stack->count(), before);
    window.bindActiveView(table.get());
    bar->setFontForTableSelection(QFont(QStringLiteral("Arial")), QString());
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(stack->text(before), QStringLiteral("Format Font"));
    bar->applyFormatToolBarFont(QFont(QStringLiteral("Arial")), QString());  // no undo text: nothing
    EXPECT_EQ(stack->count(), before + 1);
}

TEST_F(FormatToolBarTest, APaletteChangeWithoutATableShowsTheNewWindowAndTextColours) {
    window.bindActiveView(nullptr);
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Window, QColor(10, 20, 30));
    changed.setColor(QPalette::Text, QColor(200, 210, 220));
    QApplication::setPalette(changed);
    EXPECT_EQ(bar->backgroundColorButton()->currentColor(), QColor(10, 20, 30));
    EXPECT_EQ(bar->foregroundColorButton()->currentColor(), QColor(200, 210, 220));
    EXPECT_EQ(bar->backgroundColorButton()->autoColor(), QColor(10, 20, 30));
    EXPECT_EQ(bar->foregroundColorButton()->autoColor(), QColor(200, 210, 220));
    EXPECT_EQ(stack->count(), 0);
    QApplication::setPalette(original);
}

// A real task sheet: the tool bar and the sheet's own Format menu both format its cells undoably.
TEST_F(FormatToolBarTest, ATaskSheetsCellsTakeFormatsAsUndoSteps) {
    registerViews();
    window.bindActiveView(nullptr);
    // A small plan opened from its file, with the program's views this time.
    kvt::test::TempDir temp;
    const QString path = temp.file(QStringLiteral("plan.kvt"));
    ASSERT_NE(kvt::test::sheetDocumentFromSql(path, QString::fromUtf8(kvt::test::kSheetPlanSql)), nullptr);
    CMdiChild *child = window.openDocument(path, false);
    ASSERT_NE(child, nullptr);
    stack = child->document()->GetUndoStack();
    // The new document shows the Gantt chart: the formats act on its sheet part.
    EXPECT_NE(dynamic_cast<CBaseTableView *>(window.cellFormatTarget()), nullptr);
    EXPECT_TRUE(window.ui().action_Format_Bold_Font->isEnabled());
    window.OnToolBoxAction(ViewId::TaskSheetView);
    auto *sheet = dynamic_cast<CBaseTableView *>(window.cellFormatTarget());
    ASSERT_NE(sheet, nullptr) << "the new document's first view has a sheet";
    QAbstractItemModel *model = sheet->formatModel();
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->rowCount(), 0);
    // Two shown columns of the first shown row.
    int row = 0;
    while (row < model->rowCount() && sheet->isRowHidden(row))
        ++row;
    QList<int> shown;
    for (int column = 0; column < model->columnCount() && shown.size() < 2; ++column)
        if (!sheet->isColumnHidden(column) && !sheet->isIndicatorsColumn(column))
            shown.append(column);
    ASSERT_EQ(shown.size(), 2);
    const QModelIndex first = model->index(row, shown[0]);
    const QModelIndex second = model->index(row, shown[1]);
    const QVariant firstAlignment = first.data(Qt::TextAlignmentRole);
    const QVariant secondAlignment = second.data(Qt::TextAlignmentRole);
    sheet->selectionModel()->clearSelection();
    sheet->selectionModel()->select(first, QItemSelectionModel::Select);
    sheet->selectionModel()->select(second, QItemSelectionModel::Select);

    const int before = stack->count();
    ASSERT_EQ(sheet->selectedCells().size(), 2);
    window.ui().action_Format_Align_Right->trigger();
    ASSERT_EQ(stack->count(), before + 1);
    EXPECT_EQ(first.data(Qt::TextAlignmentRole).toInt() & 0x0f, 0x02);
    EXPECT_EQ(second.data(Qt::TextAlignmentRole).toInt() & 0x0f, 0x02);
    stack->undo();
    EXPECT_EQ(first.data(Qt::TextAlignmentRole), firstAlignment);
    EXPECT_EQ(second.data(Qt::TextAlignmentRole), secondAlignment);

    // The sheet's Format menu goes through the same undoable command.
    sheet->applyCellFormat(Qt::BackgroundRole, QColor(Qt::yellow));
    ASSERT_EQ(stack->count(), before + 1);  // the undone step was replaced
    EXPECT_EQ(stack->text(before), QStringLiteral("Background Color"));
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(bar->backgroundColorButton()->currentColor(), QColor(Qt::yellow));
    stack->undo();
    EXPECT_NE(first.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

}  // namespace
