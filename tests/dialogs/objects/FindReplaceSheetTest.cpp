// Find and Replace and Go To on task sheets of real documents (a plan imported from project XML
// written by another program): the commands are enabled only while the dialogs are installed,
// Next finds a task in the Name column, Replace All is one undo step that one Undo takes back
// whole, cells the sheet refuses are neither counted nor announced one by one.

#include "TaskSheetFixture.h"
#include "TestSupport.h"

#include "dialogs/objects/FindCondition.h"
#include "dialogs/objects/FindReplaceDialog.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "engine/IScheduleEngine.h"
#include "fields/FieldServices.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/CommandIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/sheet/task/SheetViewRegistration.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kvt::test;

namespace {

constexpr int NameColumnType = 0x0003;

// The field layer's warnings, recorded: the program shows each in a box.
class CRecordingFieldServices : public IFieldServices {
public:
    void showWarningMessage(const QString &text) override { warnings << text; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }
    QStringList warnings;
};
constexpr int DurationColumnType = 0x0018;

class FindReplaceSheetTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        registerSheetViews(CViewClassFactory::registry());
        const QString path = testDataDir() + QStringLiteral("/mspdi/misc/mspdiduration.xml");
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << missingTestDataMessage();
        document->GetUndoStack()->clear();
        document.reset();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        document->GetUndoStack()->clear();
        showTaskSheet(widget, view);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (dialog)
            dialog->close();
        delete dialog;
        view.reset();
        widget.reset();
        setGoToDialogRunner(nullptr);
        CBaseTableView::setFindReplaceRunner(nullptr);
        TaskSheetDocument::TearDown();
    }

    int columnOf(int type) { return view->taskModel()->columns().positionOf(type); }
    int rowOf(int number) { return view->taskProxyModel()->sourceToProxyRow(number); }
    QString text(int number, int type) { return view->model()->index(rowOf(number), columnOf(type)).data().toString(); }
    QStringList names() {
        QStringList all;
        for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
            all << task(number)->GetName();
        return all;
    }

    // Opens the dialog on the view as its Replace command does, on the Replace tab.
    void openReplace(int whereType, int condition, const QString &find, const QString &replacement) {
        dialog = new CFindReplaceDialog(view.get());
        view->findSettings().findTabActive = false;
        dialog->setView(view.get(), &view->findSettings());
        dialog->show();
        auto *where = dialog->findChild<QComboBox *>(QStringLiteral("cb_where_r"));
        where->setCurrentIndex(whereType ? where->findData(columnOf(whereType)) : 0);
        dialog->findChild<QComboBox *>(QStringLiteral("cb_direct_r"))->setCurrentIndex(1);
        dialog->findChild<QComboBox *>(QStringLiteral("cb_operator_r"))->setCurrentIndex(condition);
        dialog->findChild<QLineEdit *>(QStringLiteral("ed_pattern_r"))->setText(find);
        dialog->findChild<QLineEdit *>(QStringLiteral("ed_stub_r"))->setText(replacement);
    }
    void click(const char *button) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    std::shared_ptr<QWidget> widget;
    std::shared_ptr<CTaskSheetView> view;
    QPointer<CFindReplaceDialog> dialog;
};

TEST_F(FindReplaceSheetTest, CommandsAreEnabledOnlyWhileTheDialogsAreInstalled) {
    const auto acceptable = [&](const char *id) { return view->isAcceptable(QString::fromLatin1(id)); };
    setGoToDialogRunner(nullptr);
    CBaseTableView::setFindReplaceRunner(nullptr);
    EXPECT_FALSE(acceptable(CommandId::Edit_Go_To));
    EXPECT_FALSE(acceptable(CommandId::Edit_Find));
    EXPECT_FALSE(acceptable(CommandId::Edit_Replace));
    installObjectDialogs();
    EXPECT_TRUE(acceptable(CommandId::Edit_Go_To));
    EXPECT_TRUE(acceptable(CommandId::Edit_Find));
    EXPECT_TRUE(acceptable(CommandId::Edit_Replace));
}

TEST_F(FindReplaceSheetTest, NextFindsATaskByNameAndSkipsTheEmptyRows) {
    ASSERT_EQ(text(5, NameColumnType), QStringLiteral("Task 5"));
    dialog = new CFindReplaceDialog(view.get());
    dialog->setView(view.get(), &view->findSettings());
    dialog->show();
    auto *where = dialog->findChild<QComboBox *>(QStringLiteral("cb_where_f"));
    // The indicators column is not offered.
    EXPECT_EQ(where->findData(columnOf(0x0002)), -1);
    where->setCurrentIndex(where->findData(columnOf(NameColumnType)));
    dialog->findChild<QComboBox *>(QStringLiteral("cb_direct_f"))->setCurrentIndex(1);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("ed_pattern_f")), QStringLiteral("Task 5"));
    click("btn_next_f");
    EXPECT_EQ(view->currentIndex().row(), rowOf(5));
    EXPECT_TRUE(boxes->texts.isEmpty());
    // "Does Not Equal" with the cursor put on the last task: that task matches and is found
    // first; from it the blank rows below never match, so the question comes and "No" ends with
    // the warning.
    dialog->findChild<QComboBox *>(QStringLiteral("cb_operator_f"))->setCurrentIndex(FindNotEquals);
    view->setCurrentIndex(view->model()->index(rowOf(project().GetLastTaskNumber()), 0));
    click("btn_next_f");
    EXPECT_EQ(view->currentIndex().row(), rowOf(project().GetLastTaskNumber()));
    EXPECT_TRUE(boxes->texts.isEmpty());
    boxes->answers = {QMessageBox::No};
    click("btn_next_f");
    ASSERT_EQ(boxes->texts.size(), 2);
    EXPECT_TRUE(boxes->texts.first().endsWith(QStringLiteral("beginning of the column?")));
    EXPECT_EQ(boxes->texts.last(), QStringLiteral("The specified text was not found."));
}

TEST_F(FindReplaceSheetTest, ReplaceAllIsOneUndoStep) {
    const QStringList before = names();
    ASSERT_GE(before.size(), 5);
    const int steps = undoStack().count();
    openReplace(NameColumnType, FindContains, QStringLiteral("task"), QStringLiteral("Job"));
    view->setCurrentIndex(QModelIndex());
    const QModelIndex current = view->currentIndex();
    click("btn_replace_all_r");
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("Task"), QStringLiteral("Job"));
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(view->currentIndex(), current);  // writing moved no cursor
    EXPECT_EQ(undoStack().count(), steps + 1);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(boxes->texts.first(), QStringLiteral("%1 replacement(s) done.").arg(before.size()));
    undoStack().undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), before);
    EXPECT_EQ(text(3, NameColumnType), before.at(2));
}

TEST_F(FindReplaceSheetTest, RefusedCellsAreNeitherCountedNorAnnounced) {
    QStringList durations;
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
        durations << text(number, DurationColumnType);
    // Every duration cell matches; "soon" is no duration.
    CRecordingFieldServices fieldWarnings;
    setFieldServices(&fieldWarnings);
    openReplace(DurationColumnType, FindNotEquals, QStringLiteral("zzz"), QStringLiteral("soon"));
    view->setCurrentIndex(QModelIndex());
    click("btn_replace_all_r");
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fieldWarnings.warnings.isEmpty()) << fieldWarnings.warnings.join(QLatin1Char('|')).toStdString();
    setFieldServices(nullptr);
    QStringList after;
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
        after << text(number, DurationColumnType);
    EXPECT_EQ(after, durations);

    // A duration the sheet takes: only the cells whose text changed count.
    dialog->findChild<QLineEdit *>(QStringLiteral("ed_stub_r"))->setText(QStringLiteral("3d"));
    view->setCurrentIndex(QModelIndex());
    click("btn_replace_all_r");
    QCoreApplication::processEvents();
    int changed = 0;
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
        changed += text(number, DurationColumnType) != durations.at(number - 1) ? 1 : 0;
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(text(1, DurationColumnType).startsWith(QStringLiteral("3 "))) << text(1, DurationColumnType).toStdString();
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(boxes->texts.first(), QStringLiteral("%1 replacement(s) done.").arg(changed));
}

}  // namespace
