// The Task Details form in the lower pane of the main window, as a user drives it: Window > Split
// shows it on the task selected in the Gantt sheet; Previous and Next page, Previous stops at task
// 1; a typed name and Return write one "Edit Task" step, Escape restores the stored values; Next
// past the last task and Ok create the task in one "Add Task" step; an unreadable duration keeps
// edit mode, the message and creates nothing; selecting another task in the sheet drops the edits;
// the start edit selects "Start No Earlier Than"; the lock keeps browse mode.

#include <QEvent>
#include <gtest/gtest.h>

#include "tests/app/PlanSession.h"

#include "dialogs/objects/TaskDetailsForm.h"
#include "dialogs/objects/TaskFormView.h"
#include "model/IResource.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MainFrame.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/MdiChildViewDocker.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// Drives the Task Details form through real mouse and key events on a plan of three tasks, with
// the lower pane opened on task 2, "Build". The tests look up further widgets by object name, act
// on them, let the session settle, and then compare the form, the stored tasks and the undo stack.
// Because paging, button texts and undo counts all start from that one selected task, each
// expected number follows from the setup. The lock flag lives outside the session, so it is reset
// after each test.
class TaskDetailsFormSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        // The row after the last task is read anew on each pass, so the names land in rows 1, 2
        // and 3.
        for (const char *task : {"Design", "Build", "Test"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
        PlanSession::settle();
        // The row is selected before the split opens, since the form starts on the selected task
        // and the tests count their paging from 2.
        session.clickRowHeader(2);
        session.child()->toggleSplit();
        PlanSession::settle();
        // The cast gives null when the pane holds another view, and the assertion then stops
        // before findChild is called through it.
        form = dynamic_cast<CTaskDetailsForm *>(session.child()->docker(1)->currentView());
        ASSERT_TRUE(form) << "the lower pane shows no Task Details form";
        name_ = form->findChild<QLineEdit *>(QStringLiteral("eName"));
        previous = form->findChild<QPushButton *>(QStringLiteral("pbPrevious"));
        next = form->findChild<QPushButton *>(QStringLiteral("pbNext"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(name_ && previous && next);
    }
    // Runs even when an assertion ended the test early, so a lock set by one test can't reach the
    // next.
    void TearDown() override { setUpdatesLockedFlag(false); }

    // The two buttons change their texts with the mode: Previous and Next while browsing, Ok and
    // Cancel while editing. Comparing both texts therefore tells which mode the form is in.
    QStringList buttons() const { return {previous->text(), next->text()}; }
    void typeName(const QString &text) {
        // Selecting everything first makes the typed keys replace the stored name instead of
        // adding to it.
        name_->setFocus();
        name_->selectAll();
        QTest::keyClicks(name_, text);
    }

    PlanSession session;
    // These widgets belong to the window's own widget tree; the fixture only borrows them and must
    // not delete them.
    CTaskDetailsForm *form = nullptr;
    QLineEdit *name_ = nullptr;
    QPushButton *previous = nullptr;
    QPushButton *next = nullptr;
};

TEST_F(TaskDetailsFormSession, TheSplitShowsTheSelectedTaskAndPagesFromIt) {
    EXPECT_EQ(form->currentNumber(), 2);
    EXPECT_EQ(name_->text(), QStringLiteral("Build"));
    EXPECT_EQ(buttons(), (QStringList{"Previous", "Next"}));
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(name_->text(), QStringLiteral("Design"));
    EXPECT_FALSE(previous->isEnabled()) << "task 1 is the first";
    // Two clicks lead from task 1 over 2 to 3.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(name_->text(), QStringLiteral("Test"));
    EXPECT_EQ(form->findChild<QSpinBox *>(QStringLiteral("sbPriority"))->value(), session.task(3)->GetPriority());
}

TEST_F(TaskDetailsFormSession, ReturnWritesOneStepAndEscapeRestores) {
    const int entries = session.undoStack().count();
    typeName(QStringLiteral("Build walls"));
    EXPECT_EQ(buttons(), (QStringList{"Ok", "Cancel"}));
    QTest::keyClick(name_, Qt::Key_Escape);
    EXPECT_EQ(name_->text(), QStringLiteral("Build"));
    EXPECT_EQ(buttons(), (QStringList{"Previous", "Next"}));
    EXPECT_EQ(session.undoStack().count(), entries);

    typeName(QStringLiteral("Build walls"));
    QTest::keyClick(name_, Qt::Key_Return);
    PlanSession::settle();
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build walls"));
    EXPECT_EQ(buttons(), (QStringList{"Previous", "Next"}));
    // The count must hold before the next line reads the step: with the old count as a zero-based
    // index, text(entries) is the newly added one.
    ASSERT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Edit Task"));
    EXPECT_EQ(session.disagreement(), "");
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(name_->text(), QStringLiteral("Build")) << "the form follows the undo";
}

TEST_F(TaskDetailsFormSession, NextPastTheLastTaskCreatesItOnOkAndRefusesAnUnreadableDuration) {
    // From task 2 the clicks lead to 3 and then to 4, one past the last task, where the form is
    // empty and no task exists yet.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(form->currentNumber(), 4);
    EXPECT_TRUE(name_->text().isEmpty());
    auto *constraint = form->findChild<CComboBoxEditor *>(QStringLiteral("cbConstraint"));
    // A task made here has no constraint: it is scheduled as soon as possible.
    EXPECT_EQ(constraint->currentText(), QStringLiteral("As Soon As Possible"));
    const int entries = session.undoStack().count();

    typeName(QStringLiteral("Deploy"));
    auto *duration = form->findChild<CSpinBoxEditor *>(QStringLiteral("sbDuration"));
    QLineEdit *durationText = duration->findChild<QLineEdit *>();
    durationText->selectAll();
    QTest::keyClicks(durationText, QStringLiteral("abc"));
    // The editor may turn down single keystrokes, so the text is set directly if it didn't arrive;
    // the unreadable value then reaches Ok either way.
    if (duration->text() != QStringLiteral("abc"))
        durationText->setText(QStringLiteral("abc"));
    const qsizetype shownBefore = session.boxes.shown().size();
    QTest::mouseClick(previous, Qt::LeftButton);  // Ok
    PlanSession::settle();
    EXPECT_FALSE(session.task(4));
    EXPECT_EQ(session.undoStack().count(), entries);
    ASSERT_EQ(session.boxes.shown().size(), shownBefore + 1);
    EXPECT_EQ(session.boxes.shown().last().text, QStringLiteral("You have entered invalid duration data"));
    EXPECT_TRUE(form->isEditMode());
    EXPECT_EQ(name_->text(), QStringLiteral("Deploy"));

    // The form is still in edit mode with the typed name, so only the duration needs correcting
    // before the second Ok.
    durationText->selectAll();
    QTest::keyClicks(durationText, QStringLiteral("2d"));
    if (duration->text() != QStringLiteral("2d"))
        durationText->setText(QStringLiteral("2d"));
    QTest::mouseClick(previous, Qt::LeftButton);
    PlanSession::settle();
    ASSERT_TRUE(session.task(4));
    EXPECT_EQ(session.task(4)->GetName(), QStringLiteral("Deploy"));
    // Durations are stored in seconds of working time: two days of 8 hours are 57600.
    EXPECT_EQ(session.task(4)->GetDuration().value(), 2 * 8 * 3600);
    // The count is still compared with the one taken before the refused Ok, so both attempts
    // together may add only one step.
    ASSERT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Add Task"));
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(TaskDetailsFormSession, ASheetSelectionDropsTheEditsAndTheLockKeepsBrowseMode) {
    typeName(QStringLiteral("Changed"));
    ASSERT_TRUE(form->isEditMode());
    session.clickRowHeader(3);
    PlanSession::settle();
    EXPECT_FALSE(form->isEditMode());
    EXPECT_EQ(name_->text(), QStringLiteral("Test"));
    // The dropped name must not have been written to the task that was left.
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build"));

    setUpdatesLockedFlag(true);
    form->refresh();
    typeName(QStringLiteral("Locked"));
    EXPECT_FALSE(form->isEditMode());
}

TEST_F(TaskDetailsFormSession, AStartEditSelectsStartNoEarlierThanWithTheStartAsDate) {
    auto *start = form->findChild<CDateTimeEdit *>(QStringLiteral("deStart"));
    auto *date = form->findChild<CDateTimeEdit *>(QStringLiteral("deDate"));
    auto *constraint = form->findChild<CComboBoxEditor *>(QStringLiteral("cbConstraint"));
    // Seven days on is the same weekday and time, so on a weekly calendar the new start is working
    // time again and the schedule can keep it exactly.
    const QDateTime later = start->dateTime().addDays(7);
    start->setDateTime(later);
    EXPECT_EQ(constraint->currentText(), QStringLiteral("Start No Earlier Than"));
    EXPECT_EQ(date->dateTime(), later);
    EXPECT_TRUE(form->isEditMode());
    QTest::mouseClick(previous, Qt::LeftButton);
    PlanSession::settle();
    EXPECT_EQ(session.task(2)->GetStart(), later);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(TaskDetailsFormSession, KeypadEnterAppliesAndAClosedGridEditorAppliesTheForm) {
    typeName(QStringLiteral("Build walls"));
    QTest::keyClick(name_, Qt::Key_Enter, Qt::KeypadModifier);
    PlanSession::settle();
    EXPECT_FALSE(form->isEditMode());
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build walls"));

    // A resource typed into the left grid: the editor's Return applies the whole form.
    typeName(QStringLiteral("Build roof"));
    CBaseTaskFormView *grid = form->leftGrid();
    // The column is found by its type, not its position; -1 remains if the grid has none, and the
    // assertion below stops the test.
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->columnTypeOf(grid->model()->index(0, c)) == 3)
            column = c;
    ASSERT_GE(column, 0);
    const QModelIndex cell = grid->model()->index(0, column);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    // In an editable combo box the inner line edit takes the typing, so the keys go there.
    if (auto *list = qobject_cast<QComboBox *>(editor); list && list->lineEdit())
        editor = list->lineEdit();
    QTest::keyClicks(editor, QStringLiteral("Ann"));
    QTest::keyClick(editor, Qt::Key_Return);
    PlanSession::settle();
    EXPECT_FALSE(form->isEditMode());
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build roof"));
    // The undo texts and message boxes are gathered only to explain a failure, should the resource
    // not have been created.
    QStringList trace;
    for (int i = 0; i < session.undoStack().count(); ++i)
        trace << session.undoStack().text(i);
    for (const auto &box : session.boxes.shown())
        trace << box.text;
    ASSERT_TRUE(session.project().FindResourceByName(QStringLiteral("Ann"))) << trace.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(session.task(2)->IsResourceAssigned(session.project().FindResourceByName(QStringLiteral("Ann"))->GetID()));
}

TEST_F(TaskDetailsFormSession, AHiddenFormCatchesUpWhenShownAndTabFromNextGoesToTheName) {
    session.child()->toggleSplit();  // the lower pane collapses
    PlanSession::settle();
    // The name is set on the task directly, without the form or the sheet, so the form can only
    // learn of it by reading the task again when shown.
    session.task(2)->SetName(QStringLiteral("Renamed while hidden"));
    PlanSession::settle();
    session.child()->toggleSplit();
    PlanSession::settle();
    EXPECT_EQ(name_->text(), QStringLiteral("Renamed while hidden"));

    // Focus is first given for another reason; the event sent next carries the Tab reason, which
    // is what has to pass the focus on to the name.
    next->setFocus(Qt::OtherFocusReason);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(next, &tabIn);
    EXPECT_EQ(QApplication::focusWidget(), name_);
}

TEST_F(TaskDetailsFormSession, ASummaryTaskLeavesOnlyNameAndPriorityEditable) {
    session.clickRowHeader(3);
    // Indenting task 3 puts it under task 2, which thereby becomes a summary task.
    session.action("action_Outlining_Indent")->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.task(2)->IsSummary());
    // The sheet selection is still on row 3, so the form is moved to the summary task explicitly.
    form->selectObject(2);
    for (const char *name : {"eName", "sbPriority"})
        EXPECT_TRUE(form->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"sbDuration", "deStart", "deFinish", "cbTaskType", "sbComplete", "cbConstraint", "deDate",
                             "cbEffortDriven"})
        EXPECT_FALSE(form->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
}

}  // namespace
