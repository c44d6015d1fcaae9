// Undo steps as a person meets them in the Gantt view of the real main window: one action is one
// step, an action that changes nothing leaves none, an undo never makes anything, and undoing back
// to where the plan was saved takes the title's mark away (redoing away from it sets it again).
// After each step the sheet, the undo list (the stack's texts, newest first), the mark and in the
// end a fresh load of the saved file are compared with what the step should leave.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace kvt::test;

namespace {

// Lines as one text, for messages that show them.
std::string lines(const QStringList &texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

// What the Undo drop-down lists: the texts of the steps that can be undone, newest first.
std::string undoList(PlanSession &session) {
    QStringList texts;
    QUndoStack &stack = session.undoStack();
    for (int i = stack.index() - 1; i >= 0; --i)
        texts << stack.text(i);
    return lines(texts);
}

// What the Redo drop-down lists, next first.
std::string redoList(PlanSession &session) {
    QStringList texts;
    QUndoStack &stack = session.undoStack();
    for (int i = stack.index(); i < stack.count(); ++i)
        texts << stack.text(i);
    return lines(texts);
}

bool marked(PlanSession &session) { return session.child()->isWindowModified(); }

// A click on a cell, then the pause a person takes before the next key.
void clickCell(PlanSession &session, int row, int column) {
    session.sheet()->scrollTo(session.sheet()->model()->index(row, column));
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(row, column));
    QTest::qWait(150);
    PlanSession::settle();
}

// A new plan of three tasks typed into the sheet, with durations, saved as a project file.
void typeAndSavePlan(PlanSession &session, const QString &path) {
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    const int duration = session.columnOf(ColumnType::Duration);
    session.typeInto(1, name, QStringLiteral("Survey"));
    session.typeInto(2, name, QStringLiteral("Permits"));
    session.typeInto(3, name, QStringLiteral("Build"));
    session.typeInto(2, duration, QStringLiteral("2d"));
    session.files->answers << path;
    ASSERT_TRUE(session.trigger("action_File_Save"));
    ASSERT_FALSE(marked(session));
}

// The whole sheet selected as a person does it: a cell clicked, then Ctrl+A.
void selectAll(PlanSession &session) {
    clickCell(session, 1, session.columnOf(ColumnType::Name));
    session.key(Qt::Key_A, Qt::ControlModifier);
}

}  // namespace

// F2 on the empty row (or a click on a selected cell there after Ctrl+A, or F2 on a task's name)
// opens a Task Name editor; Ctrl+Z with nothing typed ends the edit without storing it and undoes
// the last step; Esc then has nothing left to close. No task is made, the undo list loses the last step and the
// redo list offers it, and the plan is back where it was saved.
TEST(UndoStepsSession, CtrlZInAnUntypedCellEditorUndoesTheLastStepAndMakesNoTask) {
    struct Opening {
        const char *name;
        int row;  // the empty row is 4
        std::function<void(PlanSession &, int row, int column)> open;
    };
    const auto f2 = [](PlanSession &session, int row, int column) {
        clickCell(session, row, column);
        session.key(Qt::Key_F2);
    };
    const Opening openings[] = {
        {"F2 on the empty row", 4, f2},
        {"F2 on a task's name", 1, f2},
        {"Ctrl+A, then two clicks on a cell of the empty row", 4,
         [](PlanSession &session, int row, int column) {
             selectAll(session);
             // The first click selects the cell alone; the second one, on the cell now the whole
             // selection, opens its editor after the double-click time.
             for (int click = 0; click < 2; ++click) {
                 QTest::qWait(QApplication::doubleClickInterval() + 100);
                 QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   session.cellCenter(row, column));
                 PlanSession::settle();
             }
             (void)QTest::qWaitFor([&] { return session.sheet()->openCellEditor() != nullptr; }, 3000);
             PlanSession::settle();
         }},
    };
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.name);
        PlanSession session;
        typeAndSavePlan(session, session.dir.file(QStringLiteral("plan.kvt")));
        const int name = session.columnOf(ColumnType::Name);
        const int duration = session.columnOf(ColumnType::Duration);
        const QStringList savedRows = session.sheetRows();
        const std::string savedUndo = undoList(session);
        session.typeInto(3, duration, QStringLiteral("4d"));
        ASSERT_TRUE(marked(session));
        const QString lastStep = session.undoStack().undoText();

        opening.open(session, opening.row, name);
        ASSERT_NE(session.sheet()->openCellEditor(), nullptr) << "no editor opened";
        session.key(Qt::Key_Z, Qt::ControlModifier);
        session.key(Qt::Key_Escape);

        EXPECT_EQ(session.project().GetLastTaskNumber(), 3) << "an undo made a task";
        EXPECT_EQ(lines(session.sheetRows()), lines(savedRows));
        EXPECT_EQ(lines(session.sheetRows()), lines(session.planRows()));
        EXPECT_EQ(undoList(session), savedUndo);
        EXPECT_EQ(redoList(session), lastStep.toStdString());
        EXPECT_FALSE(marked(session)) << "undone back to the saved plan";
        EXPECT_TRUE(session.boxes.shown().isEmpty());
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("again.kvt"))), "");
    }
}

// A task's name cut and the cut undone: the name is back, the cut goes over to the redo list and
// the mark goes with it; redo cuts again and marks the plan; a second undo leaves the plan as
// saved, with nothing left over to undo.
TEST(UndoStepsSession, ACutNameUndoneIsOneStepBackToTheSavedPlan) {
    PlanSession session;
    typeAndSavePlan(session, session.dir.file(QStringLiteral("plan.kvt")));
    const int name = session.columnOf(ColumnType::Name);
    const QStringList savedRows = session.sheetRows();
    const std::string savedUndo = undoList(session);

    clickCell(session, 2, name);
    session.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(session.task(2)->GetName(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Permits"));
    EXPECT_EQ(undoList(session), "Cut Cell(s) | " + savedUndo);
    EXPECT_TRUE(marked(session));

    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines(session.sheetRows()), lines(savedRows));
    EXPECT_EQ(undoList(session), savedUndo);
    EXPECT_EQ(redoList(session), "Cut Cell(s)");
    EXPECT_FALSE(marked(session));

    session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(session.task(2)->GetName(), QString());
    EXPECT_TRUE(marked(session)) << "redone away from the saved plan";
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines(session.sheetRows()), lines(savedRows));
    EXPECT_FALSE(marked(session));

    // One more undo takes back the step before the cut, which the sheet shows.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(lines(session.sheetRows()), lines(savedRows));
    EXPECT_EQ(lines(session.sheetRows()), lines(session.planRows()));
    EXPECT_TRUE(marked(session));
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("again.kvt"))), "");
}

// Commands that find nothing to change on the selection leave the plan, the undo list and the
// mark as they were; Indent says why it indented nothing, the others say nothing.
TEST(UndoStepsSession, ACommandThatChangesNothingLeavesNoUndoStep) {
    struct NoChange {
        const char *name;
        std::function<void(PlanSession &)> act;
        const char *said = "";  // the message shown
    };
    const char *nothingIndented =
        "Nothing was indented: the selected tasks have no task above them at their own level to go under.";
    const auto command = [](const char *action) {
        return [action](PlanSession &session) {
            selectAll(session);
            session.trigger(action);
        };
    };
    const NoChange cases[] = {
        {"Indent of every task of a flat plan", command("action_Outlining_Indent"), nothingIndented},
        {"Outdent of every task of a flat plan", command("action_Outlining_Outdent")},
        {"Unlink Tasks on tasks without links", command("action_Edit_Unlink_Tasks")},
        {"0 percent on tasks not started", command("action_0_percent")},
        {"Indent of the first task",
         [](PlanSession &session) {
             clickCell(session, 1, session.columnOf(ColumnType::Name));
             session.trigger("action_Outlining_Indent");
         },
         nothingIndented},
        {"Cut of a Duration cell, which a cut leaves as it is",
         [](PlanSession &session) {
             clickCell(session, 2, session.columnOf(ColumnType::Duration));
             session.key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"Delete of an empty Task Name cell",
         [](PlanSession &session) {
             clickCell(session, 5, session.columnOf(ColumnType::Name));
             session.key(Qt::Key_Delete);
         }},
    };
    for (const NoChange &noChange : cases) {
        SCOPED_TRACE(noChange.name);
        PlanSession session;
        typeAndSavePlan(session, session.dir.file(QStringLiteral("plan.kvt")));
        const QStringList plan = PlanSession::planText(session.project());
        const std::string undo = undoList(session);

        noChange.act(session);
        EXPECT_EQ(lines(PlanSession::planText(session.project())), lines(plan));
        EXPECT_EQ(lines(session.sheetRows()), lines(session.planRows()));
        EXPECT_EQ(undoList(session), undo);
        EXPECT_FALSE(marked(session)) << "the plan is still as saved";
        QStringList said;
        for (const CMessageBoxRequest &box : session.boxes.shown())
            said << box.text;
        EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(), noChange.said);
    }
}

// A view switch undone back to the saved plan takes the mark away; redoing it sets it again. So
// in the plan just saved and in the saved plan opened again, whichever view the switch went to.
TEST(UndoStepsSession, UndoingAViewSwitchBackToTheSavedPlanTakesTheMarkAway) {
    const QUuid views[] = {ViewId::NetworkTaskView, ViewId::TaskSheetView, ViewId::ResourceSheetView,
                           ViewId::TaskUsageViewGroup, ViewId::CalendarView};
    for (const bool reopened : {false, true}) {
        for (const QUuid &view : views) {
            SCOPED_TRACE((reopened ? "reopened, " : "just saved, ") + view.toString().toStdString());
            const TempDir dir;
            const QString path = dir.file(QStringLiteral("plan.kvt"));
            std::optional<PlanSession> typed(std::in_place);
            typeAndSavePlan(*typed, path);
            std::optional<PlanSession> opened;
            if (reopened) {
                typed.reset();
                opened.emplace();
            }
            PlanSession &session = reopened ? *opened : *typed;
            if (reopened) {
                ASSERT_TRUE(session.openPlan(path));
                ASSERT_FALSE(marked(session));
            }
            QToolButtonEx *button = session.window().ui().toolBox->viewButton(view);
            if (!button)
                continue;  // a view the tool box does not offer
            QTest::mouseClick(button, Qt::LeftButton);
            PlanSession::settle();
            ASSERT_EQ(session.child()->activeViewId(), view);
            EXPECT_TRUE(marked(session));
            session.key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_NE(session.child()->activeViewId(), view);
            EXPECT_FALSE(marked(session));
            session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(session.child()->activeViewId(), view);
            EXPECT_TRUE(marked(session));
            session.key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_FALSE(marked(session));
        }
    }
}

// One Duration cell copied, the whole sheet selected with Ctrl+A, then Edit > Paste: the value
// cannot go into every column of every row, and the paste says so instead of inserting a row and
// renumbering the plan; the plan, the undo list and the mark stay as they were. Pasted onto an
// empty row's Duration cell the same value makes a task there, one undo step "Paste Cell(s)".
TEST(UndoStepsSession, OneCopiedCellPastedOnTheWholeSheetSaysWhyAndRenumbersNothing) {
    for (const int tasks : {10, 10000}) {
        SCOPED_TRACE(tasks);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(tasks);
        session.files->answers << session.dir.file(QStringLiteral("plan.kvt"));
        ASSERT_TRUE(session.trigger("action_File_Save"));
        const int duration = session.columnOf(ColumnType::Duration);
        session.typeInto(2, duration, QStringLiteral("3d"));
        const QStringList plan = PlanSession::planText(session.project());
        const std::string undo = undoList(session);

        clickCell(session, 2, duration);
        session.key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("3 Day(s)"));
        session.key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(session.trigger("action_Edit_Paste"));
        EXPECT_EQ(lines(PlanSession::planText(session.project())), lines(plan)) << "the paste changed the plan";
        // The sheet of a large plan holds its rows as far as it was scrolled: those agree.
        const QStringList sheetRows = session.sheetRows();
        EXPECT_EQ(lines(sheetRows), lines(session.planRows().mid(0, sheetRows.size())));
        EXPECT_GE(sheetRows.size(), std::min(tasks, 100));
        EXPECT_EQ(undoList(session), undo);
        EXPECT_TRUE(marked(session));
        ASSERT_EQ(session.boxes.shown().size(), 1) << "the paste did not say why it could not";
        EXPECT_TRUE(session.boxes.shown().first().text.contains(QStringLiteral("Select the cell")))
            << session.boxes.shown().first().text.toStdString();

        if (tasks > 10)
            continue;  // the rest needs the empty row in sight
        // The same value onto the empty row's Duration cell (a row header clicked first ends the
        // whole-sheet selection, where a click on a cell would open its editor).
        session.clickRowHeader(1);
        clickCell(session, tasks + 1, duration);
        session.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(session.boxes.shown().size(), 1);
        EXPECT_EQ(session.project().GetLastTaskNumber(), tasks + 1);
        EXPECT_EQ(session.task(tasks + 1)->GetDuration(), session.task(2)->GetDuration());
        EXPECT_EQ(undoList(session), "Paste Cell(s) | " + undo);
        EXPECT_EQ(lines(session.sheetRows()), lines(session.planRows()));
        session.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(lines(PlanSession::planText(session.project())), lines(plan));
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("again.kvt"))), "");
    }
}

// The sheet's table switched (View > Tables) and the switch undone: back at the saved plan, the
// mark goes; redone, it comes back.
TEST(UndoStepsSession, UndoingATableSwitchBackToTheSavedPlanTakesTheMarkAway) {
    PlanSession session;
    typeAndSavePlan(session, session.dir.file(QStringLiteral("plan.kvt")));
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    EXPECT_TRUE(marked(session));
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(marked(session));
    session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(marked(session));
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(marked(session));
    EXPECT_EQ(session.undoStack().redoText(), QStringLiteral("Switch Table"));
}
