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

#include "app/base/DelayedCall.h"
#include "app/base/MainFrame.h"
#include "app/base/MessageBox.h"
#include "engine/ScheduleEngine.h"
#include "views/gantt/actions/GanttPointer.h"
#include "views/gantt/actions/GanttTracker.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>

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
        // Rows down to the view's bottom, as the sheet beside a real chart makes them.
        const QRectF rect = scene().sceneRect();
        scene().applySceneRect(QRectF(rect.left(), 0, rect.width(), 600));
    }

    CBaseGanttScene &scene() { return *view.scene; }
    CBaseGanttSceneTracker *tracker() { return qobject_cast<CBaseGanttSceneTracker *>(scene().currentAction()); }
    CBaseGanttTaskItemEx *bar(const DBOID &id) { return scene().getTaskItemByTaskId(id); }
    double x(const QDateTime &t) { return scene().dateTimeToX(t); }
    // The vertical middle of a row's bars.
    double barY(int row) { return scene().rowToY(row) + 4 + 7; }
    int rowOf(const DBOID &id) { return sheet.rowOfTask(id); }
    ITask *task(const DBOID &id) { return project.task(id); }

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
