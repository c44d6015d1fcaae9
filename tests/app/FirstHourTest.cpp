// The first hour with a new plan, played on the main window as a person plays it: five tasks
// typed with Tab and Return, a link made with the command, two tasks indented, bars dragged, a
// link drawn in the chart, a resource dragged onto a bar, a branch cut and pasted, everything
// undone and redone from the keyboard, the plan saved and opened again. After every step the
// sheet, the chart (against a full rebuild) and a fresh load of the saved file agree with the plan.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

class FirstHour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("first-hour.kvt"));
    }
    // Everything agrees after the step.
    void check(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(path), "");
    }
    int name() const { return session.columnOf(ColumnType::Name); }
    int taskCount() const { return int(session.project().GetTasksList().size()) - 1; }
    // A click on a cell of the Gantt sheet that makes it the active view again.
    void focusSheet() {
        QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          session.cellCenter(session.project().GetLastTaskNumber() + 1, name()));
        PlanSession::settle();
    }

    PlanSession session;
    QString path;
};

TEST_F(FirstHour, ANewPlanEditedAsAPersonDoesStaysTheSameInSheetChartAndFile) {
    // Five tasks: the first two with a duration typed after Tab.
    session.typeInto(1, name(), QStringLiteral("Plan"), Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(QStringLiteral("2"), Qt::Key_Return);
    session.typeInto(2, name(), QStringLiteral("Build"), Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(QStringLiteral("3"), Qt::Key_Return);
    for (const char *task : {"Frame", "Roof", "Finish"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name(), QString::fromLatin1(task));
    ASSERT_EQ(taskCount(), 5) << session.planRows().join(QLatin1Char(' ')).toStdString();
    check("typed");

    // Plan before Frame with the link command; Frame and Roof under Build.
    session.clickRowHeader(1);
    session.clickRowHeader(3, Qt::ControlModifier);
    session.action("action_Edit_Link_Tasks")->trigger();
    PlanSession::settle();
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 1);
    check("linked");
    session.clickRowHeader(3);
    session.clickRowHeader(4, Qt::ShiftModifier);
    session.action("action_Outlining_Indent")->trigger();
    PlanSession::settle();
    ASSERT_EQ(session.task(4)->GetOutlineLevel(), 2);
    check("indented");

    // Plan dragged two days on: Frame and Build follow.
    session.showBar(1);
    QRect bar = session.barRect(1);
    const QDateTime frameStart = session.task(3)->GetStart();
    session.dragInChart(bar.center(), bar.center() + QPoint(bar.width(), 0));
    ASSERT_GT(session.task(3)->GetStart(), frameStart);
    check("bar dragged");

    // A link drawn from Frame's bar down to Finish's bar. Finish starts first; Frame is more days
    // later when a weekend lies between: zoom out until both bars are in sight, as a person would.
    session.showBar(5);
    for (int zoom = 0; zoom < 4 && !session.chartViewportRect().contains(session.barRect(3)); ++zoom) {
        session.action("action_Zoom_Out")->trigger();
        PlanSession::settle();
        session.showBar(5);
    }
    ASSERT_TRUE(session.chartViewportRect().contains(session.barRect(3)));
    const QRect frame = session.barRect(3);
    const QRect finish = session.barRect(5);
    // Straight down first (a link, not a move), then along to the bar.
    const QPoint below(frame.center().x(), finish.center().y());
    session.sendToChart(QEvent::MouseMove, frame.center(), Qt::NoButton, Qt::NoButton);
    session.sendToChart(QEvent::MouseButtonPress, frame.center(), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        session.sendToChart(QEvent::MouseMove, frame.center() + (below - frame.center()) * step / 4, Qt::NoButton,
                            Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        session.sendToChart(QEvent::MouseMove, below + (finish.center() - below) * step / 4, Qt::NoButton,
                            Qt::LeftButton);
    session.sendToChart(QEvent::MouseButtonRelease, finish.center(), Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
    ASSERT_EQ(session.task(5)->GetPredecessors().size(), 1) << session.boxes.shown().value(0).text.toStdString();
    check("link drawn");

    // Ann, typed into the resource sheet below, dragged onto Roof's bar.
    session.child()->showView(ViewId::ResourceSheetView, false);
    PlanSession::settle();
    auto *resources = session.child()->findChild<CResourceSheetView *>();
    ASSERT_NE(resources, nullptr);
    const auto *resourceModel = dynamic_cast<CBaseTableModel *>(resources->tableModel());
    int resourceName = -1;
    for (int column = 0; column < resources->model()->columnCount() && resourceName < 0; ++column)
        if (resourceModel->columnType(column) == ColumnType::Name && !resources->isColumnHidden(column))
            resourceName = column;
    ASSERT_GE(resourceName, 0);
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier,
                      resources->visualRect(resources->model()->index(0, resourceName)).center());
    for (const QChar c : QStringLiteral("Ann"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PlanSession::settle();
    QModelIndex ann;
    for (int row = 0; row < resources->model()->rowCount() && !ann.isValid(); ++row)
        if (resources->model()->index(row, resourceName).data().toString() == QStringLiteral("Ann"))
            ann = resources->model()->index(row, resourceName);
    ASSERT_TRUE(ann.isValid());
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(ann).center());
    session.showBar(4);
    const QPoint onRoof = session.barRect(4).center();
    CBaseTableView::setDragRunner([&](QWidget *, QMimeData *data, const QPixmap &) {
        std::unique_ptr<QMimeData> owned(data);
        QWidget *target = session.chart()->viewport();
        QDragEnterEvent enter(onRoof, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(onRoof, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(onRoof), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    });
    PlanSession::dragFromCell(resources, ann);
    CBaseTableView::setDragRunner({});
    PlanSession::settle();
    ASSERT_EQ(session.task(4)->GetAssignments().size(), 1);
    check("assigned by drag");

    // Build with Frame and Roof cut and pasted below Finish.
    focusSheet();
    session.boxes.sink->answer = QMessageBox::Yes;  // the subtasks go with their summary
    session.clickRowHeader(2);
    session.key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(taskCount(), 2) << session.planRows().join(QLatin1Char(' ')).toStdString();
    check("branch cut");
    session.clickRowHeader(3);
    session.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(taskCount(), 5) << session.planRows().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(session.task(5)->GetAssignments().size(), 1);
    check("branch pasted");

    // Everything undone, then redone.
    const QStringList edited = PlanSession::planText(session.project());
    const int steps = session.undoStack().index();
    for (int undo = 0; undo < steps; ++undo)
        session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(taskCount(), 0) << session.planRows().join(QLatin1Char(' ')).toStdString();
    check("all undone");
    for (int redo = 0; redo < steps; ++redo)
        session.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(PlanSession::planText(session.project()), edited);
    check("all redone");

    // Saved with the keyboard and opened again in a window of its own.
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(session.openPlan(path));
    EXPECT_EQ(PlanSession::planText(session.project()), edited);
    check("reopened");
}

}  // namespace
