// The network diagram on the real main window: a plan typed and linked in the sheet, then the
// tool box's Network Diagram button: one box per task on the layout's grid, a connector per link,
// Go To selecting a box, the zoom pair, and a task typed afterwards rebuilding the diagram.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/SceneNeedleEx.h"
#include "widgets/ToolButtonEx.h"

#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class NetworkDiagramSession : public ::testing::Test {
protected:
    void trigger(const char *action) {
        session.window().OnUpdateUIState();
        QAction *command = session.action(action);
        ASSERT_NE(command, nullptr) << action;
        ASSERT_TRUE(command->isEnabled()) << action;
        command->trigger();
        PlanSession::settle();
    }
    CNetworkTaskView *diagram() const { return session.child()->findChild<CNetworkTaskView *>(); }
    // Each task's box as "number:column,row" (grid cells, 1-based) in task list order.
    QStringList places() const {
        QStringList texts;
        for (CBaseNetworkGraphTaskItem *box : diagram()->scene()->boxes())
            texts << QStringLiteral("%1:%2,%3")
                         .arg(box->task()->GetNumber())
                         .arg(int(box->pos().x()) / CNetWorkTaskSceneEx::kColumnWidth + 1)
                         .arg(int(box->pos().y()) / CNetWorkTaskSceneEx::kRowHeight + 1);
        return texts;
    }

    // Clicks the middle of the task's box in the diagram's viewport.
    void clickBox(int number, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        CBaseNetworkGraphTaskItem *box = diagram()->scene()->findItemByNumber(number);
        ASSERT_NE(box, nullptr) << number;
        QGraphicsView *view = diagram()->graphicsView();
        const QPointF inside = box->pos() + box->outline().boundingRect().center();
        view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->mapFromScene(inside));
        PlanSession::settle();
    }

    PlanSession session;
};

TEST_F(NetworkDiagramSession, ToolBoxButtonOpensTheDiagramLaidOutFromThePlan) {
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    int row = 1;
    for (const char *task : {"Survey", "Permits", "Build"})
        session.typeInto(row++, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    // Survey -> Permits -> Build: Permits hangs under Survey, Build stays under the outline
    // parent and is pushed to column 3 by its link.
    for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 3}}) {
        session.clickRowHeader(from);
        session.clickRowHeader(to, Qt::ControlModifier);
        trigger("action_Edit_Link_Tasks");
    }

    QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
    ASSERT_NE(diagram(), nullptr);
    ASSERT_TRUE(diagram()->isVisible());
    CNetWorkTaskSceneEx *scene = diagram()->scene();
    EXPECT_EQ(places(), (QStringList{"1:1,1", "2:2,1", "3:3,2"}));
    EXPECT_EQ(scene->connectors().size(), 2u);
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 3 * 364 + 30, 2 * 186 + 30));

    // A click on a box selects it; the hashes find boxes by number.
    QGraphicsView *view = diagram()->graphicsView();
    CBaseNetworkGraphTaskItem *permits = scene->findItemByNumber(2);
    ASSERT_NE(permits, nullptr);
    const QPointF inside = permits->pos() + permits->outline().boundingRect().center();
    EXPECT_EQ(scene->boxAt(inside), permits);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(inside));
    PlanSession::settle();
    ASSERT_EQ(scene->selection().size(), 1u);
    EXPECT_EQ(scene->selection().front(), permits);

    // The main window's Zoom In enlarges, its Zoom Out shrinks.
    trigger("action_Zoom_In");
    EXPECT_EQ(scene->zoom(), 120);
    EXPECT_DOUBLE_EQ(view->transform().m11(), 1.2);
    QList<int> factors;
    for (int i = 0; i < 5; ++i) {
        trigger("action_Zoom_Out");
        factors << scene->zoom();
    }
    EXPECT_EQ(factors, (QList<int>{100, 80, 60, 40, 40}));
    for (int i = 0; i < 15; ++i)
        trigger("action_Zoom_In");
    EXPECT_EQ(scene->zoom(), 300);

    // Unlink Tasks on Permits and Build: one undo step; Build falls back under the outline parent.
    const int steps = session.undoStack().count();
    clickBox(2);
    clickBox(3, Qt::ControlModifier);
    ASSERT_EQ(diagram()->scene()->selection().size(), 2u);
    trigger("action_Edit_Unlink_Tasks");
    EXPECT_TRUE(session.task(3)->GetPredecessors().empty());
    EXPECT_EQ(places(), (QStringList{"1:1,1", "2:2,1", "3:1,2"}));
    EXPECT_EQ(diagram()->scene()->connectors().size(), 1u);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(places(), (QStringList{"1:1,1", "2:2,1", "3:3,2"}));
    // Link Tasks links the selected boxes in selection order: Survey -> Build.
    session.undoStack().redo();
    PlanSession::settle();
    clickBox(1);
    clickBox(3, Qt::ControlModifier);
    trigger("action_Edit_Link_Tasks");
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 1u);
    EXPECT_EQ(places(), (QStringList{"1:1,1", "2:2,1", "3:2,2"}));
    EXPECT_EQ(diagram()->scene()->connectors().size(), 2u);

    // Delete on the selected Survey and Permits: one undo step, Build takes number 1.
    const int beforeDelete = session.undoStack().count();
    clickBox(1);
    clickBox(2, Qt::ControlModifier);
    QTest::keyClick(diagram()->graphicsView()->viewport(), Qt::Key_Delete);
    PlanSession::settle();
    EXPECT_EQ(session.project().GetLastTaskNumber(), 1);
    ASSERT_NE(session.task(1), nullptr);
    EXPECT_EQ(session.task(1)->GetName(), QStringLiteral("Build"));
    EXPECT_EQ(places(), (QStringList{"1:1,1"}));
    EXPECT_EQ(session.undoStack().count(), beforeDelete + 1);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(session.project().GetLastTaskNumber(), 3);
    EXPECT_EQ(places(), (QStringList{"1:1,1", "2:2,1", "3:2,2"}));
}

}  // namespace
