// The relationship diagram on a real document: entries and rows, where the neighbours go, link
// labels, the summary task setting, pressing and double-clicking boxes, the wheel, rebuilds on
// project changes and the print operations.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/IConfig.h"
#include "views/network/RelationShipView.h"
#include "views/network/RelationshipItem.h"
#include "views/network/RelationshipPrintable.h"
#include "views/network/RelationshipScene.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct RelationshipFixture : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;  // tasks 1..n by number - 1

    // Tasks "T1".."Tn".
    void addTasks(int count) {
        for (int i = 1; i <= count; ++i) {
            ITask *task = doc.engine().addTask(-1);
            doc.engine().editTaskName(task->GetID(), QStringLiteral("T%1").arg(i));
            ids.push_back(task->GetID());
        }
        doc.settle();
    }
    // A link from task number "from" to "to".
    void link(int from, int to, int type = TaskLink::FinishToStart) {
        TaskLink l(ids[size_t(from - 1)], ids[size_t(to - 1)]);
        l.LinkType = type;
        doc.engine().addTaskPredecessors(ids[size_t(to - 1)], {l});
        doc.settle();
    }
    // The visible boxes as "x,y:text", sorted.
    static QStringList shown(CRelationshipScene &scene) {
        QStringList boxes;
        for (QGraphicsItem *item : scene.items())
            if (auto *box = dynamic_cast<CRelationshipItem *>(item); box && box->isVisible())
                boxes << QStringLiteral("%1,%2:%3").arg(box->x()).arg(box->y()).arg(box->text());
        boxes.sort();
        return boxes;
    }
    static QStringList labels(CRelationshipScene &scene) {
        QStringList texts;
        for (const auto &[line, label] : scene.connectors())
            texts << QStringLiteral("%1@%2,%3").arg(label->text()).arg(label->x()).arg(label->y());
        return texts;
    }
    static void sendMouse(CRelationshipScene &scene, QEvent::Type type, QPointF at) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        QApplication::sendEvent(&scene, &event);
    }
    static void sendWheel(CRelationshipScene &scene, int delta) {
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        event.setDelta(delta);
        QApplication::sendEvent(&scene, &event);
    }
};

}  // namespace

TEST_F(RelationshipFixture, NeighboursFillTheRowsAroundTheMiddleBox) {
    addTasks(6);
    // Task 4: predecessors 1 (SF), 2 (FS), 3 (link type out of range later); successors 5 (SS), 6 (FF).
    link(1, 4, TaskLink::StartToFinish);
    link(2, 4);
    link(3, 4, TaskLink::FinishToFinish);
    link(4, 5, TaskLink::StartToStart);
    link(4, 6, TaskLink::FinishToFinish);
    CRelationshipScene scene;
    scene.setDocument(doc.document.get());
    ASSERT_EQ(scene.entryCount(), 6);  // the project summary task is left out
    EXPECT_EQ(scene.rowCount(), 3);
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 1080, 150));
    EXPECT_EQ(shown(scene), (QStringList{"350,40:1: T1", "700,40:4: T4"}));
    EXPECT_EQ(labels(scene), QStringList{"SF@780,60"});
    scene.setItem(1);  // task 2 has one successor, in the middle row as well
    EXPECT_EQ(shown(scene), (QStringList{"350,40:2: T2", "700,40:4: T4"}));
    scene.setItem(3);
    EXPECT_EQ(scene.connectors().size(), 5u);
    EXPECT_EQ(shown(scene), (QStringList{"0,0:1: T1", "0,40:2: T2", "0,80:3: T3", "350,40:4: T4", "700,0:5: T5",
                                          "700,80:6: T6"}));
    // Predecessor labels just right of their boxes, successor labels just left of theirs.
    EXPECT_EQ(labels(scene), (QStringList{"SF@260,20", "FS@260,60", "FF@260,100", "SS@780,20", "FF@780,100"}));
    // Lines turn 50 pixels beside the middle box.
    const QPainterPath path = scene.connectors()[0].first->path();
    EXPECT_EQ(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(400, 60));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(400, 20));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(250, 20));
    // Out of range or the current entry: nothing.
    scene.setItem(17);
    scene.setItem(-1);
    EXPECT_EQ(scene.currentIndex(), 3);
    EXPECT_EQ(CRelationshipScene::linkLabel(9), QStringLiteral("FS"));
    EXPECT_EQ(CRelationshipScene::linkLabel(0), QStringLiteral("FS"));
}

TEST_F(RelationshipFixture, SummaryTaskSettingRebuildsAtOnce) {
    addTasks(2);
    link(1, 2);
    CRelationshipScene scene;
    scene.setDocument(doc.document.get());
    scene.setItem(1);
    EXPECT_EQ(scene.entryCount(), 2);
    doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.entryCount(), 3);
    EXPECT_EQ(scene.currentIndex(), 0);
    EXPECT_TRUE(shown(scene).first().endsWith(QStringLiteral(":0: ") + doc.project().GetTask(DBOID(1))->GetName()));
}

TEST_F(RelationshipFixture, PressSelectsDoubleClickCentresWheelSteps) {
    addTasks(3);
    link(1, 2);
    link(2, 3);
    CRelationShipView view;
    view.initView(doc.document.get());
    CRelationshipScene &scene = *view.scene();
    EXPECT_EQ(view.scrollBar()->maximum(), 2);
    // Entry 0 (task 1): its successor task 2 at the right.
    sendMouse(scene, QEvent::GraphicsSceneMousePress, {800, 20});
    CRelationshipItem *pressed = scene.selectedItem();
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->text(), QStringLiteral("2: T2"));
    EXPECT_EQ(pressed->brush().gradient()->stops().last().second, QColor(246, 226, 227));
    sendMouse(scene, QEvent::GraphicsSceneMousePress, {450, 20});
    EXPECT_EQ(scene.selectedItem()->text(), QStringLiteral("1: T1"));
    EXPECT_EQ(pressed->brush().gradient()->stops().last().second, QColor(201, 226, 248));
    sendMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, {800, 20});
    EXPECT_EQ(scene.currentIndex(), 1);
    EXPECT_EQ(view.scrollBar()->value(), 1);
    sendWheel(scene, 0);  // nothing
    EXPECT_EQ(scene.currentIndex(), 1);
    sendWheel(scene, 120);
    EXPECT_EQ(view.scrollBar()->value(), 2);
    sendWheel(scene, 120);  // at the end
    EXPECT_EQ(scene.currentIndex(), 2);
    sendWheel(scene, -120);
    EXPECT_EQ(scene.currentIndex(), 1);
    view.scrollBar()->setValue(0);
    EXPECT_EQ(scene.currentIndex(), 0);
}

TEST_F(RelationshipFixture, ProjectChangesRebuildWhileShownOrAtTheNextShow) {
    addTasks(2);
    CRelationShipView view;
    view.initView(doc.document.get());
    view.show();
    EXPECT_EQ(view.scene()->entryCount(), 2);
    addTasks(1);
    EXPECT_EQ(view.scene()->entryCount(), 3);
    EXPECT_EQ(view.scrollBar()->maximum(), 2);
    view.hide();
    addTasks(1);
    EXPECT_EQ(view.scene()->entryCount(), 3);
    view.show();
    EXPECT_EQ(view.scene()->entryCount(), 4);
    // A deleted task's box paints nothing until the rebuild.
    CRelationshipItem stale(doc.document.get(), DBOID(999));
    EXPECT_TRUE(stale.text().isNull());
    QImage image(300, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    stale.paint(&painter, nullptr, nullptr);
    painter.end();
    EXPECT_EQ(image.pixelColor(150, 20), QColor(Qt::white));
}

TEST_F(RelationshipFixture, PrintingPagesPerTaskOrAllOnOnePage) {
    CRelationShipView empty;
    empty.initView(doc.document.get());
    IPrintable *printable = empty.printable();
    printable->setPageRect(QRect(0, 0, 500, 500));
    EXPECT_EQ(printable->pageCount(), 0);
    EXPECT_ANY_THROW(printable->checkPrintable());
    QImage image(500, 500, QImage::Format_ARGB32);
    QPainter painter(&image);
    printable->paintPage(0, &painter);  // nothing, no division by zero
    painter.end();
    EXPECT_EQ(empty.scene()->sceneRect(), QRectF(0, 0, 1080, 70));
    EXPECT_EQ(empty.scrollBar()->minimum(), -1);

    addTasks(3);
    CRelationShipView view;
    view.initView(doc.document.get());
    EXPECT_EQ(view.printContentSize(), QSize(3 * 1080, 70));
    EXPECT_EQ(view.printPageCount(QRect(0, 0, 1000, 1000)), 3);
    EXPECT_EQ(view.printPageCount(QRect(0, 0, 4000, 1000)), 1);
    QImage page(1000, 300, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter pagePainter(&page);
    view.printable()->setPageRect(QRect(0, 0, 1000, 300));
    EXPECT_TRUE(view.printable()->checkPrintable());
    view.printable()->paintPage(2, &pagePainter);
    EXPECT_EQ(view.scene()->currentIndex(), 2);  // the last printed entry stays shown
    // One column of pages, one a task; a page wide enough for all holds them side by side.
    EXPECT_EQ(view.verticalPageCount(), 3);
    EXPECT_EQ(view.horizontalPageCount(), 1);
    view.setPageRect(QRect(0, 0, 4000, 1000));
    EXPECT_EQ(view.pageCount(), 1);
    EXPECT_EQ(view.contentSize(), QSize(3 * 1080, 70));

    // A print job paints every page and then shows the task shown before it again.
    view.setPageRect(QRect(0, 0, 1000, 300));
    view.scene()->setItem(1);
    view.beginPrinting();
    for (int p = 0; p < view.pageCount(); ++p)
        view.paintPage(p, &pagePainter);
    EXPECT_EQ(view.scene()->currentIndex(), 2);
    view.endPrinting();
    pagePainter.end();
    EXPECT_EQ(view.scene()->currentIndex(), 1);
    EXPECT_TRUE(shown(*view.scene()).contains(QStringLiteral("350,0:2: T2"))) << shown(*view.scene()).join('|').toStdString();
}
