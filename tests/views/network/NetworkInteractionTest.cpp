// The network diagram driven as a person does, on a shown view over a real document: clicks,
// Ctrl+clicks and rubber bands select; drags link boxes or add linked tasks; bands over empty
// space add tasks; double-clicks open task information or the dependency; arrow keys, Insert and
// Delete; Ctrl+wheel zoom; resources dropped on a box; hit tests against their plain linear
// definitions; the selection shared with other views; the saved view state; and field edits
// that refresh boxes without a rebuild. Every edit is checked with its undo.

#include "LiveDocumentFixture.h"
#include "RecordingSinks.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/IConfig.h"
#include "storage/SqlQuery.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/LinkDialogRunner.h"
#include "views/framework/ScenePointer.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/framework/ViewStream.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/SceneNeedleEx.h"
#include "views/sheet/resource/ResourceDragMimeData.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <random>

using namespace kvt::test;

namespace {

// The pointer the scene reads while it draws drag feedback, moved with every event sent.
class ScriptedPointer : public IScenePointer {
public:
    ScriptedPointer() : m_previous(setScenePointer(this)) {}
    ~ScriptedPointer() override { setScenePointer(m_previous); }
    QPoint globalPos() const override { return position; }
    Qt::MouseButtons buttons() const override { return held; }
    Qt::KeyboardModifiers modifiers() const override { return keys; }
    QPoint position;
    Qt::MouseButtons held = Qt::NoButton;
    Qt::KeyboardModifiers keys = Qt::NoModifier;

private:
    IScenePointer *m_previous;
};

class RecordingLauncher : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int number, QWidget *, bool notes) override {
        opened << QStringLiteral("%1%2").arg(number).arg(notes ? QStringLiteral(" notes") : QString());
        return false;
    }
    bool runQuickDialog(int dialog, IDocument *, ITask *task, QWidget *) override {
        opened << QStringLiteral("form %1 on %2").arg(dialog).arg(task->GetNumber());
        return false;
    }
    QStringList opened;
};

struct LockGuard {
    LockGuard() { setUpdatesLockedFlag(true); }
    ~LockGuard() { setUpdatesLockedFlag(false); }
};

class NetworkInteraction : public ::testing::Test {
protected:
    void SetUp() override {
        launcher = std::make_shared<RecordingLauncher>();
        setTaskDialogLauncher(launcher);
        CTasksViewWithMultiSel::setClock([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC); });
    }
    void TearDown() override {
        view.reset();
        setTaskDialogLauncher(nullptr);
        setLinkDialogRunner(nullptr);
        CTasksViewWithMultiSel::setClock({});
        CNetWorkTaskSceneEx::setHyperlinkPrompt({});
    }
    // Opens the diagram on the document, shown at 1280 x 800.
    void open() {
        view = std::make_unique<CNetworkTaskView>();
        view->initView(doc.document.get());
        view->resize(1280, 800);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        doc.settle();
    }
    CNetWorkTaskSceneEx &scene() { return *view->scene(); }
    QGraphicsView &gv() { return *view->graphicsView(); }
    QWidget *viewport() { return gv().viewport(); }
    CBaseNetworkGraphTaskItem *box(int number) { return scene().findItemByNumber(number); }
    // The middle of the task's box in the viewport, scrolled into sight.
    QPoint centre(int number) {
        CBaseNetworkGraphTaskItem *b = box(number);
        EXPECT_NE(b, nullptr) << number;
        if (!b)
            return {};
        const QPointF inside = b->pos() + b->outline().boundingRect().center();
        gv().ensureVisible(QRectF(inside, QSizeF(1, 1)));
        return gv().mapFromScene(inside);
    }
    void point(QPoint at, Qt::MouseButtons held) {
        pointer.position = viewport()->mapToGlobal(at);
        pointer.held = held;
    }
    void click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        point(at, Qt::LeftButton);
        QTest::mousePress(viewport(), Qt::LeftButton, keys, at);
        point(at, Qt::NoButton);
        QTest::mouseRelease(viewport(), Qt::LeftButton, keys, at);
        doc.settle();
    }
    // Press, moves in steps of at most 20 pixels, release; with a picture name the viewport is
    // saved before the release (an artefact in the working folder, to look at).
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier, const QString &picture = {}) {
        point(from, Qt::LeftButton);
        QTest::mousePress(viewport(), Qt::LeftButton, keys, from);
        const QPoint delta = to - from;
        const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 20);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + delta * i / steps;
            point(at, Qt::LeftButton);
            QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(viewport(), &move);
        }
        viewport()->repaint();  // the feedback is drawn with the pointer where it is
        if (!picture.isEmpty())
            viewport()->grab().save(picture);
        point(to, Qt::NoButton);
        QTest::mouseRelease(viewport(), Qt::LeftButton, keys, to);
        doc.settle();
    }
    void key(int k, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::keyClick(viewport(), Qt::Key(k), keys);
        doc.settle();
    }
    // Selected boxes' task numbers in selection order.
    QList<int> selected() {
        QList<int> numbers;
        for (CBaseNetworkGraphTaskItem *b : scene().selection())
            numbers << b->task()->GetNumber();
        return numbers;
    }
    QList<int> viewSelection() {
        QList<int> numbers;
        for (const DBOID number : view->getSelection())
            numbers << number.value();
        return numbers;
    }
    // Every task "number:name" in number order.
    QStringList names() {
        QStringList out;
        for (int n = 1; n <= doc.project().GetLastTaskNumber(); ++n)
            if (ITask *t = doc.task(n))
                out << QStringLiteral("%1:%2").arg(n).arg(t->GetName());
        return out;
    }
    QStringList predecessors(int number) {
        QStringList out;
        for (const TaskLink *link : doc.task(number)->GetPredecessors())
            out << QStringLiteral("%1 type %2 lag %3")
                       .arg(doc.project().GetTask(link->PredecessorID)->GetNumber())
                       .arg(link->LinkType)
                       .arg(link->Lag);
        return out;
    }
    void link(int from, int to) {
        doc.engine().addTaskPredecessors(doc.id(to), {TaskLink(doc.id(from), doc.id(to))});
        doc.settle();
    }

    LiveDocument doc;
    MessageBoxRecorder boxes;
    ScriptedPointer pointer;
    std::shared_ptr<RecordingLauncher> launcher;
    std::unique_ptr<CNetworkTaskView> view;
};

// Column 1 of the grid holds the top-level tasks without links, one to a row.
constexpr int kGap = 334;  // x in the gap between column 1's boxes and column 2

TEST_F(NetworkInteraction, ClicksCtrlClicksAndRubberBandsSelect) {
    doc.addTasks(4);
    open();
    click(centre(1));
    EXPECT_EQ(selected(), (QList<int>{1}));
    click(centre(3), Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<int>{1, 3}));
    EXPECT_EQ(viewSelection(), (QList<int>{1, 3}));
    // Ctrl+click on a selected box deselects only that box.
    click(centre(1), Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<int>{3}));
    EXPECT_EQ(viewSelection(), (QList<int>{3}));

    // A band from empty space over the first two boxes selects them, and only them.
    drag(QPoint(kGap, 5), QPoint(100, 300));
    QList<int> band = selected();
    std::sort(band.begin(), band.end());
    EXPECT_EQ(band, (QList<int>{1, 2}));
    EXPECT_EQ(viewSelection(), (QList<int>{1, 2}));
    EXPECT_FALSE(scene().rubberBand().has_value());

    // Ctrl+press on empty space starts no band.
    point(QPoint(kGap, 400), Qt::LeftButton);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(kGap, 400));
    EXPECT_FALSE(scene().rubberBand().has_value());
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(kGap, 400));
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 4);

    // An empty band of 10 x 10 adds nothing (the click ends the selection); 11 x 1 adds a task
    // in one undo step: without a selection it becomes task 1.
    const int steps = doc.undoStack().index();
    drag(QPoint(800, 100), QPoint(810, 110));
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 4);
    EXPECT_TRUE(selected().isEmpty());
    drag(QPoint(800, 100), QPoint(811, 101));
    ASSERT_EQ(doc.project().GetLastTaskNumber(), 5);
    EXPECT_EQ(names(), (QStringList{"1:", "2:A", "3:B", "4:C", "5:D"}));
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    EXPECT_EQ(scene().boxes().size(), 5u);
    doc.undoStack().undo();
    doc.settle();
    EXPECT_EQ(names(), (QStringList{"1:A", "2:B", "3:C", "4:D"}));

    // With the updates lock a band still selects but an empty one adds nothing.
    {
        LockGuard lock;
        drag(QPoint(800, 100), QPoint(900, 200));
        EXPECT_EQ(doc.project().GetLastTaskNumber(), 4);
        drag(QPoint(kGap, 5), QPoint(100, 120));
        EXPECT_EQ(selected(), (QList<int>{1}));
    }
    doc.expectEqualsFreshLoad();
}

TEST_F(NetworkInteraction, DraggingFromABoxLinksOrAddsALinkedTask) {
    doc.addTasks(3);
    open();
    // A press and release on one box without moving selects it and adds nothing.
    click(centre(1));
    EXPECT_EQ(selected(), (QList<int>{1}));
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 3);

    // From A onto C: only the link, finish-to-start without lag; C moves to column 2.
    const int steps = doc.undoStack().index();
    EXPECT_FALSE(scene().isLinkDragStarted());
    drag(centre(1), centre(3), Qt::NoModifier, QStringLiteral("network-link-drag.png"));
    EXPECT_EQ(predecessors(3), (QStringList{"1 type 1 lag 0"}));
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 3);
    EXPECT_EQ(scene().connectors().size(), 1u);
    EXPECT_FALSE(scene().linkDrag().has_value());
    doc.undoStack().undo();
    doc.settle();
    EXPECT_TRUE(predecessors(3).isEmpty());
    EXPECT_TRUE(scene().connectors().empty());

    // Away from A and back onto it: nothing.
    const QPoint a = centre(1);
    drag(a, a + QPoint(60, 0));
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 3);

    // From A to empty space: a task right after A, A's sibling, one working day long from now,
    // linked from A; B and C move up by one.
    const QPoint empty(900, 60);
    drag(centre(1), empty);
    ASSERT_EQ(doc.project().GetLastTaskNumber(), 4);
    EXPECT_EQ(names(), (QStringList{"1:A", "2:", "3:B", "4:C"}));
    ITask *added = doc.task(2);
    EXPECT_EQ(added->GetParentID(), doc.task(1)->GetParentID());
    EXPECT_EQ(added->GetDuration(), Duration(8 * 3600));
    EXPECT_EQ(predecessors(2), (QStringList{"1 type 1 lag 0"}));
    EXPECT_EQ(scene().currentTaskNumber(), -1);  // the rebuild the link caused reset it
    doc.expectEqualsFreshLoad();
    doc.undoStack().undo();  // the link
    doc.undoStack().undo();  // the task, with the numbers behind it
    doc.settle();
    EXPECT_EQ(names(), (QStringList{"1:A", "2:B", "3:C"}));

    // With the updates lock a drag draws nothing and links nothing.
    {
        LockGuard lock;
        drag(centre(1), centre(3));
        EXPECT_TRUE(predecessors(3).isEmpty());
        EXPECT_FALSE(scene().isLinkDragStarted());
    }
    // A refused link (a loop) shows the model's message, changes nothing and leaves no drag.
    link(1, 2);
    drag(centre(2), centre(1));
    EXPECT_TRUE(predecessors(1).isEmpty());
    EXPECT_FALSE(scene().linkDrag().has_value());
    EXPECT_EQ(boxes.shown().size(), 1);
    doc.expectEqualsFreshLoad();
}

TEST_F(NetworkInteraction, InsertAfterTheThirdOfTenIsOneUndoStepAndDeleteToo) {
    doc.addTasks(10);
    open();
    click(centre(3));
    const int steps = doc.undoStack().index();
    key(Qt::Key_Insert);
    ASSERT_EQ(doc.project().GetLastTaskNumber(), 11);
    EXPECT_EQ(names(), (QStringList{"1:A", "2:B", "3:C", "4:", "5:D", "6:E", "7:F", "8:G", "9:H", "10:I", "11:J"}));
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    EXPECT_EQ(doc.undoStack().text(steps), QStringLiteral("Add Task"));
    EXPECT_EQ(doc.task(4)->GetDuration(), Duration(8 * 3600));
    EXPECT_EQ(doc.task(4)->GetParentID(), doc.task(3)->GetParentID());
    EXPECT_EQ(scene().boxes().size(), 11u);
    doc.expectEqualsFreshLoad();
    doc.undoStack().undo();
    doc.settle();
    EXPECT_EQ(names(), (QStringList{"1:A", "2:B", "3:C", "4:D", "5:E", "6:F", "7:G", "8:H", "9:I", "10:J"}));
    doc.undoStack().redo();
    doc.settle();
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 11);
    doc.undoStack().undo();
    doc.settle();

    // After the last task nothing moves.
    click(centre(10));
    key(Qt::Key_Insert);
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 11);
    EXPECT_EQ(doc.task(10)->GetName(), QStringLiteral("J"));
    doc.undoStack().undo();
    doc.settle();

    // Insert under a selected summary task makes the new task its first subtask.
    doc.engine().editTaskParent(doc.id(5), doc.id(4));
    doc.settle();
    click(centre(4));
    key(Qt::Key_Insert);
    EXPECT_EQ(doc.task(5)->GetParentID(), doc.id(4));
    EXPECT_EQ(doc.task(6)->GetName(), QStringLiteral("E"));
    doc.undoStack().undo();
    doc.undoStack().undo();
    doc.settle();

    // Delete of two selected boxes: one undo step, the numbers close up.
    click(centre(2));
    click(centre(4), Qt::ControlModifier);
    const int before = doc.undoStack().index();
    key(Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"1:A", "2:C", "3:E", "4:F", "5:G", "6:H", "7:I", "8:J"}));
    EXPECT_EQ(doc.undoStack().index(), before + 1);
    EXPECT_TRUE(selected().isEmpty());
    doc.undoStack().undo();
    doc.settle();
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 10);
    // A selected task deleted elsewhere before the diagram caught up is skipped.
    click(centre(2));
    click(centre(3), Qt::ControlModifier);
    doc.engine().deleteTasks({3}, true);  // the diagram hears of it on the next turn
    scene().onDeleteTask();
    doc.settle();
    EXPECT_EQ(names(), (QStringList{"1:A", "2:D", "3:E", "4:F", "5:G", "6:H", "7:I", "8:J"}));
    doc.undoStack().undo();
    doc.undoStack().undo();
    doc.settle();
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 10);
    // With the lock, Insert and Delete do nothing.
    click(centre(2));
    {
        LockGuard lock;
        key(Qt::Key_Insert);
        key(Qt::Key_Delete);
    }
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 10);
    doc.expectEqualsFreshLoad();
}

TEST_F(NetworkInteraction, ArrowKeysFindTheNearestBoxThatWay) {
    // A -> B side by side in row 1, C and D below in column 1.
    doc.addTasks(4);
    link(1, 2);
    open();
    // Without a selection the keys do nothing.
    key(Qt::Key_Down);
    EXPECT_TRUE(selected().isEmpty());
    click(centre(1));
    key(Qt::Key_Up);  // row 1: nothing above
    EXPECT_EQ(selected(), (QList<int>{1}));
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), (QList<int>{2}));
    EXPECT_EQ(viewSelection(), (QList<int>{2}));
    key(Qt::Key_Down);  // C in row 2 column 1 is nearer than D
    EXPECT_EQ(selected(), (QList<int>{3}));
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), (QList<int>{4}));
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), (QList<int>{4}));
    key(Qt::Key_Up);
    EXPECT_EQ(selected(), (QList<int>{3}));
    key(Qt::Key_Left);
    EXPECT_EQ(selected(), (QList<int>{3}));
}

TEST_F(NetworkInteraction, CtrlWheelZoomsAndAWheelWithoutTurnDoesNothing) {
    doc.addTasks(30);
    open();
    auto wheel = [&](int delta, Qt::KeyboardModifiers keys) {
        const QPoint at(400, 300);
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted();
    };
    const int scroll = gv().verticalScrollBar()->value();
    wheel(-120, Qt::ControlModifier);  // backward: smaller
    EXPECT_EQ(scene().zoom(), 80);
    wheel(120, Qt::ControlModifier);
    wheel(120, Qt::ControlModifier);  // forward: larger
    EXPECT_EQ(scene().zoom(), 120);
    EXPECT_DOUBLE_EQ(gv().transform().m11(), 1.2);
    wheel(0, Qt::ControlModifier);
    EXPECT_EQ(scene().zoom(), 120);
    // A plain wheel scrolls the view and leaves the zoom.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(scene().zoom(), 120);
    EXPECT_GT(gv().verticalScrollBar()->value(), scroll);
}

TEST_F(NetworkInteraction, CtrlDragPansOnEmptySpaceAndDragsPastTheEdgeScroll) {
    doc.addTasks(30);  // thirty rows: the vertical scroll bar shows
    open();
    QScrollBar *bar = gv().verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(400);
    // Ctrl+drag on empty space moves the diagram with the pointer.
    drag(QPoint(kGap, 600), QPoint(kGap, 450), Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 550);
    EXPECT_FALSE(scene().rubberBand().has_value());
    EXPECT_EQ(doc.project().GetLastTaskNumber(), 30);
    // On a box it does not pan: the box joins the selection.
    const QPoint onBox = centre(5);
    const int value = bar->value();
    drag(onBox, onBox - QPoint(0, 5), Qt::ControlModifier);
    EXPECT_EQ(bar->value(), value);
    EXPECT_EQ(selected(), (QList<int>{5}));

    // A band dragged below the viewport scrolls down 100 pixels at once (then every 100 ms).
    bar->setValue(0);
    const QPoint from(kGap, 100);
    point(from, Qt::LeftButton);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (QPoint at : {QPoint(kGap + 20, 400), QPoint(kGap + 40, viewport()->height() + 30)}) {
        point(at, Qt::LeftButton);
        QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    EXPECT_EQ(bar->value(), 100);
    const QPoint back(kGap + 40, 300);
    point(back, Qt::LeftButton);
    QMouseEvent inside(QEvent::MouseMove, back, viewport()->mapToGlobal(back), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->graphicsView()->viewport(), &inside);
    view->scrollScene();  // the pointer is back inside: nothing moves
    EXPECT_EQ(bar->value(), 100);
    point(back, Qt::NoButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, back);
    doc.settle();
    EXPECT_FALSE(scene().rubberBand().has_value());
}

TEST_F(NetworkInteraction, DoubleClicksOpenTaskInformationOrTheDependency) {
    doc.addTasks(3);
    doc.engine().editTaskParent(doc.id(2), doc.id(1));
    doc.settle();
    link(2, 3);
    open();
    QList<QString> links;
    setLinkDialogRunner([&](IDocument *, const DBOID &from, const DBOID &to, QWidget *) {
        links << QStringLiteral("%1>%2").arg(doc.project().GetTask(from)->GetNumber()).arg(doc.project().GetTask(to)->GetNumber());
    });
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(3));
    doc.settle();
    EXPECT_EQ(launcher->opened, (QStringList{"3"}));
    // The outline button of the summary does not open it (it toggles the summary).
    CBaseNetworkGraphTaskItem *summary = box(1);
    viewport()->repaint();
    const QPoint button = gv().mapFromScene(summary->pos() + summary->outlineButtonRect().center());
    ASSERT_TRUE(summary->hitsOutlineButton(gv().mapToScene(button)));
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, button);
    doc.settle();
    EXPECT_EQ(launcher->opened, (QStringList{"3"}));
    doc.task(1)->SetExpanded(true);
    doc.settle();

    // On the arrow head of B -> C, off the line's stroke.
    CSceneNeedleEx *needle = nullptr;
    for (const auto &connector : scene().connectors())
        if (connector->successor() == box(3))
            needle = connector.get();
    ASSERT_NE(needle, nullptr);
    const QPointF tip = needle->arrowPolygon().boundingRect().center() + needle->pos();
    ASSERT_EQ(scene().boxAt(tip), nullptr);
    ASSERT_EQ(scene().connectorAt(tip), needle);
    gv().ensureVisible(QRectF(tip, QSizeF(1, 1)));
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, gv().mapFromScene(tip));
    doc.settle();
    EXPECT_EQ(links, (QList<QString>{"2>3"}));
    {
        LockGuard lock;
        QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, gv().mapFromScene(tip));
    }
    EXPECT_EQ(links.size(), 1);
}

TEST_F(NetworkInteraction, ResourcesDroppedOnABoxAreAssignedToItsTask) {
    doc.addTasks(3);
    doc.engine().addResource(-1);
    doc.settle();
    open();
    QWidget source;  // another view of the program
    CResourceDragMimeData data(doc.document.get());
    data.setResourceNumbers({1});
    auto drop = [&](QPointF at) {
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setScenePos(at);
        event.setMimeData(&data);
        event.setSource(&source);
        event.setPossibleActions(Qt::LinkAction);
        event.setProposedAction(Qt::LinkAction);
        QApplication::sendEvent(&scene(), &event);
    };
    const DBOID resource = doc.project().GetResourceByNumber(1)->GetID();
    const int steps = doc.undoStack().index();
    drop(box(2)->pos() + box(2)->outline().boundingRect().center());
    doc.settle();
    EXPECT_TRUE(doc.task(2)->IsResourceAssigned(resource));
    EXPECT_FALSE(doc.task(1)->IsResourceAssigned(resource));
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    // Empty space, and anything while the lock is on, take nothing.
    drop(QPointF(900, 60));
    {
        LockGuard lock;
        drop(box(3)->pos() + box(3)->outline().boundingRect().center());
    }
    doc.settle();
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    EXPECT_FALSE(doc.task(3)->IsResourceAssigned(resource));
    doc.undoStack().undo();
    doc.settle();
    EXPECT_FALSE(doc.task(2)->IsResourceAssigned(resource));
}

TEST_F(NetworkInteraction, HitTestsThroughTheIndexEqualTheLinearDefinitions) {
    // A plan with summaries, chains and a collapsed branch.
    doc.addTasks(24);
    std::mt19937 random(80);
    for (int n = 2; n <= 24; ++n) {
        if (n % 6 == 2)
            doc.engine().editTaskParent(doc.id(n), doc.id(n - 1));
        else if (random() % 3 == 0)
            link(int(random() % (n - 1)) + 1, n);
    }
    doc.settle();
    doc.task(13)->SetExpanded(false);
    doc.settle();
    open();
    const QRectF rect = scene().sceneRect();
    std::uniform_real_distribution<double> x(rect.left() - 20, rect.right() + 20), y(rect.top() - 20, rect.bottom() + 20);
    int boxHits = 0, connectorHits = 0;
    for (int i = 0; i < 4000; ++i) {
        const QPointF p(x(random), y(random));
        CBaseNetworkGraphTaskItem *linearBox = nullptr;
        for (CBaseNetworkGraphTaskItem *b : scene().boxes())
            if (b->isVisible() && b->containsScenePoint(p)) {
                linearBox = b;
                break;
            }
        ASSERT_EQ(scene().boxAt(p), linearBox) << p.x() << "," << p.y();
        CSceneNeedleEx *linearNeedle = nullptr;
        for (const auto &needle : scene().connectors())
            if (needle->hits(p)) {
                linearNeedle = needle.get();
                break;
            }
        ASSERT_EQ(scene().connectorAt(p), linearNeedle) << p.x() << "," << p.y();
        boxHits += linearBox ? 1 : 0;
        connectorHits += linearNeedle ? 1 : 0;
    }
    EXPECT_GT(boxHits, 100);
    // Points in and around the arrow heads, where the connectors are hit.
    std::uniform_real_distribution<double> near(-12, 12);
    for (const auto &needle : scene().connectors()) {
        const QPointF tip = needle->mapToScene(needle->arrowPolygon().boundingRect().center());
        for (int i = 0; i < 20; ++i) {
            const QPointF p = tip + QPointF(near(random), near(random));
            CSceneNeedleEx *linear = nullptr;
            for (const auto &other : scene().connectors())
                if (other->hits(p)) {
                    linear = other.get();
                    break;
                }
            ASSERT_EQ(scene().connectorAt(p), linear) << p.x() << "," << p.y();
            connectorHits += linear ? 1 : 0;
        }
    }
    EXPECT_GT(connectorHits, 0);
    // The arrow-key search against a scan of every visible box.
    for (CBaseNetworkGraphTaskItem *from : scene().boxes()) {
        if (!from->isVisible())
            continue;
        for (int k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
            const QPointF p = from->pos();
            const QSizeF s = from->boundingRect().size();
            QRectF region = rect;
            if (k == Qt::Key_Up)
                region.setHeight(p.y() - 1 - region.top());
            else if (k == Qt::Key_Down)
                region.setTop(p.y() + s.height() + 1);
            else if (k == Qt::Key_Left)
                region.setWidth(p.x() - 1 - region.left());
            else
                region.setLeft(p.x() + s.width() + 1);
            double best = -1;
            for (CBaseNetworkGraphTaskItem *b : scene().boxes()) {
                if (!b->isVisible() || region.width() <= 0 || region.height() <= 0 ||
                    !b->sceneBoundingRect().intersects(region))
                    continue;
                const QPointF d = b->sceneBoundingRect().center() - from->sceneBoundingRect().center();
                const double distance = d.x() * d.x() + d.y() * d.y();
                if (best < 0 || distance < best)
                    best = distance;
            }
            CBaseNetworkGraphTaskItem *found = scene().nearestBox(from, k);
            if (best < 0) {
                EXPECT_EQ(found, nullptr);
            } else {
                ASSERT_NE(found, nullptr);
                const QPointF d = found->sceneBoundingRect().center() - from->sceneBoundingRect().center();
                EXPECT_DOUBLE_EQ(d.x() * d.x() + d.y() * d.y(), best);
            }
        }
    }
}

TEST_F(NetworkInteraction, CollapsingAboveAThousandBoxesKeepsTheIndexRight) {
    // Tasks 2 and 3 under task 1: collapsing 1 moves the 1,100 boxes below up by a row, which the
    // scene indexes once afterwards.
    doc.addTasks(1103);
    doc.engine().editTaskParent(doc.id(2), doc.id(1));
    doc.engine().editTaskParent(doc.id(3), doc.id(1));
    doc.settle();
    open();
    EXPECT_EQ(box(4)->pos(), QPointF(0, 2 * 186));
    const int rebuilds = scene().rebuildCount();
    doc.task(1)->SetExpanded(false);
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds);
    EXPECT_EQ(box(4)->pos(), QPointF(0, 186));
    EXPECT_EQ(box(1103)->pos(), QPointF(0, 1100 * 186));
    for (int n : {4, 500, 1103}) {
        const QPointF inside = box(n)->pos() + box(n)->outline().boundingRect().center();
        EXPECT_EQ(scene().boxAt(inside), box(n)) << n;
        EXPECT_EQ(scene().boxAt(inside + QPointF(0, 186)), n < 1103 ? box(n + 1) : nullptr) << n;
    }
    doc.task(1)->SetExpanded(true);
    doc.settle();
    EXPECT_EQ(box(1103)->pos(), QPointF(0, 1101 * 186));
    const QPointF inside = box(1103)->pos() + box(1103)->outline().boundingRect().center();
    EXPECT_EQ(scene().boxAt(inside), box(1103));
    EXPECT_EQ(scene().boxAt(inside - QPointF(0, 186)), box(1102));
}

TEST_F(NetworkInteraction, SelectionFromOtherViewsAndAcrossRebuilds) {
    doc.addTasks(5);
    open();
    // Another view's selection: shown quietly, the last box centred.
    view->setSelection(ObjectsSelection{DBOID(2), DBOID(4)});
    EXPECT_EQ(selected(), (QList<int>{2, 4}));
    EXPECT_EQ(viewSelection(), (QList<int>{2, 4}));
    // A number without a box selects nothing there.
    view->setSelection(ObjectsSelection{DBOID(3), DBOID(9)});
    EXPECT_EQ(selected(), (QList<int>{3}));
    // Task 3 stays selected when a change rebuilds the diagram.
    const int rebuilds = scene().rebuildCount();
    link(1, 2);
    EXPECT_GT(scene().rebuildCount(), rebuilds);
    EXPECT_EQ(selected(), (QList<int>{3}));
    // Hidden, the view only notes that it is behind, and catches up when shown.
    view->hide();
    view->syncSelectionFrom(nullptr);
    view->show();
    doc.settle();
    EXPECT_EQ(selected(), (QList<int>{3}));
    // selectObject makes one task the selection; a number without a box leaves none.
    view->selectObject(5);
    EXPECT_EQ(selected(), (QList<int>{5}));
    const int scroll = gv().verticalScrollBar()->value();
    view->selectObject(42);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(gv().verticalScrollBar()->value(), scroll);
    // Select All and the commands that need one box.
    scene().selectAllItems();
    EXPECT_EQ(viewSelection(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(scene().hasSingleSelection());
}

TEST_F(NetworkInteraction, FieldEditsRefreshTheirBoxesWithoutARebuild) {
    doc.addTasks(4);
    link(1, 2);
    open();
    const int rebuilds = scene().rebuildCount();
    CBaseNetworkGraphTaskItem *b = box(3);
    doc.engine().editTaskName(doc.id(3), QStringLiteral("Renamed"));
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds);
    EXPECT_EQ(box(3), b);  // the same box, laid out again
    EXPECT_EQ(b->task()->GetName(), QStringLiteral("Renamed"));
    // What a rebuild would show equals what the refresh shows.
    QStringList before;
    for (CBaseNetworkGraphTaskItem *item : scene().boxes())
        before << QStringLiteral("%1@%2,%3").arg(item->task()->GetNumber()).arg(item->pos().x()).arg(item->pos().y());
    scene().taskTreeModified();
    QStringList after;
    for (CBaseNetworkGraphTaskItem *item : scene().boxes())
        after << QStringLiteral("%1@%2,%3").arg(item->task()->GetNumber()).arg(item->pos().x()).arg(item->pos().y());
    EXPECT_EQ(before, after);
    // A new parent, a link or a new kind rebuilds.
    const int again = scene().rebuildCount();
    doc.engine().editTaskParent(doc.id(4), doc.id(3));
    doc.settle();
    EXPECT_GT(scene().rebuildCount(), again);
    const int third = scene().rebuildCount();
    doc.engine().setTaskMilestone(doc.id(1), true);
    doc.settle();
    EXPECT_GT(scene().rebuildCount(), third);
    EXPECT_EQ(box(1)->style()->templateName(), QStringLiteral("Milestone"));
}

TEST_F(NetworkInteraction, ChangesWhileHiddenRebuildOnceOnTheNextShow) {
    doc.addTasks(3);
    doc.engine().addResource(-1);
    doc.settle();
    open();
    const int rebuilds = scene().rebuildCount();
    view->hide();
    link(1, 2);  // Tasks_Linkage
    doc.engine().assignResourceWithUnits(doc.id(3), doc.project().GetResourceByNumber(1)->GetID(), QString(), 100, true);
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds);
    view->show();
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds + 1);
    EXPECT_EQ(scene().connectors().size(), 1u);
    // A change of other tables neither rebuilds nor refreshes.
    ChangedTablesMap calendars;
    calendars.insert(QStringLiteral("Calendars"), ChangedTable());
    QMetaObject::invokeMethod(view.get(), "OnProjectModifiedSlot", Q_ARG(ChangedTablesMap, calendars));
    EXPECT_EQ(scene().rebuildCount(), rebuilds + 1);
}

TEST_F(NetworkInteraction, ShowingTheProjectSummaryTaskWaitsWhileTheViewIsHidden) {
    doc.addTasks(2);
    open();
    IConfig *config = doc.document->GetConfig();
    auto summaryBox = [&] { return scene().findItemById(DBOID(1)) != nullptr; };
    ASSERT_FALSE(summaryBox());
    // Shown: the option rebuilds at once.
    int rebuilds = scene().rebuildCount();
    config->SetProperty(QStringLiteral("show_summary_task"), true);
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds + 1);
    EXPECT_TRUE(summaryBox());
    // Hidden: nothing until the next show, which rebuilds once for the option and a task change.
    view->hide();
    rebuilds = scene().rebuildCount();
    config->SetProperty(QStringLiteral("show_summary_task"), false);
    doc.addTasks(1);
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds);
    EXPECT_TRUE(summaryBox());
    view->show();
    doc.settle();
    EXPECT_EQ(scene().rebuildCount(), rebuilds + 1);
    EXPECT_FALSE(summaryBox());
    EXPECT_EQ(scene().boxes().size(), 3u);
}

TEST_F(NetworkInteraction, IndentOutdentAndOutlineLevels) {
    doc.addTasks(4);
    open();
    click(centre(2));
    click(centre(3), Qt::ControlModifier);
    const int steps = doc.undoStack().index();
    scene().onIndent();
    doc.settle();
    EXPECT_EQ(doc.task(2)->GetParentID(), doc.id(1));
    EXPECT_EQ(doc.task(3)->GetParentID(), doc.id(1));
    EXPECT_EQ(doc.undoStack().index(), steps + 1);
    // Under A: B beside A in column 2, C below B.
    EXPECT_EQ(box(2)->pos(), QPointF(364, 0));
    EXPECT_EQ(box(3)->pos(), QPointF(364, 186));
    click(centre(3));
    scene().onIndent();
    doc.settle();
    EXPECT_EQ(doc.task(3)->GetParentID(), doc.id(2));
    // Collapse everything; outline level 1 shows the top tasks only, level 2 expands A.
    doc.task(1)->SetExpanded(false);
    doc.task(2)->SetExpanded(false);
    doc.settle();
    EXPECT_FALSE(box(2)->isVisible());
    scene().onExpandOutlineLevel1();
    doc.settle();
    EXPECT_FALSE(doc.task(1)->IsExpanded());
    scene().onExpandOutlineLevel2();
    doc.settle();
    EXPECT_TRUE(doc.task(1)->IsExpanded());
    EXPECT_FALSE(doc.task(2)->IsExpanded());
    EXPECT_TRUE(box(2)->isVisible());
    EXPECT_FALSE(box(3)->isVisible());
    scene().onShowAllSubTasks();
    doc.settle();
    EXPECT_TRUE(box(3)->isVisible());
    // Outdent C back to A's level beside B.
    click(centre(3));
    scene().onOutdent();
    doc.settle();
    EXPECT_EQ(doc.task(3)->GetParentID(), doc.id(1));
    // Outline symbols: an undo step on the document option the boxes follow.
    EXPECT_TRUE(scene().isShowHideOutlineSyms());
    scene().onShowHideOutlineSyms();
    doc.settle();
    EXPECT_FALSE(scene().isShowHideOutlineSyms());
    doc.undoStack().undo();
    doc.settle();
    EXPECT_TRUE(scene().isShowHideOutlineSyms());
    doc.expectEqualsFreshLoad();
}

TEST_F(NetworkInteraction, InsertHyperlinkWritesOneAddressOnEverySelectedTask) {
    doc.addTasks(3);
    doc.engine().editTaskHyperlink(doc.id(1), QStringLiteral("http://one.example"));
    doc.engine().editTaskHyperlink(doc.id(2), QStringLiteral("http://two.example"));
    doc.settle();
    open();
    QStringList asked;
    std::optional<QString> answer = QStringLiteral("http://all.example");
    CNetWorkTaskSceneEx::setHyperlinkPrompt([&](IDocument *, const QString &initial) {
        asked << initial;
        return answer;
    });
    // Three tasks with two addresses: the prompt starts empty; the answer goes on all three.
    scene().selectAllItems();
    std::unique_ptr<QMenu> menu(view->createMenu(InsertMenu));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Insert Hyperlink"));
    EXPECT_EQ(menu->actions().first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    const int steps = doc.undoStack().index();
    menu->actions().first()->trigger();
    doc.settle();
    EXPECT_EQ(asked, (QStringList{QString()}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(doc.task(n)->GetHyperlink(), QStringLiteral("http://all.example")) << n;
    EXPECT_EQ(doc.undoStack().index(), steps + 3);
    // One shared address starts the prompt; cancelling writes nothing.
    click(centre(2));
    answer.reset();
    scene().onInsertHyperlink();
    EXPECT_EQ(asked.last(), QStringLiteral("http://all.example"));
    EXPECT_EQ(doc.undoStack().index(), steps + 3);
    EXPECT_EQ(view->createMenu(ColumnMenu), nullptr);
    CNetWorkTaskSceneEx::setHyperlinkPrompt({});
}

TEST_F(NetworkInteraction, ViewStateIsSavedAndDamagedBlobsKeepTheDefaults) {
    doc.addTasks(3);
    open();
    // A task's own box style and a chart background.
    CNetworkDiagramRenderInfo own(false);
    own.setBorderShape(6);
    own.setTemplateName(QStringLiteral("Cost"));
    scene().setRenderInfo(doc.task(2), own);
    scene().chartStyle()->setColorAndStyle(QColor(10, 20, 30), 1);
    // A task given a style and deleted since then is left out.
    scene().setRenderInfo(doc.task(3), own);
    doc.engine().deleteTasks({3}, true);
    doc.settle();
    view->saveViewState();

    // The row of the view holds the chart style alone; the task's style is in Veiw2_Settings.
    CSqlQueryPtr row = doc.storage().GetQuery(QStringLiteral(
        "SELECT Vertical_Header IS NULL, Horizontal_Header IS NULL, Hidden_Objects FROM View_Settings WHERE View_ID = :id;"));
    row->bindValue(QStringLiteral(":id"), ViewId::NetworkTaskView.toString());
    row->execute();
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->value(0).toInt(), 1);
    EXPECT_EQ(row->value(1).toInt(), 1);
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        setViewStreamVersion(out);
        scene().chartStyle()->save(out);
    }
    EXPECT_EQ(row->value(2).toByteArray(), expected);
    CSqlQueryPtr cell = doc.storage().GetQuery(QStringLiteral("SELECT Veiw2_Settings FROM Tasks_Attributes WHERE Task_ID = :id;"));
    cell->bindValue(QStringLiteral(":id"), doc.id(2).value());
    cell->execute();
    ASSERT_TRUE(cell->next());
    EXPECT_FALSE(cell->value(0).toByteArray().isEmpty());

    // A second view on the document reads both back.
    auto second = std::make_unique<CNetworkTaskView>();
    second->initView(doc.document.get());
    second->restoreViewState();
    EXPECT_EQ(second->scene()->chartStyle()->color(), QColor(10, 20, 30));
    ASSERT_EQ(second->scene()->findItemByNumber(2)->style()->borderShape(), 6);
    EXPECT_EQ(second->scene()->findItemByNumber(2)->style()->templateName(), QStringLiteral("Cost"));
    EXPECT_EQ(second->scene()->findItemByNumber(1)->style()->borderShape(), 2);

    // Damaged blobs: cut short, they leave the defaults.
    doc.sql(QStringLiteral("UPDATE View_Settings SET Hidden_Objects = X'0000000101' WHERE View_ID = '%1';")
                .arg(ViewId::NetworkTaskView.toString()));
    doc.engine().setTaskViewSettings(doc.id(2), ViewId::NetworkTaskView, QByteArray("\x00\x00\x00\x02", 4));
    auto third = std::make_unique<CNetworkTaskView>();
    third->initView(doc.document.get());
    third->restoreViewState();
    const CNetworkDiagramChartRenderInfo defaults;
    EXPECT_TRUE(third->scene()->chartStyle()->isEqual(&defaults));
    EXPECT_TRUE(third->scene()->taskStyles().empty());
    EXPECT_EQ(third->scene()->findItemByNumber(2)->style()->borderShape(), 2);
    // One settings row for the view, whatever the number of views opened.
    CSqlQueryPtr count = doc.storage().GetQuery(QStringLiteral("SELECT COUNT(*) FROM View_Settings WHERE View_ID = :id;"));
    count->bindValue(QStringLiteral(":id"), ViewId::NetworkTaskView.toString());
    count->execute();
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInt(), 1);
}

}  // namespace
