// The Assign Resources window on the real main window, as a person uses it: tasks selected in the
// Gantt sheet, Tools > Assign Resources, a resource typed into the window's blank row, assigned
// with units, removed and replaced, each step checked in the sheet, on the chart's bar labels and
// in the undo history (one step per assignment), then saved and opened again. The window follows
// the sheet's selection and lets go of a document whose window closes. Units that are no number,
// typed into the window or into Replace Resource, are said once by a real modal box and change nothing.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/ScriptedDialogs.h"

#include "app/mainwindow/MainWindowTools.h"
#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/AssignResourceTableModelEx.h"
#include "dialogs/objects/ReplaceResourceDialog.h"
#include "dialogs/objects/ReplaceResourceMdl.h"
#include "engine/IDocument.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace kvt::test;

namespace {

constexpr int kResourceNamesField = 0x102A;

class AssignResourcesSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.newPlan()); }
    void TearDown() override { CAssignResourceDialogEx::setReplaceRunner({}); }

    int nameColumn() const { return session.columnOf(ColumnType::Name); }

    // Types the task names into the sheet's first rows.
    void typeTasks(const QStringList &names) {
        int row = 1;
        for (const QString &name : names)
            session.typeInto(row++, nameColumn(), name, Qt::Key_Return);
    }
    // Tools > Assign Resources; the window the main window made.
    CAssignResourceDialogEx *openWindow() {
        QAction *action = session.action("action_Assign_Resources");
        EXPECT_TRUE(action && action->isEnabled());
        if (!action || !action->isEnabled())
            return nullptr;
        if (!action->isChecked())
            action->trigger();
        PlanSession::settle();
        IAssignResourcesDialog *open = session.window().tools()->assignResourcesDialog();
        return open ? dynamic_cast<CAssignResourceDialogEx *>(open->dialog()) : nullptr;
    }
    // The proxy row of the named resource in the window's table; -1 when not shown.
    static int rowOf(CAssignResourceDialogEx *window, const QString &name) {
        auto *proxy = window->proxyModel();
        for (int row = 0; row < proxy->rowCount(); ++row)
            if (const IResource *resource = proxy->resourceAtProxyRow(row); resource && resource->GetName() == name)
                return row;
        return -1;
    }
    static void clickCell(CAssignResourceDialogEx *window, int row, int column,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A click into the window makes it the active one, as it does for a person.
        QApplication::setActiveWindow(window);
        QTableView *table = window->resourcesView();
        const QModelIndex cell = window->proxyModel()->index(row, column);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(cell).center());
        PlanSession::settle();
    }
    // Types into the window's table: a first key opens the cell's editor, the rest replaces its text.
    static void typeIntoCell(CAssignResourceDialogEx *window, int row, int column, const QString &text) {
        clickCell(window, row, column);
        QTableView *table = window->resourcesView();
        QTest::keyClicks(table, text.left(1));
        PlanSession::settle();
        QWidget *editor = window->focusWidget();
        EXPECT_NE(editor, table) << "no editor opened";
        if (!editor || editor == table)
            return;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        PlanSession::settle();
    }
    // Cell editors open in the table.
    static int openEditors(QAbstractItemView *table) {
        int open = 0;
        for (QWidget *child : table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            open += child->isVisible() ? 1 : 0;
        return open;
    }
    std::string boxTexts() const {
        QStringList texts;
        for (const CMessageBoxRequest &box : session.boxes.shown())
            texts << box.text;
        return texts.join(QLatin1Char('|')).toStdString();
    }
    static void click(QPushButton *button) {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        PlanSession::settle();
    }
    // The task's resource names as the sheet shows them.
    QString sheetResources(int taskNumber) const {
        const int column = session.columnOf(kResourceNamesField);
        if (column < 0)
            return QStringLiteral("<no column>");
        return session.sheet()->model()->index(taskNumber, column).data().toString();
    }
    // The text of the bar's right label (the resource names by default).
    QString barLabel(int taskNumber) const {
        ITask *task = session.task(taskNumber);
        CBaseGanttTaskItemEx *bar = task ? session.scene()->getTaskItemByTaskId(task->GetID()) : nullptr;
        auto *label = bar ? dynamic_cast<QGraphicsTextItem *>(bar->getChild(3)) : nullptr;
        return label ? label->toPlainText() : QStringLiteral("<no label>");
    }
    // The texts of the undo steps done since the stack's index was from.
    QStringList undoTexts(int from) const {
        QStringList texts;
        for (int i = from; i < session.undoStack().index(); ++i)
            texts << session.undoStack().text(i);
        return texts;
    }
    DBOID resourceId(const QString &name) const {
        for (const IResource *resource : session.project().GetResourcesList())
            if (resource->GetName() == name)
                return resource->GetID();
        return {};
    }
    double units(int taskNumber, const QString &name) const {
        const IAssignment *assignment = session.task(taskNumber)->GetAssignment(resourceId(name));
        return assignment ? assignment->GetUnits() : -1.0;
    }

    PlanSession session;
};

TEST_F(AssignResourcesSession, AssignWithUnitsRemoveAndReplaceOnTheMainWindow) {
    typeTasks({QStringLiteral("Design"), QStringLiteral("Wall"), QStringLiteral("Roof")});
    ASSERT_NE(session.task(3), nullptr);
    session.clickRowHeader(1);
    session.clickRowHeader(2, Qt::ControlModifier);

    CAssignResourceDialogEx *window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->document(), session.child()->document());
    EXPECT_EQ(window->tasksLabel()->text(), QStringLiteral("<b>Tasks</b>: 1, 2"));

    // Two resources typed into the window's blank rows.
    typeIntoCell(window, 0, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Ann"));
    typeIntoCell(window, 1, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Bob"));
    ASSERT_TRUE(isValid(resourceId(QStringLiteral("Ann"))));
    ASSERT_TRUE(isValid(resourceId(QStringLiteral("Bob"))));

    // Ann assigned to both tasks: one undo step each; the sheet and the bars name her.
    int steps = session.undoStack().index();
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    click(window->assignButton());
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Assign Resource"), QStringLiteral("Assign Resource")}));
    EXPECT_EQ(sheetResources(1), QStringLiteral("Ann"));
    EXPECT_EQ(sheetResources(2), QStringLiteral("Ann"));
    EXPECT_EQ(sheetResources(3), QString());
    EXPECT_EQ(barLabel(1), QStringLiteral("Ann"));
    EXPECT_EQ(barLabel(2), QStringLiteral("Ann"));
    EXPECT_EQ(rowOf(window, QStringLiteral("Ann")), 0) << "on all selected tasks: at the top";
    EXPECT_EQ(session.disagreement(), "");

    // Her units typed in the window: both assignments, one step each.
    steps = session.undoStack().index();
    typeIntoCell(window, rowOf(window, QStringLiteral("Ann")), CAssignResourceTableModelEx::UnitsColumn,
                 QStringLiteral("50"));
    EXPECT_EQ(units(1, QStringLiteral("Ann")), 50.0);
    EXPECT_EQ(units(2, QStringLiteral("Ann")), 50.0);
    EXPECT_EQ(session.undoStack().index(), steps + 2);
    EXPECT_EQ(sheetResources(1), QStringLiteral("Ann [50%]"));
    EXPECT_EQ(window->tableModel()->index(0, CAssignResourceTableModelEx::UnitsColumn).data().toString(),
              QStringLiteral("50 %"));

    // Ctrl+Z on the sheet takes back one assignment's units.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(units(1, QStringLiteral("Ann")) + units(2, QStringLiteral("Ann")), 150.0);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(units(1, QStringLiteral("Ann")) + units(2, QStringLiteral("Ann")), 200.0);
    EXPECT_EQ(window->tableModel()->index(0, CAssignResourceTableModelEx::UnitsColumn).data().toString(),
              QStringLiteral("100 %"));

    // The window follows the sheet: only Design selected now. Ann replaced by Bob at 50 % there.
    session.clickRowHeader(1);
    EXPECT_EQ(window->tasksLabel()->text(), QStringLiteral("<b>Task</b>: Design"));
    CAssignResourceDialogEx::setReplaceRunner([](CReplaceResourceDialog &replace) {
        QTableView *table = replace.resourcesView();
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 0).data().toString() == QStringLiteral("Bob")) {
                table->selectRow(row);
                table->model()->setData(table->model()->index(row, 1), QStringLiteral("50%"));
            }
        return int(QDialog::Accepted);
    });
    steps = session.undoStack().index();
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    click(window->replaceButton());
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Unassign Resource"), QStringLiteral("Assign Resource")}));
    EXPECT_EQ(sheetResources(1), QStringLiteral("Bob [50%]"));
    EXPECT_EQ(sheetResources(2), QStringLiteral("Ann"));
    EXPECT_EQ(barLabel(1), QStringLiteral("Bob [50%]"));
    EXPECT_EQ(session.disagreement(), "");

    // Remove Ann from Wall: select Wall in the sheet, Ann in the window.
    session.clickRowHeader(2);
    EXPECT_EQ(window->tasksLabel()->text(), QStringLiteral("<b>Task</b>: Wall"));
    steps = session.undoStack().index();
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    click(window->removeButton());
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Unassign Resource")}));
    EXPECT_EQ(sheetResources(2), QString());
    EXPECT_EQ(barLabel(2), QString());
    EXPECT_EQ(session.disagreement(), "");

    // Saved and opened again: the same assignments.
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("assigned.kvt"))), "");
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();

    // Closed with its own button: the command unchecks.
    window->reject();
    PlanSession::settle();
    EXPECT_FALSE(session.action("action_Assign_Resources")->isChecked());
    EXPECT_EQ(session.window().tools()->assignResourcesDialog(), nullptr);
}

TEST_F(AssignResourcesSession, AssigningToAFinishedTaskKeepsItsWorkDoneAsRecorded) {
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("4"));
    session.typeInto(1, session.columnOf(kResourceNamesField), QStringLiteral("Ann"), Qt::Key_Return);
    recordProgress(session, 1, "action_100_percent");
    ITask *dig = session.task(1);
    ASSERT_NE(dig, nullptr);
    ASSERT_EQ(dig->GetPercentComplete(), 100);
    ASSERT_EQ(dig->GetPercentWorkComplete(), 100);
    const QDateTime finish = dig->GetFinish();
    const QStringList done = progressText(session.project());

    // Dig selected, Tools > Assign Resources, Bob typed into the window and assigned.
    session.clickRowHeader(1);
    CAssignResourceDialogEx *window = openWindow();
    ASSERT_NE(window, nullptr);
    // The first blank row follows Ann's.
    typeIntoCell(window, 1, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Bob"));
    ASSERT_TRUE(isValid(resourceId(QStringLiteral("Bob"))));
    const int steps = session.undoStack().index();
    clickCell(window, rowOf(window, QStringLiteral("Bob")), 0);
    click(window->assignButton());

    // Bob is on the task; the task is still done, finishes when it did, and Ann's work is hers.
    dig = session.task(1);
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Assign Resource")}));
    EXPECT_TRUE(sheetResources(1).contains(QStringLiteral("Bob"))) << sheetResources(1).toStdString();
    EXPECT_TRUE(barLabel(1).contains(QStringLiteral("Bob"))) << barLabel(1).toStdString();
    EXPECT_EQ(dig->GetPercentComplete(), 100);
    EXPECT_EQ(dig->GetPercentWorkComplete(), 100);
    EXPECT_EQ(dig->GetFinish(), finish);
    const QStringList after = progressText(session.project());
    ASSERT_FALSE(after.isEmpty());
    QString expected = done.first();
    expected.replace(QLatin1Char('}'), QStringLiteral(",Bob=0s}"));
    EXPECT_EQ(after.first(), expected);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("finished.kvt"))), "");
    window->reject();
    PlanSession::settle();
}

TEST_F(AssignResourcesSession, ClosingTheBoundOfTwoDocumentsLetsGoOfItAndTheOtherIsTakenUp) {
    typeTasks({QStringLiteral("First plan")});
    CMdiChild *first = session.child();
    ASSERT_TRUE(session.newPlan());
    typeTasks({QStringLiteral("Second plan")});
    CMdiChild *second = session.child();
    ASSERT_NE(first, second);
    session.clickRowHeader(1);

    CAssignResourceDialogEx *window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->document(), second->document());
    EXPECT_EQ(window->tasksLabel()->text(), QStringLiteral("<b>Task</b>: Second plan"));

    // The bound document's window closes: the window lets go of it at once.
    const IDocument *closed = second->document();
    second->setWindowModified(false);
    session.window().on_action_File_Close_triggered();
    PlanSession::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(session.window().tools()->assignResourcesDialog(), nullptr);
    EXPECT_NE(window->document(), closed);
    window->resourcesView()->viewport()->repaint();

    // The other one becomes active: the window follows it and works on it.
    QMdiArea *area = session.window().ui().mdiArea;
    ASSERT_EQ(area->subWindowList().size(), 1);
    area->setActiveSubWindow(area->subWindowList().first());
    PlanSession::settle();
    ASSERT_EQ(session.window().activeDocumentWindow(), first);
    EXPECT_EQ(window->document(), first->document());
    EXPECT_TRUE(window->resourcesView()->isEnabled());
    typeIntoCell(window, 0, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Cleo"));
    IResource *cleo = first->document()->GetProject()->GetResourceByNumber(1);
    ASSERT_NE(cleo, nullptr);
    EXPECT_EQ(cleo->GetName(), QStringLiteral("Cleo"));
    window->resourcesView()->viewport()->repaint();
}

// Units that are no number typed into the window's table, ended by Return or by Tab: the warning
// is said once, by a box that runs its own event loop as a real one does (the focus leaves the cell
// editor); the editor is closed, the cell, the assignment and the undo history are as they were,
// and the window takes the next units. The saved file holds the units kept.
TEST_F(AssignResourcesSession, UnitsThatAreNoNumberAreSaidOnceAndChangeNothing) {
    typeTasks({QStringLiteral("Design")});
    session.clickRowHeader(1);
    CAssignResourceDialogEx *window = openWindow();
    ASSERT_NE(window, nullptr);
    typeIntoCell(window, 0, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Ann"));
    typeIntoCell(window, 1, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Bob"));
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    clickCell(window, rowOf(window, QStringLiteral("Bob")), 0, Qt::ControlModifier);
    click(window->assignButton());
    ASSERT_EQ(sheetResources(1), QStringLiteral("Ann;Bob")) << sheetResources(1).toStdString();
    const auto unitsCell = [window](const QString &name) {
        return window->proxyModel()->index(rowOf(window, name), CAssignResourceTableModelEx::UnitsColumn).data().toString();
    };
    ASSERT_EQ(unitsCell(QStringLiteral("Ann")), QStringLiteral("100 %"));

    session.boxes.sink->modal = true;
    const int steps = session.undoStack().index();
    struct Typing {
        const char *resource;
        Qt::Key end;
    };
    for (const Typing &typing : {Typing{"Ann", Qt::Key_Return}, Typing{"Bob", Qt::Key_Tab}}) {
        const QString name = QString::fromLatin1(typing.resource);
        SCOPED_TRACE(typing.resource);
        session.boxes.sink->shown.clear();
        session.boxes.sink->nestedLoops = 0;
        // A click into the window makes it the active one, as it does for a person.
        QApplication::setActiveWindow(window);
        typeIntoTableCell(window->resourcesView(), rowOf(window, name), CAssignResourceTableModelEx::UnitsColumn,
                          QStringLiteral("50x"), typing.end);
        ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts();
        EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
        EXPECT_EQ(session.boxes.shown().first().text, QStringLiteral("You have entered invalid Units"));
        EXPECT_EQ(session.boxes.shown().first().icon, QMessageBox::Warning);
        EXPECT_EQ(openEditors(window->resourcesView()), 0) << "the editor is closed";
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(unitsCell(name), QStringLiteral("100 %"));
        EXPECT_EQ(units(1, name), 100.0);
        EXPECT_EQ(sheetResources(1), QStringLiteral("Ann;Bob"));
        EXPECT_EQ(session.undoStack().index(), steps);
    }
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("refused-units.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");

    // The window goes on: units that read are taken, with no word.
    session.boxes.sink->shown.clear();
    typeIntoCell(window, rowOf(window, QStringLiteral("Ann")), CAssignResourceTableModelEx::UnitsColumn,
                 QStringLiteral("50"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts();
    EXPECT_EQ(units(1, QStringLiteral("Ann")), 50.0);
    EXPECT_EQ(unitsCell(QStringLiteral("Ann")), QStringLiteral("50 %"));
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    window->reject();
    PlanSession::settle();

    // A fresh load of the file saved after the refusals holds both at their full units.
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(units(1, QStringLiteral("Ann")), 100.0);
    EXPECT_EQ(units(1, QStringLiteral("Bob")), 100.0);
}

// The Replace Resource dialog, run modally from the window's Replace: units that are no number
// typed into its table, ended by Return or by Tab, are said once by a box that runs its own event
// loop; the editor is closed, the dialog stays open with the units it showed, and OK replaces the
// resource at those units. The saved file agrees.
TEST_F(AssignResourcesSession, ReplaceUnitsThatAreNoNumberAreSaidOnceAndKeepTheShownUnits) {
    typeTasks({QStringLiteral("Design")});
    session.clickRowHeader(1);
    CAssignResourceDialogEx *window = openWindow();
    ASSERT_NE(window, nullptr);
    typeIntoCell(window, 0, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Ann"));
    typeIntoCell(window, 1, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Bob"));
    typeIntoCell(window, 2, CAssignResourceTableModelEx::NameColumn, QStringLiteral("Cleo"));
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    click(window->assignButton());
    ASSERT_EQ(sheetResources(1), QStringLiteral("Ann"));

    session.boxes.sink->modal = true;
    bool played = false;
    const auto play = [&](CReplaceResourceDialog &replace) {
        QApplication::setActiveWindow(&replace);
        PlanSession::settle();
        QTableView *table = replace.resourcesView();
        QAbstractItemModel *listed = table->model();
        const auto rowNamed = [listed](const QString &name) {
            for (int row = 0; row < listed->rowCount(); ++row)
                if (listed->index(row, 0).data().toString() == name)
                    return row;
            return -1;
        };
        struct Typing {
            const char *resource;
            Qt::Key end;
        };
        for (const Typing &typing : {Typing{"Bob", Qt::Key_Return}, Typing{"Cleo", Qt::Key_Tab}}) {
            SCOPED_TRACE(typing.resource);
            const int row = rowNamed(QString::fromLatin1(typing.resource));
            ASSERT_GE(row, 0);
            const QModelIndex unitsCell = listed->index(row, CReplaceResourceMdl::UnitsColumn);
            ASSERT_EQ(unitsCell.data().toString(), QStringLiteral("100%"));
            session.boxes.sink->shown.clear();
            session.boxes.sink->nestedLoops = 0;
            // The window manager gives the dialog back the focus once a box has gone.
            QApplication::setActiveWindow(&replace);
            typeIntoTableCell(table, row, CReplaceResourceMdl::UnitsColumn, QStringLiteral("50x"), typing.end);
            ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts();
            EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
            EXPECT_EQ(session.boxes.shown().first().text, QStringLiteral("You have entered invalid Units"));
            EXPECT_EQ(openEditors(table), 0) << "the editor is closed";
            EXPECT_TRUE(replace.isVisible());
            EXPECT_EQ(unitsCell.data().toString(), QStringLiteral("100%"));
        }
        // Bob chosen alone, OK.
        QApplication::setActiveWindow(&replace);
        const int bob = rowNamed(QStringLiteral("Bob"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(listed->index(bob, 0)).center());
        pressDialogButton(replace, QDialogButtonBox::Ok);
        played = true;
    };
    // The dialog runs its own modal loop, as the program runs it; the user's part is played in it.
    CAssignResourceDialogEx::setReplaceRunner([&](CReplaceResourceDialog &replace) {
        QTimer::singleShot(0, &replace, [&] {
            play(replace);
            if (replace.isVisible())
                replace.reject();
        });
        return replace.exec();
    });
    const int steps = session.undoStack().index();
    clickCell(window, rowOf(window, QStringLiteral("Ann")), 0);
    click(window->replaceButton());
    EXPECT_TRUE(played);
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Unassign Resource"), QStringLiteral("Assign Resource")}));
    EXPECT_EQ(sheetResources(1), QStringLiteral("Bob"));
    EXPECT_EQ(units(1, QStringLiteral("Bob")), 100.0);
    EXPECT_EQ(session.disagreement(), "");
    window->reject();
    PlanSession::settle();
    const QString saved = session.dir.file(QStringLiteral("replaced.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(units(1, QStringLiteral("Bob")), 100.0);
}

}  // namespace
