// The popup of a bar dragged on the real main window's Gantt chart shows the dates the drop gives:
// the unfinished part of a task half done, dragged right past a weekend, says where its work
// resumes and where the task finishes, and the drop lands there; the sheet, the chart and a fresh
// load of the saved file agree.

#include "tests/app/ProgressSession.h"

#include "model/ITask.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttMoveAction.h"
#include "views/gantt/actions/GanttTracker.h"

#include <gtest/gtest.h>

#include <QUndoStack>

using namespace kvt::test;

namespace {

CBaseGanttSceneMoveAction *chartMove(PlanSession &session) {
    auto *tracker = session.scene()->findChild<CBaseGanttSceneTracker *>();
    return tracker ? dynamic_cast<CBaseGanttSceneMoveAction *>(tracker->currentAction()) : nullptr;
}

// The x of the scene moment in the chart's viewport.
int viewportX(PlanSession &session, const QDateTime &moment) {
    return session.chart()->mapFromScene(QPointF(session.scene()->dateTimeToX(moment), 0)).x();
}

}  // namespace

TEST(DragPopupSession, TheRemainderOfATaskHalfDoneShowsWhereItsWorkResumesAndTheTaskFinishes) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("4"));
    recordProgress(session, 1, "action_50_percent");
    ITask *task = session.task(1);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetPercentComplete(), 50);
    const QDateTime progress = task->GetProgressDate();
    ASSERT_TRUE(progress.isValid());
    const int steps = session.undoStack().count();

    // Pressed right of the progress date, dragged a week to the right and held there.
    session.showBar(1);
    const QRect bar = session.barRect(1);
    ASSERT_FALSE(bar.isEmpty());
    const int progressX = viewportX(session, progress);
    ASSERT_LT(progressX + 4, bar.right());
    const QPoint from((progressX + bar.right()) / 2, bar.center().y());
    const int week = viewportX(session, progress.addDays(7)) - progressX;
    const QPoint to = from + QPoint(week, 0);
    session.sendToChart(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    session.sendToChart(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        session.sendToChart(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    CBaseGanttSceneMoveAction *move = chartMove(session);
    ASSERT_NE(move, nullptr) << "no move under way";
    ASSERT_EQ(move->mode(), int(GanttDrag::MoveRemainder));
    move->showToolTipAt(QPointF(to));
    const QString popup = move->shownPopup();
    session.sendToChart(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();

    // The drop made one step; the work resumes and the task finishes where the popup said.
    task = session.task(1);
    ASSERT_EQ(session.undoStack().count(), steps + 1);
    CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(task->GetID());
    ASSERT_NE(item, nullptr);
    ASSERT_GE(item->segments().size(), 2) << "the remainder did not move";
    const QDateTime resumes = item->segments().last()->start();
    EXPECT_GT(resumes, progress.addDays(2));
    EXPECT_TRUE(popup.contains(move->dateText(resumes)))
        << popup.toStdString() << " / resumes " << move->dateText(resumes).toStdString();
    EXPECT_TRUE(popup.contains(move->dateText(task->GetFinish())))
        << popup.toStdString() << " / finishes " << move->dateText(task->GetFinish()).toStdString();
    EXPECT_EQ(task->GetPercentComplete(), 50);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("moved.kvt"))), "");
}
