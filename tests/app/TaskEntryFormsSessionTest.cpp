// The task forms as a user meets them in the main window: the Task Details form of the lower
// pane and the Task Information dialog show a task that was never constrained as the schedule
// treats it, OK and Cancel with nothing changed leave the undo and redo history alone, and
// Ctrl+Z in the form after Ok takes the form's write back.

#include <gtest/gtest.h>

#include "tests/app/PlanSession.h"

#include "dialogs/objects/TaskDetailsForm.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/MdiChildViewDocker.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace kvt::test;

namespace {

class TaskEntryFormsSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        for (const char *task : {"Design", "Build"})
            session.typeInto(session.project().GetLastTaskNumber() + 1, session.columnOf(ColumnType::Name),
                             QString::fromLatin1(task));
        ASSERT_EQ(session.project().GetLastTaskNumber(), 2);
    }

    // Opens Task Information on the row's task with the command and runs the step on it.
    bool withTaskInformation(int row, const std::function<void(CTaskInformationDlg &)> &step) {
        bool seen = false;
        session.clickRowHeader(row);
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget())) {
                seen = true;
                step(*dialog);
            }
        });
        session.action("action_Task_Information")->trigger();
        PlanSession::settle();
        // The main window is active again once the dialog is gone, as on a desktop.
        QApplication::setActiveWindow(&session.window());
        return seen;
    }
    static QPushButton *button(CTaskInformationDlg &dialog, QDialogButtonBox::StandardButton which) {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
    // Renames task 1 in the sheet, then takes that back with Ctrl+Z: the rename waits as redo.
    void renameAndUndo() {
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Draft"));
        ASSERT_EQ(session.task(1)->GetName(), QStringLiteral("Draft"));
        session.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(session.task(1)->GetName(), QStringLiteral("Design"));
        ASSERT_TRUE(session.undoStack().canRedo());
    }

    // Replaces the form's name with the text and applies it with Return.
    static QLineEdit *typeNameAndReturn(QWidget &form, const QString &text) {
        auto *name = form.findChild<QLineEdit *>(QStringLiteral("eName"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        PlanSession::settle();
        return name;
    }

    PlanSession session;
};

TEST_F(TaskEntryFormsSession, AnUnconstrainedTaskShowsAsSoonAsPossibleWithoutADate) {
    // The Task Name form's Next past the last task and a typed name add the task: it has no
    // constraint date, and the schedule places it as soon as possible.
    session.clickRowHeader(2);
    session.child()->toggleSplit();
    session.child()->showView(ViewId::TaskNameForm, false);
    PlanSession::settle();
    QWidget *nameForm = session.child()->docker(1)->currentView();
    ASSERT_TRUE(nameForm);
    QTest::mouseClick(nameForm->findChild<QPushButton *>(QStringLiteral("pbNext")), Qt::LeftButton);
    auto *typed = nameForm->findChild<QLineEdit *>(QStringLiteral("eName"));
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("Test"));
    QTest::keyClick(typed, Qt::Key_Return);
    PlanSession::settle();
    ASSERT_TRUE(session.task(3));
    ASSERT_EQ(session.task(3)->GetName(), QStringLiteral("Test"));
    ASSERT_FALSE(session.task(3)->GetConstraintDate().isValid());
    const ETaskConstraintType stored = session.task(3)->GetConstraintType();
    const int entries = session.undoStack().count();

    ASSERT_TRUE(withTaskInformation(3, [&](CTaskInformationDlg &dialog) {
        dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::AdvancedPage);
        EXPECT_EQ(dialog.findChild<CComboBoxEditor *>(QStringLiteral("cbConstraint"))->currentText(),
                  QStringLiteral("As Soon As Possible"));
        EXPECT_EQ(dialog.findChild<CDateTimeEdit *>(QStringLiteral("deConstrDate"))->text(), QStringLiteral("N/A"));
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    }));
    EXPECT_EQ(session.undoStack().count(), entries) << "OK with nothing changed is no undo step";
    EXPECT_EQ(session.task(3)->GetConstraintType(), stored);

    session.clickRowHeader(3);
    session.child()->showView(ViewId::TaskDetailsForm, false);
    PlanSession::settle();
    auto *form = dynamic_cast<CTaskDetailsForm *>(session.child()->docker(1)->currentView());
    ASSERT_TRUE(form);
    ASSERT_EQ(form->currentNumber(), 3);
    EXPECT_EQ(form->findChild<CComboBoxEditor *>(QStringLiteral("cbConstraint"))->currentText(),
              QStringLiteral("As Soon As Possible"));
    EXPECT_EQ(form->findChild<CDateTimeEdit *>(QStringLiteral("deDate"))->text(), QStringLiteral("N/A"));

    // A name typed and Ok: the constraint stays as stored.
    QLineEdit *name = typeNameAndReturn(*form, QStringLiteral("Test all"));
    EXPECT_EQ(session.task(3)->GetName(), QStringLiteral("Test all"));
    EXPECT_EQ(session.task(3)->GetConstraintType(), stored);
    EXPECT_FALSE(session.task(3)->GetConstraintDate().isValid());
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("forms.kvt"))), "");
}

TEST_F(TaskEntryFormsSession, ATaskTypedIntoTheSheetIsNotConstrained) {
    // Design and Build were typed into the sheet (name, then the default duration).
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(session.task(number)->GetConstraintDate().isValid());
    }
    ASSERT_TRUE(withTaskInformation(1, [&](CTaskInformationDlg &dialog) {
        EXPECT_EQ(dialog.findChild<CComboBoxEditor *>(QStringLiteral("cbConstraint"))->currentText(),
                  QStringLiteral("As Soon As Possible"));
        dialog.reject();
    }));
    // A duration typed after Tab keeps the task unconstrained too.
    const int name = session.columnOf(ColumnType::Name);
    session.typeInto(3, name, QStringLiteral("Test"), Qt::Key_Tab);
    session.typeHere(QStringLiteral("3d"), Qt::Key_Return);
    ASSERT_TRUE(session.task(3));
    EXPECT_EQ(session.task(3)->GetDuration().value(), 3 * 8 * 3600);
    EXPECT_FALSE(session.task(3)->GetConstraintDate().isValid());
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(TaskEntryFormsSession, TaskInformationClosedWithoutChangesKeepsTheRedoHistory) {
    renameAndUndo();
    const int entries = session.undoStack().count();
    ASSERT_TRUE(withTaskInformation(1, [&](CTaskInformationDlg &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
    session.window().OnUpdateUIState();
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_TRUE(session.action("action_Edit_Redo")->isEnabled());
    EXPECT_EQ(session.undoStack().count(), entries);

    ASSERT_TRUE(withTaskInformation(1, [&](CTaskInformationDlg &dialog) {
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    }));
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_EQ(session.undoStack().count(), entries);

    session.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(session.task(1)->GetName(), QStringLiteral("Draft"));

    // A change made in the dialog is one step, and Cancel after one takes it back.
    ASSERT_TRUE(withTaskInformation(1, [&](CTaskInformationDlg &dialog) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Plan"));
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    }));
    EXPECT_EQ(session.task(1)->GetName(), QStringLiteral("Plan"));
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Edit Task"));
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(TaskEntryFormsSession, CtrlZInTheFormAfterOkTakesTheFormsWriteBack) {
    session.clickRowHeader(2);
    session.child()->toggleSplit();
    PlanSession::settle();
    auto *form = dynamic_cast<CTaskDetailsForm *>(session.child()->docker(1)->currentView());
    ASSERT_TRUE(form);
    QLineEdit *name = typeNameAndReturn(*form, QStringLiteral("Build walls"));
    ASSERT_EQ(session.task(2)->GetName(), QStringLiteral("Build walls"));
    ASSERT_EQ(QApplication::focusWidget(), name);

    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build"));
    EXPECT_EQ(name->text(), QStringLiteral("Build"));
    session.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build walls"));
    EXPECT_EQ(session.disagreement(), "");

    // Typing not yet applied is the field's own to take back.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Roof"));
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Build walls"));
    EXPECT_EQ(name->text(), QStringLiteral("Build walls"));
}

}  // namespace
