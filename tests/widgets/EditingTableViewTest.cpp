// The dialogs' editable table as a person uses it: an editor opened by a second click and left
// untouched writes nothing, however it is left; a click on one cell of many selected ones selects
// that cell alone and opens no editor.

#include "widgets/EditingTableView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A model that counts the values written into it.
class CountingModel : public QStandardItemModel {
public:
    CountingModel() : QStandardItemModel(3, 3) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                setItem(row, column, new QStandardItem(QStringLiteral("%1%2").arg(QChar(u'a' + row)).arg(column)));
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (role == Qt::EditRole)
            ++writes;
        return QStandardItemModel::setData(index, value, role);
    }
    int writes = 0;
};

struct Table {
    Table() {
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        QCoreApplication::processEvents();
    }
    void click(int row, int column) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualRect(model.index(row, column)).center());
        QCoreApplication::processEvents();
    }
    QWidget *editor() const { return view.indexWidget(view.currentIndex()); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, key, modifiers);
        QCoreApplication::processEvents();
    }

    CountingModel model;
    CEditingTableView view;
};

}  // namespace

TEST(EditingTableView, AnEditorLeftUntouchedWritesNothing) {
    enum Leave { Click, Tab, Return, Typed };
    const struct {
        const char *name;
        Leave way;
        int writes;
    } cases[] = {
        {"a click on another cell", Click, 0},
        {"Tab", Tab, 0},
        {"Return", Return, 0},
        {"a key typed, then Return", Typed, 1},
    };
    for (const auto &leave : cases) {
        SCOPED_TRACE(leave.name);
        Table table;
        table.click(1, 1);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        table.click(1, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return table.editor() != nullptr; }, 3000)) << "no editor opened";
        QTest::qWait(150);
        switch (leave.way) {
        case Click:
            table.click(0, 0);
            break;
        case Tab:
            table.key(Qt::Key_Tab);
            break;
        case Return:
            table.key(Qt::Key_Return);
            break;
        case Typed:
            table.key(Qt::Key_X);
            table.key(Qt::Key_Return);
            break;
        }
        if (QWidget *next = table.editor())
            QTest::keyClick(next, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(table.model.writes, leave.writes);
        EXPECT_EQ(table.model.index(1, 1).data().toString(), leave.way == Typed ? QStringLiteral("x") : QStringLiteral("b1"));
    }
}

TEST(EditingTableView, AClickAfterSelectAllSelectsThatCellAlone) {
    Table table;
    table.click(0, 0);
    QTest::qWait(150);
    table.key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(table.view.selectionModel()->selectedIndexes().size(), 9);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    table.click(2, 1);
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.editor(), nullptr) << "the click opened an editor";
    EXPECT_EQ(table.view.selectionModel()->selectedIndexes(), QModelIndexList{table.model.index(2, 1)});
    // A second click on that cell, now the whole selection, opens its editor.
    table.click(2, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table.editor() != nullptr; }, 3000));
    EXPECT_EQ(table.model.writes, 0);
}
