// The Find and Replace dialog over a plain table, driven as a person does (clicks on its buttons,
// text typed into its fields): next and previous in both directions, the wrap-around question
// answered yes and no, Mark All from the middle, replacing per condition, the Where list over
// hidden columns, and the state written back on closing.

#include "RecordingSinks.h"

#include "dialogs/objects/FindCondition.h"
#include "dialogs/objects/FindReplaceDialog.h"
#include "dialogs/objects/FindReplaceSearch.h"
#include "ui/FindReplaceSettings.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

const QString kNotFound = QStringLiteral("The specified text was not found.");

// Refuses to write cells that are not editable, as the sheet models do.
class CRefusingModel : public QStandardItemModel {
public:
    // A row whose cells throw when read (-1: none).
    int failingRow = -1;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override {
        if (index.row() == failingRow && role == Qt::DisplayRole)
            throw std::runtime_error("cell cannot be read");
        return QStandardItemModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override {
        if (role == Qt::EditRole && !(flags(index) & Qt::ItemIsEditable))
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

class FindReplaceDialogTest : public ::testing::Test {
protected:
    // Rows of three columns: name, duration, notes.
    void SetUp() override {
        const char *rows[][3] = {{"Design", "10", "first"}, {"Wall", "9", ""},          {"Roof", "2 days", "wall"},
                                 {"Wall 2", "10", "x"},     {"Paint", "9 days", "Wall"}, {"Clean", "1", ""}};
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Notes")});
        for (const auto &row : rows) {
            QList<QStandardItem *> items;
            for (const char *text : row)
                items << new QStandardItem(QString::fromUtf8(text));
            model.appendRow(items);
        }
        view.setModel(&model);
        view.resize(500, 300);
        view.show();
    }
    void TearDown() override {
        if (dialog)
            dialog->close();
        delete dialog;
    }

    CFindReplaceDialog &open() {
        dialog = new CFindReplaceDialog(&view);
        dialog->setView(&view, &settings);
        dialog->show();
        return *dialog;
    }
    template <class T>
    T *child(const char *name) {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void typeInto(const char *edit, const QString &text) {
        auto *line = child<QLineEdit>(edit);
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Direction 0 "Up", 1 "Down"; where -1 "AnyWhere" or a column; the condition code.
    void choose(int direction, int where, int condition) {
        child<QComboBox>("cb_direct_f")->setCurrentIndex(direction);
        auto *whereCombo = child<QComboBox>("cb_where_f");
        whereCombo->setCurrentIndex(whereCombo->findData(where));
        child<QComboBox>("cb_operator_f")->setCurrentIndex(condition);
    }
    void setCurrentRow(int row) { view.setCurrentIndex(model.index(row, 0)); }
    QList<int> selectedRows() {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QStringList column(int c) {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, c).data().toString();
        return texts;
    }

    CRefusingModel model;
    QTableView view;
    CFindReplaceSettings settings;
    QPointer<CFindReplaceDialog> dialog;
    MessageBoxRecorder boxes;
};

TEST_F(FindReplaceDialogTest, NextAndPreviousWalkBothDirectionsAndContinueFromTheFoundRow) {
    open();
    choose(1, 0, FindContains);
    typeInto("ed_pattern_f", QStringLiteral("wall"));
    // No current row: Down starts at the first row.
    click("btn_next_f");
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(selectedRows(), QList<int>{1});
    click("btn_next_f");
    EXPECT_EQ(view.currentIndex().row(), 3);
    // Previous goes the other way.
    click("btn_prev_f");
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Up from the first row starts at the edge: the last match, no question.
    choose(0, 0, FindContains);
    setCurrentRow(0);
    click("btn_next_f");
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FindReplaceDialogTest, WrapQuestionsByDirectionAndColumnAnsweredYesAndNo) {
    struct Case {
        int direction, where, startRow;
        QMessageBox::StandardButton answer;
        const char *question;
        int foundRow;  // -1: the warning follows
    };
    const Case cases[] = {
        {1, 0, 4, QMessageBox::Yes, "Do you want to search from the beginning of the column?", 1},
        {1, -1, 5, QMessageBox::Yes, "Do you want to search from the beginning of the table?", 1},
        {0, 0, 1, QMessageBox::Yes, "Do you want to search from the end of the column?", 3},
        {0, -1, 0, QMessageBox::No, "", 4},  // up from row 0: the whole table, no question
        {1, 0, 4, QMessageBox::No, "Do you want to search from the beginning of the column?", -1},
    };
    open();
    typeInto("ed_pattern_f", QStringLiteral("Wall"));
    for (const Case &c : cases) {
        boxes.sink->shown.clear();
        boxes.sink->answer = c.answer;
        choose(c.direction, c.where, FindContains);
        setCurrentRow(c.startRow);
        click("btn_next_f");
        const QString question = QString::fromUtf8(c.question);
        if (question.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_FALSE(boxes.shown().isEmpty());
            const CMessageBoxRequest &asked = boxes.shown().first();
            EXPECT_EQ(asked.text, QStringLiteral("The specified text was not found.\n") + question);
            EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(asked.defaultButton, QMessageBox::Yes);
            EXPECT_EQ(asked.icon, QMessageBox::Information);
        }
        if (c.foundRow >= 0) {
            EXPECT_EQ(view.currentIndex().row(), c.foundRow) << c.question;
        } else {
            ASSERT_EQ(boxes.shown().size(), 2);
            EXPECT_EQ(boxes.shown().last().text, kNotFound);
            EXPECT_EQ(view.currentIndex().row(), c.startRow);
        }
    }
}

TEST_F(FindReplaceDialogTest, EmptyFindTextAsksThenWarns) {
    open();
    choose(1, -1, FindEquals);
    setCurrentRow(2);
    boxes.sink->answer = QMessageBox::Yes;
    click("btn_next_f");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().first().text.endsWith(QStringLiteral("beginning of the table?")));
    EXPECT_EQ(boxes.shown().last().text, kNotFound);
}

TEST_F(FindReplaceDialogTest, MarkAllFromTheMiddleSelectsTheRowsToTheEnd) {
    // More rows so that merged ranges show: rows 6..11 all "Wall n".
    for (int i = 0; i < 6; ++i)
        model.appendRow({new QStandardItem(QStringLiteral("Wall %1").arg(i)), new QStandardItem(), new QStandardItem()});
    open();
    choose(1, -1, FindContains);
    typeInto("ed_pattern_f", QStringLiteral("wall"));
    setCurrentRow(2);
    click("btn_mark_all_f");
    EXPECT_EQ(selectedRows(), (QList<int>{3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(view.currentIndex().row(), 2);  // several rows: the current row stays
    EXPECT_EQ(view.selectionModel()->selection().size(), 2);  // rows 3-4 and 6-11 as two ranges
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FindReplaceDialogTest, ReplacePerCondition) {
    struct Case {
        int where, condition, startRow;
        const char *find, *replacement;
        int changedRow;
        QStringList names;
    };
    const QStringList original = column(0);
    const Case cases[] = {
        // Equals: the whole text of the first matching row from the current row itself.
        {0, FindEquals, 1, "Wall", "Fence", 1, {"Design", "Fence", "Roof", "Wall 2", "Paint", "Clean"}},
        // Contains: only the matching part, ignoring case.
        {0, FindContains, 2, "WALL", "Fence", 3, {"Design", "Wall", "Roof", "Fence 2", "Paint", "Clean"}},
        // Regular expression with a captured group.
        {0, FindRegularExpression, 0, "^(\\w)(\\w+)$", "\\2\\1", 0, {"esignD", "Wall", "Roof", "Wall 2", "Paint", "Clean"}},
    };
    open();
    for (const Case &c : cases) {
        for (int row = 0; row < model.rowCount(); ++row)
            model.setData(model.index(row, 0), original.at(row));
        dialog->findChild<QTabWidget *>(QStringLiteral("findReplaceTabWidget"))->setCurrentIndex(1);
        child<QComboBox>("cb_direct_r")->setCurrentIndex(1);
        child<QComboBox>("cb_where_r")->setCurrentIndex(child<QComboBox>("cb_where_r")->findData(c.where));
        child<QComboBox>("cb_operator_r")->setCurrentIndex(c.condition);
        typeInto("ed_pattern_r", QString::fromUtf8(c.find));
        typeInto("ed_stub_r", QString::fromUtf8(c.replacement));
        setCurrentRow(c.startRow);
        click("btn_replace_r");
        EXPECT_EQ(column(0), c.names) << c.find;
        EXPECT_EQ(view.currentIndex().row(), c.startRow);  // the selection does not move
        EXPECT_TRUE(boxes.shown().isEmpty()) << c.find;
    }
}

TEST_F(FindReplaceDialogTest, ReplaceAllCountsTheCellsWrittenAndOnlyThem) {
    open();
    dialog->findChild<QTabWidget *>(QStringLiteral("findReplaceTabWidget"))->setCurrentIndex(1);
    child<QComboBox>("cb_direct_r")->setCurrentIndex(1);
    child<QComboBox>("cb_where_r")->setCurrentIndex(0);  // AnyWhere
    child<QComboBox>("cb_operator_r")->setCurrentIndex(FindContains);
    typeInto("ed_pattern_r", QStringLiteral("wall"));
    typeInto("ed_stub_r", QStringLiteral("Fence"));
    // One cell refuses the write. No current row: the walk covers the whole table.
    model.item(4, 2)->setEditable(false);
    view.setCurrentIndex(QModelIndex());
    click("btn_replace_all_r");
    EXPECT_EQ(column(0), (QStringList{"Design", "Fence", "Roof", "Fence 2", "Paint", "Clean"}));
    EXPECT_EQ(column(2), (QStringList{"first", "", "Fence", "x", "Wall", ""}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("3 replacement(s) done."));

    // Nothing left to find: the warning, no count.
    boxes.sink->shown.clear();
    model.item(4, 2)->setEditable(true);
    model.item(4, 2)->setText(QStringLiteral("Paint"));
    view.setCurrentIndex(QModelIndex());
    click("btn_replace_all_r");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, kNotFound);
}

TEST_F(FindReplaceDialogTest, ExceptionInAWalkIsReportedAndTheCellsFoundStay) {
    open();
    choose(1, 0, FindContains);
    typeInto("ed_pattern_f", QStringLiteral("wall"));
    model.failingRow = 4;
    view.setCurrentIndex(QModelIndex());
    click("btn_mark_all_f");
    model.failingRow = -1;
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("cell cannot be read")));
    EXPECT_EQ(selectedRows(), (QList<int>{1, 3}));
}

TEST_F(FindReplaceDialogTest, ExpressionThatDoesNotCompileSaysSo) {
    open();
    choose(1, -1, FindRegularExpression);
    typeInto("ed_pattern_f", QStringLiteral("Wall("));
    setCurrentRow(2);
    click("btn_next_f");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(QStringLiteral("The regular expression is not valid: ")))
        << boxes.shown().first().text.toStdString();
    EXPECT_EQ(view.currentIndex().row(), 2);
}

TEST_F(FindReplaceDialogTest, WhereListsShownColumnsAndAHiddenWhereColumnSearchesEverywhere) {
    view.setColumnHidden(1, true);
    settings.whereColumn = 1;  // stored for a column now hidden
    open();
    auto *where = child<QComboBox>("cb_where_f");
    ASSERT_EQ(where->count(), 3);
    EXPECT_EQ(where->itemText(0), QStringLiteral("AnyWhere"));
    EXPECT_EQ(where->itemData(1).toInt(), 0);
    EXPECT_EQ(where->itemData(2).toInt(), 2);
    EXPECT_EQ(where->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("cb_where_r")->count(), 3);

    // The search itself with the hidden column: every shown column, the column's question.
    CFindReplaceSearch search(&view, nullptr);
    EXPECT_EQ(search.searchedColumns(1), (QList<int>{0, 2}));
    setCurrentRow(5);
    boxes.sink->answer = QMessageBox::Yes;
    const QModelIndexList found = search.findEntries(1, false, FindEquals, QStringLiteral("wall"), -1, true, true);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(), model.index(2, 2));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.endsWith(QStringLiteral("beginning of the column?")));
    // A match in the hidden column alone is never found.
    EXPECT_TRUE(search.searchRows(CFindMatcher(FindEquals, QStringLiteral("2 days")), 1, -1, -1, false, true).isEmpty());
}

TEST_F(FindReplaceDialogTest, AllColumnsHiddenLeavesTheDialogUnbound) {
    for (int c = 0; c < 3; ++c)
        view.setColumnHidden(c, true);
    open();
    EXPECT_EQ(child<QComboBox>("cb_where_f")->count(), 0);
    typeInto("ed_pattern_f", QStringLiteral("Wall"));
    click("btn_next_f");
    click("btn_mark_all_f");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(view.currentIndex().isValid());
}

TEST_F(FindReplaceDialogTest, SettingsOpenTheDialogAndClosingWritesThemBack) {
    settings.whereColumn = 2;
    settings.condition = FindContains;
    settings.searchUp = false;
    settings.findText = QStringLiteral("wall");
    settings.replaceText = QStringLiteral("Fence");
    settings.findTabActive = false;
    open();
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("findReplaceTabWidget"));
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("replaceTab"));
    // The Replace tab follows the Find tab's choices.
    EXPECT_EQ(child<QComboBox>("cb_where_r")->currentData().toInt(), 2);
    EXPECT_EQ(child<QComboBox>("cb_direct_r")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>("cb_operator_r")->currentIndex(), int(FindContains));
    EXPECT_EQ(child<QLineEdit>("ed_pattern_r")->text(), QStringLiteral("wall"));
    EXPECT_EQ(child<QLineEdit>("ed_stub_r")->text(), QStringLiteral("Fence"));

    // Changes on the Replace tab reach the Find tab; Escape closes and stores them.
    child<QComboBox>("cb_direct_r")->setCurrentIndex(0);
    child<QComboBox>("cb_operator_r")->setCurrentIndex(FindEquals);
    child<QComboBox>("cb_where_r")->setCurrentIndex(0);
    typeInto("ed_pattern_r", QStringLiteral("Roof"));
    typeInto("ed_stub_r", QStringLiteral("Top"));
    tabs->setCurrentIndex(0);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    CFindReplaceSettings expected;
    expected.findText = QStringLiteral("Roof");
    expected.replaceText = QStringLiteral("Top");
    EXPECT_EQ(settings, expected);
}

}  // namespace
