/*
 * Drives CBaseGraphicsScene with hand-made scene events and checks when it takes a drop, starts a
 * drag or passes the wheel on. CTestScene overrides the scene's hooks to record what gets through,
 * while sendDrag and sendMouse fill in an event and deliver it synchronously, so a test can read
 * the result on the very next line. Drag tests send a press before their moves, since the distance
 * moved decides whether a drag starts.
 */
#include "views/framework/BaseGraphicsScene.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A scene that takes drops and drags out; it records instead of running a drag.
class CTestScene : public CBaseGraphicsScene {
public:
    bool isDragEnabled() override { return dragEnabled; }
    bool isDropEnabled() override { return true; }
    bool canDropMimeData(const QMimeData *data, const QPointF &) override { return data->hasText(); }
    void dropMimeData(const QMimeData *data, const QPointF &position) override {
        dropped << QStringLiteral("%1 at %2,%3").arg(data->text()).arg(position.x()).arg(position.y());
    }
    QMimeData *createDragMimeData() override {
        auto *data = new QMimeData;
        // Doesn't own the data: the QPointer turns null once the object is deleted, which is how
        // RefusedDragDeletesItsData sees the deletion.
        lastData = data;
        return data;
    }
    // Refusing here keeps the base's startDrag from running a real QDrag, whose exec would block
    // the test.
    bool prepareDrag(QMimeData *, QPixmap *) override { return false; }

    // Counts the request first; the base implementation, and with it createDragMimeData and
    // prepareDrag, is left out unless runBaseDrag is set.
    void startDrag() override {
        ++drags;
        if (runBaseDrag)
            CBaseGraphicsScene::startDrag();
    }

    bool dragEnabled = true;
    bool runBaseDrag = false;
    int drags = 0;
    QStringList dropped;
    QPointer<QMimeData> lastData;
};

// Sends a scene drag or drop event; whether the scene accepted it.
bool sendDrag(QGraphicsScene &scene, QEvent::Type type, QWidget *source, QMimeData *data) {
    QGraphicsSceneDragDropEvent event(type);
    event.setSource(source);
    event.setMimeData(data);
    event.setScenePos(QPointF(12, 7));
    event.setPossibleActions(Qt::LinkAction | Qt::CopyAction);
    event.setProposedAction(Qt::LinkAction);
    // Qt events start out accepted, so without this an event the scene leaves untouched would
    // count as taken.
    event.ignore();
    QCoreApplication::sendEvent(&scene, &event);
    return event.isAccepted();
}

void sendMouse(QGraphicsScene &scene, QEvent::Type type, QPointF position, Qt::KeyboardModifiers modifiers) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(position);
    // A move is caused by no button, so the left one appears only among the held buttons below.
    // Any type other than a press gets NoButton here.
    event.setButton(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
    event.setButtons(Qt::LeftButton);
    event.setModifiers(modifiers);
    QCoreApplication::sendEvent(&scene, &event);
}

}  // namespace

TEST(BaseGraphicsScene, BaseTakesNoDropsAndStartsNoDrag) {
    CBaseGraphicsScene scene;
    QWidget source;
    QMimeData data;
    data.setText(QStringLiteral("resource"));
    // QGraphicsScene accepts every drag enter itself; moves and drops find no taker.
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDragMove, &source, &data));
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDrop, &source, &data));
    EXPECT_FALSE(scene.isDragEnabled());
    EXPECT_FALSE(scene.prepareDrag(&data, nullptr));
}

TEST(BaseGraphicsScene, DropsComeOnlyFromOtherWidgetsOfTheProgram) {
    CTestScene scene;
    QGraphicsView view(&scene);
    QWidget sheet;
    QMimeData data;
    data.setText(QStringLiteral("resource"));
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDragEnter, &sheet, &data));
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDragMove, &sheet, &data));
    EXPECT_TRUE(sendDrag(scene, QEvent::GraphicsSceneDrop, &sheet, &data));
    EXPECT_EQ(scene.dropped, QStringList{QStringLiteral("resource at 12,7")});

    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDrop, &view, &data));      // its own view
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDrop, nullptr, &data));    // another application
    QMimeData other;
    // The source is fine this time, but the data has no text, so canDropMimeData turns it down.
    EXPECT_FALSE(sendDrag(scene, QEvent::GraphicsSceneDragMove, &sheet, &other));  // refused data
    EXPECT_EQ(scene.dropped.size(), 1);
}

TEST(BaseGraphicsScene, OnlyAltDraggingWithTheLeftButtonStartsADrag) {
    CTestScene scene;
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(0, 0), Qt::NoModifier);
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(40, 40), Qt::NoModifier);
    EXPECT_EQ(scene.drags, 0);
    // Two units from the press by Manhattan length, but 78 from the previous move to (40, 40): the
    // distance has to count from the press, or a drag would start here.
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(1, 1), Qt::AltModifier);  // too short
    EXPECT_EQ(scene.drags, 0);
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(40, 40), Qt::AltModifier);
    EXPECT_EQ(scene.drags, 1);

    scene.dragEnabled = false;
    // Far from both the press and the last move, so distance can't be what holds the drag back.
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(80, 80), Qt::AltModifier);
    EXPECT_EQ(scene.drags, 1);
}

TEST(BaseGraphicsScene, RefusedDragDeletesItsData) {
    CTestScene scene;
    scene.runBaseDrag = true;
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(0, 0), Qt::NoModifier);
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(40, 40), Qt::AltModifier);
    EXPECT_EQ(scene.drags, 1);
    EXPECT_TRUE(scene.lastData.isNull());  // prepareDrag said no: no QDrag, the data is gone
}

TEST(BaseGraphicsScene, WheelNeverReachesTheItems) {
    // An item that would move on the wheel.
    class CWheelItem : public QGraphicsRectItem {
    public:
        using QGraphicsRectItem::QGraphicsRectItem;
        void wheelEvent(QGraphicsSceneWheelEvent *event) override {
            ++wheels;
            event->accept();
        }
        int wheels = 0;
    };
    CTestScene scene;
    auto *item = new CWheelItem(0, 0, 100, 100);
    // The scene takes ownership of the item and deletes it.
    scene.addItem(item);
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    // The middle of the item, where QGraphicsScene's own wheel handling would find it and deliver
    // the event.
    event.setScenePos(QPointF(50, 50));
    event.setDelta(120);
    // Starts unaccepted, so an accepted event at the end could only come from the scene or the
    // item.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&scene, &event);
    EXPECT_EQ(item->wheels, 0);
    EXPECT_FALSE(event.isAccepted());  // left to the view, which scrolls
}
