// The mark of unsaved changes in the window's title on the real main window: a plan opened from
// project XML stays marked (and File > Exit asks to save it) when a view switch is undone; once
// saved, the mark follows the undo history again. An edit in the sheet that changes nothing leaves
// the undo history as it was.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "bench/support/LayeredPlan.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr e_ColumnType kPredecessorsField = 4136;
constexpr e_ColumnType kResourceNamesField = 0x102A;

// Writes a generated plan of tasks as project XML into the session's folder.
QString writePlanXml(PlanSession &session, const QString &name, int tasks) {
    const QString path = session.dir.file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(kvt::bench::LayeredPlan(tasks).projectXml().toUtf8());
    return path;
}

void clickView(PlanSession &session, const QUuid &id) {
    QToolButtonEx *button = session.window().ui().toolBox->viewButton(id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
}

// File > Exit answered with Cancel: whether the window asked to save a modified document.
bool exitAsksToSave(PlanSession &session) {
    const qsizetype before = session.boxes.shown().size();
    session.boxes.sink->answer = QMessageBox::Cancel;
    session.window().OnUpdateUIState();
    session.action("action_File_Exit")->trigger();
    PlanSession::settle();
    session.boxes.sink->answer = QMessageBox::Ok;
    for (qsizetype i = before; i < session.boxes.shown().size(); ++i)
        if (session.boxes.shown()[i].text.contains(QStringLiteral("has been modified")))
            return session.window().activeDocumentWindow() != nullptr;
    return false;
}

TEST(SavedMarkSession, UndoingAViewSwitchKeepsAnImportedPlanUnsavedUntilItIsSaved) {
    const ProgramDocumentServices imports;
    PlanSession session;
    const QString xml = writePlanXml(session, QStringLiteral("p30.xml"), 30);
    ASSERT_TRUE(session.openPlan(xml));
    CMdiChild *window = session.child();
    const QUuid gantt = window->activeViewId();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(session.undoStack().count(), 0);

    clickView(session, ViewId::NetworkTaskView);
    EXPECT_EQ(window->activeViewId(), ViewId::NetworkTaskView);
    EXPECT_TRUE(window->isWindowModified());
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->activeViewId(), gantt);
    EXPECT_EQ(session.undoStack().index(), 0);
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_TRUE(window->isWindowModified());
    // Redo and undo once more through the menu commands.
    ASSERT_TRUE(session.trigger("action_Edit_Redo"));
    EXPECT_EQ(window->activeViewId(), ViewId::NetworkTaskView);
    ASSERT_TRUE(session.trigger("action_Edit_Undo"));
    EXPECT_EQ(window->activeViewId(), gantt);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(exitAsksToSave(session));

    // Saved as a plan: from now on the mark follows the undo history.
    session.files->answers << session.dir.file(QStringLiteral("p30.kvt"));
    ASSERT_TRUE(session.trigger("action_File_Save"));
    EXPECT_FALSE(window->isWindowModified());
    clickView(session, ViewId::NetworkTaskView);
    EXPECT_TRUE(window->isWindowModified());
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->activeViewId(), gantt);
    EXPECT_FALSE(window->isWindowModified());
}

TEST(SavedMarkSession, LeavingAnEmptyResourceNamesCellRecordsNothing) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    const int predecessors = session.columnOf(kPredecessorsField);
    const int resources = session.columnOf(kResourceNamesField);
    ASSERT_GE(predecessors, 0);
    ASSERT_GE(resources, 0);
    session.typeInto(1, name, QStringLiteral("Survey"));
    session.typeInto(2, name, QStringLiteral("Permits"));

    // The task number typed into Permits' Predecessors, then Tab into its empty Resource Names.
    session.typeInto(2, predecessors, QStringLiteral("1"), Qt::Key_Tab);
    ASSERT_EQ(session.task(2)->GetPredecessors().size(), 1u);
    EXPECT_EQ(session.sheet()->currentIndex().column(), resources);
    const int steps = session.undoStack().count();
    const QString last = session.undoStack().undoText();

    // A click elsewhere ends the cell's editing.
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(1, name));
    PlanSession::settle();
    EXPECT_EQ(session.undoStack().count(), steps);
    EXPECT_EQ(session.undoStack().undoText(), last);
    EXPECT_EQ(session.task(2)->GetPredecessors().size(), 1u);

    // Saved, then the same walk through the cells without typing: the plan stays saved.
    session.files->answers << session.dir.file(QStringLiteral("two.kvt"));
    ASSERT_TRUE(session.trigger("action_File_Save"));
    ASSERT_FALSE(session.child()->isWindowModified());
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(2, predecessors));
    PlanSession::settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(1, name));
    PlanSession::settle();
    EXPECT_EQ(session.undoStack().count(), steps);
    EXPECT_FALSE(session.child()->isWindowModified());
}

}  // namespace
