// The network diagram's scene on a real document: boxes on the layout's grid, connectors, the
// project summary task setting, collapsing through the outline button and the scene rectangle.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/IConfig.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/SceneNeedleEx.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kvt::test;

struct NetworkSceneFixture : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;

    void addTasks(int count) {
        for (int i = 1; i <= count; ++i) {
            ITask *task = doc.engine().addTask(-1);
            doc.engine().editTaskName(task->GetID(), QStringLiteral("T%1").arg(i));
            ids.push_back(task->GetID());
        }
        doc.settle();
    }
    void link(int from, int to) {
        doc.engine().addTaskPredecessors(ids[size_t(to - 1)], {TaskLink(ids[size_t(from - 1)], ids[size_t(to - 1)])});
        doc.settle();
    }
    // The visible boxes as "number:column,row" in task list order.
    static QStringList places(const CNetWorkTaskSceneEx &scene) {
        QStringList texts;
        for (CBaseNetworkGraphTaskItem *box : scene.boxes())
            if (box->isVisible())
                texts << QStringLiteral("%1:%2,%3")
                             .arg(box->task()->GetNumber())
                             .arg(int(box->pos().x()) / CNetWorkTaskSceneEx::kColumnWidth + 1)
                             .arg(int(box->pos().y()) / CNetWorkTaskSceneEx::kRowHeight + 1);
        return texts;
    }
    static int visibleConnectors(const CNetWorkTaskSceneEx &scene) {
        int count = 0;
        for (const auto &needle : scene.connectors())
            count += needle->isRouted() && needle->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(NetworkSceneFixture, EmptyPlanHasOnlyTheMarginCell) {
    CNetWorkTaskSceneEx scene;
    scene.setDocument(doc.document.get());
    EXPECT_TRUE(scene.boxes().empty());
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 394, 216));
    EXPECT_EQ(scene.boxAt(QPointF(100, 50)), nullptr);
}

TEST_F(NetworkSceneFixture, OutlineAndChainsOnTheGridWithCollapseAndSummaryTask) {
    addTasks(4);
    // T1 is the summary of T2 and T3; T2 -> T3 folds T3 under T2; T4 stands alone.
    doc.engine().editTaskParent(ids[1], ids[0]);
    doc.engine().editTaskParent(ids[2], ids[0]);
    doc.settle();
    link(2, 3);
    CNetWorkTaskSceneEx scene;
    scene.setDocument(doc.document.get());
    EXPECT_EQ(places(scene), (QStringList{"1:1,1", "2:2,1", "3:3,1", "4:1,2"}));
    // The outline edges T1 -> T2 and T1 -> T3 are not links; T2 -> T3 is one.
    EXPECT_EQ(scene.connectors().size(), 1u);
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 3 * 364 + 30, 2 * 186 + 30));
    ASSERT_NE(scene.findItemByNumber(4), nullptr);
    EXPECT_EQ(scene.findItemById(ids[3]), scene.findItemByNumber(4));
    // Boxes of one style made by a rebuild share one cell grid and outline ...
    ASSERT_NE(scene.findItemByNumber(2), nullptr);
    EXPECT_FALSE(scene.findItemByNumber(4)->cells().empty());
    EXPECT_EQ(&scene.findItemByNumber(2)->cells(), &scene.findItemByNumber(4)->cells());
    EXPECT_EQ(scene.findItemByNumber(2)->outline(), scene.findItemByNumber(4)->outline());
    // ... and still after every box has read its task again.
    scene.taskDataModified();
    EXPECT_EQ(&scene.findItemByNumber(2)->cells(), &scene.findItemByNumber(4)->cells());

    // A click on the summary's outline button collapses it; a second one expands it again.
    CBaseNetworkGraphTaskItem *summary = scene.findItemByNumber(1);
    ASSERT_NE(summary, nullptr);
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);  // the outline symbol takes its place when painted
    painter.end();
    const QPointF button = summary->pos() + summary->outlineButtonRect().center();
    ASSERT_TRUE(summary->hitsOutlineButton(button));
    auto press = [&](QPointF at) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setScenePos(at);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        QApplication::sendEvent(&scene, &event);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(at);
        release.setButton(Qt::LeftButton);
        QApplication::sendEvent(&scene, &release);
    };
    press(button);
    doc.settle();
    EXPECT_FALSE(doc.project().GetTask(ids[0])->IsExpanded());
    EXPECT_EQ(places(scene), (QStringList{"1:1,1", "4:1,2"}));
    EXPECT_EQ(visibleConnectors(scene), 0);
    press(button);
    doc.settle();
    EXPECT_EQ(places(scene), (QStringList{"1:1,1", "2:2,1", "3:3,1", "4:1,2"}));
    EXPECT_EQ(visibleConnectors(scene), 1);
    // A click selects the box under the pointer, a click on empty ground clears.
    CBaseNetworkGraphTaskItem *last = scene.findItemByNumber(4);
    press(last->pos() + last->outline().boundingRect().center());
    ASSERT_EQ(scene.selection().size(), 1u);
    EXPECT_EQ(scene.selection().front(), last);
    press(QPointF(2 * 364 + 100, 186 + 100));
    EXPECT_TRUE(scene.selection().empty());

    // Hide Subtasks of the selected summary, then All Subtasks; a plain task is left alone.
    scene.selectBox(summary);
    scene.collapseSelectedTask();
    doc.settle();
    EXPECT_EQ(places(scene), (QStringList{"1:1,1", "4:1,2"}));
    scene.selectBox(last);
    scene.collapseSelectedTask();
    doc.settle();
    EXPECT_TRUE(doc.project().GetTask(ids[3])->IsExpanded());
    scene.onShowAllSubTasks();
    doc.settle();
    EXPECT_EQ(places(scene), (QStringList{"1:1,1", "2:2,1", "3:3,1", "4:1,2"}));

    // With the project summary task shown, a rebuild has it as the only top box (the view, which
    // watches the option, asks for the rebuild).
    doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), true);
    QCoreApplication::processEvents();
    scene.taskTreeModified();
    EXPECT_EQ(places(scene), (QStringList{"0:1,1", "1:2,1", "2:3,1", "3:4,1", "4:2,2"}));
}

// A plan with every task linked to every later one: most connectors run across the diagram, and
// the scene's index is kept shallow enough that each is filed under a few of its cells, not
// hundreds; a chain keeps Qt's own depth. The index still finds every connector in a rectangle.
TEST_F(NetworkSceneFixture, IndexDepthForConnectorsAcrossTheDiagram) {
    struct Case {
        const char *name;
        bool dense;
    };
    for (const Case c : {Case{"chain", false}, Case{"every task linked to every later one", true}}) {
        SCOPED_TRACE(c.name);
        doc.open(QString());
        ids.clear();
        const int count = 40;
        addTasks(count);
        for (int to = 2; to <= count; ++to) {
            std::vector<TaskLink> links;
            for (int from = c.dense ? 1 : to - 1; from < to; ++from)
                links.push_back(TaskLink(ids[size_t(from - 1)], ids[size_t(to - 1)]));
            doc.engine().addTaskPredecessors(ids[size_t(to - 1)], links);
        }
        doc.settle();
        CNetWorkTaskSceneEx scene;
        scene.setDocument(doc.document.get());
        ASSERT_EQ(scene.connectors().size(), size_t(c.dense ? count * (count - 1) / 2 : count - 1));
        if (c.dense) {
            EXPECT_GE(scene.bspTreeDepth(), 5);
            EXPECT_LT(scene.bspTreeDepth(), 10);  // Qt's own for 820 items
        } else {
            EXPECT_EQ(scene.bspTreeDepth(), 0);  // Qt's own choice
        }
        // Every connector whose bounds meet a rectangle in the middle is found through the index.
        const QRectF probe(scene.sceneRect().center(), QSizeF(40, 40));
        int crossing = 0;
        for (const auto &needle : scene.connectors())
            crossing += needle->sceneBoundingRect().intersects(probe) ? 1 : 0;
        int found = 0;
        for (QGraphicsItem *item : scene.items(probe, Qt::IntersectsItemBoundingRect))
            found += item->type() == CSceneNeedleEx::Type ? 1 : 0;
        EXPECT_EQ(found, crossing);
    }
}
