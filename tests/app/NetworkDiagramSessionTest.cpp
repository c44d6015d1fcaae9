// The network diagram on the real main window: a plan typed and linked in the sheet, then the
// tool box's Network Diagram button: one box per task on the layout's grid, a connector per link,
// Go To selecting a box, the zoom pair, and a task typed afterwards rebuilding the diagram; the
// context menu with and without the updates lock, the selection shared with the task sheet, Insert
// undone with Ctrl+Z, and the view state saved with the plan, read back with the SQLite C API and
// shown again after reopening; a box's cell edited in place.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "storage/GlobalConfig.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/INetworkTaskItemModelTemplate.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/SceneNeedleEx.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ToolButtonEx.h"

#include "storage/KVTStreamFile.h"
#include "ui/MainFrame.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <sqlite3.h>

#include <cstring>
#include <optional>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// The scroll bar option as it was before a test changed it, set again when the test ends.
struct ScrollBarOptionKept {
    const QVariant value = CGlobalConfig::instance().GetProperty(QStringLiteral("@show_scroll_bars"), true);
    ~ScrollBarOptionKept() { CGlobalConfig::instance().SetProperty(QStringLiteral("@show_scroll_bars"), value); }
};

class NetworkDiagramSession : public ::testing::Test {
protected:
    void trigger(const char *action) { ASSERT_TRUE(session.trigger(action)); }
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

    // A new plan with Survey, Permits and Build typed into the sheet.
    void typeSurveyPermitsBuild() {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        int row = 1;
        for (const char *task : {"Survey", "Permits", "Build"})
            session.typeInto(row++, name, QString::fromLatin1(task));
    }

    // Tools > Options with "Show scroll bars" set as given, closed with OK.
    void setScrollBarsOption(bool shown) {
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [poll, shown] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chxShowScrollBars"));
            if (box && box->isChecked() != shown)
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (buttons && buttons->button(QDialogButtonBox::Ok))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start();
        ASSERT_TRUE(session.trigger("action_Tools_Options"));
        PlanSession::settle();
    }
    PlanSession session;
};

TEST_F(NetworkDiagramSession, ToolBoxButtonOpensTheDiagramLaidOutFromThePlan) {
    typeSurveyPermitsBuild();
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

// A box's cells edited in place: the first click selects the box and brings the cell table onto
// it, a click on a cell makes it current and one more opens its editor; the scene leaves the mouse
// and keys to the editor until it closes. The typed name is one undo step and shows in the sheet.
TEST_F(NetworkDiagramSession, ASecondClickOnACellEditsItInPlace) {
    typeSurveyPermitsBuild();
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    openDiagram();
    CNetWorkTaskSceneEx *scene = diagram()->scene();
    QGraphicsView *view = diagram()->graphicsView();
    clickBox(2);
    CNetworkBoxTable *cells = scene->boxTable();
    ASSERT_EQ(cells->box(), scene->findItemByNumber(2));
    // The top cell shows the name.
    CBaseNetworkGraphTaskItem *box = scene->findItemByNumber(2);
    const CBaseNetworkGraphTaskItem::Cell &top = box->cells().front();
    ASSERT_EQ(top.row, 0);
    EXPECT_TRUE(cells->model()->data(cells->model()->index(0, 0), Qt::DisplayRole).toString().endsWith("Permits"));
    const QPoint nameCell = view->mapFromScene(box->pos() + box->tableRect().topLeft() + QRectF(top.rect).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    PlanSession::settle();
    EXPECT_FALSE(scene->isInplaceEditing());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    auto *delegate = dynamic_cast<CBaseDelegate *>(cells->delegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->currentEditor() != nullptr; }, 3000));
    EXPECT_TRUE(scene->isInplaceEditing());
    const int steps = session.undoStack().count();
    QWidget *editor = delegate->currentEditor();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Pour"));
    QTest::keyClick(editor, Qt::Key_Return);
    PlanSession::settle();
    EXPECT_FALSE(scene->isInplaceEditing());
    EXPECT_EQ(delegate->currentEditor(), nullptr);
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Pour"));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_TRUE(cells->model()->data(cells->model()->index(0, 0), Qt::DisplayRole).toString().endsWith("Pour"));
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Permits"));
    // Another box clicked takes the table along.
    clickBox(3);
    ASSERT_EQ(scene->selection().size(), 1u);
    EXPECT_EQ(cells->box(), scene->findItemByNumber(3));
    openGantt();
    EXPECT_EQ(session.sheetRows(), session.planRows());
}

namespace {

constexpr int kFinishField = 23;

// The point of the box's cell that shows the field, in the diagram's viewport; none when the box
// has no such cell.
std::optional<QPoint> cellPoint(CNetworkTaskView &diagram, int number, int field) {
    CBaseNetworkGraphTaskItem *box = diagram.scene()->findItemByNumber(number);
    if (!box || !box->itemTemplate())
        return std::nullopt;
    QGraphicsView *view = diagram.graphicsView();
    for (const CBaseNetworkGraphTaskItem::Cell &cell : box->cells())
        if (box->itemTemplate()->cellField(cell.row, cell.column) == field) {
            const QPointF inside = box->pos() + box->tableRect().topLeft() + QRectF(cell.rect).center();
            view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
            return view->mapFromScene(inside);
        }
    return std::nullopt;
}

// The text of the box table's cell that shows the field.
QString boxCellText(CNetworkTaskView &diagram, int field) {
    CNetworkBoxTable *table = diagram.scene()->boxTable();
    CBaseNetworkGraphTaskItem *box = table ? table->box() : nullptr;
    if (!box || !box->itemTemplate())
        return QStringLiteral("<no box>");
    for (const CBaseNetworkGraphTaskItem::Cell &cell : box->cells())
        if (box->itemTemplate()->cellField(cell.row, cell.column) == field)
            return table->model()->data(table->model()->index(cell.row, cell.column), Qt::DisplayRole).toString();
    return QStringLiteral("<no cell>");
}

}  // namespace

// A duration typed into a box's Duration cell schedules the task as the same text typed into the
// sheet does: the finish moves at once in the box, the sheet, the chart and a fresh load.
TEST_F(NetworkDiagramSession, ADurationTypedIntoABoxMovesTheFinishAtOnce) {
    typeSurveyPermitsBuild();
    const QString path = session.dir.file(QStringLiteral("box.kvt"));
    // The same edit typed into the sheet, for Build: what the box must do for Permits.
    session.typeInto(3, session.columnOf(ColumnType::Duration), QStringLiteral("3d"));
    const QDateTime sheetFinish = session.task(3)->GetFinish();
    ASSERT_EQ(session.task(3)->GetDuration(), Duration(3 * 8 * 3600));
    ASSERT_EQ(session.task(2)->GetStart(), session.task(3)->GetStart());
    const QDateTime finishBefore = session.task(2)->GetFinish();
    ASSERT_NE(finishBefore, sheetFinish);

    openDiagram();
    clickBox(2);
    const std::optional<QPoint> durationCell = cellPoint(*diagram(), 2, ColumnType::Duration);
    ASSERT_TRUE(durationCell.has_value());
    const QString boxFinishBefore = boxCellText(*diagram(), kFinishField);
    QGraphicsView *view = diagram()->graphicsView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, *durationCell);
    PlanSession::settle();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, *durationCell);
    auto *delegate = dynamic_cast<CBaseDelegate *>(diagram()->scene()->boxTable()->delegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->currentEditor() != nullptr; }, 3000));
    const int steps = session.undoStack().index();
    QWidget *editor = delegate->currentEditor();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("3d"));
    QTest::keyClick(editor, Qt::Key_Return);
    PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(session.task(2)->GetDuration(), Duration(3 * 8 * 3600));
    EXPECT_EQ(session.task(2)->GetFinish(), sheetFinish) << "as the sheet's edit of Build";
    // The box shows the new finish, the one the box of Build shows.
    clickBox(2);
    const QString boxFinish = boxCellText(*diagram(), kFinishField);
    EXPECT_NE(boxFinish, boxFinishBefore);
    clickBox(3);
    EXPECT_EQ(boxCellText(*diagram(), kFinishField), boxFinish);

    openGantt();
    EXPECT_EQ(session.sheetRows(), session.planRows());
    EXPECT_EQ(sheetText(session, 2, kFinishField), sheetText(session, 3, kFinishField));
    EXPECT_EQ(session.savedCopyDisagreement(path), "");
    // One Ctrl+Z takes the edit back.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);  // the view switch
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.task(2)->GetFinish(), finishBefore);
    EXPECT_EQ(session.sheetRows(), session.planRows());
}

// A drag from a box to empty space adds a task linked from the box's task: one user action, so
// one undo step "Add Task" that Ctrl+Z takes back whole (no unnamed, unlinked task is left) and
// Ctrl+Shift+Z brings back whole, link included.
TEST_F(NetworkDiagramSession, ADragFromABoxToEmptySpaceIsOneUndoStep) {
    typeSurveyPermitsBuild();
    openDiagram();
    const QStringList plan = PlanSession::planText(session.project());
    const int steps = session.undoStack().index();
    QGraphicsView *view = diagram()->graphicsView();
    const QPoint from = boxPoint(1);
    // Empty space below the boxes.
    const QPoint to = view->mapFromScene(QPointF(diagram()->scene()->itemsBoundingRect().left() + 40,
                                                 diagram()->scene()->itemsBoundingRect().bottom() + 80));
    ASSERT_TRUE(view->viewport()->rect().contains(to));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(150);
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = from + (to - from) * step / 5;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    PlanSession::settle();
    ASSERT_EQ(session.project().GetLastTaskNumber(), 4);
    ITask *added = session.task(2);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->GetPredecessors().size(), 1u);
    const QStringList linked = PlanSession::planText(session.project());
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Add Task"));

    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PlanSession::planText(session.project()), plan);
    EXPECT_EQ(session.undoStack().index(), steps);
    session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(PlanSession::planText(session.project()), linked);
    openGantt();
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("dragged.kvt"))), "");
}

// A task added by a drag on empty space of the descriptive diagram starts on the plan's start, as
// a task typed into the sheet does, whatever today is.
TEST_F(NetworkDiagramSession, ATaskDrawnInTheDescriptiveDiagramStartsOnThePlansStart) {
    // A plan of 2031, far from today.
    const QString xml = session.dir.file(QStringLiteral("later.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Later</Name>\n"
                                      "<StartDate>2031-01-06T08:00:00</StartDate>\n<Tasks>\n");
        for (int t = 1; t <= 3; ++t)
            text += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Step %1</Name><OutlineNumber>%1</OutlineNumber>"
                                   "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                                   "<Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>\n")
                        .arg(t);
        file.write((text + QStringLiteral("</Tasks>\n</Project>\n")).toUtf8());
    }
    ASSERT_TRUE(session.openImportedPlan(xml));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    const QDateTime planStart = session.task(1)->GetStart();
    ASSERT_EQ(planStart.date(), QDate(2031, 1, 6));
    CTasksViewWithMultiSel::setClock([planStart] { return planStart.addDays(45); });
    QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::DescriptiveNetworkTaskView);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
    auto *descriptive = session.child()->findChild<CDescriptiveNetworkTaskView *>();
    ASSERT_NE(descriptive, nullptr);
    ASSERT_TRUE(descriptive->isVisible());
    QGraphicsView *view = descriptive->graphicsView();
    // Empty space below the boxes.
    const QRectF boxes = descriptive->scene()->itemsBoundingRect();
    const QPoint from = view->mapFromScene(QPointF(boxes.left() + 20, boxes.bottom() + 60));
    ASSERT_TRUE(view->viewport()->rect().contains(from + QPoint(80, 40)));
    const int steps = session.undoStack().index();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20 * step, 10 * step)),
                         QPointF(view->viewport()->mapToGlobal(from + QPoint(20 * step, 10 * step))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 40));
    PlanSession::settle();
    CTasksViewWithMultiSel::setClock({});
    ASSERT_EQ(session.project().GetLastTaskNumber(), 4);
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    ITask *drawn = session.task(4);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetStart(), planStart);
    openGantt();
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("drawn.kvt"))), "");
}

// Tools > Options without scroll bars: both network diagrams, the one shown and the one opened
// afterwards, show none; with them again, both show them as needed.
TEST_F(NetworkDiagramSession, BothDiagramsFollowTheScrollBarOption) {
    const QString option = QStringLiteral("@show_scroll_bars");
    const ScrollBarOptionKept kept;
    typeSurveyPermitsBuild();
    openDiagram();
    auto policies = [](CNetworkTaskView *shown) {
        QGraphicsView *view = shown->graphicsView();
        return std::pair{view->horizontalScrollBarPolicy(), view->verticalScrollBarPolicy()};
    };
    const auto off = std::pair{Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff};
    const auto asNeeded = std::pair{Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
    const QPointer<CNetworkTaskView> network = diagram();
    EXPECT_EQ(policies(network), asNeeded);

    setScrollBarsOption(false);
    EXPECT_FALSE(CGlobalConfig::instance().GetProperty(option, true).toBool());
    EXPECT_EQ(policies(network), off);
    // Zoomed in far enough to need them, still none.
    for (int i = 0; i < 4; ++i)
        trigger("action_Zoom_In");
    EXPECT_FALSE(network->graphicsView()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(network->graphicsView()->verticalScrollBar()->isVisible());
    QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::DescriptiveNetworkTaskView);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
    auto *descriptive = session.child()->findChild<CDescriptiveNetworkTaskView *>();
    ASSERT_NE(descriptive, nullptr);
    EXPECT_EQ(policies(descriptive), off);

    setScrollBarsOption(true);
    EXPECT_EQ(policies(descriptive), asNeeded);
    if (network)
        EXPECT_EQ(policies(network), asNeeded);
}

// The option turned off while another view is shown: the diagram drawn before loses its scroll
// bars when it is shown again, and its zoom commands stay available.
TEST_F(NetworkDiagramSession, ADiagramDrawnBeforeTakesTheScrollBarOptionWhenShownAgain) {
    const ScrollBarOptionKept kept;
    // Six tasks in a chain: one row of boxes wider than the window, as high as it.
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    for (int row = 1; row <= 6; ++row)
        session.typeInto(row, name, QStringLiteral("Step %1").arg(row));
    session.clickRowHeader(1);
    session.clickRowHeader(6, Qt::ShiftModifier);
    trigger("action_Edit_Link_Tasks");
    openDiagram();
    const QPointer<CNetworkTaskView> network = diagram();
    QScrollBar *across = network->graphicsView()->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible()) << "six columns of boxes are wider than the window";
    // A new plan's diagram opens at its first column, with its zoom commands available.
    EXPECT_EQ(across->value(), across->minimum());
    EXPECT_TRUE(session.action("action_Zoom_In")->isEnabled());

    QToolButtonEx *sheet = session.window().ui().toolBox->viewButton(ViewId::ResourceSheetView);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet, Qt::LeftButton);
    PlanSession::settle();
    setScrollBarsOption(false);
    openDiagram();
    ASSERT_EQ(diagram(), network.data());
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(network->graphicsView()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(session.action("action_Zoom_In")->isEnabled());
    EXPECT_TRUE(session.action("action_Zoom_Out")->isEnabled());
}
