// The animated panel menu: layout of the tiles, moving the selection, running commands. Time is
// never waited for: the animations are finished at once.

#include "widgets/KVTMenu.h"
#include "widgets/RoundRectItem.h"

#include "WidgetShots.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KVTMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.setWindowTitle("Main window");
        window.show();
    }
    void TearDown() override {
        delete CKVTMenu::instance();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A command per cell; actions counted in triggered.
    CKVTMenuActionList commandsAt(const QList<QPoint> &cells) {
        CKVTMenuActionList commands;
        for (const QPoint &cell : cells) {
            auto *action = new QAction(QIcon(":/GUI/Icons/WindowIcon16.PNG"),
                                       QString("Command %1,%2").arg(cell.x()).arg(cell.y()), &window);
            QObject::connect(action, &QAction::triggered, [this, cell] { triggered.append(cell); });
            commands.append(std::make_shared<CKVTAction>(action, cell.x(), cell.y()));
        }
        return commands;
    }

    CKVTMenu *open(const QList<QPoint> &cells) {
        CKVTMenu::createInstance(&window, commandsAt(cells));
        CKVTMenu *panel = CKVTMenu::instance();
        if (panel)
            panel->finishAnimations();
        return panel;
    }

    void press(CKVTMenu *panel, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
        panel->finishAnimations();
    }

    QMainWindow window;
    QList<QPoint> triggered;
};

}  // namespace

TEST_F(KVTMenuTest, TilesSitInTheCentredGrid) {
    CKVTMenu *panel = open({{0, 0}, {1, 0}, {2, 0}, {0, 1}});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), window.size());
    EXPECT_EQ(panel->columnCount(), 3);
    EXPECT_EQ(panel->rowCount(), 2);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::SplashScreen));
    EXPECT_EQ(panel->windowModality(), Qt::ApplicationModal);
    // left = 400 - 3 x 64, top = 300 - 2 x 64
    EXPECT_EQ(panel->panelRect(), QRectF(208, 172, 384, 256));
    EXPECT_EQ(panel->panelItem()->rect(), panel->panelRect());  // the bounce has ended
    EXPECT_EQ(panel->tileAt(1, 0)->pos(), QPointF(208 + 128 + 64, 172 + 64));
    EXPECT_EQ(panel->tileAt(1, 0)->rect(), QRectF(-32, -32, 64, 64));
    EXPECT_FALSE(panel->tileAt(1, 0)->pixmap().isNull());
    EXPECT_EQ(panel->tileAt(1, 0)->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(panel->tileAt(1, 1), nullptr);
    EXPECT_EQ(panel->selectionItem()->pos(), QPointF(272, 236));
    EXPECT_EQ(panel->selectionItem()->zValue(), -1);
    EXPECT_EQ(panel->selectionItem()->rect(), QRectF(-48, -48, 96, 96));
    // At the first cell the panel leans -10 degrees both ways.
    EXPECT_DOUBLE_EQ(panel->tiltAroundY(), -10);
    EXPECT_DOUBLE_EQ(panel->tiltAroundX(), -10);
    saveWidgetShot(*panel, "kvt_menu");
}

TEST_F(KVTMenuTest, ArrowsWrapAndSkipEmptyCells) {
    CKVTMenu *panel = open({{0, 0}, {1, 0}, {2, 0}, {0, 1}});
    press(panel, Qt::Key_Left);  // wraps to the last column
    EXPECT_EQ(panel->currentColumn(), 2);
    EXPECT_EQ(panel->selectionItem()->pos(), panel->cellCentre(2, 0));
    EXPECT_DOUBLE_EQ(panel->tiltAroundY(), 10);
    press(panel, Qt::Key_Down);  // no command below: the selection stays
    EXPECT_EQ(panel->currentColumn(), 2);
    EXPECT_EQ(panel->currentRow(), 0);
    press(panel, Qt::Key_Right);  // wraps to the first column
    EXPECT_EQ(panel->currentColumn(), 0);
    press(panel, Qt::Key_Up);  // wraps to the last row
    EXPECT_EQ(panel->currentRow(), 1);
    EXPECT_DOUBLE_EQ(panel->tiltAroundX(), 10);
    EXPECT_TRUE(panel->tileAt(0, 1)->hasFocus());
}

TEST_F(KVTMenuTest, HalfWayTheSelectionGlidesAndTilts) {
    CKVTMenu *panel = open({{0, 0}, {1, 0}, {2, 0}});
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &right);
    // Half of the 150 ms: halfway between the first and the second cell.
    QMetaObject::invokeMethod(panel, "updateSelectionStep", Q_ARG(qreal, 0.5));
    EXPECT_EQ(panel->selectionItem()->pos(), (panel->cellCentre(0, 0) + panel->cellCentre(1, 0)) / 2);
    EXPECT_DOUBLE_EQ(panel->tiltAroundY(), -5);
    EXPECT_DOUBLE_EQ(panel->tiltAroundX(), 0);  // one row: no tilt
}

TEST_F(KVTMenuTest, ReturnRunsTheCommandOnceAndClosesThePanel) {
    QPointer<CKVTMenu> panel = open({{0, 0}, {1, 0}});
    press(panel, Qt::Key_Right);
    QKeyEvent returnDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(panel, &returnDown);
    QCoreApplication::sendEvent(panel, &repeated);
    EXPECT_EQ(triggered, QList<QPoint>({{1, 0}}));
    EXPECT_FALSE(panel->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(CKVTMenu::instance(), nullptr);
}

TEST_F(KVTMenuTest, TileIgnoresAHeldReturn) {
    CKVTMenu *panel = open({{0, 0}});
    RoundRectItem *tile = panel->tileAt(0, 0);
    QSignalSpy activations(tile, &RoundRectItem::activated);
    tile->pressTimeLine().setDirection(QTimeLine::Forward);
    tile->pressTimeLine().start();  // a press in progress
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    panel->scene()->sendEvent(tile, &again);
    EXPECT_EQ(activations.count(), 0);
    tile->pressTimeLine().stop();
    tile->updateValue(1);
    EXPECT_DOUBLE_EQ(tile->transform().m11(), 0.9);
}

TEST_F(KVTMenuTest, OneCommandGivesOneCellWithoutTilt) {
    CKVTMenu *panel = open({{0, 0}});
    EXPECT_EQ(panel->columnCount(), 1);
    EXPECT_EQ(panel->rowCount(), 1);
    press(panel, Qt::Key_Right);
    EXPECT_EQ(panel->currentColumn(), 0);
    EXPECT_DOUBLE_EQ(panel->tiltAroundY(), 0);
    EXPECT_DOUBLE_EQ(panel->tiltAroundX(), 0);
}

TEST_F(KVTMenuTest, OnePanelAtATimeAndEscapeCloses) {
    CKVTMenu *panel = open({{0, 0}});
    CKVTMenu::createInstance(&window, commandsAt({{0, 0}, {1, 0}}));
    EXPECT_EQ(CKVTMenu::instance(), panel);
    EXPECT_EQ(panel->columnCount(), 1);
    CKVTMenu::createInstance(nullptr, {});
    press(panel, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CKVTMenu::instance(), nullptr);
    EXPECT_TRUE(triggered.isEmpty());
    CKVTMenu::createInstance(&window, {});  // an empty list asks for no panel
    EXPECT_EQ(CKVTMenu::instance(), nullptr);
}

TEST_F(KVTMenuTest, ClickSelectsAndDoubleClickRuns) {
    CKVTMenu *panel = open({{0, 0}, {1, 0}});
    const QPoint second = panel->mapFromScene(panel->tileAt(1, 0)->scenePos());
    QTest::mousePress(panel->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(panel->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    panel->finishAnimations();
    EXPECT_EQ(panel->currentColumn(), 1);
    EXPECT_TRUE(triggered.isEmpty());
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(triggered, QList<QPoint>({{1, 0}}));
}

TEST_F(KVTMenuTest, PushButtonCommandClicksTheButton) {
    QPushButton button(QIcon(":/GUI/Icons/WindowIcon16.PNG"), "Views");
    QSignalSpy clicks(&button, &QPushButton::clicked);
    CKVTPushButton command(&button, 0, 0);
    QSignalSpy activated(&command, &CKVTMenuAction::activated);
    EXPECT_EQ(command.text(), "Views");
    EXPECT_EQ(command.pixmap().size(), QSize(64, 64));
    command.activate();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(activated.count(), 1);
}

// The background is a picture of the main window taken from the screen.
TEST_F(KVTMenuTest, BackgroundIsAPictureOfTheMainWindow) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "the screen picture needs an X display (run under Xvfb with QT_QPA_PLATFORM=xcb)";
    CKVTMenu *panel = open({{0, 0}});
    EXPECT_FALSE(panel->backgroundBrush().texture().isNull());
    EXPECT_EQ(panel->pos(), window.pos());
}
