// The Task Information dialog as a user reaches it in the main window: a double click on a task
// row of the Gantt sheet and the Task Information command open it; fields on each page and a
// predecessor and a resource typed into its grids reach sheet, chart and file after OK as one
// undo step; Cancel changes nothing.

#include <QEvent>
#include <gtest/gtest.h>

#include "tests/app/PlanSession.h"

#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace kvt::test;

namespace {

// Types a start into Task Information's Start field and leaves it with Tab, then clicks OK; the
// Finish the dialog showed before OK. A dialog without its date fields is closed, and the date
// given is null.
QDateTime typeStartAndAccept(CTaskInformationDlg &dialog, const QDateTime &typed) {
    auto *start = dialog.findChild<QDateTimeEdit *>(QStringLiteral("startDateEditor"));
    auto *finish = dialog.findChild<QDateTimeEdit *>(QStringLiteral("finishDateEditor"));
    if (!start || !finish) {
        dialog.reject();
        return {};
    }
    // Entered with Tab, as a user goes from field to field: its first part is selected, and the
    // date typed whole goes over it part by part.
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(start, typed.toString(start->displayFormat()));
    QTest::keyClick(start, Qt::Key_Tab);
    PlanSession::settle();
    EXPECT_EQ(start->dateTime(), typed);
    const QDateTime shown = finish->dateTime();
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    return shown;
}

class TaskInformationSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        for (const char *task : {"Design", "Build", "Test"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
        PlanSession::settle();
        ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    }

    // Runs the step on the dialog once it is up (the dialog is modal); false when none came up.
    void whenOpen(const std::function<void(CTaskInformationDlg &)> &step) {
        m_seen = false;
        QTimer::singleShot(0, [this, step] {
            auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_seen = true;
            step(*dialog);
        });
    }
    bool seen() const { return m_seen; }

    // Types into the grid's cell as a user does: click, text, Return; then the deferred write.
    static void typeIntoGrid(CBaseTaskFormView &grid, int row, int type, const QString &text) {
        int column = -1;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.columnTypeOf(grid.model()->index(0, c)) == type)
                column = c;
        ASSERT_GE(column, 0);
        const QModelIndex cell = grid.model()->index(row, column);
        grid.scrollTo(cell);
        const QRect rect = grid.visualRect(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            editor = combo->lineEdit();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        PlanSession::settle();
    }

    static QPushButton *okButton(CTaskInformationDlg &dialog) {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }
    static QPushButton *cancelButton(CTaskInformationDlg &dialog) {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel);
    }

    PlanSession session;

private:
    bool m_seen = false;
};

TEST_F(TaskInformationSession, ADoubleClickedRowOpensTheDialogAndOkWritesEveryPageAsOneUndoStep) {
    const QStringList before = PlanSession::planText(session.project());
    const int entries = session.undoStack().count();
    whenOpen([&](CTaskInformationDlg &dialog) {
        EXPECT_EQ(dialog.tabWidget()->currentIndex(), CTaskInformationDlg::GeneralPage);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Build walls"));
        auto *priority = dialog.findChild<QSpinBox *>(QStringLiteral("priorityEditor"));
        priority->selectAll();
        QTest::keyClicks(priority, QStringLiteral("700"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.predecessorsGrid(), 0, 4139, QStringLiteral("1"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::ResourcesPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.resourcesGrid(), 0, 3, QStringLiteral("Ann[50]"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::AdvancedPage);
        auto *hyperlink = dialog.findChild<QLineEdit *>(QStringLiteral("edHyperLink"));
        QTest::keyClicks(hyperlink, QStringLiteral("https://example.org/walls"));

        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::NotesPage);
        auto *notes = dialog.findChild<QTextEdit *>(QStringLiteral("notesEditor"));
        QTest::keyClicks(notes, QStringLiteral("Bricks first"));

        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    const int name = session.columnOf(ColumnType::Name);
    session.sheet()->setCurrentIndex(session.sheet()->model()->index(1, name));
    // A double click as the user makes it: QTest sends only its second half to a widget.
    const QPoint at = session.cellCenter(2, name);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    PlanSession::settle();
    ASSERT_TRUE(seen()) << "no dialog came up";

    ITask *build = session.task(2);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->GetName(), QStringLiteral("Build walls"));
    EXPECT_EQ(build->GetPriority(), 700);
    EXPECT_EQ(build->GetHyperlink(), QStringLiteral("https://example.org/walls"));
    EXPECT_EQ(build->GetNotes(), QStringLiteral("Bricks first"));
    ASSERT_EQ(build->GetPredecessors().size(), 1);
    EXPECT_EQ(session.project().GetTask(build->GetPredecessors().first()->PredecessorID)->GetNumber(), 1);
    IResource *ann = session.project().FindResourceByName(QStringLiteral("Ann"));
    ASSERT_TRUE(ann);
    EXPECT_TRUE(build->IsResourceAssigned(ann->GetID()));
    EXPECT_GE(build->GetStart(), session.task(1)->GetFinish()) << "the link moved the task";
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Edit Task"));

    const QStringList after = PlanSession::planText(session.project());
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), before);
    EXPECT_FALSE(session.project().FindResourceByName(QStringLiteral("Ann")));
    EXPECT_EQ(session.disagreement(), "");
    session.undoStack().redo();
    PlanSession::settle();
    EXPECT_EQ(PlanSession::planText(session.project()), after);

    const QString path = session.dir.file(QStringLiteral("walls.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(path), "");
}

TEST_F(TaskInformationSession, TheCommandOpensTheDialogAndCancelChangesNothing) {
    const QStringList before = PlanSession::planText(session.project());
    const int entries = session.undoStack().count();
    session.clickRowHeader(3);
    whenOpen([&](CTaskInformationDlg &dialog) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"));
        EXPECT_EQ(name->text(), QStringLiteral("Test"));
        QTest::keyClicks(name, QStringLiteral(" again"));
        dialog.findChild<QCheckBox *>(QStringLiteral("milestone"))->click();
        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::ResourcesPage);
        PlanSession::settle();
        typeIntoGrid(*dialog.resourcesGrid(), 0, 3, QStringLiteral("Bob"));
        EXPECT_TRUE(session.project().FindResourceByName(QStringLiteral("Bob"))) << "grid edits are written at once";
        QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    });
    QAction *information = session.action("action_Task_Information");
    ASSERT_TRUE(information);
    information->trigger();
    PlanSession::settle();
    ASSERT_TRUE(seen()) << "no dialog came up";
    EXPECT_EQ(PlanSession::planText(session.project()), before);
    EXPECT_FALSE(session.project().FindResourceByName(QStringLiteral("Bob")));
    EXPECT_EQ(session.undoStack().count(), entries);
    EXPECT_FALSE(session.undoStack().canRedo());
    EXPECT_EQ(session.disagreement(), "");

}

}  // namespace

// A start typed for a task that follows a predecessor: OK keeps the task after its predecessor,
// and the Finish the dialog shows is the one it keeps.
TEST_F(TaskInformationSession, AStartTypedForALinkedTaskShowsTheFinishItKeeps) {
    session.typeInto(1, session.columnOf(ColumnType::Duration), QStringLiteral("3"));
    session.typeInto(2, session.columnOf(0x1028), QStringLiteral("1"));
    ASSERT_EQ(session.task(2)->GetPredecessors().size(), 1);
    const QDateTime typed(session.task(2)->GetStart().date().addDays(7), QTime(9, 0), Qt::UTC);
    QDateTime shownFinish;
    session.clickRowHeader(2);
    whenOpen([&](CTaskInformationDlg &dialog) { shownFinish = typeStartAndAccept(dialog, typed); });
    ASSERT_TRUE(session.trigger("action_Task_Information"));
    ASSERT_TRUE(seen()) << "no dialog came up";
    EXPECT_EQ(shownFinish, session.task(2)->GetFinish());
    EXPECT_EQ(session.disagreement(), "");
}

// A start typed into Task Information: the Finish the dialog then shows is the finish OK gives,
// for tasks worked on other calendars than the project's (a night shift, around the clock), at
// other units and with gaps in their work, as a project XML file with time-phased work holds them.
TEST(TaskInformationTypedStart, TheFinishShownIsTheFinishOkGives) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (testDataDir().isEmpty() || !QFileInfo::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    ASSERT_TRUE(session.openImportedPlan(path));
    const int nameColumn = session.columnOf(ColumnType::Name);
    ASSERT_GE(nameColumn, 0);
    for (const char *name : {"Task 1", "Task 2", "Task 1 - Night Shift", "Task 2 - 24 Hour", "Task 1 - 50%",
                             "Task 3 - 150%"}) {
        SCOPED_TRACE(name);
        ITask *task = nullptr;
        for (ITask *candidate : session.project().GetTasksList())
            if (candidate && candidate->GetName() == QLatin1String(name))
                task = candidate;
        ASSERT_NE(task, nullptr);
        const int number = task->GetNumber();
        const QDateTime typed(task->GetStart().date().addDays(7), QTime(9, 0), Qt::UTC);
        session.clickRowHeader(session.sheet()->modelRowOfTaskId(task->GetID()));
        QDateTime shownFinish;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            shownFinish = typeStartAndAccept(*dialog, typed);
        });
        ASSERT_TRUE(session.trigger("action_Task_Information"));
        PlanSession::settle();
        ASSERT_TRUE(seen) << "no dialog came up";
        task = session.task(number);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(shownFinish, task->GetFinish());
    }
}
