// The small task and project dialogs on the real main window, as a person uses them: the Entry
// and Link dialogs change a task in the sheet and the chart in one undo step each, the date-range
// filter asks through its dialog and filters the sheet, a baseline made through its dialog is
// saved, reopened and offered again, and opening a plan with inserted tasks lists their files.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/BaseLine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "dialogs/objects/InsertedProjectFindDlg.h"
#include "dialogs/objects/ProjectFilesModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace kvt::test;

namespace {

// GoogleTest builds a fresh fixture for each test, so no plan, undo history or recorded message
// box carries over. The ASSERT macros in the void helpers return from that helper alone; the test
// body goes on after them.
class QuickEditSession : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The path is just a name inside the
    // session's directory: the file appears when a test saves to it.
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("quick.kvt"));
    }
    int name() const { return session.columnOf(ColumnType::Name); }
    int duration() const { return session.columnOf(ColumnType::Duration); }
    // Three tasks typed into the sheet: Design 2 days, Build 3 days, Test 1 day.
    void typePlan() {
        // The rows typed are 1 to 3 and the task numbers come out the same, so 2 means Build both
        // as a sheet row and as a task number in the tests below.
        const std::pair<const char *, const char *> tasks[] = {{"Design", "2"}, {"Build", "3"}, {"Test", "1"}};
        int row = 1;
        for (const auto &[task, days] : tasks) {
            // Tab ends the name and moves on to the duration. The keys after it go to whichever
            // cell is then current, so the Duration column has to follow Name; Ctrl+A makes the
            // typed number replace the text already there.
            session.typeInto(row, name(), QString::fromLatin1(task), Qt::Key_Tab);
            session.key(Qt::Key_A, Qt::ControlModifier);
            session.typeHere(QString::fromLatin1(days), Qt::Key_Return);
            ++row;
        }
        ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    }
    // Runs the command, and the script on the modal dialog of that object name as soon as it is
    // open; false when no such dialog came up.
    bool withDialog(const char *dialogName, const std::function<void()> &command,
                    const std::function<void(QDialog &)> &script) {
        // A modal dialog holds command() in its own event loop, so the script has to run from
        // inside that loop. The zero-interval timer is started first and fires there; it passes
        // over a modal widget of another name and keeps looking.
        bool seen = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String(dialogName))
                return;
            // Stopped before the script runs: a script that opens a nested event loop, say through
            // a message box, would otherwise let the timer start the same script a second time.
            poll.stop();
            seen = true;
            script(*dialog);
            // A dialog that accepted its OK is already hidden here. One that refused it, as the
            // Link dialog does with a cycle, is still visible and is cancelled, which lets
            // command() return.
            if (dialog->isVisible())
                dialog->reject();  // a script that failed must not leave the dialog open
        });
        poll.start();
        command();
        // Needed when the dialog never came up: settling with the timer still running could start
        // the script on a dialog that opens late.
        poll.stop();
        PlanSession::settle();
        return seen;
    }
    void trigger(const char *action) {
        // The UI state is updated before the enabled check, so the check judges the action as it
        // stands now. Triggering a disabled QAction does nothing, which would otherwise show up
        // merely as a dialog that never came.
        session.window().OnUpdateUIState();
        QAction *command = session.action(action);
        ASSERT_NE(command, nullptr) << action;
        ASSERT_TRUE(command->isEnabled()) << action;
        command->trigger();
    }
    // Key events make the line edit report the text as edited by the user, which setText() does
    // not. Delete comes first so that the old content goes even when the new text is empty.
    static void type(QDialog &dialog, const char *field, const QString &text) {
        auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void ok(QDialog &dialog) {
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    }
    QString durationShown(int row) const {
        return session.sheet()->model()->index(row, duration()).data().toString();
    }

    PlanSession session;
    QString path;
};

TEST_F(QuickEditSession, TheEntryDialogChangesDurationAndDatesInSheetAndChartOneStepEach) {
    typePlan();
    // Typing the plan has filled the undo stack already, so steps are counted from this index and
    // not from zero.
    const int before = session.undoStack().index();
    const QRect barBefore = session.barRect(2);
    session.clickRowHeader(2);
    ASSERT_TRUE(withDialog("entryDialog", [&] { trigger("action_Enter_Form"); }, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text(), "Build");
        type(dialog, "lineEditDuration", QStringLiteral("5"));
        ok(dialog);
    }));
    EXPECT_EQ(session.undoStack().index(), before + 1);
    EXPECT_EQ(durationShown(2), "5 Day(s)");
    EXPECT_GT(session.barRect(2).width(), barBefore.width());
    EXPECT_EQ(session.disagreement(), "");

    // The finish two working days later: the duration follows, the start stays.
    const QDateTime start = session.task(2)->GetStart();
    const QDateTime finish = session.task(2)->GetFinish();
    ASSERT_TRUE(withDialog("entryDialog", [&] { trigger("action_Enter_Form"); }, [&](QDialog &dialog) {
        auto *edit = dialog.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditFinish"));
        EXPECT_EQ(edit->dateTime(), finish);
        // Two working days on, with Saturday and Sunday skipped: a Wednesday finish plus 2 is
        // Friday, a Thursday finish plus 4 is Monday, a Friday finish plus 4 is Tuesday. The 5
        // days thus become 7 whatever day the test runs.
        edit->setDateTime(finish.addDays(finish.date().dayOfWeek() >= 4 ? 4 : 2));
        ok(dialog);
    }));
    EXPECT_EQ(session.undoStack().index(), before + 2);
    EXPECT_EQ(durationShown(2), "7 Day(s)");
    EXPECT_EQ(session.task(2)->GetStart(), start);
    EXPECT_EQ(session.disagreement(), "");

    // One Ctrl+Z each.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(durationShown(2), "5 Day(s)");
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(durationShown(2), "3 Day(s)");
    // The whole rectangle is compared, so the bar must be back in its place as well as at its
    // width for 3 days.
    EXPECT_EQ(session.barRect(2), barBefore);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(QuickEditSession, TheLinkDialogLinksTasksInOneStepAndTheChartFollows) {
    typePlan();
    const int before = session.undoStack().index();
    session.clickRowHeader(3);
    ASSERT_TRUE(withDialog("linkDialog", [&] { trigger("action_Link_Form"); }, [&](QDialog &dialog) {
        // Two predecessors in one entry: both links must come from a single undo step, which the
        // one Ctrl+Z at the end relies on.
        type(dialog, "lineEditPred", QStringLiteral("1; 2"));
        ok(dialog);
    }));
    EXPECT_EQ(session.undoStack().index(), before + 1);
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 2);
    EXPECT_GT(session.task(3)->GetStart(), session.task(2)->GetFinish());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(path), "");

    // A cycle is refused with a message; the links stay as they were and nothing is added.
    session.clickRowHeader(1);
    ASSERT_TRUE(withDialog("linkDialog", [&] { trigger("action_Link_Form"); }, [&](QDialog &dialog) {
        // Test already follows Design, so naming task 3 as predecessor of task 1 would close the
        // loop 1, 3, 1.
        type(dialog, "lineEditPred", QStringLiteral("3"));
        ok(dialog);
        // Checked inside the script, because withDialog cancels the dialog as soon as the script
        // returns.
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_EQ(session.undoStack().index(), before + 1);
    EXPECT_EQ(session.task(3)->GetPredecessors().size(), 2);
    EXPECT_TRUE(session.task(1)->GetPredecessors().isEmpty());
    EXPECT_FALSE(session.boxes.shown().isEmpty());

    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(session.task(3)->GetPredecessors().isEmpty());
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(QuickEditSession, TheDateRangeFilterAsksThroughItsDialogAndFiltersTheSheet) {
    typePlan();
    session.clickRowHeader(1);
    session.clickRowHeader(3, Qt::ShiftModifier);
    // Linking the three selected rows chains them, so Build starts after Design's two days.
    // Without the links the start dates would not tell the tasks apart.
    trigger("action_Edit_Link_Tasks");
    PlanSession::settle();
    const QDate buildStart = session.task(2)->GetStart().date();
    ASSERT_GT(buildStart, session.task(1)->GetStart().date());
    ASSERT_TRUE(withDialog("dlgDatesRange", [&] { trigger("action_Show_Date_Range_Tasks"); }, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QDateEdit *>(QStringLiteral("deFrom"))->date(), QDate::currentDate());
        EXPECT_EQ(dialog.findChild<QDateEdit *>(QStringLiteral("deTo"))->date(), QDate::currentDate().addDays(1));
        // The end is moved before the start. It opens as tomorrow, and Build starts later than
        // that, so setting the start first would leave the range upside down for a moment. The far
        // year keeps the upper limit from cutting off Build or Test.
        dialog.findChild<QDateEdit *>(QStringLiteral("deTo"))->setDate(QDate(2047, 1, 1));
        dialog.findChild<QDateEdit *>(QStringLiteral("deFrom"))->setDate(buildStart);
        ok(dialog);
    }));
    QStringList shown;
    for (const QString &row : session.sheetRows())
        shown << row.section(QLatin1Char('|'), 0, 0);
    // Design's two days are over before the day Build starts, so it alone drops out.
    EXPECT_EQ(shown, (QStringList{"Build", "Test"}));
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST_F(QuickEditSession, ABaselineMadeThroughItsDialogIsSavedReopenedAndShown) {
    typePlan();
    ASSERT_TRUE(withDialog("CreateNewBaseLineDlgClass", [&] { trigger("actionCreate_new_baseline"); },
                           [&](QDialog &dialog) {
                               type(dialog, "editName", QStringLiteral("Approved"));
                               auto *comments = dialog.findChild<QTextEdit *>(QStringLiteral("editComments"));
                               comments->setFocus();
                               // The angle brackets show whether the comment is kept as plain
                               // text: taken for markup, "<off>" would vanish from the label read
                               // after reopening.
                               QTest::keyClicks(comments, QStringLiteral("signed <off>"));
                               ok(dialog);
                           }));
    ASSERT_EQ(session.project().GetBaseLines().size(), 1u);
    EXPECT_TRUE(session.child()->isWindowModified());
    const QDateTime start = session.task(2)->GetStart();

    // The first save of a new plan asks for a file name, so the answer must be queued before
    // Ctrl+S.
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(session.openPlan(path));
    ASSERT_EQ(session.project().GetBaseLines().size(), 1u);
    ASSERT_TRUE(withDialog("ChangeBaseLineDlgClass", [&] { trigger("actionChange_baseline"); }, [&](QDialog &dialog) {
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBaseline"));
        // A failure here leaves just this lambda; withDialog then closes the dialog that is still
        // open.
        ASSERT_EQ(combo->count(), 1);
        EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("Approved, created on ")));
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("labelComments"))->text(), "Comments: signed <off>");
        dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
    }));
    // The task's baseline start shows in the Tracking dialog.
    session.clickRowHeader(2);
    ASSERT_TRUE(withDialog("trackingDialog", [&] { trigger("action_Tracking_Form"); }, [&](QDialog &dialog) {
        const QString baseline = dialog.findChild<QLabel *>(QStringLiteral("labelBaseLineStart"))->text();
        // The time of day and the year are compared, taken from the start read before the plan was
        // saved and reopened.
        EXPECT_TRUE(baseline.contains(start.toString(QStringLiteral("HH:mm:ss")))) << baseline.toStdString();
        EXPECT_TRUE(baseline.endsWith(QString::number(start.date().year()))) << baseline.toStdString();
        dialog.reject();
    }));
    // Removing it under its own title; no baselines left.
    ASSERT_TRUE(withDialog("ChangeBaseLineDlgClass", [&] { trigger("actionRemove_baseline"); }, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Remove baseline");
        dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
    }));
    EXPECT_TRUE(session.project().GetBaseLines().empty());
}

TEST_F(QuickEditSession, OpeningAPlanWithInsertedTasksListsTheirProjectFiles) {
    typePlan();
    const QString there = session.dir.file(QStringLiteral("there.kvt"));
    // An empty file is enough: the list reports it as ok because it exists, not because it holds a
    // plan.
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = session.dir.file(QStringLiteral("missing.kvt"));
    session.task(1)->SetExternalPath(there);
    session.task(3)->SetExternalPath(missing);
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(QFileInfo::exists(path));

    QStringList files;
    // The dialog comes up while openPlan is still running, so its result is known only after the
    // script has pressed OK.
    ASSERT_TRUE(withDialog("insertedProjectFindDlg", [&] { ASSERT_TRUE(session.openPlan(path)); }, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "External Project Dependencies");
        auto *model = dialog.findChild<CProjectFilesModel *>();
        ASSERT_NE(model, nullptr);
        // The lines are copied out while the dialog is open, since the model is found beneath it
        // and may not outlive it.
        for (int row = 0; row < model->rowCount(); ++row)
            files << model->index(row, 0).data().toString();
        ok(dialog);
    }));
    // The lines follow the task order, 1 then 3; Build has no external path and adds none.
    EXPECT_EQ(files, (QStringList{"File " + there + " ...ok", "File " + missing + " ...not founded"}));
    EXPECT_EQ(session.project().GetLastTaskNumber(), 3);
    EXPECT_EQ(session.disagreement(), "");
}

}  // namespace
