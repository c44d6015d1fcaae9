// The Gantt scene makes items only for the sheet rows about the view and the far ends of their
// links; a hidden row (in a collapsed summary) gets no bar and its links are not drawn.

#include "GanttFixture.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// The links as "predecessor->successor" by task name.
QStringList linkNames(GanttChart &chart) {
    QStringList names;
    for (CBaseGanttLinkItem *link : chart.links())
        names << link->predecessorUnit()->GetName() + QStringLiteral("->") + link->successorUnit()->GetName();
    names.sort();
    return names;
}

}  // namespace

TEST(GanttRowWindow, HiddenRowsGetNoBarsAndTheirLinksAreNotDrawn) {
    GanttChart chart;
    GanttProject &p = chart.project;
    EXPECT_EQ(linkNames(chart), QStringList({QStringLiteral("Build->Test"), QStringLiteral("Draft->Build"),
                                             QStringLiteral("Draft->Review"), QStringLiteral("Review->Sign <off>")}));
    // The summary collapsed: the rows of its subtasks are hidden, as the sheet hides them.
    for (int row : {1, 2, 3})
        chart.sheet.header.hideSection(row);
    chart.scene().modelUpdated();
    for (const DBOID &hidden : {p.draft, p.review, p.signOff})
        EXPECT_EQ(chart.bar(hidden), nullptr);
    EXPECT_NE(chart.bar(p.design), nullptr);
    // Between two hidden tasks and from a hidden task to a shown one: no line.
    EXPECT_EQ(linkNames(chart), QStringList({QStringLiteral("Build->Test")}));
    // Expanded again: every link is back, also through an in-place update afterwards.
    for (int row : {1, 2, 3})
        chart.sheet.header.showSection(row);
    chart.scene().modelUpdated();
    EXPECT_EQ(linkNames(chart).size(), 4);
    EXPECT_NE(chart.bar(p.review), nullptr);
}

TEST(GanttRowWindow, OnlyTheRowsAboutTheViewAndTheirLinkEndsGetItems) {
    LiveDocument doc;
    IScheduleEngine &engine = doc.engine();
    constexpr int kTasks = 700;
    std::vector<DBOID> ids;
    for (int i = 0; i < kTasks; ++i)
        ids.push_back(addNamedTask(engine, "Task", 8));
    doc.settle();
    // The first task leads to the last one, far outside the first rows.
    TaskLink far(ids.front(), ids.back());
    far.LinkType = TaskLink::FinishToStart;
    engine.addTaskPredecessors(ids.back(), {far});
    doc.settle();
    FakeSheet sheet;
    sheet.setRows(ids);
    TestChartView view;
    view.attach(doc.document.get(), &sheet);
    view.scene->modelUpdated();
    CBaseGanttScene &scene = *view.scene;

    const int bars = countOf(scene, GanttItemType::TaskBar);
    EXPECT_LT(bars, kTasks / 2);
    EXPECT_GT(bars, CBaseGanttScene::kRowMargin);
    EXPECT_NE(scene.getTaskItemByTaskId(ids.front()), nullptr);
    EXPECT_EQ(scene.getTaskItemByTaskId(ids[kTasks / 2]), nullptr);
    // The far end of a link in view gets its bar, so that the line leaves the view towards it.
    EXPECT_NE(scene.getTaskItemByTaskId(ids.back()), nullptr);
    EXPECT_EQ(countOf(scene, GanttItemType::Link), 1);
    // The scene spans every row and every task's dates, not only the rows with items.
    EXPECT_GE(scene.sceneRect().bottom(), scene.rowToY(kTasks - 1));

    // Rows asked for (scrolling there, printing them) get items; asking again changes nothing.
    const int rebuilds = scene.rebuildCount();
    EXPECT_TRUE(scene.ensureRowsBuilt(kTasks / 2, kTasks / 2 + 10));
    EXPECT_NE(scene.getTaskItemByTaskId(ids[kTasks / 2]), nullptr);
    EXPECT_EQ(scene.getTaskItemByTaskId(ids[1]), nullptr);
    EXPECT_FALSE(scene.ensureRowsBuilt(kTasks / 2 + 1, kTasks / 2 + 5));
    EXPECT_EQ(scene.rebuildCount(), rebuilds + 1);
    EXPECT_TRUE(scene.ensureItemsIn(QRectF(0, scene.rowToY(kTasks - 3), 100, 30)));
    EXPECT_NE(scene.getTaskItemByTaskId(ids[kTasks - 2]), nullptr);
    // The first task is a link end of the last one now.
    EXPECT_NE(scene.getTaskItemByTaskId(ids.front()), nullptr);
    EXPECT_EQ(scene.getTaskItemByTaskId(ids[1]), nullptr);
}
