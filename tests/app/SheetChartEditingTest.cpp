// Editing a new plan in the main window's Gantt view with keys and mouse: typing into empty rows,
// structure edits with a cell editor open, undo and redo from the keyboard, bar drags and what the
// chart shows after them.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/framework/document/MdiChild.h"
#include "ui/ViewIds.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QDateTime>
#include <QUndoStack>

using namespace kvt::test;

namespace {

void typeSmallPlan(PlanSession &session, int name);

class SheetChartEditing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.newPlan()); }

    int nameColumn() const { return session.columnOf(ColumnType::Name); }
    int durationColumn() const { return session.columnOf(ColumnType::Duration); }
    int taskCount() const { return int(session.project().GetTasksList().size()) - 1; }

    PlanSession session;
};

TEST_F(SheetChartEditing, TabAfterANewNameMovesToTheSameTasksNextCellAndKeepsItsDuration) {
    session.typeInto(1, nameColumn(), QStringLiteral("Design"), Qt::Key_Tab);
    ASSERT_EQ(taskCount(), 1);
    ITask *design = session.task(1);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetName(), QStringLiteral("Design"));
    EXPECT_FALSE(design->IsMilestone());
    EXPECT_EQ(session.sheet()->currentIndex().row(), 1);
    EXPECT_EQ(session.sheet()->currentIndex().column(), nameColumn() + 1);
    EXPECT_EQ(session.undoStack().count(), 1);

    // The duration typed next belongs to the same task.
    session.typeHere(QStringLiteral("3"), Qt::Key_Return);
    EXPECT_EQ(taskCount(), 1);
    EXPECT_EQ(session.task(1)->GetName(), QStringLiteral("Design"));
    EXPECT_FALSE(session.task(1)->IsMilestone());
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(SheetChartEditing, InsertWithAnEditorOpenWritesTheTextIntoItsOwnTaskFirst) {
    session.typeInto(1, nameColumn(), QStringLiteral("One"));
    session.typeInto(2, nameColumn(), QStringLiteral("Two"));
    ASSERT_EQ(taskCount(), 2);
    // An editor open on the second task, then Insert: the text belongs to the second task, and
    // a blank row opens above it.
    session.typeInto(2, nameColumn(), QStringLiteral("Second"), Qt::Key_unknown);
    ASSERT_NE(session.sheet()->openCellEditor(), nullptr);
    session.key(Qt::Key_Insert);
    EXPECT_EQ(session.sheet()->openCellEditor(), nullptr);
    session.key(Qt::Key_Return);
    EXPECT_EQ(taskCount(), 2);
    ASSERT_NE(session.task(3), nullptr) << session.planRows().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(session.task(3)->GetName(), QStringLiteral("Second"));
    EXPECT_EQ(session.task(2), nullptr);
    EXPECT_EQ(session.disagreement(), "");

    // Undo all of it: the plan goes back to the two typed tasks and indent goes where it is asked.
    while (session.undoStack().canUndo() && session.undoStack().index() > 2)
        session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(taskCount(), 2);
    session.clickRowHeader(2);
    session.action("action_Outlining_Indent")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(session.task(1)->GetOutlineLevel(), 1);
    EXPECT_EQ(session.task(2)->GetOutlineLevel(), 2);
    EXPECT_EQ(session.disagreement(), "");
}

// Design, then Build summing up Wall and Roof (a milestone); Design before Wall before Roof.
void typeSmallPlan(PlanSession &session, int name) {
    const struct {
        const char *name, *duration;
    } tasks[] = {{"Design", "3"}, {"Build", "1"}, {"Wall", "2"}, {"Roof", "0"}};
    int row = 1;
    for (const auto &task : tasks) {
        session.typeInto(row++, name, QString::fromLatin1(task.name), Qt::Key_Tab);
        session.key(Qt::Key_A, Qt::ControlModifier);  // the duration editor's text, replaced
        session.typeHere(QString::fromLatin1(task.duration), Qt::Key_Return);
    }
    session.clickRowHeader(3);
    session.clickRowHeader(4, Qt::ShiftModifier);
    session.action("action_Outlining_Indent")->trigger();
    PlanSession::settle();
    session.clickRowHeader(1);
    session.clickRowHeader(3, Qt::ControlModifier);
    session.action("action_Edit_Link_Tasks")->trigger();
    PlanSession::settle();
    session.clickRowHeader(3);
    session.clickRowHeader(4, Qt::ControlModifier);
    session.action("action_Edit_Link_Tasks")->trigger();
    PlanSession::settle();
}

TEST_F(SheetChartEditing, AfterABarDragAndItsUndoTheChartEqualsAFullRebuild) {
    typeSmallPlan(session, nameColumn());
    ASSERT_EQ(taskCount(), 4) << session.planRows().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(session.task(4)->IsMilestone()) << session.planRows().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(session.task(3)->GetOutlineLevel(), 2);
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 1);
    ASSERT_EQ(session.disagreement(), "");
    const QDateTime wallStart = session.task(3)->GetStart();

    session.showBar(1);
    const QRect design = session.barRect(1);
    ASSERT_FALSE(design.isEmpty());
    const QDateTime designStart = session.task(1)->GetStart();
    session.dragInChart(design.center(), design.center() + QPoint(design.width(), 0));
    ASSERT_GT(session.task(1)->GetStart(), designStart) << design.x() << "," << design.width() << " " << session.task(1)->GetPercentComplete();
    ASSERT_GT(session.task(3)->GetStart(), wallStart) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(session.disagreement(), "");
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.task(3)->GetStart(), wallStart);
    EXPECT_EQ(session.disagreement(), "");
    session.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_GT(session.task(3)->GetStart(), wallStart);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(SheetChartEditing, ACutAndPastedBranchKeepsItsOwnLinksAndAssignments) {
    typeSmallPlan(session, nameColumn());
    IScheduleEngine *engine = session.child()->document()->GetScheduleEngine();
    IResource *ann = engine->insertResource(1);
    ann->SetName(QStringLiteral("Ann"));
    session.task(3)->AssignResource(ann->GetID(), QString(), 1.0);
    PlanSession::settle();
    ASSERT_EQ(session.task(3)->GetAssignments().size(), 1);

    // Build with Wall and Roof: cut (its subtasks with it), then pasted above Design.
    session.boxes.sink->answer = QMessageBox::Yes;
    session.clickRowHeader(2);
    session.key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(taskCount(), 1) << session.planRows().join(QLatin1Char(' ')).toStdString();
    session.clickRowHeader(1);
    session.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(taskCount(), 4) << session.planRows().join(QLatin1Char(' ')).toStdString();
    ITask *wall = session.task(2);
    ITask *roof = session.task(3);
    ASSERT_EQ(wall->GetName(), QStringLiteral("Wall"));
    ASSERT_EQ(roof->GetName(), QStringLiteral("Roof"));
    ASSERT_EQ(roof->GetPredecessors().size(), 1);
    EXPECT_EQ(roof->GetPredecessors().first()->PredecessorID, wall->GetID());
    // Design's link to Wall went with the cut: it leads outside the branch.
    EXPECT_TRUE(wall->GetPredecessors().isEmpty());
    ASSERT_EQ(wall->GetAssignments().size(), 1);
    EXPECT_EQ(wall->GetAssignments().first()->GetResourceID(), ann->GetID());
    EXPECT_EQ(session.disagreement(), "");

    // One undo takes the paste back, another the cut: the links and the assignment are back.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(taskCount(), 4);
    EXPECT_EQ(session.task(3)->GetName(), QStringLiteral("Wall"));
    EXPECT_EQ(session.task(3)->GetPredecessors().size(), 1);
    EXPECT_EQ(session.task(3)->GetAssignments().size(), 1);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(SheetChartEditing, APlainDragFromTheResourceSheetAssignsOnAGanttBar) {
    typeSmallPlan(session, nameColumn());
    // The resource sheet below the Gantt view; a resource typed into it.
    session.child()->showView(ViewId::ResourceSheetView, false);
    PlanSession::settle();
    auto *resources = session.child()->findChild<CResourceSheetView *>();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(resources->isVisible());
    const auto *resourceModel = dynamic_cast<CBaseTableModel *>(resources->tableModel());
    int resourceName = -1;
    for (int column = 0; column < resources->model()->columnCount() && resourceName < 0; ++column)
        if (resourceModel->columnType(column) == ColumnType::Name && !resources->isColumnHidden(column))
            resourceName = column;
    ASSERT_GE(resourceName, 0);
    const QModelIndex cell = resources->model()->index(0, resourceName);
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(cell).center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PlanSession::settle();
    QStringList names;
    for (const IResource *resource : session.project().GetResourcesList())
        names << resource->GetName();
    ASSERT_TRUE(names.contains(QStringLiteral("Ann"))) << names.join(QLatin1Char(',')).toStdString();

    // The drag ends over Wall's bar, where the drop events go.
    session.showBar(3);
    const QPoint onWall = session.barRect(3).center();
    int drags = 0;
    CBaseTableView::setDragRunner([&](QWidget *, QMimeData *data, const QPixmap &) {
        ++drags;
        std::unique_ptr<QMimeData> owned(data);
        QWidget *target = session.chart()->viewport();
        QDragEnterEvent enter(onWall, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(onWall, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(onWall), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    });
    QModelIndex annCell;
    for (int row = 0; row < resources->model()->rowCount() && !annCell.isValid(); ++row)
        if (resources->model()->index(row, resourceName).data().toString() == QStringLiteral("Ann"))
            annCell = resources->model()->index(row, resourceName);
    ASSERT_TRUE(annCell.isValid());
    // Ann's cell is chosen first; the drag starts on it without Alt.
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(annCell).center());
    PlanSession::dragFromCell(resources, annCell);
    CBaseTableView::setDragRunner({});
    PlanSession::settle();
    EXPECT_EQ(drags, 1);
    ASSERT_EQ(session.task(3)->GetAssignments().size(), 1);
    EXPECT_EQ(session.task(3)->GetAssignments().first()->GetResource()->GetName(), QStringLiteral("Ann"));
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(SheetChartEditing, TheMiddleOfAShortBarMovesItAtEveryZoom) {
    session.typeInto(1, nameColumn(), QStringLiteral("Short"));
    ASSERT_EQ(taskCount(), 1);
    for (int zoom = 0; zoom < 4; ++zoom) {
        SCOPED_TRACE(zoom);
        session.showBar(1);
        const QRect bar = session.barRect(1);
        ASSERT_FALSE(bar.isEmpty());
        const QDateTime start = session.task(1)->GetStart();
        // Two bar widths on, at least a day at this zoom.
        session.dragInChart(bar.center(), bar.center() + QPoint(std::max(2 * bar.width(), 40), 0));
        EXPECT_EQ(session.task(1)->GetPercentComplete(), 0) << "bar " << bar.width() << " px";
        EXPECT_GT(session.task(1)->GetStart(), start) << "bar " << bar.width() << " px";
        EXPECT_EQ(session.disagreement(), "");
        session.key(Qt::Key_Z, Qt::ControlModifier);
        session.window().OnUpdateUIState();
        session.action("action_Zoom_Out")->trigger();
        PlanSession::settle();
    }
}

TEST_F(SheetChartEditing, ALinkedBarsRefusedMoveSaysWhyAndAShiftDragOfAFreeBarMovesIt) {
    typeSmallPlan(session, nameColumn());
    const QDateTime wallStart = session.task(3)->GetStart();
    const int steps = session.undoStack().count();
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        session.boxes.sink->shown.clear();
        session.showBar(3);
        const QRect wall = session.barRect(3);
        session.dragInChart(wall.center(), wall.center() + QPoint(wall.width(), 0), modifiers);
        EXPECT_EQ(session.task(3)->GetStart(), wallStart);
        EXPECT_EQ(session.undoStack().count(), steps);
        ASSERT_EQ(session.boxes.shown().size(), 1);
        EXPECT_TRUE(session.boxes.shown().first().text.contains(QStringLiteral("predecessors")))
            << session.boxes.shown().first().text.toStdString();
    }
    // Design has no predecessors: Shift moves the whole task to a working day.
    session.boxes.sink->shown.clear();
    session.showBar(1);
    const QRect design = session.barRect(1);
    const QDateTime designStart = session.task(1)->GetStart();
    session.dragInChart(design.center(), design.center() + QPoint(design.width(), 0), Qt::ShiftModifier);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
    EXPECT_GT(session.task(1)->GetStart(), designStart);
    EXPECT_NE(session.task(1)->GetStart().date().dayOfWeek(), 6);
    EXPECT_NE(session.task(1)->GetStart().date().dayOfWeek(), 7);
    EXPECT_EQ(session.task(1)->GetConstraintType(), ETaskConstraintType::StartNoEarlierThan);
    EXPECT_EQ(session.disagreement(), "");
}

}  // namespace
