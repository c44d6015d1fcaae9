// The task sheet view on real documents, offscreen: created through the view class factory, its
// command table (and what the updates lock withholds), commands on selected rows with undo,
// expanding and collapsing, the summary row, typing a task into an empty row, double clicks, and
// the outline drag driven with QTest. Pictures of the sheet go to shots/.

#include "../../framework/RecordingTaskLauncher.h"
#include "TaskSheetFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "storage/IConfig.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/task/SheetViewRegistration.h"
#include "views/sheet/task/TaskSheetView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

using namespace kvt::test;

namespace {

constexpr int NameType = 0x0003;

class TaskSheetViewTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        registerSheetViews(CViewClassFactory::registry());
        createView();
    }
    void TearDown() override {
        setTaskDialogLauncher(nullptr);
        setUpdatesLockedFlag(false);
        view.reset();
        widget.reset();
        TaskSheetDocument::TearDown();
    }
    void createView() {
        view.reset();
        widget.reset();
        showTaskSheet(widget, view);
        ASSERT_TRUE(view);
        QCoreApplication::processEvents();
    }
    void openSheet(const QString &sql) {
        view.reset();
        widget.reset();
        openPlan(sql);
        createView();
    }

    QModelIndex cell(int taskNumber, int type) {
        const int column = view->taskModel()->columns().positionOf(type);
        return view->model()->index(view->taskProxyModel()->sourceToProxyRow(taskNumber), column);
    }
    // Selects the whole rows of the task numbers.
    void selectRows(std::initializer_list<int> numbers) {
        view->selectionModel()->clearSelection();
        for (int number : numbers)
            view->selectionModel()->select(cell(number, NameType),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool rowShown(int number) {
        return !view->verticalHeader()->isSectionHidden(view->taskProxyModel()->sourceToProxyRow(number));
    }
    // A double click as the user makes it: QTest sends only its second half to a widget.
    void doubleClick(const QPoint &at) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }
    // A mouse move without a button held (QTest only moves the cursor then).
    void hover(const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    void execute(const char *id) { view->execute(QString::fromLatin1(id), QVariant()); }
    bool acceptable(const char *id) { return view->isAcceptable(QString::fromLatin1(id)); }
    void saveShot(const QString &name) {
        QDir().mkpath(QStringLiteral("shots"));
        view->grab().save(QStringLiteral("shots/%1.png").arg(name));
    }

    std::shared_ptr<QWidget> widget;
    std::shared_ptr<CTaskSheetView> view;
};

TEST_F(TaskSheetViewTest, TheFactoryMakesATaskSheetOfTheDocument) {
    EXPECT_EQ(view->getViewClassId(), ViewId::TaskSheetView);
    EXPECT_TRUE(view->getCompanionViewId().isNull());
    EXPECT_TRUE(view->isKindOf(0));
    EXPECT_TRUE(view->isKindOf(1));
    EXPECT_EQ(view->model()->rowCount(), 12 + 500);
    EXPECT_EQ(cell(1, NameType).data().toString(), QStringLiteral("Design"));
    EXPECT_EQ(cell(4, NameType).data().toString(), QStringLiteral("Roof"));
    EXPECT_FALSE(rowShown(0));  // the project summary task is hidden by default
    EXPECT_TRUE(rowShown(3));
    EXPECT_FALSE(view->isEmptyRow(view->taskProxyModel()->sourceToProxyRow(1)));
    EXPECT_TRUE(view->isEmptyRow(view->taskProxyModel()->sourceToProxyRow(10)));  // the gap
    EXPECT_TRUE(view->isEmptyRow(view->taskProxyModel()->sourceToProxyRow(40)));
    saveShot(QStringLiteral("task-sheet"));
}

TEST_F(TaskSheetViewTest, CommandsAndWhatTheUpdatesLockWithholds) {
    const char *const editing[] = {CommandId::Insert_Rows, CommandId::Delete_Rows, CommandId::Insert_Project,
                                   CommandId::Outlining_Indent, CommandId::Outlining_Outdent,
                                   CommandId::current_date_percent, CommandId::Percent_0, CommandId::Percent_50,
                                   CommandId::Percent_100};
    const char *const always[] = {CommandId::Show_AllSubtasks, CommandId::Expand_Task, CommandId::Collaps_Task,
                                  CommandId::Show_Outline_Level_1, CommandId::Show_Outline_Level_9,
                                  CommandId::Edit_Link_Tasks, CommandId::Edit_Unlink_Tasks};
    const char *const dialogs[] = {CommandId::Task_Information, CommandId::show_Task_Notes, CommandId::Enter_Form,
                                   CommandId::Link_Form};
    for (const char *id : editing)
        EXPECT_TRUE(acceptable(id)) << id;
    for (const char *id : always)
        EXPECT_TRUE(acceptable(id)) << id;
    // The context menu: the base's cell commands, then the task commands.
    const QStringList menu = static_cast<CBaseTableView &>(*view).getContextMenuCommands();
    const QString separator = QString::fromLatin1(CommandId::Separator);
    EXPECT_EQ(menu.mid(6), (QStringList{separator, CommandId::Edit_Go_To, CommandId::Edit_Find, CommandId::Edit_Replace,
                                        separator, CommandId::Task_Information, CommandId::show_Task_Notes,
                                        separator, CommandId::Outlining_Outdent, CommandId::Outlining_Indent,
                                        separator, CommandId::Format_Column_Views}));
    // The dialogs and Go To are not part of the program yet.
    for (const char *id : dialogs)
        EXPECT_FALSE(acceptable(id)) << id;
    EXPECT_FALSE(acceptable(CommandId::Edit_Go_To));
    auto launcher = std::make_shared<CRecordingTaskLauncher>();
    setTaskDialogLauncher(launcher);
    for (const char *id : dialogs)
        EXPECT_TRUE(acceptable(id)) << id;

    setUpdatesLockedFlag(true);
    createView();
    for (const char *id : editing)
        EXPECT_FALSE(acceptable(id)) << id;
    for (const char *id : always)
        EXPECT_TRUE(acceptable(id)) << id;
}

TEST_F(TaskSheetViewTest, IndentOutdentAndDeleteOnTheSelectedRows) {
    openSheet(fiveTasksSql());
    selectRows({3, 4});
    EXPECT_EQ(view->selectedTaskNumbers(), (std::set<int>{3, 4}));
    execute(CommandId::Outlining_Indent);
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 4/2", "5 Task 5"}));
    selectRows({4});
    execute(CommandId::Outlining_Outdent);
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 4", "5 Task 5"}));
    undoStack().undo();
    undoStack().undo();
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3", "4 Task 4", "5 Task 5"}));

    selectRows({2, 4});
    execute(CommandId::Delete_Rows);
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 3", "3 Task 5"}));
    EXPECT_EQ(cell(2, NameType).data().toString(), QStringLiteral("Task 3"));
    EXPECT_TRUE(view->selectedTaskNumbers().empty() || !view->selectedTaskNumbers().count(4));
    undoStack().undo();
    EXPECT_EQ(cell(4, NameType).data().toString(), QStringLiteral("Task 4"));

    // Insert makes room above the first selected row.
    selectRows({2, 3});
    execute(CommandId::Insert_Rows);
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "4 Task 2", "5 Task 3", "6 Task 4", "7 Task 5"}));
    EXPECT_EQ(cell(2, NameType).data().toString(), QString());
    undoStack().undo();
    EXPECT_EQ(outline().size(), 5);
}

// The drop operations of the sheet, reached without a drag session.
class CDropProbe : public CTaskSheetView {
public:
    using CTaskSheetView::canDropData;
    using CTaskSheetView::dropData;
};

TEST_F(TaskSheetViewTest, ResourcesDroppedOnATaskRowAreAssignedInOneStep) {
    openSheet(fiveTasksSql());
    IScheduleEngine *engine = document->GetScheduleEngine();
    engine->addResource(-1);
    engine->addResource(-1);
    CDropProbe probe;
    probe.initView(nullptr, document.get());
    probe.resize(900, 600);
    probe.show();
    QCoreApplication::processEvents();
    const QModelIndex row3 = probe.model()->index(probe.taskProxyModel()->sourceToProxyRow(3), 1);
    const QPoint at = probe.visualRect(row3).center();

    // Every task of the plan starts unassigned; the two added resources are numbers 1 and 2.
    const qsizetype before3 = task(3)->GetAssignments().size(), before2 = task(2)->GetAssignments().size();
    CResourceDragMimeData drag(document.get());
    drag.setResourceNumbers({2, 1});
    QMimeData foreign;
    foreign.setData(QStringLiteral("kvt/resources"), QByteArray("\x00\x01"));
    EXPECT_FALSE(probe.canDropData(&foreign, at));
    probe.dropData(&foreign, at);
    EXPECT_EQ(task(3)->GetAssignments().size(), before3);
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(probe.canDropData(&drag, at));
    setUpdatesLockedFlag(false);
    ASSERT_TRUE(probe.canDropData(&drag, at));

    const int steps = undoStack().index();
    probe.dropData(&drag, at);
    EXPECT_EQ(undoStack().index(), steps + 1);
    // The two assignments replace the unassigned one.
    EXPECT_EQ(task(3)->GetAssignments().size(), 2);
    EXPECT_TRUE(task(3)->IsResourceAssigned(project().GetResourceByNumber(1)->GetID()));
    EXPECT_EQ(task(2)->GetAssignments().size(), before2);
    undoStack().undo();
    EXPECT_EQ(task(3)->GetAssignments().size(), before3);
}

TEST_F(TaskSheetViewTest, LinkAndUnlinkTheSelectedTasks) {
    openSheet(fiveTasksSql());
    selectRows({2, 3});
    execute(CommandId::Edit_Link_Tasks);
    ASSERT_EQ(project().GetTaskLinks().size(), 1);
    EXPECT_EQ(project().GetTaskLinks().first()->SuccessorID, task(3)->GetID());
    selectRows({3});
    execute(CommandId::Edit_Unlink_Tasks);
    EXPECT_TRUE(project().GetTaskLinks().isEmpty());
    undoStack().undo();
    EXPECT_EQ(project().GetTaskLinks().size(), 1);
    // One whole row is several cells but one task: the link edit refuses it.
    EXPECT_THROW(execute(CommandId::Edit_Link_Tasks), std::logic_error);
}

TEST_F(TaskSheetViewTest, CollapseExpandOutlineLevelsAndTheSummaryRow) {
    selectRows({3});  // a leaf: collapses its parent "Build"
    execute(CommandId::Collaps_Task);
    EXPECT_FALSE(task(2)->IsExpanded());
    EXPECT_FALSE(rowShown(3));
    EXPECT_FALSE(rowShown(4));
    EXPECT_TRUE(rowShown(2));
    selectRows({2});
    execute(CommandId::Expand_Task);
    EXPECT_TRUE(rowShown(3));
    execute(CommandId::Collaps_Task);
    execute(CommandId::Show_Outline_Level_2);  // level 2: the summary tasks at the top level
    EXPECT_TRUE(task(2)->IsExpanded());
    EXPECT_TRUE(rowShown(4));

    document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), true);
    EXPECT_TRUE(rowShown(0));
    document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), false);
    EXPECT_FALSE(rowShown(0));
}

TEST_F(TaskSheetViewTest, ATaskTypedIntoAnEmptyRowAndDoubleClicks) {
    auto launcher = std::make_shared<CRecordingTaskLauncher>();
    setTaskDialogLauncher(launcher);
    const QModelIndex blank = cell(13, NameType);
    view->setCurrentIndex(blank);
    view->edit(blank);
    QWidget *editor = view->indexWidget(blank);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Paint"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    QCoreApplication::processEvents();  // the sheet writes the cell on the next turn
    ASSERT_NE(task(13), nullptr);
    EXPECT_EQ(task(13)->GetName(), QStringLiteral("Paint"));
    saveShot(QStringLiteral("task-sheet-typed"));

    const QRect blankRow = view->visualRect(cell(20, NameType));
    doubleClick(blankRow.center());
    EXPECT_TRUE(launcher->opened.isEmpty());
    const QRect firstRow = view->visualRect(cell(1, NameType));
    doubleClick(firstRow.center());
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("information 1")});
}

class OutlineDrag : public TaskSheetViewTest {
protected:
    // The left end of the name of the task's row, in viewport coordinates.
    QPoint handleOf(int number) {
        const QRect handle = view->outlineHandleRect(cell(number, NameType));
        EXPECT_FALSE(handle.isEmpty());
        return QPoint(handle.left() + 3, handle.center().y());
    }
    // Presses on the handle of the task, moves by the steps and releases where it ends.
    void drag(int number, std::initializer_list<int> dxs) {
        QPoint at = handleOf(number);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        for (int dx : dxs) {
            at.rx() += dx;
            QTest::mouseMove(view->viewport(), at);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(OutlineDrag, ANameDraggedRightBecomesASubtaskOfTheSiblingAboveOnTheNextTurn) {
    const int steps = undoStack().count();
    QPoint at = handleOf(6);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(view->outlineDrag(), nullptr);
    // Tasks 6, 5 (top), 4, 3 (under "Build"), 2, 1 (top), then the sibling above one level deeper.
    const auto &candidates = view->outlineDrag()->candidates;
    ASSERT_EQ(candidates.size(), 7u);
    EXPECT_EQ(candidates.back().parent, task(5)->GetID());
    EXPECT_EQ(candidates.back().x, candidates.front().x + 20);
    at.rx() += 25;
    QTest::mouseMove(view->viewport(), at);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(view->viewport(), at + QPoint(1, 0));
    saveShot(QStringLiteral("outline-drag"));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view->outlineDrag(), nullptr);
    EXPECT_EQ(task(6)->GetParentID(), CTask::ProjectSummaryTaskID);  // not before the next turn
    QCoreApplication::processEvents();
    EXPECT_EQ(task(6)->GetParentID(), task(5)->GetID());
    EXPECT_EQ(undoStack().count(), steps + 1);
    undoStack().undo();
    EXPECT_EQ(task(6)->GetParentID(), CTask::ProjectSummaryTaskID);

    // Dragged to the level of "Wall": a subtask of "Build".
    const int level2 = view->outlineHandleRect(cell(3, NameType)).left();
    drag(6, {level2 - handleOf(6).x() + 1});
    QCoreApplication::processEvents();
    EXPECT_EQ(task(6)->GetParentID(), task(2)->GetID());
}

TEST_F(OutlineDrag, JitterOwnLevelTheFirstTaskAndTheLockChangeNothing) {
    const int steps = undoStack().count();
    drag(6, {1});  // below the drag distance
    drag(6, {3, 3, -6});  // back at its own level
    QCoreApplication::processEvents();
    EXPECT_EQ(undoStack().count(), steps);

    // The first task offers only its own level.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, handleOf(1));
    ASSERT_NE(view->outlineDrag(), nullptr);
    EXPECT_EQ(view->outlineDrag()->candidates.size(), 1u);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, handleOf(1));

    // Right of the handle: a plain cell press.
    const QRect name = view->visualRect(cell(6, NameType));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(name.right() - 5, name.center().y()));
    EXPECT_EQ(view->outlineDrag(), nullptr);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(name.right() - 5, name.center().y()));

    hover(handleOf(6));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeHorCursor);
    hover(QPoint(name.right() - 5, name.center().y()));
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::SizeHorCursor);
    setUpdatesLockedFlag(true);
    hover(handleOf(6));
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::SizeHorCursor);
    drag(6, {25});
    QCoreApplication::processEvents();
    EXPECT_EQ(undoStack().count(), steps);
}

}  // namespace

TEST_F(TaskSheetViewTest, AFieldEditRefreshesItsRowOnlyUnlessTheSheetIsSorted) {
    struct Notices {
        QList<std::pair<int, int>> changedRows;  // first and last row of each dataChanged
        int layouts = 0;
    };
    auto record = [this](Notices &notices) {
        QObject::connect(view->model(), &QAbstractItemModel::dataChanged, view.get(),
                         [&notices](const QModelIndex &from, const QModelIndex &to) {
                             notices.changedRows.append({from.row(), to.row()});
                         });
        QObject::connect(view->model(), &QAbstractItemModel::layoutChanged, view.get(), [&notices] { ++notices.layouts; });
    };
    IScheduleEngine *engine = document->GetScheduleEngine();
    Notices plain;
    record(plain);
    engine->editTaskName(task(4)->GetID(), QStringLiteral("Flat roof"));
    QCoreApplication::processEvents();
    const int row = view->taskProxyModel()->sourceToProxyRow(4);
    EXPECT_EQ(plain.changedRows, (QList<std::pair<int, int>>{{row, row}}));
    EXPECT_EQ(plain.layouts, 0);
    EXPECT_EQ(cell(4, NameType).data().toString(), QStringLiteral("Flat roof"));
    QObject::disconnect(view->model(), nullptr, view.get(), nullptr);

    // A sorted sheet may have to move the row: everything is refreshed and ordered again.
    view->taskProxyModel()->sort(view->taskModel()->columns().positionOf(NameType));
    Notices sorted;
    record(sorted);
    engine->editTaskName(task(4)->GetID(), QStringLiteral("Attic"));
    QCoreApplication::processEvents();
    EXPECT_GT(sorted.layouts, 0);
    EXPECT_EQ(sorted.changedRows.size(), 1);
    EXPECT_EQ(sorted.changedRows.value(0).second, view->model()->rowCount() - 1);
    QObject::disconnect(view->model(), nullptr, view.get(), nullptr);
}
