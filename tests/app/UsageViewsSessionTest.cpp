// The task usage and resource usage views in the real main window: a project XML plan with
// time-phased work saved as a project file and opened, each group opened with the tool box's
// button, their rows against the plan, the detail rows shown and hidden as undo steps and kept
// after saving and reopening, zoom, scrolling past either end, go to a date, selections that
// follow each other, typing into the blank rows and collapsing rows; Go To, Task Information and
// Resource Information with the program's dialogs; overtime typed for one assignment.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"
#include "tests/print/PrintFakes.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "print/PrintableObjRender.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "ui/TimeScale.h"
#include "ui/ViewIds.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/DetailSectionsBlob.h"
#include "views/timephased/ModelSection.h"
#include "views/timephased/ResourceUsageModel.h"
#include "views/timephased/ResourceUsageView.h"
#include "views/timephased/TaskUsageModel.h"
#include "views/timephased/TaskUsageView.h"
#include "views/timephased/UsageTimesViewVHeader.h"
#include "views/timephased/UsageTimesViews.h"
#include "views/timephased/UsageViewGroups.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>

using namespace kvt::test;

namespace {

const QString kUsagePlan = QStringLiteral("/mspdi/mspditimephased.xml");

void importUsagePlan(const QString &path, const QString &saved) {
    auto imported = CHeapComObject<CBaseDocument>::Create();
    imported->Initialize();
    imported->Open(QString());
    IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(path);
    PlanSession::settle();
    imported->Save(saved);
}

// The group the tool box's button opened; null when it did not come up.
CViewGroup *openUsageGroup(PlanSession &session, const QUuid &id) {
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    QToolButtonEx *button = box ? box->viewButton(id) : nullptr;
    if (!button)
        return nullptr;
    button->click();
    PlanSession::settle();
    auto *group = session.child() ? dynamic_cast<CViewGroup *>(session.child()->activeView()) : nullptr;
    if (group)
        group->grab();
    PlanSession::settle();
    return group;
}

template <class Sheet, class Grid>
struct UsageViewPair {
    Sheet *sheet = nullptr;
    Grid *grid = nullptr;
    bool ok() const { return sheet && grid; }
};

template <class Sheet, class Grid>
UsageViewPair<Sheet, Grid> usageHalves(CViewGroup *group) {
    if (!group)
        return {};
    return {dynamic_cast<Sheet *>(group->firstView()), dynamic_cast<Grid *>(group->secondView())};
}

// The task usage rows the plan makes: each task, then its real resources' assignments.
std::vector<std::pair<int, DBOID>> expectedTaskUsageRows(IProject &project) {
    std::vector<std::pair<int, DBOID>> rows;
    for (ITask *task : project.GetTasks()) {
        rows.emplace_back(UsageTaskRow, task->GetID());
        for (IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResourceID().value() != 1)
                rows.emplace_back(UsageAssignmentRow, assignment->GetID());
    }
    return rows;
}

std::vector<std::pair<int, DBOID>> usageSheetRows(CBaseUsageView &sheet, int listed) {
    std::vector<std::pair<int, DBOID>> rows;
    for (int row = 0; row < listed; ++row)
        rows.emplace_back(sheet.rowKind(row), sheet.rowObjectId(row));
    return rows;
}

// Clicks the detail menu's entry of a kind, as the user does from the row header's menu.
void toggleUsageDetail(CUsageTimesViewVHeader &header, int kind) {
    QAction *action = header.actionOfKind(kind);
    ASSERT_NE(action, nullptr);
    action->trigger();
    PlanSession::settle();
}

QByteArray storedUsageDetails(IDocument &document, const QUuid &id) {
    CSqlQueryPtr query = document.GetStorage()->GetQuery(
        QStringLiteral("SELECT Vertical_Header FROM View_Settings WHERE View_ID = :View_ID;"));
    query->bindValue(QStringLiteral(":View_ID"), id.toString());
    if (!query->exec() || !query->next())
        return {};
    return query->value(0).toByteArray();
}

std::string boxTexts(PlanSession &session) {
    QStringList texts;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        texts << box.text + QLatin1Char(' ') + box.detailedText;
    return texts.join(QLatin1Char('\n')).toStdString();
}

int firstUsageBlankRow(CBaseUsageView &sheet, int listed) {
    int row = listed;
    while (row < sheet.rowCount() && sheet.isRowHidden(row))
        ++row;
    return row;
}

}  // namespace

TEST(UsageViewsSession, TaskUsageRowsDetailsZoomAndScrolling) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    const int stepsBefore = session.undoStack().count();
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CTaskUsageView &sheet = *views.sheet;
    CTaskUsageTimesView &grid = *views.grid;
    // Opening the view changes nothing in the plan: the one step is the window's view switch.
    EXPECT_EQ(session.undoStack().count(), stepsBefore + 1);
    EXPECT_TRUE(session.undoStack().undoText().startsWith(QStringLiteral("View apply")))
        << session.undoStack().undoText().toStdString();
    CTaskUsageModel &model = *sheet.taskUsageModel();

    // Rows: every task with its assignment rows, the project summary task's row hidden, and at
    // least 500 blank rows below.
    const auto expected = expectedTaskUsageRows(session.project());
    EXPECT_EQ(usageSheetRows(sheet, model.listedRowCount()), expected);
    EXPECT_GE(sheet.rowCount(), model.listedRowCount() + 500);
    EXPECT_TRUE(sheet.isRowHidden(0));
    EXPECT_EQ(model.columns().columnTypes().size(), 48);
    EXPECT_EQ(model.columns().activeTableName(), QStringLiteral("Entry"));
    EXPECT_EQ(sheet.horizontalHeader()->height(), 33);
    EXPECT_EQ(grid.horizontalHeader()->height(), 33);
    EXPECT_EQ(grid.verticalHeader()->width(), 120);
    EXPECT_EQ(grid.horizontalHeader()->defaultSectionSize(), 65);
    EXPECT_EQ(sheet.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The grid's row header names the two shown kinds of each sheet row; rows are 50 px high.
    CBaseUsageTimesModel &times = *grid.usageModel();
    EXPECT_EQ(times.headerData(2, Qt::Vertical).toString(), QStringLiteral("Work"));
    EXPECT_EQ(times.headerData(3, Qt::Vertical).toString(), QStringLiteral("Act. Work"));
    EXPECT_EQ(times.rowCount(), sheet.rowCount() * 2);
    EXPECT_EQ(sheet.rowHeight(1, true), 50);
    EXPECT_EQ(grid.rowHeight(2), 25);
    EXPECT_TRUE(grid.isRowHidden(0) && grid.isRowHidden(1));  // the hidden summary row's band

    // Hide Act. Work: rows of 25, one undo step; undo brings 50 back; the last kind stays.
    CUsageTimesViewVHeader &header = *grid.detailHeader();
    const int steps = session.undoStack().count();
    toggleUsageDetail(header, ActualWorkSection);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Hide Detail"));
    EXPECT_EQ(sheet.rowHeight(1, true), 25);
    EXPECT_EQ(times.rowCount(), sheet.rowCount());
    EXPECT_FALSE(header.actionOfKind(WorkSection)->isEnabled());
    header.setSectionShown(false, WorkSection);
    EXPECT_EQ(header.shownCount(), 1);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(sheet.rowHeight(1, true), 50);
    EXPECT_TRUE(header.actionOfKind(WorkSection)->isEnabled());
    session.undoStack().redo();
    PlanSession::settle();
    toggleUsageDetail(header, CostSection);
    EXPECT_EQ(sheet.rowHeight(1, true), 50);
    EXPECT_EQ(times.headerData(3, Qt::Vertical).toString(), QStringLiteral("Cost"));

    // Zoom: the sheet's Zoom In shows shorter periods, Zoom Out longer ones; both stop at the ends.
    EXPECT_EQ(times.timeUnit(), TimeScaleStep::Day);
    sheet.execute(QStringLiteral("{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}"), QVariant());
    EXPECT_EQ(times.timeUnit(), TimeScaleStep::Hour);
    sheet.execute(QStringLiteral("{D37AEAD3-CD41-4687-9E9A-52A98EE0674F}"), QVariant());
    sheet.execute(QStringLiteral("{D37AEAD3-CD41-4687-9E9A-52A98EE0674F}"), QVariant());
    EXPECT_EQ(times.timeUnit(), TimeScaleStep::Week);
    for (int i = 0; i < 10; ++i)
        grid.ZoomIn();
    EXPECT_EQ(times.timeUnit(), TimeScaleStep::Year);
    for (int i = 0; i < 10; ++i)
        grid.ZoomOut();
    EXPECT_EQ(times.timeUnit(), TimeScaleStep::Minute);

    // Ctrl+wheel zooms the grid (up: zoom in, shorter periods).
    {
        times.setTimeUnit(TimeScaleStep::Day);
        const QPoint at(10, 10);
        QWheelEvent up(QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &up);
        EXPECT_EQ(times.timeUnit(), TimeScaleStep::Hour);
        QWheelEvent down(QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &down);
        EXPECT_EQ(times.timeUnit(), TimeScaleStep::Day);
    }

    // Go to a date puts the column holding it at the left edge, in days, weeks and months.
    const QDate target = session.project().GetTask(DBOID(1))->GetStart().date().addDays(17);
    for (int unit : {TimeScaleStep::Day, TimeScaleStep::Week, TimeScaleStep::Month}) {
        times.setTimeUnit(unit);
        grid.OnGoToDate(target);
        PlanSession::settle();
        const int column = grid.horizontalScrollBar()->value();
        EXPECT_LE(times.columnStart(column).date(), target) << unit;
        EXPECT_GT(times.columnStart(column + 1).date(), target) << unit;
        EXPECT_EQ(grid.columnAt(0), column) << unit;
    }
    // Scroll To Task brings the selected task's start to the left edge.
    {
        times.setTimeUnit(TimeScaleStep::Day);
        const int row = 3;  // Task 2: the summary row, Task 1 and its resource come first
        ASSERT_EQ(model.rowKind(row), UsageTaskRow);
        sheet.selectionModel()->select(model.index(row, 1), QItemSelectionModel::ClearAndSelect);
        sheet.execute(QStringLiteral("{2162B91C-25D8-4127-BCE7-5E0BA288A1D9}"), QVariant());
        const QDate start = session.project().GetTask(model.rowObjectId(row))->GetStart().date();
        EXPECT_EQ(times.columnStart(grid.horizontalScrollBar()->value()).date(), start);
    }

    // A date before the first column restarts the grid there.
    const QDate before = times.columnStart(0).date().addYears(-1);
    times.setTimeUnit(TimeScaleStep::Day);
    grid.OnGoToDate(before);
    EXPECT_EQ(times.columnStart(0).date(), before);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);

    // Scrolling past either end adds a column; in front the start moves a period back.
    const int columns = times.columnCount();
    grid.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(times.columnCount(), columns + 1);
    EXPECT_EQ(times.columnStart(0).date(), before.addDays(-1));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    grid.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(times.columnCount(), columns + 2);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());

    // Scrolling the grid scrolls the sheet by whole rows.
    grid.verticalScrollBar()->setValue(6);
    EXPECT_EQ(sheet.verticalScrollBar()->value(), 3);
    sheet.verticalScrollBar()->setValue(1);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 2);

    // A PDF printout: the sheet's pages, then the grid's periods beside the same rows.
    {
        times.setTimeUnit(TimeScaleStep::Week);
        grid.OnGoToDate(session.project().GetTask(DBOID(1))->GetStart().date());
        FakePrintUi ui;
        IPrintUi::setInstance(&ui);
        auto *group = dynamic_cast<IPrintable *>(session.child()->activeView());
        ASSERT_NE(group, nullptr);
        // The window's print commands offer the group as a printable view.
        EXPECT_TRUE(dynamic_cast<IView *>(session.child()->activeView())->isKindOf(PrintableViewKind));
        CPrintableObjRender render(group, QStringLiteral("Task Usage"));
        render.setPrinter(QPrinterInfo());
        const QString pdf = session.dir.file(QStringLiteral("usage.pdf"));
        render.printer()->setOutputFileName(pdf);
        ASSERT_TRUE(render.isPrintable());
        render.exportToPdf();
        IPrintUi::setInstance(nullptr);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.warnings.join('\n').toStdString();
        EXPECT_GT(sheet.sheetPagesAcross(), 0);
        // The sheet's last page across leaves room for the first weeks: they share it.
        EXPECT_TRUE(sheet.gridSharesLastSheetPage());
        EXPECT_GT(sheet.horizontalPageCount(), sheet.sheetPagesAcross() - (sheet.gridSharesLastSheetPage() ? 1 : 0));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            ASSERT_TRUE(text.waitForFinished(60000));
            const QString printed = QString::fromUtf8(text.readAllStandardOutput());
            EXPECT_TRUE(printed.contains(QStringLiteral("Cost"))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("Task 1"))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(times.columnLabel(0).section(QLatin1Char('\n'), -1)))
                << printed.toStdString();
        }
    }

    // Saved and reopened, the detail choice comes back; the stored blob has the offered kinds.
    session.child()->saveTo(saved);
    const QByteArray blob = storedUsageDetails(*session.child()->document(), ViewId::TaskUsageTimesView);
    const DetailSections expectedSections{{0, true}, {1, false}, {2, false}, {4, true},
                                          {5, false}, {10, false}, {9, false}};
    EXPECT_EQ(blob, writeDetailSections(expectedSections));
    EXPECT_EQ(blob.toHex(), QByteArray("00000007"
                                       "0000000001" "0000000100" "0000000200" "0000000401"
                                       "0000000500" "0000000a00" "0000000900"));
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST(UsageViewsSession, DetailChoiceKeptAfterReopening) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    TempDir dir;
    const QString saved = dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    const DetailSections expectedSections{{0, false}, {1, true}, {2, true}, {4, false},
                                          {5, false}, {10, false}, {9, false}};
    {
        PlanSession session;
        ASSERT_TRUE(session.openPlan(saved));
        auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
        ASSERT_TRUE(views.ok());
        toggleUsageDetail(*views.grid->detailHeader(), CumulativeWorkSection);
        toggleUsageDetail(*views.grid->detailHeader(), WorkSection);
        ASSERT_TRUE(session.child()->saveTo(saved));
    }
    PlanSession reopened;
    reopened.openPlan(saved);  // the plan opens in the view it was saved in, not the Gantt view
    auto again = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(reopened, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.grid->detailHeader()->sections(), expectedSections);
    EXPECT_EQ(again.sheet->rowHeight(1, true), 50);
    EXPECT_EQ(again.grid->usageModel()->headerData(2, Qt::Vertical).toString(), QStringLiteral("Act. Work"));
    EXPECT_EQ(again.grid->usageModel()->headerData(3, Qt::Vertical).toString(), QStringLiteral("Cum. Work"));
    EXPECT_FALSE(again.grid->detailHeader()->actionOfKind(WorkSection)->isChecked());
}

TEST(UsageViewsSession, TaskUsageBlankRowCollapseAndSelection) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CTaskUsageView &sheet = *views.sheet;
    CTaskUsageModel &model = *sheet.taskUsageModel();

    // Collapsing a task with assignment rows hides them in the sheet and their bands in the grid,
    // without an undo step; expanding shows them again.
    int taskRow = -1;
    for (int row = 0; row + 1 < model.listedRowCount(); ++row)
        if (model.rowKind(row) == UsageTaskRow && model.rowKind(row + 1) == UsageAssignmentRow &&
            !session.project().GetTask(model.rowObjectId(row))->IsSummary()) {
            taskRow = row;
            break;
        }
    ASSERT_GE(taskRow, 0);
    const int nameColumn = model.columns().positionOf(0x0003);
    const QModelIndex name = model.index(taskRow, nameColumn);
    COutliningData outline = name.data(CBaseTableModel::OutlineRole).value<COutliningData>();
    EXPECT_GE(outline.childCount, 1);
    EXPECT_TRUE(outline.expanded);
    const int steps = session.undoStack().count();
    outline.expanded = false;
    model.setData(name, QVariant::fromValue(outline), CBaseTableModel::OutlineRole);
    PlanSession::settle();
    EXPECT_TRUE(sheet.isRowHidden(taskRow + 1));
    EXPECT_TRUE(views.grid->isRowHidden(2 * (taskRow + 1)));
    EXPECT_FALSE(sheet.isRowHidden(taskRow));
    EXPECT_EQ(session.undoStack().count(), steps);
    outline.expanded = true;
    model.setData(name, QVariant::fromValue(outline), CBaseTableModel::OutlineRole);
    EXPECT_FALSE(sheet.isRowHidden(taskRow + 1));
    EXPECT_FALSE(views.grid->isRowHidden(2 * (taskRow + 1)));

    // Selecting an assignment row selects its resource for the other views, a task row the task.
    sheet.selectionModel()->select(model.index(taskRow + 1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    IAssignment *assignment = session.project().GetAssignment(model.rowObjectId(taskRow + 1));
    const int resourceNumber = session.project().GetResource(assignment->GetResourceID())->GetNumber();
    EXPECT_EQ(sheet.synchronizator()->getSelection(), ObjectsSelection{DBOID(resourceNumber)});
    const int taskNumber = session.project().GetTask(model.rowObjectId(taskRow))->GetNumber();
    sheet.selectionModel()->select(model.index(taskRow, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(sheet.getSelection(), ObjectsSelection{DBOID(taskNumber)});
    PlanSession::settle();  // the project passes selections on from the event loop
    // The resource usage view shown next selects the resource's assignment rows of that task.
    auto resources =
        usageHalves<CResourceUsageView, CResourceUsageTimesView>(openUsageGroup(session, ViewId::ResourceUsageViewGroup));
    ASSERT_TRUE(resources.ok());
    bool assignmentRowSelected = false;
    CResourceUsageModel &resourceModel = *resources.sheet->resourceUsageModel();
    for (int row = 0; row < resourceModel.listedRowCount(); ++row)
        if (resources.sheet->selectionModel()->isRowSelected(row, QModelIndex()))
            assignmentRowSelected = assignmentRowSelected || resourceModel.rowKind(row) == UsageAssignmentRow;
    EXPECT_TRUE(assignmentRowSelected);
    // The other way: a task selection offered from outside selects that task's row.
    sheet.selectionModel()->clearSelection();
    sheet.setSelection(ObjectsSelection{DBOID(taskNumber)});
    EXPECT_TRUE(sheet.selectionModel()->isRowSelected(taskRow, QModelIndex()));

    // A change made while the task usage view is hidden shows when it comes back.
    ITask *renamed = session.project().GetTask(model.rowObjectId(taskRow));
    renamed->SetName(QStringLiteral("Renamed <b>task</b>"));
    PlanSession::settle();
    EXPECT_TRUE(sheet.rebuildPending());
    EXPECT_TRUE(views.grid->refreshPending());
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    box->viewButton(ViewId::TaskUsageViewGroup)->click();
    PlanSession::settle();
    EXPECT_FALSE(sheet.rebuildPending());
    EXPECT_FALSE(views.grid->refreshPending());
    EXPECT_EQ(model.index(model.rowOfTask(renamed->GetID()), nameColumn).data().toString(),
              QStringLiteral("Renamed <b>task</b>"));
    // The row tool tip shown while the grid is dragged names the task as typed, not as markup.
    EXPECT_TRUE(CBaseTableViewWithScrollBarsPolicy::rowToolTipText(3, renamed->GetName())
                    .contains(QStringLiteral("Renamed &lt;b&gt;task&lt;/b&gt;")));

    // Typing a name into the first blank row adds task last + 1 with one working day, as one
    // undo step; an empty value adds nothing.
    const int last = session.project().GetLastTaskNumber();
    const int blank = firstUsageBlankRow(sheet, model.listedRowCount());
    const int before = session.undoStack().count();
    model.setData(model.index(blank, nameColumn), QString(), Qt::EditRole);
    PlanSession::settle();
    EXPECT_EQ(session.project().GetLastTaskNumber(), last);
    EXPECT_EQ(session.undoStack().count(), before);
    sheet.scrollTo(model.index(blank, nameColumn));
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, sheet.visualRect(model.index(blank, nameColumn)).center());
    PlanSession::settle();
    // Each key goes where the focus is: the first one opens the cell's editor.
    for (const QChar c : QStringLiteral("Typed task")) {
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.viewport(), QString(c));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.viewport(), Qt::Key_Return);
    PlanSession::settle();
    ASSERT_EQ(session.project().GetLastTaskNumber(), last + 1);
    ITask *added = session.project().GetTaskByNumber(last + 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), QStringLiteral("Typed task"));
    EXPECT_EQ(session.undoStack().count(), before + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Add Task"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
    EXPECT_EQ(sheet.rowKind(model.rowOfTask(added->GetID())), UsageTaskRow);
    EXPECT_GE(sheet.rowCount(), model.listedRowCount() + 500);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(session.project().GetLastTaskNumber(), last);
    EXPECT_EQ(usageSheetRows(sheet, model.listedRowCount()), expectedTaskUsageRows(session.project()));
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST(UsageViewsSession, ResourceUsageRowsAndBlankRow) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto views =
        usageHalves<CResourceUsageView, CResourceUsageTimesView>(openUsageGroup(session, ViewId::ResourceUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CResourceUsageView &sheet = *views.sheet;
    CResourceUsageModel &model = *sheet.resourceUsageModel();
    IProject &project = session.project();

    // "Unassigned" first with the tasks without a real resource, then each resource with its
    // assignments; resources are numbered 1, 2, ... in the row header.
    std::vector<std::pair<int, DBOID>> expected{{UsageResourceRow, INVALID_DBOID}};
    for (ITask *task : project.GetTasks()) {
        if (task->GetID().value() == 1)
            continue;
        bool assigned = false;
        for (IAssignment *a : task->GetAssignments())
            assigned = assigned || a->GetResourceID().value() != 1;
        if (!assigned)
            expected.emplace_back(UsageAssignmentRow, INVALID_DBOID);
    }
    for (IResource *resource : project.GetResourcesList()) {
        if (resource->GetID().value() == 1)
            continue;
        expected.emplace_back(UsageResourceRow, resource->GetID());
        for (IAssignment *a : resource->GetAssignments())
            expected.emplace_back(UsageAssignmentRow, a->GetID());
    }
    EXPECT_EQ(usageSheetRows(sheet, model.listedRowCount()), expected);
    EXPECT_EQ(model.columns().columnTypes().size(), 39);
    EXPECT_EQ(model.columns().activeTableName(), QStringLiteral("Usage"));
    const int nameColumn = model.columns().positionOf(0x0003);
    EXPECT_EQ(model.index(0, nameColumn).data().toString(), QStringLiteral("Unassigned"));
    EXPECT_FALSE(model.flags(model.index(0, nameColumn)) & Qt::ItemIsEditable);
    int numbered = 0;
    for (int row = 0; row < model.listedRowCount(); ++row) {
        const QVariant number = model.headerData(row, Qt::Vertical);
        if (model.rowKind(row) == UsageResourceRow && isValid(model.rowObjectId(row)))
            EXPECT_EQ(number.toInt(), ++numbered);
        else
            EXPECT_FALSE(number.isValid() && !number.toString().isEmpty()) << row;
    }
    EXPECT_EQ(views.grid->usageModel()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Act. Work"));
    EXPECT_EQ(views.grid->detailHeader()->sections().size(), 8u);

    // Collapsing a resource hides its assignment rows; a project change brings them back.
    int resourceRow = -1;
    for (int row = 1; row + 1 < model.listedRowCount(); ++row)
        if (model.rowKind(row) == UsageResourceRow && model.rowKind(row + 1) == UsageAssignmentRow) {
            resourceRow = row;
            break;
        }
    ASSERT_GE(resourceRow, 0);
    COutliningData outline =
        model.index(resourceRow, nameColumn).data(CBaseTableModel::OutlineRole).value<COutliningData>();
    EXPECT_GE(outline.childCount, 1);
    sheet.selectionModel()->select(model.index(resourceRow, nameColumn), QItemSelectionModel::ClearAndSelect);
    sheet.execute(QStringLiteral("{63FD9D43-25B3-44c2-8FD5-6980627F969A}"), QVariant());  // Hide Subtasks
    EXPECT_TRUE(sheet.isRowHidden(resourceRow + 1));
    EXPECT_TRUE(views.grid->isRowHidden(2 * (resourceRow + 1)));

    // Typing a name into a blank row adds the resource numbered by the row (the next free number
    // when that one is taken) as one "Add Resource" step; the rows are listed again.
    const int blank = firstUsageBlankRow(sheet, model.listedRowCount());
    int number = blank + 1;
    while (project.GetResourceByNumber(number))
        ++number;
    const int before = session.undoStack().count();
    model.setData(model.index(blank, nameColumn), QStringLiteral("Typed resource"), Qt::EditRole);
    PlanSession::settle();
    IResource *added = session.project().GetResourceByNumber(number);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), QStringLiteral("Typed resource"));
    EXPECT_EQ(session.undoStack().count(), before + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Add Resource"));
    EXPECT_FALSE(sheet.isRowHidden(resourceRow + 1));
    bool listed = false;
    for (int row = 0; row < model.listedRowCount(); ++row)
        listed = listed || model.rowObjectId(row) == added->GetID();
    EXPECT_TRUE(listed);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(session.project().GetResourceByNumber(number), nullptr);
    // An empty value adds nothing.
    model.setData(model.index(blank, nameColumn), QString(), Qt::EditRole);
    PlanSession::settle();
    EXPECT_EQ(session.project().GetResourceByNumber(number), nullptr);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

namespace {

// Three tasks, each assigned to every one of `resources` resources: more assignment rows than the
// last task number + 500.
QString crowdedPlanXml(int resources) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Crowded</Name>\n<Tasks>\n");
    for (int t = 1; t <= 3; ++t)
        xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task %1</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                              "<Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>\n")
                   .arg(t);
    xml += QStringLiteral("</Tasks>\n<Resources>\n");
    for (int r = 1; r <= resources; ++r)
        xml += QStringLiteral("<Resource><UID>%1</UID><ID>%1</ID><Name>Resource %1</Name><Type>1</Type>"
                              "<MaxUnits>1</MaxUnits></Resource>\n")
                   .arg(r);
    xml += QStringLiteral("</Resources>\n<Assignments>\n");
    int uid = 0;
    for (int t = 1; t <= 3; ++t)
        for (int r = 1; r <= resources; ++r)
            xml += QStringLiteral("<Assignment><UID>%1</UID><TaskUID>%2</TaskUID><ResourceUID>%3</ResourceUID>"
                                  "<Units>1</Units></Assignment>\n")
                       .arg(++uid)
                       .arg(t)
                       .arg(r);
    xml += QStringLiteral("</Assignments>\n</Project>\n");
    return xml;
}

void writeStoredDetails(IDocument &document, const QUuid &id, const QVariant &blob) {
    CSqlQueryPtr query = document.GetStorage()->GetQuery(
        QStringLiteral("UPDATE View_Settings SET Vertical_Header = :Vertical_Header WHERE View_ID = :View_ID;"));
    query->bindValue(QStringLiteral(":View_ID"), id.toString());
    query->bindValue(QStringLiteral(":Vertical_Header"), blob);
    query->execute();
}

}  // namespace

TEST(UsageViewsSession, DamagedStoredDetailsKeepTheDefaults) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CUsageTimesViewVHeader &header = *views.grid->detailHeader();
    IDocument &document = *session.child()->document();
    const DetailSections defaults = header.sections();
    QByteArray hugeCount = writeDetailSections({{0, true}});
    hugeCount[0] = char(0x7f);  // a count of two billion entries in a blob of one
    QByteArray shortEntry = writeDetailSections({{0, true}, {1, false}});
    shortEntry.chop(1);
    const QByteArray trailing = writeDetailSections({{1, false}}) + QByteArray("x");
    for (const QVariant &blob : {QVariant(QByteArray("\x01\x02", 2)), QVariant(hugeCount), QVariant(shortEntry),
                                 QVariant(trailing), QVariant(QByteArray()), QVariant()}) {
        writeStoredDetails(document, ViewId::TaskUsageTimesView, blob);
        views.grid->restoreViewState();
        PlanSession::settle();
        EXPECT_EQ(header.sections(), defaults) << blob.toByteArray().toHex().toStdString();
        EXPECT_EQ(views.sheet->rowHeight(1, true), 50);
    }
    // A stored choice that hides every kind leaves the last shown one; a kind the grid does not
    // offer (Overalloc.) is ignored.
    writeStoredDetails(document, ViewId::TaskUsageTimesView,
                       writeDetailSections({{0, false}, {1, false}, {6, true}}));
    views.grid->restoreViewState();
    PlanSession::settle();
    EXPECT_EQ(header.shownCount(), 1);
    EXPECT_EQ(header.sections().size(), defaults.size());
    EXPECT_EQ(views.sheet->rowHeight(1, true), 25);
    EXPECT_FALSE(header.actionOfKind(header.sections()[1].second ? ActualWorkSection : WorkSection)->isEnabled());
}

TEST(UsageViewsSession, APlanWithMoreRowsThanTasksShowsEveryRow) {
    PlanSession session;
    const QString xml = session.dir.file(QStringLiteral("crowded.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(crowdedPlanXml(200).toUtf8());
    }
    const QString saved = session.dir.file(QStringLiteral("crowded.kvt"));
    importUsagePlan(xml, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CTaskUsageModel &model = *views.sheet->taskUsageModel();
    EXPECT_EQ(model.listedRowCount(), 4 + 3 * 200);
    EXPECT_GE(views.sheet->rowCount(), model.listedRowCount() + 500);
    // The last assignment row is there, with its band in the grid.
    const int last = model.listedRowCount() - 1;
    EXPECT_EQ(model.rowKind(last), UsageAssignmentRow);
    EXPECT_FALSE(views.sheet->isRowHidden(last));
    EXPECT_EQ(views.grid->usageModel()->rowCount(), views.sheet->rowCount() * 2);
    views.sheet->scrollTo(model.index(last, 0));
    PlanSession::settle();
    EXPECT_GT(views.grid->verticalScrollBar()->value(), 0);
    // Scrolled to the grid's end, the sheet grows by a row so the grid scrolls on.
    const int rows = views.sheet->rowCount();
    views.grid->verticalScrollBar()->setValue(views.grid->verticalScrollBar()->maximum());
    PlanSession::settle();
    EXPECT_EQ(views.sheet->rowCount(), rows + 1);
    EXPECT_EQ(views.grid->usageModel()->rowCount(), (rows + 1) * 2);
    // The resource usage view lists all 600 assignments too.
    auto resources =
        usageHalves<CResourceUsageView, CResourceUsageTimesView>(openUsageGroup(session, ViewId::ResourceUsageViewGroup));
    ASSERT_TRUE(resources.ok());
    EXPECT_EQ(resources.sheet->resourceUsageModel()->listedRowCount(), 1 + 200 + 600);
    EXPECT_GE(resources.sheet->rowCount(), resources.sheet->resourceUsageModel()->listedRowCount() + 500);
}

TEST(UsageViewsSession, UsageGroupsLinkWithTheGanttLikeGroups) {
    CTaskUsageViewGroup tasks;
    CResourceUsageViewGroup resources;
    EXPECT_EQ(tasks.getViewClassId(), ViewId::TaskUsageViewGroup);
    EXPECT_EQ(tasks.firstViewClassId(), ViewId::TaskUsageView);
    EXPECT_EQ(tasks.secondViewClassId(), ViewId::TaskUsageTimesView);
    EXPECT_EQ(resources.getViewClassId(), ViewId::ResourceUsageViewGroup);
    EXPECT_EQ(resources.firstViewClassId(), ViewId::ResourceUsageView);
    EXPECT_EQ(resources.secondViewClassId(), ViewId::ResourceUsageTimesView);
    for (const QUuid &id : {ViewId::TaskUsageViewGroup, ViewId::ResourceUsageViewGroup, ViewId::GanttSheetViewGroup,
                            ViewId::MilestoneRollupGroup, ViewId::MilestoneDateRollupGroup}) {
        EXPECT_TRUE(tasks.acceptsLinkedGroup(id)) << id.toString().toStdString();
        EXPECT_TRUE(resources.acceptsLinkedGroup(id)) << id.toString().toStdString();
    }
    for (const QUuid &id : {ViewId::TaskSheetView, ViewId::CalendarView, ViewId::ResourseGraphGroup, QUuid()}) {
        EXPECT_FALSE(tasks.acceptsLinkedGroup(id)) << id.toString().toStdString();
        EXPECT_FALSE(resources.acceptsLinkedGroup(id)) << id.toString().toStdString();
    }
}

// Task Usage opened beside a plan in the Gantt view leaves the Gantt view as it is: its sheet and
// the chart beside it are not laid out again, and they show the same rows when the user comes back.
TEST(UsageViewsSession, OpeningTaskUsageLeavesTheGanttViewAsItIs) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    for (const char *task : {"Design", "Build", "Test"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    const QStringList rows = session.sheetRows();
    const QStringList bars = session.chartItems();
    QSignalSpy sheetLayouts(session.sheet()->model(), &QAbstractItemModel::layoutChanged);
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    EXPECT_EQ(usageSheetRows(*views.sheet, views.sheet->taskUsageModel()->listedRowCount()),
              expectedTaskUsageRows(session.project()));
    EXPECT_TRUE(views.sheet->isRowHidden(0));
    EXPECT_EQ(sheetLayouts.count(), 0);

    ASSERT_NE(openUsageGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.sheetRows(), rows);
    EXPECT_EQ(session.chartItems(), bars);
    EXPECT_EQ(session.disagreement(), "");
}

// Go To, Task Information and Resource Information from the usage views, with the program's own
// dialogs: a plan typed in the sheet, a resource assigned to its first task; Go To's date field
// starts on today by the views' clock and moves the grid to the date typed; Task Information on a
// task row shows that task; a double click on a resource row shows the resource.
TEST(UsageViewsSession, GoToAndInformationDialogsFromBothViews) {
    CTasksViewWithMultiSel::setClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0), Qt::UTC); });
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    for (const char *task : {"Design", "Build"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 2);
    IScheduleEngine *engine = session.child()->document()->GetScheduleEngine();
    IResource *ann = engine->addResource(-1);
    engine->editResourceName(ann->GetID(), QStringLiteral("Ann"));
    engine->assignResourceWithUnits(session.task(1)->GetID(), ann->GetID(), QString(), 100, true);
    PlanSession::settle();

    // The dialog that comes up next gets the step; the names of the dialogs seen, in order.
    QStringList seen;
    auto whenOpen = [&](std::function<void(QDialog &)> step) {
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&seen, poll, step] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            seen << dialog->objectName();
            step(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start();
    };
    // The middle of the row of the usage sheet whose object is the one given, scrolled into sight.
    auto rowPoint = [](CBaseUsageView &sheet, int kind, const DBOID &id) {
        int column = 0;  // the first column shown
        while (column + 1 < sheet.model()->columnCount() && sheet.isColumnHidden(column))
            ++column;
        for (int row = 0; row < sheet.model()->rowCount(); ++row)
            if (sheet.rowKind(row) == kind && sheet.rowObjectId(row) == id) {
                const QModelIndex cell = sheet.model()->index(row, column);
                sheet.scrollTo(cell);
                return sheet.visualRect(cell).center();
            }
        ADD_FAILURE() << "no row for object " << id.value();
        return QPoint();
    };
    auto clickRow = [&](CBaseUsageView &sheet, int kind, const DBOID &id) {
        QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(sheet, kind, id));
        PlanSession::settle();
    };

    auto tasks = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(tasks.ok());
    // Go To: the date field shows the clock's today; a date typed there and Return move the grid.
    const QDate target = session.task(1)->GetStart().date().addDays(30);
    QDate shownFirst;
    whenOpen([&](QDialog &dialog) {
        auto *date = dialog.findChild<QDateEdit *>(QStringLiteral("date"));
        ASSERT_NE(date, nullptr);
        shownFirst = date->date();
        date->setFocus();
        date->setDate(target);
        QTest::keyClick(date, Qt::Key_Return);  // finishes the edit; the dialog's default button takes it
        if (dialog.isVisible())
            dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(session.trigger("action_Edit_Go_To"));
    EXPECT_EQ(seen, QStringList{"goToDialog"});
    EXPECT_EQ(shownFirst, QDate(2026, 5, 20));
    CBaseUsageTimesView &grid = *tasks.grid;
    CBaseUsageTimesModel &times = *grid.usageModel();
    const int column = grid.horizontalScrollBar()->value();
    EXPECT_LE(times.columnStart(column).date(), target);
    EXPECT_GT(times.columnStart(column + 1).date(), target);

    // Task Information on the task row of "Build".
    clickRow(*tasks.sheet, UsageTaskRow, session.task(2)->GetID());
    QString taskShown;
    whenOpen([&](QDialog &dialog) {
        if (auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor")))
            taskShown = field->text();
    });
    ASSERT_TRUE(session.trigger("action_Task_Information"));
    EXPECT_EQ(seen.last(), QStringLiteral("CTaskInformationDlgClass"));
    EXPECT_EQ(taskShown, QStringLiteral("Build"));

    auto resources =
        usageHalves<CResourceUsageView, CResourceUsageTimesView>(openUsageGroup(session, ViewId::ResourceUsageViewGroup));
    ASSERT_TRUE(resources.ok());
    // A double click on Ann's row: Resource Information on Ann.
    QString resourceShown;
    whenOpen([&](QDialog &dialog) {
        if (auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("resourceNameEditor")))
            resourceShown = field->text();
    });
    clickRow(*resources.sheet, UsageResourceRow, ann->GetID());
    const QPoint annRow = rowPoint(*resources.sheet, UsageResourceRow, ann->GetID());
    QTest::mouseDClick(resources.sheet->viewport(), Qt::LeftButton, Qt::NoModifier, annRow);
    PlanSession::settle();
    EXPECT_EQ(seen.last(), QStringLiteral("CResourceInformationDlgClass"));
    EXPECT_EQ(resourceShown, QStringLiteral("Ann"));
    EXPECT_EQ(seen.size(), 3);
    CTasksViewWithMultiSel::setClock({});
}

namespace {

// Each task's work and regular work, and each of its real assignments' overtime entered, overtime
// counted, regular work and units, in seconds: a line a task or assignment.
QStringList workText(IProject &project) {
    QStringList lines;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number) {
        ITask *task = project.GetTaskByNumber(number);
        if (!task)
            continue;
        lines << QStringLiteral("%1 %2 work=%3 regular=%4")
                     .arg(number)
                     .arg(task->GetName())
                     .arg(task->GetWork().value())
                     .arg(task->GetRegularWork().value());
        for (const IAssignment *assignment : task->GetAssignments())
            if (const IResource *resource = assignment->GetResourceID().value() != 1 ? assignment->GetResource() : nullptr)
                lines << QStringLiteral("  %1 overtime=%2/%3 regular=%4 units=%5")
                             .arg(resource->GetName())
                             .arg(assignment->GetOvertimeWork().value())
                             .arg(assignment->GetTotalOvertimeWork().value())
                             .arg(assignment->GetWork().value())
                             .arg(assignment->GetUnits());
    }
    return lines;
}

// Saves the plan and loads the file into a fresh document: empty when both hold the same plan
// and the same work, else both texts.
std::string freshLoadDisagreement(PlanSession &session, const QString &path) {
    return savedTextDisagreement(session, path,
                                 [](IProject &project) { return PlanSession::planText(project) + workText(project); });
}

QString hoursText(double hours) {
    return CBaseDurationParser(Duration(std::int64_t(hours * 3600)), DurationType(EDurationType::Hour), true).toString();
}

}  // namespace

// Overtime typed into an assignment row's Planned Overtime Work cell of Task Usage (Work table)
// takes over part of that assignment's work: the Work cells of the assignment and of its task
// stay, the regular work drops by the overtime, the task's bar in the Gantt view ends a day
// earlier, and a fresh load of the saved file holds the same; one undo brings all of it back.
// More overtime than the regular work still to do is refused with a message and changes nothing.
TEST(UsageViewsSession, OvertimeTypedForAnAssignmentKeepsItsWork) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const QString path = session.dir.file(QStringLiteral("overtime.kvt"));
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("4"));
    session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("2"));
    session.typeInto(2, session.columnOf(kResourceNamesColumn), QStringLiteral("Bob"), Qt::Key_Return);
    ITask *dig = session.task(1);
    ASSERT_NE(dig, nullptr);
    ASSERT_EQ(dig->GetAssignments().size(), 1);
    const DBOID ann = dig->GetAssignments().first()->GetID();
    ASSERT_EQ(dig->GetWork(), Duration(32 * 3600));
    const QStringList planBefore = PlanSession::planText(session.project());
    const QStringList workBefore = workText(session.project());
    const QDateTime finishBefore = dig->GetFinish();
    session.showBar(1);
    const QRect barBefore = session.barRect(1);
    ASSERT_FALSE(barBefore.isEmpty());
    EXPECT_EQ(freshLoadDisagreement(session, path), "");

    // Task Usage, View > Tables > Work: the assignment row's cells.
    auto views = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(views.ok());
    CTaskUsageView &sheet = *views.sheet;
    ASSERT_TRUE(showTable(session, QStringLiteral("Work")));
    CTaskUsageModel &model = *sheet.taskUsageModel();
    ASSERT_EQ(model.columns().activeTableName(), QStringLiteral("Work"));
    int annRow = -1;
    for (int row = 0; row < model.listedRowCount(); ++row)
        if (model.rowKind(row) == UsageAssignmentRow && model.rowObjectId(row) == ann)
            annRow = row;
    ASSERT_GE(annRow, 0);
    const int digRow = model.rowOfTask(dig->GetID());
    auto text = [&](int row, int type) {
        const int column = model.columns().positionOf(type);
        EXPECT_FALSE(column < 0 || sheet.isColumnHidden(column)) << "column " << type;
        return model.index(row, column).data().toString();
    };
    enum { RegularWork = 0x000C, OvertimeWork = 0x0019, PlannedOvertime = 0x001B, Work = 0x001A };
    const QString thirtyTwo = hoursText(32);
    EXPECT_EQ(text(annRow, Work), thirtyTwo);
    EXPECT_EQ(text(digRow, Work), thirtyTwo);
    EXPECT_EQ(text(annRow, RegularWork), thirtyTwo);

    // Typing 8 into the cell (keys on the sheet, Return): one undo step.
    auto typeOvertime = [&](const QString &typed) {
        const QModelIndex cell = model.index(annRow, model.columns().positionOf(PlannedOvertime));
        sheet.scrollTo(cell);
        QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, sheet.visualRect(cell).center());
        PlanSession::settle();
        session.typeHere(typed, Qt::Key_Return);
    };
    const int steps = session.undoStack().index();
    typeOvertime(QStringLiteral("8"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
    ASSERT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Assignment overtime work"));
    EXPECT_EQ(text(annRow, PlannedOvertime), hoursText(8));
    EXPECT_EQ(text(annRow, OvertimeWork), hoursText(8));
    EXPECT_EQ(text(annRow, Work), thirtyTwo) << "the assignment keeps its work";
    EXPECT_EQ(text(digRow, Work), thirtyTwo) << "the task keeps its work";
    EXPECT_EQ(text(annRow, RegularWork), hoursText(24));
    EXPECT_EQ(text(digRow, RegularWork), hoursText(24));
    EXPECT_EQ(dig->GetDuration(), Duration(24 * 3600)) << "three working days left in regular time";
    const QStringList workAfter = workText(session.project());
    EXPECT_EQ(workAfter.mid(2), workBefore.mid(2)) << "Pour is left alone";
    EXPECT_EQ(freshLoadDisagreement(session, path), "");

    // Ctrl+Z on the sheet takes all of it back; Ctrl+Y does it again.
    auto press = [&](int key) {
        sheet.setFocus();
        session.key(key, Qt::ControlModifier);
    };
    press(Qt::Key_Z);
    EXPECT_EQ(session.undoStack().index(), steps);
    EXPECT_EQ(PlanSession::planText(session.project()), planBefore);
    EXPECT_EQ(workText(session.project()), workBefore);
    EXPECT_EQ(text(annRow, PlannedOvertime), hoursText(0));
    EXPECT_EQ(text(annRow, RegularWork), thirtyTwo);
    EXPECT_EQ(text(digRow, Work), thirtyTwo);
    EXPECT_EQ(dig->GetFinish(), finishBefore);
    EXPECT_EQ(freshLoadDisagreement(session, path), "");
    press(Qt::Key_Y);
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(workText(session.project()), workAfter);
    EXPECT_EQ(text(annRow, RegularWork), hoursText(24));
    EXPECT_EQ(text(annRow, Work), thirtyTwo);

    // 24 h more would leave no regular work: refused with the reason, nothing changes.
    typeOvertime(QStringLiteral("32"));
    ASSERT_EQ(session.boxes.shown().size(), 1);
    EXPECT_TRUE(session.boxes.shown().first().text.endsWith(
        QStringLiteral("The overtime work must be less than the regular work this assignment still has to do (24 h).")))
        << boxTexts(session);
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(workText(session.project()), workAfter);
    EXPECT_EQ(text(annRow, PlannedOvertime), hoursText(8));
    EXPECT_EQ(text(annRow, Work), thirtyTwo);
    EXPECT_EQ(freshLoadDisagreement(session, path), "");

    // The Gantt view: the bar ends a working day earlier, chart and sheet agree with the plan.
    ASSERT_NE(openUsageGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_LT(dig->GetFinish(), finishBefore);
    EXPECT_EQ(dig->GetCalendar()->workTimeBetween(dig->GetFinish(), finishBefore), Duration(8 * 3600));
    session.showBar(1);
    const QRect barAfter = session.barRect(1);
    EXPECT_EQ(barAfter.left(), barBefore.left());
    EXPECT_LT(barAfter.right(), barBefore.right());

    // Undone from the Gantt view (the view switch is a step of its own): the bar is as it was.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Assignment overtime work"));
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.undoStack().index(), steps);
    ASSERT_NE(openUsageGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(workText(session.project()), workBefore);
    EXPECT_EQ(dig->GetFinish(), finishBefore);
    EXPECT_EQ(session.disagreement(), "");
    session.showBar(1);
    EXPECT_EQ(session.barRect(1), barBefore);
    EXPECT_EQ(freshLoadDisagreement(session, path), "");
}

namespace {

// Each real assignment's work on the day and in all, a line an assignment.
QStringList dayWorkText(IProject &project, const QDate &day) {
    QStringList lines;
    const QDateTime from(day, QTime(0, 0), Qt::UTC);
    for (ITask *task : project.GetTasks())
        for (const IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResourceID().value() != 1)
                lines << QStringLiteral("%1/%2 day=%3 work=%4 finish=%5")
                             .arg(task->GetNumber())
                             .arg(assignment->GetResource() ? assignment->GetResource()->GetName() : QString())
                             .arg(assignment->GetWorkInRange(from, from.addDays(1)))
                             .arg(assignment->GetWork().value())
                             .arg(assignment->GetFinish().toString(Qt::ISODate));
    return lines;
}

// Resource 1's first assignment with work on the day that it also works the day before and after.
IAssignment *resourceOneWorkingOn(IProject &project, const QDate &day) {
    const QDateTime from(day, QTime(0, 0), Qt::UTC);
    for (ITask *task : project.GetTasks())
        for (IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResource() && assignment->GetResource()->GetName() == QStringLiteral("Resource 1") &&
                assignment->GetWorkInRange(from, from.addDays(1)) > 0)
                return assignment;
    return nullptr;
}

}  // namespace

// Work typed into a day of an assignment in Task Usage and in Resource Usage is that day's work:
// the cell, its task's or resource's row, the Gantt view and a fresh load of the saved file show
// it; it is one undo step that Ctrl+Z takes back. A text that is no amount of work is refused
// with a message and changes nothing.
TEST(UsageViewsSession, WorkTypedIntoADayOfAnAssignmentLands) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importUsagePlan(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    const QDate day(2008, 11, 20);
    IAssignment *assignment = resourceOneWorkingOn(session.project(), day);
    ASSERT_NE(assignment, nullptr);
    const DBOID assignmentId = assignment->GetID();
    const int taskNumber = assignment->GetTask()->GetNumber();
    const QStringList before = dayWorkText(session.project(), day);
    auto freshLoad = [&] {
        return savedTextDisagreement(session, session.dir.file(QStringLiteral("copy.kvt")), [&](IProject &project) {
            return PlanSession::planText(project) + dayWorkText(project, day);
        });
    };

    auto tasks = usageHalves<CTaskUsageView, CTaskUsageTimesView>(openUsageGroup(session, ViewId::TaskUsageViewGroup));
    ASSERT_TRUE(tasks.ok());
    QModelIndex cell = workCellOf(*tasks.sheet, *tasks.grid, assignmentId, day);
    ASSERT_TRUE(cell.isValid());
    ASSERT_EQ(cell.data().toString(), QStringLiteral("7.00h"));
    const int taskRow = tasks.sheet->taskUsageModel()->rowOfTask(assignment->GetTask()->GetID());
    const QModelIndex taskCell = cell.siblingAtRow(taskRow * tasks.grid->usageModel()->visibleDetailCount());
    const double taskDayBefore = taskCell.data().toString().chopped(1).toDouble();
    const int steps = session.undoStack().index();

    for (const char *typed : {"4", "4h"}) {
        SCOPED_TRACE(typed);
        typeIntoGridCell(*tasks.grid, cell, QString::fromLatin1(typed));
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
        cell = workCellOf(*tasks.sheet, *tasks.grid, assignmentId, day);
        EXPECT_EQ(cell.data().toString(), QStringLiteral("4.00h"));
        EXPECT_EQ(taskCell.data().toString(), QString::number(taskDayBefore - 3, 'f', 2) + QLatin1Char('h'));
        EXPECT_EQ(session.undoStack().index(), steps + 1) << "one step; the same value again adds none";
        EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Work"));
    }
    const QDateTime from(day, QTime(0, 0), Qt::UTC);
    IAssignment *edited = session.project().GetAssignment(assignmentId);
    ASSERT_NE(edited, nullptr);
    EXPECT_DOUBLE_EQ(edited->GetWorkInRange(from, from.addDays(1)), 4 * 3600);
    const QStringList after = dayWorkText(session.project(), day);
    EXPECT_NE(after, before);
    EXPECT_EQ(freshLoad(), "");

    // A text that is no amount of work: said, nothing changes.
    typeIntoGridCell(*tasks.grid, cell, QStringLiteral("four"));
    ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts(session);
    session.boxes.sink->shown.clear();
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(dayWorkText(session.project(), day), after);
    EXPECT_EQ(workCellOf(*tasks.sheet, *tasks.grid, assignmentId, day).data().toString(), QStringLiteral("4.00h"));

    // The Gantt view agrees with the plan; Ctrl+Z there takes the edit back.
    ASSERT_NE(openUsageGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.sheetRows(), session.planRows());
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);  // the view switch
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.undoStack().index(), steps);
    EXPECT_EQ(dayWorkText(session.project(), day), before);
    EXPECT_EQ(session.sheetRows(), session.planRows());
    EXPECT_EQ(freshLoad(), "");

    // Resource Usage: 5h typed into the same day.
    auto resources =
        usageHalves<CResourceUsageView, CResourceUsageTimesView>(openUsageGroup(session, ViewId::ResourceUsageViewGroup));
    ASSERT_TRUE(resources.ok());
    cell = workCellOf(*resources.sheet, *resources.grid, assignmentId, day);
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(cell.data().toString(), QStringLiteral("7.00h"));
    const int resourceSteps = session.undoStack().index();
    typeIntoGridCell(*resources.grid, cell, QStringLiteral("5h"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
    EXPECT_EQ(workCellOf(*resources.sheet, *resources.grid, assignmentId, day).data().toString(), QStringLiteral("5.00h"));
    EXPECT_EQ(session.undoStack().index(), resourceSteps + 1);
    edited = session.project().GetAssignment(assignmentId);
    ASSERT_NE(edited, nullptr);
    EXPECT_DOUBLE_EQ(edited->GetWorkInRange(from, from.addDays(1)), 5 * 3600);
    EXPECT_EQ(freshLoad(), "");
    ASSERT_NE(openUsageGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.sheetRows(), session.planRows());
    (void)taskNumber;
}
