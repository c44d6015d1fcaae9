// The network diagram on the real main window: a plan typed and linked in the sheet, then the
// tool box's Network Diagram button: one box per task on the layout's grid, a connector per link,
// Go To selecting a box, the zoom pair, and a task typed afterwards rebuilding the diagram; the
// context menu with and without the updates lock, the selection shared with the task sheet, Insert
// undone with Ctrl+Z, and the view state saved with the plan, read back with the SQLite C API and
// shown again after reopening.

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
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ToolButtonEx.h"

#include "storage/KVTStreamFile.h"
#include "ui/MainFrame.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"

#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include <sqlite3.h>

#include <cstring>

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

    // Shows the diagram through the tool box.
    void openDiagram() {
        QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        PlanSession::settle();
        ASSERT_NE(diagram(), nullptr);
        ASSERT_TRUE(diagram()->isVisible());
    }
    // Back to the Gantt view with its sheet.
    void openGantt() {
        QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::GanttSheetViewGroup);
        if (!button)
            button = session.window().ui().toolBox->viewButton(ViewId::GanttChartView);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        PlanSession::settle();
        ASSERT_TRUE(session.rebindViews());
    }
    QList<int> selectedBoxes() const {
        QList<int> numbers;
        for (CBaseNetworkGraphTaskItem *box : diagram()->scene()->selection())
            numbers << box->task()->GetNumber();
        return numbers;
    }
    QList<int> selectedSheetRows() const {
        QList<int> rows;
        for (const QModelIndex &index : session.sheet()->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The context menu at a viewport point, as text: one line an entry, "-" for a separator,
    // disabled entries marked, a submenu's entries indented under it.
    QStringList contextMenuAt(QPoint at) {
        QStringList lines;
        std::function<void(QMenu &, const QString &)> dump = [&](QMenu &menu, const QString &indent) {
            for (QAction *action : menu.actions()) {
                if (action->isSeparator())
                    lines << indent + QStringLiteral("-");
                else
                    lines << indent + action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
                if (action->menu())
                    dump(*action->menu(), indent + QStringLiteral("  "));
            }
        };
        CNetWorkTaskSceneEx::setMenuRunner([&](QMenu &menu) {
            session.window().OnUpdateUIState();
            dump(menu, QString());
        });
        QWidget *viewport = diagram()->graphicsView()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        CNetWorkTaskSceneEx::setMenuRunner({});
        PlanSession::settle();
        return lines;
    }
    QPoint boxPoint(int number) {
        CBaseNetworkGraphTaskItem *box = diagram()->scene()->findItemByNumber(number);
        EXPECT_NE(box, nullptr) << number;
        if (!box)
            return {};
        QGraphicsView *view = diagram()->graphicsView();
        const QPointF inside = box->pos() + box->outline().boundingRect().center();
        view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
        return view->mapFromScene(inside);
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

TEST_F(NetworkDiagramSession, ContextMenuSelectionWithTheSheetInsertUndoAndTheSavedViewState) {
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    int row = 1;
    for (const char *task : {"Survey", "Permits", "Build", "Paint"})
        session.typeInto(row++, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 4);

    // Rows selected in the sheet are the boxes selected when the diagram opens, which is laid out
    // once.
    session.clickRowHeader(2);
    session.clickRowHeader(3, Qt::ControlModifier);
    openDiagram();
    EXPECT_EQ(diagram()->scene()->rebuildCount(), 1);
    EXPECT_EQ(selectedBoxes(), (QList<int>{2, 3}));

    // The context menu over a box (the box becomes the selection), over empty space, and over a
    // box with the updates lock on.
    const QStringList menu = contextMenuAt(boxPoint(4));
    EXPECT_EQ(selectedBoxes(), (QList<int>{4}));
    EXPECT_TRUE(menu.contains(QStringLiteral("&Delete Task")));
    EXPECT_TRUE(menu.contains(QStringLiteral("&Format Box")));
    EXPECT_EQ(menu.first(), QStringLiteral("&Delete Task"));
    const QStringList empty = contextMenuAt(QPoint(1000, 700));
    ASSERT_EQ(empty.size(), 4) << empty.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(empty[0], QStringLiteral("&Chart Settings"));
    EXPECT_EQ(empty[1], QStringLiteral("-"));
    EXPECT_EQ(empty[2], session.action("action_Zoom_In")->text());
    EXPECT_EQ(empty[3], session.action("action_Zoom_Out")->text());
    setUpdatesLockedFlag(true);
    const QStringList locked = contextMenuAt(boxPoint(4));
    setUpdatesLockedFlag(false);
    ASSERT_EQ(locked.size(), 5) << locked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(locked[0], session.action("action_Task_Information")->text() +
                             (session.action("action_Task_Information")->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(locked[2], QStringLiteral("-"));
    // Every entry of the box menu, as the window names its commands.
    QStringList expected{"&Delete Task", "-", "&Format Box"};
    auto entry = [&](const char *action) {
        QAction *a = session.action(action);
        return a ? a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")) : QStringLiteral("?");
    };
    session.window().OnUpdateUIState();
    expected << entry("action_Task_Information") << entry("action_show_Task_Notes") << "-" << entry("action_Zoom_In")
             << entry("action_Zoom_Out") << "-" << entry("action_Outlining_Outdent") << entry("action_Outlining_Indent")
             << "-" << entry("action_Enter_Form") << entry("action_Cost_Form") << entry("action_Work_Form")
             << entry("action_Tracking_Form") << entry("action_Link_Form") << "-" << "Task Progress"
             << "  " + entry("action_0_percent") << "  " + entry("action_25_percent") << "  " + entry("action_50_percent")
             << "  " + entry("action_75_percent") << "  " + entry("action_100_percent");
    EXPECT_EQ(contextMenuAt(boxPoint(4)), expected);

    // Insert after Permits: one "Add Task" step; Ctrl+Z takes it back whole.
    clickBox(2);
    const int steps = session.undoStack().count();
    QTest::keyClick(diagram()->graphicsView()->viewport(), Qt::Key_Insert);
    PlanSession::settle();
    ASSERT_EQ(session.project().GetLastTaskNumber(), 5);
    EXPECT_EQ(session.task(3)->GetName(), QString());
    EXPECT_EQ(session.task(4)->GetName(), QStringLiteral("Build"));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(session.project().GetLastTaskNumber(), 4);
    EXPECT_EQ(session.task(3)->GetName(), QStringLiteral("Build"));

    // Boxes selected in the diagram are the sheet's selected rows back in the Gantt view.
    clickBox(1);
    clickBox(4, Qt::ControlModifier);
    openGantt();
    EXPECT_EQ(selectedSheetRows(), (QList<int>{1, 4}));

    // A task's own box style and the chart background are saved with the plan.
    openDiagram();
    CNetworkDiagramRenderInfo own(false);
    own.setBorderShape(7);
    own.setTemplateName(QStringLiteral("Work"));
    diagram()->scene()->setRenderInfo(session.task(3), own);
    diagram()->scene()->chartStyle()->setColorAndStyle(QColor(200, 220, 240), 1);
    const QString path = session.dir.path() + QStringLiteral("/network.kvt");
    ASSERT_EQ(session.savedCopyDisagreement(path), "");

    // The database image in the saved container, read with the SQLite C API.
    CKVTStreamFile container;
    ASSERT_TRUE(container.Open(path));
    const CKVTStream *stream = container.FindStream(QStringLiteral("baseline_0"));
    ASSERT_NE(stream, nullptr);
    QByteArray image(qsizetype(stream->size()), '\0');
    stream->read(image.data(), stream->size(), 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    std::memcpy(copy, image.constData(), size_t(image.size()));
    ASSERT_EQ(sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
              SQLITE_OK);
    auto blob = [&](const char *sql, const QByteArray &key) {
        sqlite3_stmt *statement = nullptr;
        QByteArray bytes;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return QByteArray("prepare failed");
        sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                               sqlite3_column_bytes(statement, 0));
        sqlite3_finalize(statement);
        return bytes;
    };
    const QByteArray chart =
        blob("SELECT Hidden_Objects FROM View_Settings WHERE View_ID = ?1 AND Vertical_Header IS NULL "
             "AND Horizontal_Header IS NULL;",
             ViewId::NetworkTaskView.toString().toUtf8());
    const QByteArray boxStyle = blob("SELECT Veiw2_Settings FROM Tasks_Attributes WHERE Task_ID = ?1;",
                                     QByteArray::number(session.task(3)->GetID().value()));
    sqlite3_close(db);
    ASSERT_FALSE(chart.isEmpty());
    ASSERT_FALSE(boxStyle.isEmpty());
    CNetworkDiagramChartRenderInfo readChart;
    QDataStream chartIn(chart);
    chartIn.setVersion(QDataStream::Qt_4_8);
    readChart.load(chartIn);
    EXPECT_EQ(readChart.color(), QColor(200, 220, 240));
    CNetworkDiagramRenderInfo readBox(false);
    QDataStream boxIn(boxStyle);
    boxIn.setVersion(QDataStream::Qt_4_8);
    readBox.load(boxIn);
    EXPECT_EQ(readBox.borderShape(), 7);

    // Closed and reopened (on the diagram, the view it was saved with), the diagram shows them.
    session.window().ui().mdiArea->closeAllSubWindows();
    PlanSession::settle();
    ASSERT_TRUE(session.window().ui().mdiArea->subWindowList().isEmpty());
    session.openPlan(path);
    ASSERT_NE(session.child(), nullptr);
    if (!diagram() || !diagram()->isVisible())
        openDiagram();
    ASSERT_NE(diagram(), nullptr);
    ASSERT_NE(diagram()->scene()->findItemByNumber(3), nullptr);
    EXPECT_EQ(diagram()->scene()->findItemByNumber(3)->style()->borderShape(), 7);
    EXPECT_EQ(diagram()->scene()->findItemByNumber(3)->style()->templateName(), QStringLiteral("Work"));
    EXPECT_EQ(diagram()->scene()->chartStyle()->color(), QColor(200, 220, 240));
}

}  // namespace
