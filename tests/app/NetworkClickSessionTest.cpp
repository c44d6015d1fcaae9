// A click on the network diagram records nothing, at any zoom: on the real main window, a press
// and release that never go past the desktop's drag distance on the screen (in place, or with a
// hand's jitter off a box's edge or over empty ground) leave the plan, the undo history and the
// saved mark as they were, at 40 % (where a scene pixel is less than half a screen pixel) as at
// 160 %; the same gestures dragged on past the distance record their one step (a linked task, a
// link, a task drawn on empty ground), however short the drag is in scene pixels.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsView>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

enum class From { Box, BoxEdge, Ground };
enum class Way { InPlace, Jitter, JustPast, ToNextBox, Far };

}  // namespace

TEST(NetworkClickSession, APressAndReleaseWithinTheDragDistanceRecordsNothingAtAnyZoom) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    int row = 1;
    for (const char *task : {"Survey", "Permits", "Build"})
        session.typeInto(row++, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
    auto *diagram = session.child()->findChild<CNetworkTaskView *>();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(diagram->isVisible());
    CNetWorkTaskSceneEx *scene = diagram->scene();
    QGraphicsView *view = diagram->graphicsView();
    QWidget *viewport = view->viewport();
    const int distance = QApplication::startDragDistance();

    auto send = [&](QEvent::Type type, QPoint at) {
        session.deliverMouse(type, at, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, viewport);
    };
    // Press, moves a pixel or a few at a time to `to` (as a hand's jitter comes, or a short drag),
    // release there.
    auto gesture = [&](QPoint from, QPoint to) {
        send(QEvent::MouseButtonPress, from);
        const QPoint way = to - from;
        const int steps = std::max(std::abs(way.x()), std::abs(way.y())) / 2;
        for (int step = 1; step <= steps; ++step)
            send(QEvent::MouseMove, from + way * step / steps);
        viewport->repaint();  // the feedback drawn with the pointer where it is
        send(QEvent::MouseButtonRelease, to);
        PlanSession::settle();
    };
    // The middle of the task's box in the viewport, scrolled into sight.
    auto boxPoint = [&](int number) {
        CBaseNetworkGraphTaskItem *box = scene->findItemByNumber(number);
        EXPECT_NE(box, nullptr) << number;
        if (!box)
            return QPoint();
        const QPointF inside = box->pos() + box->outline().boundingRect().center();
        view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
        return view->mapFromScene(inside);
    };
    auto boxUnder = [&](QPoint at) { return scene->boxAt(view->mapToScene(at)); };

    // `by` is the pointer's way from the press in screen pixels; only the last three go past the
    // drag distance. The jitters go off a box's right edge or over empty ground: a drag started
    // there would add a task.
    const struct {
        const char *what;
        From from;
        Way way;
        bool recorded;
    } cases[] = {
        {"box, clicked in place", From::Box, Way::InPlace, false},
        {"box's edge, clicked in place", From::BoxEdge, Way::InPlace, false},
        {"box's edge, jittered off the box", From::BoxEdge, Way::Jitter, false},
        {"empty ground, clicked in place", From::Ground, Way::InPlace, false},
        {"empty ground, jittered", From::Ground, Way::Jitter, false},
        {"box's edge, dragged just past the distance onto empty ground (linked task)", From::BoxEdge, Way::JustPast,
         true},
        {"empty ground, dragged just past the distance (new task)", From::Ground, Way::JustPast, true},
        {"box, dragged onto the next box (link)", From::Box, Way::ToNextBox, true},
        {"box, dragged far onto empty ground (linked task)", From::Box, Way::Far, true},
    };
    for (const int zoom : {40, 160}) {
        while (scene->zoom() > zoom)
            ASSERT_TRUE(session.trigger("action_Zoom_Out"));
        while (scene->zoom() < zoom)
            ASSERT_TRUE(session.trigger("action_Zoom_In"));
        ASSERT_EQ(scene->zoom(), zoom);
        if (zoom == 40)
            session.files->answers << session.dir.file(QStringLiteral("clicks.kvt"));
        if (zoom == 40 || session.child()->isWindowModified()) {
            ASSERT_TRUE(session.trigger("action_File_Save"));
        }
        ASSERT_FALSE(session.child()->isWindowModified());
        const QStringList saved = PlanSession::planText(session.project());

        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(zoom) + " %");
            const QPoint centre = boxPoint(1);
            // The box's right edge, the last screen pixel of the box, found going right.
            QPoint edge = centre;
            while (boxUnder(edge + QPoint(1, 0)) == scene->findItemByNumber(1))
                edge += QPoint(1, 0);
            const QPoint ground = edge + QPoint(40, 0);
            ASSERT_TRUE(viewport->rect().contains(ground + QPoint(3 * distance, distance)));
            ASSERT_EQ(boxUnder(ground), nullptr);
            // Nothing selected at the start (a press on a selected box goes on to its cells): a
            // click on empty ground below the boxes ends the selection.
            if (!scene->selection().empty()) {
                const QPoint below = ground + QPoint(0, 3 * distance);
                ASSERT_EQ(boxUnder(below), nullptr);
                QTest::qWait(150);
                gesture(below, below);
                ASSERT_TRUE(scene->selection().empty());
            }
            QPoint from;
            switch (c.from) {
            case From::Box:
                from = centre;
                break;
            case From::BoxEdge:
                from = edge - QPoint(1, 0);
                break;
            case From::Ground:
                from = ground;
                break;
            }
            ASSERT_EQ(boxUnder(from) != nullptr, c.from != From::Ground);
            QPoint to = from;
            switch (c.way) {
            case Way::InPlace:
                break;
            case Way::Jitter:
                // Right across the box's edge, or right and down on the ground, within the distance.
                to = from + QPoint(distance - 2, c.from == From::Ground ? distance - 3 : 1);
                break;
            case Way::JustPast:
                to = from + QPoint(distance + 4, c.from == From::Ground ? 2 : 0);
                break;
            case Way::ToNextBox:
                to = boxPoint(2);
                from = boxPoint(1);
                break;
            case Way::Far:
                to = ground + QPoint(3 * distance, distance);
                break;
            }
            ASSERT_TRUE(viewport->rect().contains(to));
            if (c.from != From::Ground && c.way != Way::ToNextBox && c.way != Way::InPlace) {
                ASSERT_EQ(boxUnder(to), nullptr);
            }

            const int steps = session.undoStack().index();
            const qsizetype told = session.boxes.shown().size();
            gesture(from, to);

            EXPECT_EQ(session.boxes.shown().size(), told) << session.boxes.shown().value(told).text.toStdString();
            EXPECT_FALSE(scene->linkDrag().has_value());
            EXPECT_FALSE(scene->rubberBand().has_value());
            if (!c.recorded) {
                EXPECT_EQ(session.undoStack().index(), steps);
                EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')).toStdString(),
                          saved.join(QLatin1Char('\n')).toStdString());
                EXPECT_FALSE(session.child()->isWindowModified());
                EXPECT_EQ(scene->selection().size(), c.from == From::Ground ? 0u : 1u);
                // What a click wrongly recorded is taken back, for the cases after it.
                while (session.undoStack().index() > steps) {
                    QTest::qWait(150);
                    session.key(Qt::Key_Z, Qt::ControlModifier);
                }
                continue;
            }
            EXPECT_EQ(session.undoStack().index(), steps + 1);
            EXPECT_NE(PlanSession::planText(session.project()), saved);
            EXPECT_TRUE(session.child()->isWindowModified());
            // The step taken back: the plan is the saved one again.
            if (session.undoStack().index() > steps) {
                QTest::qWait(150);
                session.key(Qt::Key_Z, Qt::ControlModifier);
                PlanSession::settle();
            }
            EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')).toStdString(),
                      saved.join(QLatin1Char('\n')).toStdString());
            EXPECT_FALSE(session.child()->isWindowModified());
        }
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("again-%1.kvt").arg(zoom))), "");
    }
}

