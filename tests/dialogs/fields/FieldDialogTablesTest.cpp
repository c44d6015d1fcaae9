// The grids of the lookup table and graphical indicators dialogs: blank rows, the default entry,
// cut, copy and paste, moving rows, the combo-box cell editors, and OK against Cancel.
#include "DialogDriver.h"

#include "dialogs/fields/GraphIndicatorsDlg.h"
#include "dialogs/fields/GraphIndicatorsModel.h"
#include "dialogs/fields/LookupListModel.h"
#include "dialogs/fields/LookupTableDlg.h"
#include "fields/EditorData.h"
#include "fields/GraphIndicatorsImageStorage.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

CustomFieldLookupTable tableOf(const QStringList &values, int defaultIndex = -1) {
    CustomFieldLookupTable table;
    for (const QString &value : values)
        table.entries.append({value, QStringLiteral("d") + value});
    table.defaultIndex = defaultIndex;
    return table;
}

QStringList valuesOf(const CustomFieldLookupTable &table) {
    QStringList values;
    for (const CustomFieldLookupEntry &entry : table.entries)
        values << entry.value;
    return values;
}

void select(QTableView *view, const QList<QPair<int, int>> &cells) {
    view->selectionModel()->clearSelection();
    for (const auto &[row, column] : cells)
        view->selectionModel()->select(view->model()->index(row, column), QItemSelectionModel::Select);
}

QToolButton *button(QWidget *dialog, const char *name) { return dialog->findChild<QToolButton *>(QLatin1String(name)); }

class LookupTableDlgTest : public ::testing::Test {
protected:
    void open(const CustomFieldLookupTable &start) {
        table = start;
        dialog = std::make_unique<CLookupTableDlg>(nullptr, &table);
        model = dialog->model();
        tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        view = dialog->findChild<QTableView *>(QStringLiteral("tvLookup"));
    }
    void ok() { dialog->accept(); }

    CustomFieldLookupTable table;
    std::unique_ptr<CLookupTableDlg> dialog;
    CLookupListModel *model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTableView *view = nullptr;
};

}  // namespace

TEST_F(LookupTableDlgTest, TypingIntoABlankRowAddsEntriesAndOkDropsTheEmptyOnes) {
    open(tableOf({"A", "B", "C"}));
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toInt(), 3);
    EXPECT_EQ(model->headerData(3, Qt::Vertical).toString(), "");
    ASSERT_TRUE(model->setData(model->index(9, 0), QStringLiteral("J")));
    EXPECT_EQ(model->entryCount(), 10);
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_EQ(model->index(5, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(valuesOf(table), (QStringList{"A", "B", "C"}));  // nothing written before OK
    ok();
    EXPECT_EQ(valuesOf(table), (QStringList{"A", "B", "C", "J"}));
}

TEST_F(LookupTableDlgTest, DefaultEntryFollowsInsertsAndIsClearedByTheCheckBoxOrAnEmptyValue) {
    open(tableOf({"A", "B", "C", "D", "E"}, 4));
    auto *useDefault = dialog->findChild<QCheckBox *>(QStringLiteral("chxAllowToUseDefaultValue"));
    EXPECT_TRUE(useDefault->isChecked());
    EXPECT_EQ(model->index(4, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    select(view, {{1, 0}});
    button(dialog.get(), "tbInsertRow")->click();
    EXPECT_EQ(model->table().defaultIndex, 5);
    model->setData(model->index(5, 0), QString());
    EXPECT_EQ(model->table().defaultIndex, -1);

    select(view, {{0, 0}});
    dialog->findChild<QPushButton *>(QStringLiteral("btnSetDefaultValue"))->click();
    EXPECT_EQ(model->table().defaultIndex, 0);
    useDefault->click();
    EXPECT_EQ(model->table().defaultIndex, -1);
    EXPECT_FALSE(dialog->findChild<QPushButton *>(QStringLiteral("btnSetDefaultValue"))->isEnabled());
}

TEST_F(LookupTableDlgTest, MovingTwoSelectedRowsMovesEachOnePlace) {
    open(tableOf({"1", "2", "3", "4", "5"}));
    select(view, {{2, 0}, {3, 0}});
    button(dialog.get(), "tbMoveDown")->click();
    EXPECT_EQ(valuesOf(model->table()), (QStringList{"1", "2", "4", "5", "3"}));

    open(tableOf({"1", "2", "3", "4", "5"}));
    select(view, {{2, 0}, {3, 0}});
    button(dialog.get(), "tbMoveUp")->click();
    EXPECT_EQ(valuesOf(model->table()), (QStringList{"1", "3", "4", "2", "5"}));

    select(view, {{0, 0}});
    EXPECT_FALSE(button(dialog.get(), "tbMoveUp")->isEnabled());
    select(view, {{4, 0}});
    EXPECT_FALSE(button(dialog.get(), "tbMoveDown")->isEnabled());
    select(view, {{7, 0}});
    for (const char *name : {"tbMoveUp", "tbMoveDown", "tbInsertRow", "tbRemoveRow"})
        EXPECT_FALSE(button(dialog.get(), name)->isEnabled()) << name;
}

TEST_F(LookupTableDlgTest, CopyAndPasteOfABlockThroughTheClipboard) {
    open(tableOf({"A", "B"}));
    select(view, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    EXPECT_TRUE(button(dialog.get(), "tbCopy")->isEnabled());
    button(dialog.get(), "tbCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "A\tdA\nB\tdB");
    select(view, {{2, 0}});
    button(dialog.get(), "tbPaste")->click();
    EXPECT_EQ(valuesOf(model->table()), (QStringList{"A", "B", "A", "B"}));
    EXPECT_EQ(model->table().entryDescription(3), "dB");

    // Only empty cells selected: nothing is copied and Cut removes nothing.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    select(view, {{10, 0}});
    EXPECT_FALSE(button(dialog.get(), "tbCopy")->isEnabled());
    button(dialog.get(), "tbCut")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_EQ(model->entryCount(), 4);

    // Cut removes the whole rows of the selected cells.
    select(view, {{0, 1}});
    button(dialog.get(), "tbCut")->click();
    EXPECT_EQ(valuesOf(model->table()), (QStringList{"B", "A", "B"}));
}

TEST_F(LookupTableDlgTest, SortButtonsNeedTwoEntriesAndCancelKeepsTheTable) {
    open(tableOf({"B"}));
    EXPECT_FALSE(button(dialog.get(), "tbAscending")->isEnabled());
    model->setData(model->index(1, 0), QStringLiteral("A"));
    EXPECT_TRUE(button(dialog.get(), "tbAscending")->isEnabled());
    button(dialog.get(), "tbAscending")->click();
    EXPECT_EQ(valuesOf(model->table()), (QStringList{"A", "B"}));
    dialog->reject();
    EXPECT_EQ(valuesOf(table), (QStringList{"B"}));
}

namespace {

class GraphIndicatorsDlgTest : public ::testing::Test {
protected:
    void open(const QList<CustomFieldIndicatorCondition> &conditions) {
        indicators.conditions = conditions;
        dialog = std::make_unique<CGraphIndicatorsDlg>(nullptr, 0x1000, &indicators, QStringLiteral("Number1"));
        model = dialog->model();
        tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        view = dialog->findChild<QTableView *>(QStringLiteral("tvGraph"));
    }
    CComboBoxEditorData editData(int row, int column) {
        return model->index(row, column).data(Qt::EditRole).value<CComboBoxEditorData>();
    }

    CustomFieldIndicators indicators;
    std::unique_ptr<CGraphIndicatorsDlg> dialog;
    CGraphIndicatorsModel *model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTableView *view = nullptr;
};

}  // namespace

TEST_F(GraphIndicatorsDlgTest, ChoosingATestInTheCellEditorMakesAConditionThatNeedsAValue) {
    open({});
    dialog->show();
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Test for \"Number1\"");
    view->setCurrentIndex(model->index(0, 0));
    view->edit(model->index(0, 0));
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(model->index(0, 0)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->itemText(1), "equals");
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor in a queued call
    ASSERT_EQ(model->indicators().conditions.size(), 1);
    EXPECT_EQ(model->indicators().conditions[0].test, IndicatorEqual);
    EXPECT_EQ(model->indicators().conditions[0].imageIndex, -1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "equals");

    // A typed value goes through the editable value editor.
    view->edit(model->index(0, 1));
    combo = qobject_cast<QComboBox *>(view->indexWidget(model->index(0, 1)));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    combo->setEditText(QStringLiteral("42"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor in a queued call
    EXPECT_EQ(model->indicators().conditions[0].value, "42");

    // Refused cell values keep the cell.
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("equals")));
    EXPECT_FALSE(model->setData(model->index(0, 1), QString()));
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("red")));
    dialog->accept();
    ASSERT_EQ(indicators.conditions.size(), 1);
    EXPECT_EQ(indicators.conditions[0].value, "42");
}

TEST_F(GraphIndicatorsDlgTest, ValueEditorOffersFieldReferencesAndKeepsOtherValues) {
    open({{IndicatorEqual, QStringLiteral("[Cost]"), 0}, {IndicatorLess, QStringLiteral("9"), 25}});
    const CComboBoxEditorData reference = editData(0, 1);
    ASSERT_GE(reference.currentIndex, 0);
    EXPECT_EQ(reference.currentValue(0).toString(), "[Cost]");
    const CComboBoxEditorData number = editData(1, 1);
    EXPECT_EQ(number.items->getRowCount(), reference.items->getRowCount() + 1);
    EXPECT_EQ(number.currentIndex, number.items->getRowCount() - 1);
    EXPECT_EQ(number.currentValue(0).toString(), "9");
    EXPECT_EQ(editData(0, 0).currentValue(1).toInt(), IndicatorEqual);
    EXPECT_EQ(editData(0, 2).items->getRowCount(), CGraphIndicatorsImageStorage::instance().images.size());

    EXPECT_TRUE(model->index(0, 2).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->index(1, 2).data(Qt::DecorationRole).isValid());  // index past the images
    model->setData(model->index(0, 2), -1);
    EXPECT_FALSE(model->index(0, 2).data(Qt::DecorationRole).isValid());
}

TEST_F(GraphIndicatorsDlgTest, CopyPasteAndMovesWorkOnWholeConditions) {
    open({{IndicatorEqual, QStringLiteral("1"), 0}, {IndicatorEqual, QStringLiteral("2"), 1},
          {IndicatorEqual, QStringLiteral("3"), 2}});
    select(view, {{5, 1}});
    EXPECT_FALSE(button(dialog.get(), "tbPaste")->isEnabled());
    button(dialog.get(), "tbCopy")->click();  // a blank row: nothing copied
    EXPECT_FALSE(button(dialog.get(), "tbPaste")->isEnabled());
    button(dialog.get(), "tbCut")->click();
    EXPECT_EQ(model->itemCount(), 3);

    select(view, {{2, 1}});
    button(dialog.get(), "tbCopy")->click();
    select(view, {{0, 1}});
    EXPECT_TRUE(button(dialog.get(), "tbPaste")->isEnabled());
    EXPECT_FALSE(button(dialog.get(), "tbMoveUp")->isEnabled());
    button(dialog.get(), "tbPaste")->click();
    QStringList values;
    for (const CustomFieldIndicatorCondition &condition : model->indicators().conditions)
        values << condition.value;
    EXPECT_EQ(values, (QStringList{"3", "1", "2", "3"}));

    // Paste on a blank row below the end: the empty conditions in between are dropped by OK.
    select(view, {{6, 0}});
    button(dialog.get(), "tbPaste")->click();
    EXPECT_EQ(model->itemCount(), 7);
    EXPECT_EQ(model->indicators().conditions[6].value, "3");

    select(view, {{6, 0}});
    EXPECT_FALSE(button(dialog.get(), "tbMoveDown")->isEnabled());
    button(dialog.get(), "tbMoveUp")->click();
    EXPECT_EQ(model->indicators().conditions[5].value, "3");
    dialog->accept();
    EXPECT_EQ(indicators.conditions.size(), 5);
}

TEST_F(GraphIndicatorsDlgTest, FlagsAndConditionsChangeOnlyThroughOk) {
    indicators.showDataBeside = true;
    open({{IndicatorEqual, QStringLiteral("1"), 0}});
    dialog->findChild<QCheckBox *>(QStringLiteral("chxAllowDisplayData"))->setChecked(false);
    dialog->findChild<QCheckBox *>(QStringLiteral("chxAllowToolTips"))->setChecked(true);
    select(view, {{0, 0}});
    button(dialog.get(), "tbRemoveRow")->click();
    dialog->reject();
    EXPECT_TRUE(indicators.showDataBeside);
    EXPECT_FALSE(indicators.showDataInTooltips);
    EXPECT_EQ(indicators.conditions.size(), 1);
}
