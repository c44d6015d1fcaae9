#pragma once
// The Gantt mouse actions on a shown (offscreen) chart over the fixture project of GanttFixture.h,
// with the real tracker of the scene. Mouse events go to the chart's viewport as the window
// system would send them, and a scripted pointer (IGanttPointer) reports the same position,
// buttons and modifiers to the actions. Deferred commits run in finish(); message boxes are
// recorded, not shown; the engine's change notices are counted.
//
//   GanttActionChart chart;
//   chart.drag(from, to);            // press, moves in steps, release (scene points)
//   chart.finish();                  // the commit's turn of the event loop
//   EXPECT_EQ(chart.notices, 1);

#include "GanttFixture.h"

#include "engine/ScheduleEngine.h"
#include "ui/DelayedCall.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/actions/GanttPointer.h"
#include "views/gantt/actions/GanttTaskAction.h"
#include "views/gantt/actions/GanttTracker.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <memory>
#include <vector>

namespace kvt::test {

// The pointer the actions read: set by the fixture before every event it sends.
class ScriptedPointer : public IGanttPointer {
public:
    ScriptedPointer() : m_previous(setGanttPointer(this)) {}
    ~ScriptedPointer() override { setGanttPointer(m_previous); }
    ScriptedPointer(const ScriptedPointer &) = delete;
    ScriptedPointer &operator=(const ScriptedPointer &) = delete;

    QPoint globalPos() const override { return position; }
    Qt::MouseButtons buttons() const override { return held; }
    Qt::KeyboardModifiers modifiers() const override { return keys; }

    QPoint position;
    Qt::MouseButtons held = Qt::NoButton;
    Qt::KeyboardModifiers keys = Qt::NoModifier;

private:
    IGanttPointer *m_previous;
};

// Message boxes asked for, answered with OK.
class RecordingMessageSink : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        requests.push_back(request);
        return QMessageBox::Ok;
    }
    std::vector<CMessageBoxRequest> requests;
};

// A move action that starts and finishes without editing: the tracker offers linking by a drag
// from a bar body only while it also has a move action.
class StandInMoveAction : public CBaseGanttSceneTaskAction {
public:
    StandInMoveAction(IBaseGanttScene *scene, QObject *tracker)
        : CBaseGanttSceneTaskAction(scene, GanttActionKind::Move, tracker, false, tracker) {}
    int getCursorShape() override { return GanttMoveCursor; }
    bool isCursorActive() override { return begun; }
    bool isGlobalCursor() override { return false; }
    void showToolTipAt(const QPointF &) override {}
    void begin(CBaseGanttAbstractItem *, const QPointF &) override { begun = true; }
    void reset() override {
        CBaseGanttSceneTaskAction::reset();
        begun = false;
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (begun && isActive() && event->type() == QEvent::MouseButtonRelease)
            requestFinalization();
        return CBaseGanttSceneTaskAction::eventFilter(watched, event);
    }
    bool begun = false;
};

// The chart of the fixture project, shown, with the sheet rows numbered like the tasks and a
// trailing blank row numbered after the last task.
struct GanttActionChart {
    ScriptedPointer pointer;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<IMessageBoxSink> previousSink;
    GanttProject project;
    FakeSheet sheet;
    TestChartView view;
    int notices = 0;  // onProjectModified emissions

    GanttActionChart() {
        setUpdatesLockedFlag(false);
        previousSink = setMessageBoxSink(messages);
        view.attach(project.doc.document.get(), &sheet);
        view.resize(900, 500);
        view.setZoomLevel(1);  // a day is 24 px: the whole fixture plan is in view
        view.show();
        rebuild();
        QObject::connect(&project.doc.engine(), &CScheduleEngine::onProjectModified, &view, [this] { ++notices; });
        scrollTo(at("2027-01-04 00:00"));
        LiveDocument::settle();
        notices = 0;
    }
    ~GanttActionChart() {
        setMessageBoxSink(previousSink);
        setUpdatesLockedFlag(false);
    }

    // The sheet shows every task of the project but the summary task 1, by number, then a blank row.
    void reloadRows() {
        std::vector<DBOID> ids;
        std::vector<int> numbers;
        for (ITask *task : project.doc.project().GetTasks()) {
            if (task->GetID().value() == 1)
                continue;
            ids.push_back(task->GetID());
            numbers.push_back(task->GetNumber());
        }
        numbers.push_back(project.doc.project().GetLastTaskNumber() + 1);
        sheet.setRows(ids, numbers);
    }
    // The rows again and the scene rebuilt, as the sheet does after a change.
    void rebuild() {
        reloadRows();
        view.scene->modelUpdated();
        ensureMoveAction();
        // Rows down to the view's bottom, as the sheet beside a real chart makes them.
        const QRectF rect = scene().sceneRect();
        scene().applySceneRect(QRectF(rect.left(), 0, rect.width(), 600));
    }

    CBaseGanttScene &scene() { return *view.scene; }
    // Gives the tracker a stand-in move action when it has none.
    void ensureMoveAction() {
        if (tracker() && !tracker()->action(GanttActionKind::Move)) {
            tracker()->setAction(GanttActionKind::Move, new StandInMoveAction(&scene(), tracker()));
        }
    }
    CBaseGanttSceneTracker *tracker() { return qobject_cast<CBaseGanttSceneTracker *>(scene().currentAction()); }
    CBaseGanttTaskItemEx *bar(const DBOID &id) { return scene().getTaskItemByTaskId(id); }
    double x(const QDateTime &t) { return scene().dateTimeToX(t); }
    // The vertical middle of a row's bars.
    double barY(int row) { return scene().rowToY(row) + 4 + 7; }
    int rowOf(const DBOID &id) { return sheet.rowOfTask(id); }
    ITask *task(const DBOID &id) { return project.task(id); }

    // A whole-pixel point in the middle of the rightmost run of the segment's pixels whose hit
    // zone (GanttHitZone) is the given one, at the segment's vertical middle; its centre when none.
    QPointF zonePoint(const DBOID &taskId, int segment, int zone) {
        CBaseGanttChunkItemEx *piece = bar(taskId)->segments().at(segment);
        const QRectF rect = piece->getSceneRect();
        const double y = std::floor(rect.center().y());
        double runRight = -1;
        double runLeft = -1;
        for (double px = std::floor(rect.right()); px >= std::ceil(rect.left()); px -= 1.0) {
            const bool inside = piece->hitZone(QPointF(px, y)) == zone;
            if (inside && runRight < 0)
                runRight = px;
            if (inside)
                runLeft = px;
            else if (runRight >= 0)
                break;
        }
        return runRight < 0 ? rect.center() : QPointF(std::floor((runLeft + runRight) / 2), y);
    }

    // Puts the date-time 100 px right of the viewport's left edge.
    void scrollTo(const QDateTime &t) {
        view.horizontalScrollBar()->setValue(int(x(t)) - 100 - int(scene().sceneRect().left()));
    }
    QPoint viewportPoint(const QPointF &scenePos) { return view.mapFromScene(scenePos); }
    QPoint globalPoint(const QPointF &scenePos) { return view.viewport()->mapToGlobal(viewportPoint(scenePos)); }

    // One mouse event on the viewport at a viewport point, the pointer set first.
    void send(QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons held) {
        pointer.position = view.viewport()->mapToGlobal(local);
        pointer.held = held;
        QMouseEvent event(type, QPointF(local), QPointF(pointer.position), button, held, pointer.keys);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void hover(const QPointF &scenePos) { send(QEvent::MouseMove, viewportPoint(scenePos), Qt::NoButton, Qt::NoButton); }
    void press(const QPointF &scenePos) { send(QEvent::MouseButtonPress, viewportPoint(scenePos), Qt::LeftButton, Qt::LeftButton); }
    void moveTo(const QPointF &scenePos) { send(QEvent::MouseMove, viewportPoint(scenePos), Qt::NoButton, Qt::LeftButton); }
    void release(const QPointF &scenePos) { send(QEvent::MouseButtonRelease, viewportPoint(scenePos), Qt::LeftButton, Qt::NoButton); }
    // Hover, press, moves in steps to the end point, release.
    void drag(const QPointF &from, const QPointF &to, int steps = 4) {
        hover(from);
        press(from);
        for (int step = 1; step <= steps; ++step)
            moveTo(from + (to - from) * (double(step) / steps));
        release(to);
    }
    // The deferred commits and the jobs they post.
    static void finish() { LiveDocument::settle(); }
};

}  // namespace kvt::test
