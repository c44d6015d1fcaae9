// The Gantt view of a plan longer than the window, driven as a person does: the chart follows the
// sheet to its last rows and shows their dates, and a collapsed summary hides the bars and links
// of its subtasks.

#include "tests/app/PlanSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr int kTasks = 80;

// A new plan of kTasks tasks of a day: task 1 a summary over tasks 2 to 11, task 3 leads to task
// 20, task 4 to task 5, and the last task starts a year after the others.
class LargePlanSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
        session.addTasksOfADay(kTasks);
        for (int number = 2; number <= 11; ++number)
            engine.editTaskParent(id(number), id(1));
        for (auto [from, to] : {std::pair{3, 20}, std::pair{4, 5}}) {
            TaskLink link(id(from), id(to));
            link.LinkType = TaskLink::FinishToStart;
            engine.addTaskPredecessors(id(to), {link});
        }
        engine.editTaskStartDate(id(kTasks), session.task(1)->GetStart().addDays(365));
        PlanSession::settle();
    }

    DBOID id(int number) const { return session.task(number)->GetID(); }
    // The chart's visible scene rectangle.
    QRectF visibleScene() const {
        CBaseGanttChartView *chart = session.chart();
        return chart->mapToScene(chart->viewport()->rect()).boundingRect();
    }
    // Each link as "from->to" by task number.
    QStringList links() const {
        QStringList found;
        for (CBaseGanttAbstractItem *item : session.scene()->getItems())
            if (item->type() == GanttItemType::Link) {
                auto *link = static_cast<CBaseGanttLinkItem *>(item);
                found << QStringLiteral("%1->%2").arg(link->predecessorUnit()->GetNumber()).arg(link->successorUnit()->GetNumber());
            }
        found.sort();
        return found;
    }

    PlanSession session;
};

}  // namespace

TEST_F(LargePlanSession, CtrlEndTakesTheChartToTheLastRowsAndTheirDates) {
    session.sheet()->setCurrentIndex(session.sheet()->model()->index(4, 1));
    session.sheet()->setFocus();
    session.key(Qt::Key_End, Qt::ControlModifier);
    CBaseGanttScene *scene = session.scene();
    const QRectF visible = visibleScene();
    // The chart shows the rows the sheet shows...
    const int sheetTop = session.sheet()->rowAt(0);
    EXPECT_NEAR(visible.top() + scene->timeScaleHeight(), scene->rowToY(sheetTop), 2 * scene->getRowHeight(sheetTop));
    // ... and the time of the last task above the empty rows, not the project's start.
    const double lastStart = scene->dateTimeToX(session.task(kTasks)->GetStart());
    EXPECT_LE(visible.left(), lastStart);
    EXPECT_GE(visible.right(), lastStart);
    // Back to the first row: the first tasks' dates come back into view.
    session.key(Qt::Key_Home, Qt::ControlModifier);
    const double firstStart = scene->dateTimeToX(session.task(2)->GetStart());
    EXPECT_LE(visibleScene().left(), firstStart);
    EXPECT_GE(visibleScene().right(), firstStart);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(LargePlanSession, ACollapsedSummaryHidesItsSubtasksBarsAndLinks) {
    EXPECT_EQ(links(), QStringList({QStringLiteral("3->20"), QStringLiteral("4->5")}));
    session.child()->document()->GetScheduleEngine()->setTaskExpanded(id(1), false);
    PlanSession::settle();
    ASSERT_TRUE(session.sheet()->verticalHeader()->isSectionHidden(session.sheet()->modelRowOfTaskId(id(3))));
    // A link between two hidden tasks and one from a hidden task to a shown one are not drawn.
    EXPECT_EQ(links(), QStringList());
    for (int number = 2; number <= 11; ++number)
        EXPECT_EQ(session.scene()->getTaskItemByTaskId(id(number)), nullptr) << number;
    EXPECT_NE(session.scene()->getTaskItemByTaskId(id(1)), nullptr);
    EXPECT_EQ(session.disagreement(), "");
    // Scrolled down, the chart's rows stand beside the sheet's: the sheet's scroll value counts
    // shown rows only.
    session.sheet()->verticalScrollBar()->setValue(20);
    PlanSession::settle();
    CBaseGanttScene *scene = session.scene();
    const int sheetTop = session.sheet()->rowAt(0);
    EXPECT_GT(sheetTop, 20);
    EXPECT_NEAR(visibleScene().top() + scene->timeScaleHeight(), scene->rowToY(sheetTop), 1.0);
    session.sheet()->verticalScrollBar()->setValue(0);
    PlanSession::settle();
    session.child()->document()->GetScheduleEngine()->setTaskExpanded(id(1), true);
    PlanSession::settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("3->20"), QStringLiteral("4->5")}));
}
