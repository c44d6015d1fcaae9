// The Gantt-like view groups with their real sheets, built by the view class factory on a real
// document: row heights, the chart's rows and selection requests, the sheet's link rules, the
// chart entries of its format menu, project changes passed to the chart and the combined
// printout of sheet and chart written to a PDF file.

#include "GanttGroupFixture.h"
#include "TestSupport.h"

#include "print/PrintableObjRender.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewGroup.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/GanttViews.h"
#include "views/sheet/gantt/GanttSheetViews.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
class Launcher : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int number, QWidget *, bool) override {
        calls << QStringLiteral("info %1").arg(number);
        return false;
    }
    bool runQuickDialog(int dialog, IDocument *, ITask *task, QWidget *) override {
        calls << QStringLiteral("quick %1 %2").arg(dialog).arg(task->GetNumber());
        return false;
    }
    QStringList calls;
};

struct SheetGroupTest : ::testing::Test {
    GanttProject project;
    ActionsFrame frame;
    std::shared_ptr<QWidget> widget;
    CViewGroup *group = nullptr;

    SheetGroupTest() {
        registerGanttSheetViews(CViewClassFactory::registry());
        registerGanttViews(CViewClassFactory::registry());
    }
    ~SheetGroupTest() override {
        setTaskDialogLauncher(nullptr);
        CBaseGanttChartView::setDialogRunner({});
    }
    void open(const QUuid &id) {
        CViewClassFactory factory(&frame, project.doc.document.get());
        widget = factory.createView(id);
        group = dynamic_cast<CViewGroup *>(widget.get());
        ASSERT_NE(group, nullptr);
        group->restoreViewState();
        group->resize(1000, 500);
        group->show();
        QCoreApplication::processEvents();
    }
    CBaseGanttSheetView *sheet() { return dynamic_cast<CBaseGanttSheetView *>(group->firstView()); }
    CBaseGanttChartView *chart() { return dynamic_cast<CBaseGanttChartView *>(group->secondView()); }
};
}  // namespace

TEST_F(SheetGroupTest, EachGroupPairsItsSheetAndChartWithTheirRowHeights) {
    const struct {
        QUuid group, sheet, chart;
        int rowHeight;
    } kinds[] = {{ViewId::GanttSheetViewGroup, ViewId::GanttSheetView, ViewId::GanttChartView, 25},
                 {ViewId::MilestoneRollupGroup, ViewId::RollUpSheetView, ViewId::RollUpChartView, 50},
                 {ViewId::MilestoneDateRollupGroup, ViewId::DateRollUpSheetView, ViewId::DateRollUpChartView, 50}};
    for (const auto &kind : kinds) {
        open(kind.group);
        ASSERT_NE(sheet(), nullptr);
        ASSERT_NE(chart(), nullptr);
        EXPECT_EQ(sheet()->getViewClassId(), kind.sheet);
        EXPECT_EQ(sheet()->getCompanionViewId(), kind.chart);
        EXPECT_EQ(chart()->sheet(), static_cast<IGanttAccTableView *>(sheet()));
        EXPECT_EQ(sheet()->chart(), static_cast<IChartCompanion *>(chart()));
        EXPECT_EQ(sheet()->rowHeight(0, false), 0);  // the hidden project summary row
        EXPECT_EQ(sheet()->rowHeight(1, false), kind.rowHeight);
        EXPECT_EQ(sheet()->rowHeight(100000, false), kind.rowHeight);  // a row the header does not know
        EXPECT_EQ(chart()->rowHeight(1), kind.rowHeight);
        EXPECT_EQ(sheet()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The sheet links with the chart vertically only and refuses other charts.
        EXPECT_TRUE(sheet()->linkScrollable(chart(), Qt::Vertical));
        EXPECT_FALSE(sheet()->linkScrollable(chart(), Qt::Horizontal));
        // Every task of the sheet has its bar in the chart's row.
        CBaseGanttTaskItemEx *bar = chart()->ganttScene()->getTaskItemByTaskId(project.build);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(chart()->ganttScene()->rowOfTaskId(project.build), sheet()->visualRowOfTask(project.build));
        EXPECT_EQ(sheet()->objectIdOfRow(sheet()->rowOfTask(project.build)), project.build);
        // Bars stand at their rows' positions: the hidden project summary row takes no chart row.
        for (const DBOID &id : project.sheetRows()) {
            CBaseGanttScene *scene = chart()->ganttScene();
            EXPECT_EQ(scene->rowToY(scene->rowOfTaskId(id)), sheet()->verticalHeader()->sectionPosition(sheet()->rowOfTask(id)));
        }
    }
}

TEST_F(SheetGroupTest, TheChartsSelectionRequestSelectsTheRowOnTheNextTurn) {
    open(ViewId::GanttSheetViewGroup);
    const int number = project.task(project.review)->GetNumber();
    chart()->selectObject(number);
    EXPECT_FALSE(sheet()->selectedTaskNumbers().count(number));  // queued
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet()->selectedTaskNumbers(), std::set<int>{number});
    // Selecting another task replaces the selection; the same task again leaves it as it is.
    const int other = project.task(project.test)->GetNumber();
    chart()->selectObject(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet()->selectedTaskNumbers(), std::set<int>{other});
    chart()->selectObject(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet()->selectedTaskNumbers(), std::set<int>{other});
}

TEST_F(SheetGroupTest, LinkDialogNeedsTwoTasksAndTheFormatMenuOpensTheChartOptions) {
    open(ViewId::GanttSheetViewGroup);
    auto launcher = std::make_shared<Launcher>();
    setTaskDialogLauncher(launcher);
    sheet()->showLinkDialog(INVALID_DBOID, project.build);
    sheet()->showLinkDialog(project.build, INVALID_DBOID);
    EXPECT_TRUE(launcher->calls.isEmpty());
    sheet()->showLinkDialog(project.draft, project.build);
    EXPECT_EQ(launcher->calls.size(), 1);

    std::unique_ptr<QMenu> menu(sheet()->createMenu(FormatMenu));
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    ASSERT_GE(texts.size(), 5);
    EXPECT_EQ(texts.mid(texts.size() - 5),
              (QStringList{QStringLiteral("Working time"), QStringLiteral("Non-working time"), QStringLiteral("Timescale"),
                           QStringLiteral("Grid && Links"), QString()}));
    int page = -1;
    CBaseGanttChartView::setDialogRunner([&](QDialog &dialog) {
        page = dialog.findChild<QTabWidget *>(QStringLiteral("twMainTabWidget"))->currentIndex();
        return int(QDialog::Rejected);
    });
    menu->actions().at(texts.size() - 2)->trigger();
    EXPECT_EQ(page, 3);
}

TEST_F(SheetGroupTest, ProjectChangesReachTheChart) {
    open(ViewId::GanttSheetViewGroup);
    ITask *added = project.doc.engine().addTask(-1);
    project.doc.engine().editTaskName(added->GetID(), QStringLiteral("Late"));
    project.doc.settle();
    QCoreApplication::processEvents();
    EXPECT_NE(chart()->ganttScene()->getTaskItemByTaskId(added->GetID()), nullptr);
}

TEST_F(SheetGroupTest, SheetAndChartPrintAsOnePdf) {
    open(ViewId::GanttSheetViewGroup);
    auto *printable = dynamic_cast<IPrintableView *>(group);
    ASSERT_NE(printable, nullptr);
    CPrintableObjRender render(printable, printable->title());
    render.setPrinter(QPrinterInfo());
    ASSERT_NE(render.printer(), nullptr);
    // A folder of its own: the suite runs in several time zones at once.
    const kvt::test::TempDir folder;
    const QString pdf = folder.file(QStringLiteral("gantt-view-print.pdf"));
    render.printer()->setOutputFileName(pdf);
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const int across = printable->horizontalPageCount();
    const int down = printable->verticalPageCount();
    EXPECT_GE(across, 2);  // the sheet, then the chart
    EXPECT_GE(down, 1);
    EXPECT_GE(printable->pageCount(), across * down);
    EXPECT_EQ(printable->defaultDateFrom(), chart()->defaultDateFrom());
    // After printing the chart is back where it was.
    EXPECT_EQ(chart()->zoomIndex(), 1);
}
