// The popup of a bar dragged on the real main window's Gantt chart shows the dates the drop gives:
// the unfinished part of a task half done, dragged right past a weekend, says where its work
// resumes and where the task finishes, and the drop lands there; the middle segment of a split
// task says where it starts and finishes; the sheet, the chart and a fresh load of the saved file
// agree.

#include "tests/app/ProgressSession.h"

#include "model/ICalendar.h"
#include "model/ITask.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/actions/GanttChunkResizer.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttMoveAction.h"
#include "views/gantt/actions/GanttTracker.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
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

// The end of the work done of a task half done lies in the middle of its bar: pressed there and
// dragged past the bar's end, it drags the progress (the task ends done), not the bar.
TEST(DragPopupSession, TheProgressHandleInTheMiddleOfALongBarDragsTheProgress) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("10"));
    recordProgress(session, 1, "action_50_percent");
    ITask *task = session.task(1);
    ASSERT_EQ(task->GetPercentComplete(), 50);
    const QDateTime start = task->GetStart();
    const QDateTime finish = task->GetFinish();

    session.showBar(1);
    const QRect bar = session.barRect(1);
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_LT(bar.right() + 4, session.chartViewportRect().right());
    CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(task->GetID());
    ASSERT_NE(item, nullptr);
    QRectF handle;
    for (const CBaseGanttChunkItemEx *segment : item->segments())
        if (!segment->progressHandle().isEmpty())
            handle = segment->progressHandle();
    ASSERT_FALSE(handle.isEmpty());
    const QPoint from = session.chart()->mapFromScene(handle.center());
    const int steps = session.undoStack().count();
    session.dragInChart(from, QPoint(bar.right() + 4, from.y()));
    PlanSession::settle();
    task = session.task(1);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(task->GetPercentComplete(), 100);
    EXPECT_EQ(task->GetStart(), start);
    EXPECT_EQ(task->GetFinish(), finish);
    // Done where it was to finish: the actual finish is stored with the progress, in the drag's
    // one undo step.
    EXPECT_EQ(task->GetActualFinish(), finish);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");
}

namespace {

// Splits the task's bar with Split Task: a press on the bar at `from` dragged to `to` takes the
// days between out of the work.
void splitBar(PlanSession &session, int taskNumber, const QDateTime &from, const QDateTime &to) {
    QAction *split = session.action("action_Edit_Split_Task");
    ASSERT_NE(split, nullptr);
    session.window().OnUpdateUIState();
    ASSERT_TRUE(split->isEnabled());
    split->trigger();
    PlanSession::settle();
    const int y = session.barRect(taskNumber).center().y();
    const QPoint press(viewportX(session, from), y);
    const QPoint release(viewportX(session, to), y);
    session.sendToChart(QEvent::MouseMove, press, Qt::NoButton, Qt::NoButton);
    session.sendToChart(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        session.sendToChart(QEvent::MouseMove, press + (release - press) * step / 4, Qt::NoButton, Qt::LeftButton);
    session.sendToChart(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
}

}  // namespace

TEST(DragPopupSession, TheMiddleSegmentOfASplitTaskShowsTheDatesItsDropGives) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("6"));
    ITask *task = session.task(1);
    ASSERT_NE(task, nullptr);
    const QDateTime start = task->GetStart();
    session.showBar(1);

    // Three segments with gaps of several days between them.
    splitBar(session, 1, start.addDays(1).addSecs(4 * 3600), start.addDays(5).addSecs(4 * 3600));
    task = session.task(1);
    CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(task->GetID());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->segments().size(), 2) << "the first split did not happen";
    const QDateTime second = item->segments().at(1)->start();
    splitBar(session, 1, second.addDays(1).addSecs(4 * 3600), second.addDays(5).addSecs(4 * 3600));
    item = session.scene()->getTaskItemByTaskId(session.task(1)->GetID());
    ASSERT_EQ(item->segments().size(), 3) << "the second split did not happen";
    ASSERT_EQ(session.disagreement(), "");

    // The middle segment dragged by days and hours, right and left; the last drag right takes up
    // the whole gap after it, however many days off the plan's dates put into it, and three hours
    // more: the segment joins the last one.
    struct Drag {
        const char *what;
        int days;
        int hours;
        int segmentsAfter;
        bool pastTheGap;  // the days and hours count from the gap's end
    };
    const Drag drags[] = {{"a day to the right", 1, 2, 3, false},
                          {"a day to the left", -1, -2, 3, false},
                          {"two days to the left", -2, 1, 3, false},
                          {"two days to the right", 2, 3, 3, false},
                          {"to the end of the gap", 0, 3, 2, true}};
    for (const Drag &drag : drags) {
        SCOPED_TRACE(drag.what);
        session.showBar(1);
        item = session.scene()->getTaskItemByTaskId(session.task(1)->GetID());
        ASSERT_EQ(item->segments().size(), 3);
        const QDateTime from = item->segments().at(1)->start();
        const QDateTime until = item->segments().at(1)->finish();
        const int steps = session.undoStack().count();
        const int y = session.barRect(1).center().y();
        const QPoint press((viewportX(session, from) + viewportX(session, until)) / 2, y);
        const qint64 gap = drag.pastTheGap ? until.secsTo(item->segments().at(2)->start()) : 0;
        const int offset = viewportX(session, from.addSecs(gap + drag.days * 86400 + drag.hours * 3600)) -
                           viewportX(session, from);
        const QPoint to = press + QPoint(offset, 0);
        session.sendToChart(QEvent::MouseMove, press, Qt::NoButton, Qt::NoButton);
        session.sendToChart(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 6; ++step)
            session.sendToChart(QEvent::MouseMove, press + (to - press) * step / 6, Qt::NoButton, Qt::LeftButton);
        CBaseGanttSceneMoveAction *move = chartMove(session);
        ASSERT_NE(move, nullptr) << "no move under way";
        ASSERT_EQ(move->mode(), int(GanttDrag::MoveMiddleSegment));
        move->showToolTipAt(QPointF(to));
        // The popup's values, Start then Finish.
        QStringList shown;
        const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
        for (const QRegularExpressionMatch &match : bold.globalMatch(move->shownPopup()))
            shown.append(match.captured(1));
        session.sendToChart(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        PlanSession::settle();

        // The segment lies where the popup said; the sheet, the chart and the file agree.
        item = session.scene()->getTaskItemByTaskId(session.task(1)->GetID());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->segments().size(), drag.segmentsAfter);
        const QDateTime movedStart = item->segments().at(1)->start();
        // One step for a drop that moved the segment; none for one that left it where it was
        // (dragged left onto days off before the working day it starts on).
        EXPECT_EQ(session.undoStack().count(), steps + (movedStart != from || drag.segmentsAfter != 3 ? 1 : 0));
        // Joined to the last segment, it ends where its working time from its start ends.
        const ICalendar *calendar = session.task(1)->GetCalendar();
        const QDateTime movedFinish =
            drag.segmentsAfter == 3 ? item->segments().at(1)->finish()
                                    : calendar->addWorkTimeSpan(movedStart, calendar->workTimeBetween(from, until), false);
        EXPECT_EQ(shown.join(QStringLiteral(" / ")).toStdString(),
                  (move->dateText(movedStart) + QStringLiteral(" / ") + move->dateText(movedFinish)).toStdString());
        EXPECT_EQ(session.disagreement(), "");
        if (drag.segmentsAfter != 3)
            break;
    }
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("segments.kvt"))), "");
}

// A bar's end dragged one day's width to the right: the frame, the popup and the drop all give the
// next working day.
TEST(DragPopupSession, ABarsEndDraggedADayRightEndsOnTheDayTheFrameShows) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Pour"), QStringLiteral("3"));
    ITask *task = session.task(1);
    ASSERT_NE(task, nullptr);
    const QDateTime finish = task->GetFinish();
    const ICalendar *calendar = task->GetCalendar();
    ASSERT_NE(calendar, nullptr);
    QDate next = finish.date().addDays(1);
    while (calendar->isDayOff(next))
        next = next.addDays(1);
    session.showBar(1);
    CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(task->GetID());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->segments().size(), 1);
    const QRectF handle = item->segments().first()->endHandle();
    ASSERT_FALSE(handle.isEmpty());
    const QPoint press = session.chart()->mapFromScene(handle.center());
    const int shift = viewportX(session, QDateTime(next, finish.time(), Qt::UTC)) - viewportX(session, finish);
    const QPoint to = press + QPoint(shift, 0);
    const int steps = session.undoStack().count();

    session.deliverMouse(QEvent::MouseMove, press, Qt::NoButton);
    session.deliverMouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        session.deliverMouse(QEvent::MouseMove, press + (to - press) * step / 5, Qt::LeftButton);
    auto *tracker = session.scene()->findChild<CBaseGanttSceneTracker *>();
    auto *resizer = tracker ? dynamic_cast<CBaseGanttSceneChunkResizer *>(tracker->currentAction()) : nullptr;
    ASSERT_NE(resizer, nullptr) << "no resize under way";
    // The day the frame ends in, as the time scale shows it.
    const QRectF frame = resizer->feedbackRect();
    const QDate framed = session.scene()->xToDateTime(frame.right() - 0.5).date();
    EXPECT_EQ(framed, next);
    resizer->showToolTipAt(session.chart()->mapToScene(to));
    const QString popup = resizer->shownPopup();
    session.deliverMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    PlanSession::settle();

    task = session.task(1);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(task->GetFinish().date(), framed);
    EXPECT_TRUE(popup.contains(framed.toString(Qt::TextDate))) << popup.toStdString();
    EXPECT_EQ(calendar->workTimeBetween(task->GetStart(), task->GetFinish()).value(),
              calendar->workTimeBetween(task->GetStart(), finish).value() +
                  calendar->workTimeBetween(QDateTime(next, QTime(0, 0), Qt::UTC),
                                            QDateTime(next.addDays(1), QTime(0, 0), Qt::UTC))
                      .value());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("resized.kvt"))), "");
}
