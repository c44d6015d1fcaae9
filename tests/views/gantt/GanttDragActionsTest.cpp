// The move, progress, segment resize and split actions driven by scripted drags on the shown
// fixture chart: thresholds, directions and limits, refusals with their messages, the commit on a
// later turn of the event loop with one change notice, the editing lock and the undo of each
// edit. The calendar works Monday to Friday, 09:00-13:00 and 14:00-18:00; the chart shows days
// (24 px each), over whose width a day's working time spreads.

#include "GanttActionFixture.h"

#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/actions/GanttChunkResizer.h"
#include "views/gantt/actions/GanttDragRules.h"
#include "views/gantt/actions/GanttMoveAction.h"
#include "views/gantt/actions/GanttProgressAction.h"
#include "views/gantt/actions/GanttSplitAction.h"

#include <QImage>
#include <QPainter>
#include <QFile>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Cuts times to the minute, so a comparison through this text ignores seconds. As a std::string, a
// mismatch prints readably in the test log.
std::string dragIso(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString(); }

// The fixture chart with tasks of its own that have no links and no progress.
struct DragActionChart : GanttActionChart {
    // The zoom is set before the rebuild, and the view is scrolled to the project start so that
    // the bars the tests drag lie on screen. The notice count is cleared last, after the loop has
    // settled, so that setup notices don't count towards a test's edit.
    DragActionChart() {
        view.setZoomLevel(1);
        rebuild();
        scrollTo(at("2027-01-04 00:00"));
        LiveDocument::settle();
        notices = 0;
    }
    // A new task of the given working hours at the project start (Monday 2027-01-04 09:00).
    DBOID addFree(const char *name, int hours) {
        // The default 8-hour days make the hours easy to place: 16 hours run from Monday 09:00 to
        // Tuesday 18:00, 24 to Wednesday 18:00. The start is edited once the new task has settled,
        // and the notice count is cleared after the last settle so that a test starts from zero.
        const DBOID id = addNamedTask(project.doc.engine(), name, hours);
        LiveDocument::settle();
        project.doc.engine().editTaskStartDate(id, at("2027-01-04 09:00"));
        LiveDocument::settle();
        rebuild();
        LiveDocument::settle();
        notices = 0;
        return id;
    }
    // Splits the task at the date-time by one day and shows the result.
    void splitDay(const DBOID &id, const char *at_) {
        // The work from the given time on is pushed back by a day, which leaves one more segment.
        // The rebuild has to follow before a test asks for segments, since they are read from the
        // chart's bar and not from the task.
        project.doc.engine().splitTask(id, at(at_), DurationType(EDurationType::Day));
        LiveDocument::settle();
        rebuild();
        LiveDocument::settle();
        notices = 0;
    }
    // The index is not checked here; it must be below the bar's segment count. Tests that split a
    // task first check that count, or address a segment their split has just made.
    CBaseGanttChunkItemEx *segment(const DBOID &id, int index) { return bar(id)->segments().at(index); }
    // The middle of the run of x where the segment answers the hit zone, at the bar's middle.
    QPointF zonePoint(CBaseGanttChunkItemEx *piece, int zone) {
        // Scans in half-pixel steps from 10 px left of the piece to 10 px right of it, so a zone
        // that reaches past the painted edge is measured in full. A zone answering from x 90 to
        // 98.5 gives 94.25.
        const QRectF rect = piece->getPaintRect();
        const double y = rect.center().y();
        double first = 0, last = 0;
        bool found = false;
        for (double px = rect.left() - 10; px <= rect.right() + 10; px += 0.5) {
            if (piece->hitZone(QPointF(px, y)) == zone) {
                if (!found)
                    first = px;
                found = true;
                last = px;
            } else if (found) {
                // Stops at the end of the first run; a second run of the same zone further right
                // would otherwise pull the middle into a place that answers another zone.
                break;
            }
        }
        // An ASSERT can't be used in a function that returns a value. When the zone is missing the
        // test is marked failed but goes on, with a point at x 0.
        EXPECT_TRUE(found) << "zone " << zone;
        return QPointF((first + last) / 2, y);
    }
    // Measured on the chart instead of written as 24, so the drags stay whole days if the scale
    // changes. A shift of 3.2 days is 76.8 px at the present width.
    double dayWidth() { return x(at("2027-01-05 00:00")) - x(at("2027-01-04 00:00")); }
    QPointF shifted(const QPointF &p, double days) { return p + QPointF(days * dayWidth(), 0); }
    // The x of the middle of a day.
    double midDay(const char *date) { return (x(at(date)) + x(at(date).addDays(1))) / 2; }

    // The cast gives null when the tracker's action of that kind has another type, so a caller
    // that uses the result without a check relies on the registration being right.
    template <class Action>
    Action *action(int kind) { return dynamic_cast<Action *>(tracker()->action(kind)); }
    // In the tests' undo().undo() the first call fetches this stack and the second takes back one
    // step.
    QUndoStack &undo() { return project.doc.undoStack(); }
    // The texts of the message boxes asked for.
    QStringList messageTexts() {
        // Keeps the order in which the boxes were asked for. Comparing the whole list with a
        // single text also proves that no second box came up.
        QStringList texts;
        for (const CMessageBoxRequest &request : messages->requests)
            texts.append(request.text);
        return texts;
    }
};

}  // namespace

// --- move -------------------------------------------------------------------------------------------

TEST(GanttMoveAction, DragsTheWholeTaskByWholeDaysOnALaterTurn) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    ITask *task = chart.task(free);
    ASSERT_EQ(dragIso(task->GetStart()), "2027-01-04 09:00");
    const QPointF body = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Move);

    // Below the drag threshold the press only selects.
    chart.drag(body, body + QPointF(20, 0));
    // A commit waits for a later turn of the event loop, so the loop has to run before the checks;
    // otherwise an edit queued by mistake would go unnoticed.
    chart.finish();
    EXPECT_EQ(dragIso(task->GetStart()), "2027-01-04 09:00");
    EXPECT_EQ(chart.notices, 0);

    // Three days and a bit to the right: the mode of a one-segment task and the dragged frame.
    auto *move = chart.action<CBaseGanttSceneMoveAction>(GanttActionKind::Move);
    ASSERT_NE(move, nullptr);
    // The surplus of 0.2 day shows the rounding to whole days: the start goes from Monday the 4th
    // to Thursday the 7th and keeps its 09:00.
    const QPointF drop = chart.shifted(body, 3.2);
    chart.hover(body);
    chart.press(body);
    // The first step of 30 px passes the drag threshold that the 20 px above did not reach; the
    // second then moves a drag that is already running.
    chart.moveTo(body + QPointF(30, 2));
    chart.moveTo(drop);
    EXPECT_EQ(chart.tracker()->currentAction(), move);
    EXPECT_EQ(move->mode(), GanttDrag::MoveByFirstSegment);
    // The frame follows the pointer unrounded, here by 76.8 px. Rounding to days shows up in the
    // committed date, not in the frame.
    EXPECT_NEAR(move->feedbackRect().left(), chart.segment(free, 0)->getPaintRect().left() + drop.x() - body.x(), 1.0);
    move->showToolTipAt(QPointF());
    EXPECT_TRUE(move->shownPopup().contains(QStringLiteral("Task")));
    chart.release(drop);

    // Nothing changed inside the release; the commit runs on a later turn, with one notice.
    EXPECT_EQ(dragIso(task->GetStart()), "2027-01-04 09:00");
    EXPECT_EQ(chart.notices, 0);
    chart.finish();
    EXPECT_EQ(dragIso(task->GetStart()), "2027-01-07 09:00");
    EXPECT_EQ(chart.notices, 1);
    EXPECT_TRUE(chart.messages->requests.empty());
    // After the commit the tracker has left the move action but is still active, ready for the
    // next drag.
    EXPECT_NE(chart.tracker()->currentAction(), move);
    EXPECT_TRUE(chart.tracker()->isActive());

    // A single step takes the whole drag back, so the move must reach the undo stack as one entry.
    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(dragIso(task->GetStart()), "2027-01-04 09:00");
}

TEST(GanttMoveAction, AMilestoneLandsOnTheDayUnderItsCentre) {
    DragActionChart chart;
    const DBOID gate = chart.addFree("Gate", 0);
    chart.project.doc.engine().setTaskMilestone(gate, true);
    LiveDocument::settle();
    // The bar was built while this was still an ordinary task of zero hours. It has to be built
    // again to be drawn and hit as a milestone, and the notices of that change are cleared
    // afterwards.
    chart.rebuild();
    LiveDocument::settle();
    chart.notices = 0;
    const QPointF centre = chart.bar(gate)->getPaintRect().center();
    // The symbol is centred on the left edge of its day's column, not at the hour of the start.
    // The drop below is reckoned from this centre.
    ASSERT_NEAR(centre.x(), chart.x(at("2027-01-04 00:00")), 1.0);

    // The centre 3 px into Thursday: the frame's left edge still lies in Wednesday.
    auto *move = chart.action<CBaseGanttSceneMoveAction>(GanttActionKind::Move);
    // A day read from the frame's left edge would be Wednesday the 6th. Expecting the 7th in both
    // the popup and the committed start proves that the centre decides.
    const QPointF drop(chart.x(at("2027-01-07 00:00")) + 3, centre.y());
    chart.hover(centre);
    chart.press(centre);
    chart.moveTo(centre + QPointF(30, 0));
    chart.moveTo(drop);
    // A milestone takes the whole-task mode, whereas an ordinary task with one segment moves by
    // its first segment.
    ASSERT_EQ(move->mode(), GanttDrag::MoveWholeTask);
    EXPECT_EQ(move->getCursorShape(), GanttMilestoneCursor);
    EXPECT_LT(move->feedbackRect().left(), chart.x(at("2027-01-07 00:00")));
    move->showToolTipAt(QPointF());
    EXPECT_TRUE(move->shownPopup().contains(QStringLiteral("Milestone")));
    EXPECT_TRUE(move->shownPopup().contains(QDate(2027, 1, 7).toString(Qt::TextDate)));
    chart.release(drop);
    chart.finish();
    EXPECT_EQ(chart.task(gate)->GetStart().date(), QDate(2027, 1, 7));
    EXPECT_EQ(chart.notices, 1);
}

TEST(GanttMoveAction, ShiftMovesTheWholeTaskAndSegmentsKeepBetweenTheirNeighbours) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 24);
    chart.splitDay(free, "2027-01-05 09:00");
    chart.splitDay(free, "2027-01-07 09:00");
    ITask *task = chart.task(free);
    // The first split leaves Monday's work in place and pushes the rest beyond Tuesday, so the
    // second date falls inside the later segment and cuts that one. Three segments are the fewest
    // that have a middle one.
    ASSERT_EQ(chart.bar(free)->segments().size(), 3);
    auto *move = chart.action<CBaseGanttSceneMoveAction>(GanttActionKind::Move);

    // The middle segment dragged far left stops at the first segment's end, far right at the
    // last segment's start.
    CBaseGanttChunkItemEx *middle = chart.segment(free, 1);
    const QPointF body = chart.zonePoint(middle, GanttHitZone::Move);
    chart.hover(body);
    chart.press(body);
    chart.moveTo(body - QPointF(30, 0));
    // 100 px is over four days, far more than the gap to the first segment. The limit applies to
    // the frame's left edge and not to the pointer, which may go on.
    chart.moveTo(body - QPointF(100, 0));
    EXPECT_EQ(move->mode(), GanttDrag::MoveMiddleSegment);
    EXPECT_EQ(move->segmentIndex(), 1);
    EXPECT_DOUBLE_EQ(move->feedbackRect().left(), chart.segment(free, 0)->getPaintRect().right());
    // The same press is now dragged the other way, which shows that both limits hold throughout
    // one drag and that the earlier stop leaves no offset behind.
    chart.moveTo(body + QPointF(400, 0));
    EXPECT_DOUBLE_EQ(move->feedbackRect().right(), chart.segment(free, 2)->getPaintRect().left());
    chart.release(body + QPointF(400, 0));
    chart.finish();
    EXPECT_EQ(chart.notices, 1);
    // The commit has changed the segments' dates, so the chart is rebuilt before the last
    // segment's hit zone is looked up.
    chart.rebuild();

    // With Shift held the last segment takes the whole task along.
    const QDateTime start = task->GetStart();
    const QPointF last = chart.zonePoint(chart.bar(free)->segments().last(), GanttHitZone::Move);
    // Shift is held from the press to the release and let go before the commit runs. The drag of
    // 2.1 days rounds to two, and since both the old and the new start are working days the hour
    // stays the same.
    chart.pointer.keys = Qt::ShiftModifier;
    chart.drag(last, chart.shifted(last, 2.1));
    chart.pointer.keys = Qt::NoModifier;
    chart.finish();
    EXPECT_EQ(dragIso(task->GetStart()), dragIso(start.addDays(2)));
    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(dragIso(task->GetStart()), dragIso(start));
}

TEST(GanttMoveAction, TheLastSegmentMovesAloneAndTheEditUndoes) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    chart.splitDay(free, "2027-01-05 09:00");
    ITask *task = chart.task(free);
    // A copy from before the drag, used twice: to check that the first segment stayed where it
    // was, and to compare all ranges after the undo.
    const DateTimeRanges before = task->GetChunks();
    ASSERT_EQ(before.size(), 2);
    auto *move = chart.action<CBaseGanttSceneMoveAction>(GanttActionKind::Move);

    const QPointF body = chart.zonePoint(chart.segment(free, 1), GanttHitZone::Move);
    chart.hover(body);
    chart.press(body);
    chart.moveTo(body + QPointF(30, 0));
    chart.moveTo(chart.shifted(body, 2));
    EXPECT_EQ(move->mode(), GanttDrag::MoveLastSegment);
    chart.release(chart.shifted(body, 2));
    chart.finish();
    EXPECT_EQ(chart.notices, 1);
    ASSERT_EQ(task->GetChunks().size(), 2);
    // An unchanged start together with a last segment two days later tells this move apart from
    // one that takes the whole task along.
    EXPECT_EQ(dragIso(task->GetStart()), dragIso(before.first().first));
    EXPECT_EQ(task->GetChunks().last().first.date(), before.last().first.date().addDays(2));

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(task->GetChunks(), before);
}

TEST(GanttMoveAction, TheUnfinishedRemainderMovesRightOfTheProgressDate) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 32);
    // A quarter of 32 hours is 8, exactly Monday's work, so the progress date is Monday 18:00 and
    // the unfinished rest starts with Tuesday.
    chart.project.doc.engine().editTaskPercentComplete(free, 25);
    LiveDocument::settle();
    chart.rebuild();
    chart.notices = 0;
    ITask *task = chart.task(free);
    const QDateTime progress = task->GetProgressDate();
    ASSERT_EQ(dragIso(progress), "2027-01-04 18:00");
    ASSERT_EQ(task->GetChunks().size(), 1);
    CBaseGanttChunkItemEx *piece = chart.segment(free, 0);
    const double progressX = chart.x(progress);
    // Wednesday lies right of the progress date and inside the four-day bar. The side of the
    // progress date on which the press falls selects the mode; a press left of it would move the
    // whole task.
    const QPointF press(chart.midDay("2027-01-06 00:00"), piece->getPaintRect().center().y());
    ASSERT_EQ(piece->hitZone(press), GanttHitZone::Move);
    auto *move = chart.action<CBaseGanttSceneMoveAction>(GanttActionKind::Move);

    chart.hover(press);
    chart.press(press);
    chart.moveTo(press - QPointF(30, 0));
    chart.moveTo(press - QPointF(100, 0));
    EXPECT_EQ(move->mode(), GanttDrag::MoveRemainder);
    // Although the pointer goes 100 px left, the frame's edge holds at the progress date, so the
    // remainder can't be laid over finished work.
    EXPECT_DOUBLE_EQ(move->feedbackRect().left(), progressX);
    chart.moveTo(chart.shifted(press, 2));
    chart.release(chart.shifted(press, 2));
    chart.finish();
    EXPECT_EQ(chart.notices, 1);
    // The task had one segment, so the drop has split it at the progress date: the finished part
    // stays and the rest becomes a segment of its own. The progress date itself must not move.
    EXPECT_EQ(task->GetChunks().size(), 2);
    EXPECT_EQ(task->GetProgressDate(), progress);

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(task->GetChunks().size(), 1);
}

TEST(GanttMoveAction, ARefusedStartEditBecomesAWarningAndFlushesNothing) {
    DragActionChart chart;
    const DBOID draft = chart.project.draft;
    ITask *task = chart.task(draft);
    const QDateTime start = task->GetStart();
    // Left of the progress date the whole task moves, which a task with actual work refuses.
    CBaseGanttChunkItemEx *piece = chart.segment(draft, 0);
    // 6 px is a quarter of a day, near enough to the progress date to be left of it and still on
    // the bar in the move zone.
    const QPointF press(chart.x(task->GetProgressDate()) - 6, piece->getPaintRect().center().y());
    ASSERT_EQ(piece->hitZone(press), GanttHitZone::Move);
    chart.drag(press, chart.shifted(press, 2));
    chart.finish();
    EXPECT_EQ(task->GetStart(), start);
    EXPECT_EQ(chart.notices, 0);
    EXPECT_EQ(chart.messageTexts(),
              QStringList{QStringLiteral("You can't change task start date, because task already has actual work.")});
    // A refusal ends the drag like any other outcome: the tracker must still take the next one.
    EXPECT_TRUE(chart.tracker()->isActive());
}

TEST(GanttMoveAction, TheEditingLockIgnoresDrags) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    const QPointF body = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Move);
    // The flag lives outside the chart, so it has to be cleared again before the test ends. It
    // stays set through finish() so that a commit on a later turn would fall under the lock as
    // well.
    setUpdatesLockedFlag(true);
    chart.drag(body, chart.shifted(body, 3));
    chart.finish();
    setUpdatesLockedFlag(false);
    EXPECT_EQ(dragIso(chart.task(free)->GetStart()), "2027-01-04 09:00");
    EXPECT_NE(chart.tracker()->currentAction(), chart.tracker()->action(GanttActionKind::Move));
    EXPECT_EQ(chart.notices, 0);
}

// --- progress ---------------------------------------------------------------------------------------

// The handle is grabbed where it was pressed: the complete-through point moves as far as the
// pointer does, from where the task's progress ends.
TEST(GanttProgressAction, RecordsTheEndOfWorkOfTheDayTheGrabbedPointMovesTo) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    ITask *task = chart.task(free);
    auto *progress = chart.action<CBaseGanttSceneProgressAction>(GanttActionKind::Progress);
    const QPointF handle = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Progress);
    const double y = handle.y();
    // With no progress the complete-through point lies at the task's start, so this is the
    // distance from that point to the pressed handle. Adding it to a target x puts the point
    // itself, not the pointer, on the target.
    const double grab = handle.x() - chart.x(task->GetStart());

    // Past the finish it stops at the last segment's end; the percent is shown.
    chart.hover(handle);
    chart.press(handle);
    ASSERT_EQ(chart.tracker()->currentAction(), progress);
    // Saturday the 9th is well past the Tuesday finish, so the point stops there. The drag is live
    // from the press on: the handle has no threshold to pass.
    chart.moveTo(QPointF(chart.x(at("2027-01-09 00:00")), y));
    EXPECT_DOUBLE_EQ(progress->progressX(), chart.x(task->GetFinish()));
    chart.moveTo(QPointF(chart.midDay("2027-01-04 00:00") + grab, y));
    EXPECT_EQ(dragIso(progress->snappedDate()), "2027-01-04 18:00");
    progress->showToolTipAt(QPointF());
    // Monday's 8 of 16 hours give 50. The angle brackets match the number as a whole text between
    // tags, so 150 or a date containing 50 would not pass.
    EXPECT_TRUE(progress->shownPopup().contains(QStringLiteral(">50<"))) << progress->shownPopup().toStdString();
    chart.release(QPointF(chart.midDay("2027-01-04 00:00") + grab, y));
    EXPECT_EQ(task->GetPercentComplete(), 0);
    chart.finish();
    EXPECT_EQ(task->GetPercentComplete(), 50);
    EXPECT_EQ(dragIso(task->GetProgressDate()), "2027-01-04 18:00");
    EXPECT_EQ(chart.notices, 1);

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(task->GetPercentComplete(), 0);
}

TEST(GanttProgressAction, TheDraggedRangeIsOneRedOutlineFromTheStart) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    ITask *task = chart.task(free);
    auto *progress = chart.action<CBaseGanttSceneProgressAction>(GanttActionKind::Progress);
    const QPointF handle = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Progress);
    chart.hover(handle);
    chart.press(handle);
    chart.moveTo(QPointF(chart.midDay("2027-01-04 00:00"), handle.y()));
    const QRectF bar = chart.segment(free, 0)->getPaintRect();
    // The feedback painted over the scene, in scene coordinates.
    QImage image(int(bar.right() + 20), int(bar.bottom() + 20), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the white ground makes sure that the red read later was
    // painted.
    image.fill(Qt::white);
    {
        // The block ends this painter before the next one opens, since an image can have one
        // active painter at a time. Reading the pixels also waits until both are done.
        QPainter painter(&image);
        progress->paintFeedback(&painter);
    }
    QRectF range;
    {
        QPainter painter(&image);
        chart.scene().getContentPainter()->paintSplitRange(&painter, chart.segment(free, 0)->unit().get(), bar.y(),
                                                           progress->progressX(), &range);
    }
    // The outline starts 1 px inside the task's start, ends at the dragged point, and is a strip 4
    // px high whose top lies 5 px below the bar's.
    EXPECT_DOUBLE_EQ(range.left(), chart.x(task->GetStart()) + 1);
    EXPECT_DOUBLE_EQ(range.right(), progress->progressX());
    EXPECT_DOUBLE_EQ(range.height(), 4.0);
    EXPECT_DOUBLE_EQ(range.top(), bar.y() + 5);
    const QColor top = image.pixelColor(int(range.center().x()), int(range.top()));
    EXPECT_EQ(top, QColor(255, 0, 0));
    // Nothing left of the start.
    chart.scene().getContentPainter()->paintSplitRange(nullptr, nullptr, 0, 0, &range);
    // The same rectangle held the outline of the call before, so a null result shows that it is
    // reset when there is nothing to draw.
    EXPECT_TRUE(range.isNull());
    // Ends the drag 40 px above the bar, where the release is refused, so the test leaves no edit
    // behind.
    chart.release(QPointF(chart.midDay("2027-01-04 00:00"), handle.y() - 40));
    chart.finish();
}

TEST(GanttProgressAction, AReleaseAboveTheBarChangesNothing) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    const QPointF handle = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Progress);
    chart.hover(handle);
    chart.press(handle);
    chart.moveTo(QPointF(chart.midDay("2027-01-04 00:00"), handle.y()));
    // The x is a valid drop on Monday; the height alone makes the release a cancel. It is a silent
    // one, with neither a notice nor a message box.
    chart.release(QPointF(chart.midDay("2027-01-04 00:00"), handle.y() - 20));
    chart.finish();
    EXPECT_EQ(chart.task(free)->GetPercentComplete(), 0);
    EXPECT_EQ(chart.notices, 0);
    EXPECT_TRUE(chart.messages->requests.empty());
}

// --- segment resize ---------------------------------------------------------------------------------

TEST(GanttChunkResizer, EndsTheSegmentAtTheMidnightAfterTheDropDay) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    ITask *task = chart.task(free);
    auto *resizer = chart.action<CBaseGanttSceneChunkResizer>(GanttActionKind::SegmentResize);
    const QPointF handle = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Resize);

    // A press and release without a move changes nothing.
    chart.hover(handle);
    chart.press(handle);
    ASSERT_EQ(chart.tracker()->currentAction(), resizer);
    chart.release(handle);
    chart.finish();
    EXPECT_EQ(dragIso(task->GetFinish()), "2027-01-05 18:00");
    EXPECT_EQ(chart.notices, 0);

    const QPointF drop(chart.midDay("2027-01-07 00:00"), handle.y());
    chart.hover(handle);
    chart.press(handle);
    chart.moveTo(drop);
    // The frame ends where the drop ends the task: at the end of the day's work.
    EXPECT_EQ(dragIso(resizer->finishAt(drop.x())), "2027-01-07 18:00");
    // The frame's edge is compared with the rounded finish and not with the pointer, which is at
    // midday: unlike the frame of a move, this one snaps while it is dragged.
    EXPECT_DOUBLE_EQ(resizer->feedbackRect().right(), chart.scene().dateTimeToX(resizer->finishAt(drop.x())));
    resizer->showToolTipAt(drop);
    EXPECT_TRUE(resizer->shownPopup().contains(QDate(2027, 1, 7).toString(Qt::TextDate)));
    // Monday to Thursday is four working days, up from two before the drag.
    EXPECT_TRUE(resizer->shownPopup().contains(QStringLiteral("4 Day")));
    chart.release(drop);
    chart.finish();
    EXPECT_EQ(dragIso(task->GetFinish()), "2027-01-07 18:00");
    EXPECT_EQ(chart.notices, 1);

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(dragIso(task->GetFinish()), "2027-01-05 18:00");
}

// A finish at the end of a day's work is drawn on the day's right edge, where the next day
// begins: the drop ends the task on the day whose end lies nearest the pointer.
TEST(GanttChunkResizer, TheDropDayIsTheDayWhoseEndLiesNearest) {
    DragActionChart chart;
    chart.addFree("Free", 16);
    auto *resizer = chart.action<CBaseGanttSceneChunkResizer>(GanttActionKind::SegmentResize);
    const double friday = chart.x(at("2027-01-08 00:00"));
    const double saturday = chart.x(at("2027-01-09 00:00"));
    // Day ends are drawn on the midnight lines, so the change comes half way between two of them.
    // At 0.4 of Friday the pointer is 9.6 px from Thursday's end and 14.4 px from Friday's, which
    // gives Thursday; at 0.6 it gives Friday. The middle of Saturday falls back to Friday, the
    // last day with work.
    const struct {
        double x;
        const char *finish;
    } cases[] = {
        {friday, "2027-01-07 18:00"},
        {friday + 3, "2027-01-07 18:00"},
        {friday + (saturday - friday) * 0.4, "2027-01-07 18:00"},
        {friday + (saturday - friday) * 0.6, "2027-01-08 18:00"},
        {saturday - 3, "2027-01-08 18:00"},
        {(saturday + chart.x(at("2027-01-10 00:00"))) / 2, "2027-01-08 18:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(dragIso(resizer->finishAt(c.x)), c.finish);
    }
}

TEST(GanttChunkResizer, AMiddleSegmentEndStopsAtTheNextSegment) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 16);
    chart.splitDay(free, "2027-01-05 09:00");
    auto *resizer = chart.action<CBaseGanttSceneChunkResizer>(GanttActionKind::SegmentResize);
    const QPointF handle = chart.zonePoint(chart.segment(free, 0), GanttHitZone::Resize);
    chart.hover(handle);
    chart.press(handle);
    // 300 px is more than twelve days, far beyond the one-day gap, so the end must be stopped by
    // the next segment's left edge.
    chart.moveTo(handle + QPointF(300, 0));
    EXPECT_DOUBLE_EQ(resizer->endX(), chart.segment(free, 1)->getPaintRect().left());
    // Off the bar the release refuses.
    chart.release(handle + QPointF(300, 40));
    chart.finish();
    EXPECT_EQ(chart.notices, 0);
    EXPECT_EQ(chart.task(free)->GetChunks().size(), 2);
}

// --- split ------------------------------------------------------------------------------------------

TEST(GanttSplitAction, AClickSplitsAtTheStartOfWorkOfTheDay) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 24);
    ITask *task = chart.task(free);
    chart.scene().setSplitMode(true);
    ASSERT_TRUE(chart.scene().isSplitMode());
    // Split mode puts its own action in charge of the scene, so it is fetched from the scene, and
    // after the mode has been switched on.
    auto *split = dynamic_cast<CBaseGanttSceneMouseSplitAction *>(chart.scene().currentAction());
    ASSERT_NE(split, nullptr);

    // A drag shorter than the threshold is a click.
    const QPointF point(chart.midDay("2027-01-05 00:00"), chart.segment(free, 0)->getPaintRect().center().y());
    chart.press(point);
    chart.moveTo(point + QPointF(10, 0));
    EXPECT_EQ(split->segment(), chart.segment(free, 0));
    // The press already fixes the segment, but below the threshold no frame is shown.
    EXPECT_TRUE(split->rects().isEmpty());
    chart.release(point + QPointF(10, 0));
    EXPECT_EQ(task->GetChunks().size(), 1);
    chart.finish();
    ASSERT_EQ(task->GetChunks().size(), 2);
    // The clicked day itself becomes the gap: Monday's 8 hours stay, and the other 16 start again
    // on Wednesday at 09:00.
    EXPECT_EQ(dragIso(task->GetChunks().at(0).second), "2027-01-04 18:00");
    EXPECT_EQ(dragIso(task->GetChunks().at(1).first), "2027-01-06 09:00");
    // One split ends the mode and gives the chart back to its tracker, so a further split needs
    // the mode switched on again.
    EXPECT_FALSE(chart.scene().isSplitMode());
    EXPECT_NE(chart.tracker(), nullptr);

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(task->GetChunks().size(), 1);
}

TEST(GanttSplitAction, ADragSplitsOutTheRangeToTheReleaseDay) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 24);
    ITask *task = chart.task(free);
    const QDateTime finish = task->GetFinish();
    chart.scene().setSplitMode(true);
    auto *split = dynamic_cast<CBaseGanttSceneMouseSplitAction *>(chart.scene().currentAction());
    const double y = chart.segment(free, 0)->getPaintRect().center().y();
    const QPointF press(chart.midDay("2027-01-05 00:00"), y);
    chart.press(press);
    // Left of the press point the frame stays at the press point.
    chart.moveTo(press - QPointF(60, 0));
    EXPECT_TRUE(split->rects().isEmpty());
    const QPointF drop(chart.midDay("2027-01-07 00:00"), y);
    chart.moveTo(drop);
    ASSERT_FALSE(split->rects().isEmpty());
    // The frame stands for the part that is pushed back, so its left edge follows the pointer,
    // unrounded.
    EXPECT_DOUBLE_EQ(split->feedbackRect().left(), drop.x());
    split->showToolTipAt(drop);
    EXPECT_TRUE(split->shownPopup().contains(QDate(2027, 1, 7).toString(Qt::TextDate)));
    chart.release(drop);
    chart.finish();
    ASSERT_EQ(task->GetChunks().size(), 2);
    // Tuesday to Thursday, the press and release days included, are cut out. Monday's work stays
    // and the remaining 16 hours start on Friday the 8th, which carries the finish past the
    // weekend.
    EXPECT_EQ(task->GetChunks().at(0).second.date(), QDate(2027, 1, 4));
    EXPECT_EQ(task->GetChunks().at(1).first.date(), QDate(2027, 1, 8));
    EXPECT_GT(task->GetFinish(), finish);

    chart.undo().undo();
    LiveDocument::settle();
    EXPECT_EQ(task->GetChunks().size(), 1);
    EXPECT_EQ(task->GetFinish(), finish);
}

TEST(GanttSplitAction, EscapeAndAReleaseOffTheSegmentChangeNothing) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 24);
    ITask *task = chart.task(free);
    const QPointF point(chart.midDay("2027-01-05 00:00"), chart.segment(free, 0)->getPaintRect().center().y());

    chart.scene().setSplitMode(true);
    auto *split = dynamic_cast<CBaseGanttSceneMouseSplitAction *>(chart.scene().currentAction());
    ASSERT_NE(split, nullptr);
    // Over empty space the popup invites a click; its picture is one of the program's own.
    split->showToolTipAt(QPointF(point.x(), point.y() + 60));
    EXPECT_TRUE(split->shownPopup().contains(QStringLiteral("Click the mouse to insert a split on the task")));
    EXPECT_TRUE(split->shownPopup().contains(QStringLiteral(":/GUI/Bitmaps/split_task_img.png")));
    // The popup text merely names the picture; a path missing from the resources would still pass
    // the text check above and show no picture.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/GUI/Bitmaps/split_task_img.png")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/GUI/Bitmaps/task.png")));
    chart.press(point);
    // The key arrives while the mouse button is still down, so Escape has to drop the running
    // press as well as leave split mode.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chart.view.viewport(), &escape);
    chart.finish();
    EXPECT_FALSE(chart.scene().isSplitMode());
    EXPECT_EQ(task->GetChunks().size(), 1);

    // Escape has ended the mode, so it is switched on afresh. The release 40 px below the bar must
    // then end it too, again without a split or a message.
    chart.scene().setSplitMode(true);
    chart.press(point);
    chart.release(point + QPointF(0, 40));
    chart.finish();
    EXPECT_FALSE(chart.scene().isSplitMode());
    EXPECT_EQ(task->GetChunks().size(), 1);
    EXPECT_TRUE(chart.messages->requests.empty());
}

TEST(GanttSplitAction, AnEngineRefusalIsShownAsAWarning) {
    DragActionChart chart;
    const DBOID free = chart.addFree("Free", 24);
    CScheduleEngine &engine = chart.project.doc.engine();
    // A resource on the 24-hour calendar and the task on the standard one: they share no calendar.
    IResource *resource = engine.addResource(-1);
    engine.editResourceCalendar(resource->GetID(), DBOID(4));
    engine.assignResourceWithUnits(free, resource->GetID(), QString(), 100.0, true);
    LiveDocument::settle();
    engine.editTaskCalendar(free, DBOID(1));
    LiveDocument::settle();
    chart.rebuild();
    LiveDocument::settle();
    ITask *task = chart.task(free);
    // Guards the setup: if the task and its resource still shared a calendar, the engine would
    // have no such reason to refuse and the test would prove nothing.
    ASSERT_FALSE(task->HasCommonCalendarWithResources());
    // Counted after the calendar edits instead of taken as one, so the check below compares with
    // whatever segments the setup left.
    const int chunks = int(task->GetChunks().size());

    chart.scene().setSplitMode(true);
    const QPointF point(chart.midDay("2027-01-05 00:00"), chart.segment(free, 0)->getPaintRect().center().y());
    chart.press(point);
    chart.release(point);
    chart.finish();
    EXPECT_EQ(int(task->GetChunks().size()), chunks);
    EXPECT_EQ(chart.messageTexts(), QStringList{QStringLiteral("KVT can't split task with different calendars")});
    // A refused split leaves the mode just as a successful one does.
    EXPECT_FALSE(chart.scene().isSplitMode());
}
