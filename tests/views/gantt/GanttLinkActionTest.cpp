// The link action and the tracker's press handling on the shown fixture chart: the drag threshold
// and its directions, links drawn between bars and onto segments, refusals with their messages,
// drops on nothing, the popup, the commit on a later turn with one change notice, the editing
// lock and undo; the tracker's cursors, clicks and double clicks.

#include "GanttActionFixture.h"

#include "model/IProject.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/actions/GanttCursors.h"
#include "views/gantt/actions/GanttLinkAction.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

// Expected both when the same link exists and when the reverse one does. The refusal cases compare
// the whole string with the reported message, so its line break and punctuation count; the popup
// test looks only for a fragment.
const QString kDuplicateText = QStringLiteral(
    "There was a problem linking these tasks.\nYou cannot link a predecessor task twice to same successor task.");
// Expected in both directions, summary to subtask and subtask to summary. It is compared character
// for character, so a change of spacing here fails the refusal cases.
const QString kSubtaskText =
    QStringLiteral("A summary task cannot be linked to one of its subtasks.\nIf you want to link the two tasks, outdent "
                   "the subtask to a summary task,and link them.");

// GoogleTest builds a new fixture object for each TEST_F, so links, notices and messages left by
// one test do not reach the next.
class GanttLinkActionTest : public ::testing::Test {
protected:
    GanttActionChart chart;
    // Bound to a member of chart, so chart has to stay declared above it: members are initialised
    // in declaration order.
    GanttProject &p = chart.project;

    // The cast is unchecked: it relies on the tracker keeping an action of this class under
    // GanttActionKind::Link.
    CBaseGanttSceneLinkAction *link() {
        return static_cast<CBaseGanttSceneLinkAction *>(chart.tracker()->action(GanttActionKind::Link));
    }
    // A point of a segment's body (the move zone).
    QPointF body(const DBOID &task, int segment = 0) { return chart.zonePoint(task, segment, GanttHitZone::Move); }
    // Centre of the bar's whole rectangle, without asking for a hit zone; the tests use it for the
    // summary and milestone bars.
    QPointF barCentre(const DBOID &task) { return chart.bar(task)->getSceneRect().center(); }
    // Press at from, a vertical start of 30 px that chooses linking, then on to the target point.
    void linkDrag(const QPointF &from, const QPointF &to, bool release = true) {
        chart.hover(from);
        chart.press(from);
        // A purely vertical first move passes the 24 px threshold and settles on linking before
        // any sideways travel, wherever the target lies. It heads towards the target; with equal
        // heights the comparison is false and it goes up.
        chart.moveTo(from + QPointF(0, from.y() < to.y() ? 30 : -30));
        chart.moveTo(to);
        // With release false the button stays down, so a test can look at the link in progress;
        // that test must then send the release itself.
        if (release)
            chart.release(to);
    }
    bool linked(const DBOID &from, const DBOID &to) { return p.doc.project().FindTaskLink(from, to) != nullptr; }
    // Sums the predecessor entries of all tasks, so a link added to any task changes the total,
    // not only one between the two tasks of the drag.
    int linkCount() {
        int count = 0;
        for (ITask *task : p.doc.project().GetTasksList())
            count += int(task->GetPredecessors().size());
        return count;
    }
};

// The release only leaves the link pending; finish() lets the commit run. That is why the link is
// looked for twice, first absent and then present, and why the single notice is counted after
// finish().
TEST_F(GanttLinkActionTest, AVerticalDragLinksTwoBarsFinishToStartOnALaterTurnUndoably) {
    linkDrag(body(p.build), body(p.review, 1));
    EXPECT_FALSE(linked(p.build, p.review)) << "the commit waits for a later turn";
    chart.finish();
    const TaskLink *added = p.doc.project().FindTaskLink(p.build, p.review);
    ASSERT_NE(added, nullptr) << "a drop on a segment of a split task links to that task";
    EXPECT_EQ(added->LinkType, TaskLink::FinishToStart);
    EXPECT_EQ(added->Lag, 0);
    EXPECT_EQ(chart.notices, 1);
    EXPECT_TRUE(chart.messages->requests.empty());
    // A cleared source shows that the action has let go of the finished gesture, and the tracker
    // must still accept the next one.
    EXPECT_EQ(link()->source(), nullptr);
    EXPECT_TRUE(chart.tracker()->isActive());
    p.doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_FALSE(linked(p.build, p.review));
}

// All cases run on one chart. That works only because a refusal changes nothing: each case counts
// the links anew and expects the same number after its drag.
TEST_F(GanttLinkActionTest, RefusedLinksReportTheirReasonAndChangeNothing) {
    struct Case {
        const char *name;
        DBOID from;
        DBOID to;
        bool fromSummaryBar;
        QString message;
    };
    // The first two cases rest on links the project starts with, Build to Test and Draft to
    // Review. Dragging Test to Build asks for the reverse of the first, Draft to Review for the
    // second again.
    const Case cases[] = {
        {"the reverse link exists", p.test, p.build, false, kDuplicateText},
        {"the same link exists", p.draft, p.review, false, kDuplicateText},
        {"summary to its subtask", p.design, p.draft, true, kSubtaskText},
        {"subtask to its summary", p.draft, p.design, false, kSubtaskText},
        {"the engine refuses a successor with actual work", p.test, p.draft, false,
         QStringLiteral("This action will no take effect, because task already has actual work")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and notices pile up on the shared chart, so both are emptied before each case;
        // otherwise the check for exactly one message would fail from the second case on.
        chart.messages->requests.clear();
        chart.notices = 0;
        const int links = linkCount();
        // The summary is aimed at by the centre of its bar, other targets by the move zone of
        // their first segment.
        const QPointF to = c.to == p.design ? barCentre(p.design) : body(c.to);
        if (c.fromSummaryBar) {
            // A press on a summary bar starts the link at once, whatever the direction.
            chart.hover(barCentre(c.from));
            chart.press(barCentre(c.from));
            EXPECT_EQ(link()->source(), chart.bar(c.from));
            chart.moveTo(to);
            chart.release(to);
        } else {
            linkDrag(body(c.from), to);
        }
        chart.finish();
        EXPECT_EQ(linkCount(), links);
        EXPECT_EQ(chart.notices, 0);
        // Fatal on purpose: the next lines index the first message, which must exist.
        ASSERT_EQ(chart.messages->requests.size(), 1u);
        EXPECT_EQ(chart.messages->requests[0].text, c.message);
        EXPECT_EQ(chart.messages->requests[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(chart.tracker()->isActive());
    }
}

// Both drags do become link gestures, since linkDrag passes the threshold first; what is tested is
// the drop. The second one goes 30 px up and comes back to 5 px beside the press point, on the
// source bar itself.
TEST_F(GanttLinkActionTest, DropsOnEmptySpaceOrOnTheSourceCreateNothingSilently) {
    const int links = linkCount();
    linkDrag(body(p.build), QPointF(body(p.build).x(), chart.barY(6)));
    chart.finish();
    linkDrag(body(p.build), body(p.build) + QPointF(5, 0));
    chart.finish();
    EXPECT_EQ(linkCount(), links);
    EXPECT_EQ(chart.notices, 0);
    EXPECT_TRUE(chart.messages->requests.empty());
}

// One held drag passes over three places in turn: a refused target, an accepted one and an empty
// row. The popup is read at each, so a refusal that lingers from the first target would show at
// the second.
TEST_F(GanttLinkActionTest, ThePopupNamesBothTasksAndShowsTheRefusalOnlyForRefusedTargets) {
    linkDrag(body(p.test), body(p.build), false);
    ASSERT_EQ(link()->target(), chart.bar(p.build));
    // Invoked by name, so the test need not wait for the popup to appear; the method must stay
    // known to Qt's meta-object system under this name.
    QMetaObject::invokeMethod(link(), "onShowToolTip");
    QString popup = link()->shownPopup();
    EXPECT_TRUE(popup.contains(QStringLiteral("Finish-to-Start Link")));
    EXPECT_TRUE(popup.contains(QStringLiteral("Task %1").arg(p.task(p.test)->GetNumber())));
    EXPECT_TRUE(popup.contains(QStringLiteral("Task %1").arg(p.task(p.build)->GetNumber())));
    EXPECT_TRUE(popup.contains(QStringLiteral("You cannot link a predecessor task twice")));
    EXPECT_TRUE(popup.contains(QStringLiteral("#ff0000")));
    chart.moveTo(body(p.review, 1));
    QMetaObject::invokeMethod(link(), "onShowToolTip");
    popup = link()->shownPopup();
    EXPECT_TRUE(popup.contains(QStringLiteral("Task %1").arg(p.task(p.review)->GetNumber())));
    EXPECT_FALSE(popup.contains(QStringLiteral("You cannot link")));
    chart.moveTo(QPointF(body(p.review, 1).x(), chart.barY(6)));
    QMetaObject::invokeMethod(link(), "onShowToolTip");
    // With no target a dash stands in for the task. Either form passes: a bold dash, or a dash
    // alone between two tags.
    EXPECT_TRUE(link()->shownPopup().contains(QStringLiteral("<b>-</b>")) || link()->shownPopup().contains(QStringLiteral(">-<")));
    // Let go over the empty row, so the held drag ends without a link; the popup text must be gone
    // after finish().
    chart.release(QPointF(body(p.review, 1).x(), chart.barY(6)));
    chart.finish();
    EXPECT_TRUE(link()->shownPopup().isEmpty());
}

TEST_F(GanttLinkActionTest, TheDragThresholdAndDirectionChooseLinking) {
    struct Case {
        QPointF offset;
        bool links;
    };
    // The first two cases enclose the threshold, 23 px waiting and 24 px linking. The last is
    // about 31.6 px long with 30 of it vertical, so a sideways part does not prevent linking as
    // long as the vertical one is larger.
    const Case cases[] = {
        {QPointF(0, -23), false},   // below the threshold: still waiting
        {QPointF(0, -24), true},    // vertical
        {QPointF(17.5, 17.5), true},  // exactly diagonal (24.7 px) links
        {QPointF(-10, 30), true},   // mostly vertical
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset.y());
        const QPointF from = body(p.build);
        chart.hover(from);
        chart.press(from);
        EXPECT_TRUE(chart.tracker()->isDetecting());
        chart.moveTo(from + c.offset);
        EXPECT_EQ(chart.tracker()->currentAction() == link(), c.links);
        // Detection ends in the same move that picks the action, so the two states are always
        // opposites here.
        EXPECT_EQ(chart.tracker()->isDetecting(), !c.links);
        chart.release(from + c.offset);
        chart.finish();
        EXPECT_FALSE(chart.tracker()->isDetecting());
    }
}

// Press and release at one point stay below the drag threshold, so the tracker treats them as a
// click. The selection signal carries the task's number, not its database id, and so does the
// information request.
TEST_F(GanttLinkActionTest, AClickOnABarSelectsItsTaskAndADoubleClickOpensItsInformation) {
    QSignalSpy selected(&chart.scene(), &CBaseGanttScene::tryToObjSelection);
    const QPointF at = body(p.build);
    chart.hover(at);
    chart.press(at);
    chart.release(at);
    EXPECT_FALSE(chart.tracker()->isDetecting());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), p.task(p.build)->GetNumber());
    // Sent directly as the double-click event that Qt delivers in place of a second press, hence
    // only a release follows.
    chart.send(QEvent::MouseButtonDblClick, chart.viewportPoint(at), Qt::LeftButton, Qt::LeftButton);
    chart.release(at);
    EXPECT_TRUE(chart.sheet.shownInformation.empty()) << "the dialog opens on the next turn";
    chart.finish();
    ASSERT_EQ(chart.sheet.shownInformation.size(), 1u);
    EXPECT_EQ(chart.sheet.shownInformation[0], p.task(p.build)->GetNumber());
}

// Each hover is made with no button down, so the cursor must follow from the zone under the
// pointer alone.
TEST_F(GanttLinkActionTest, HoveringShowsWhatAPressWouldDo) {
    // Paired with releaseGanttCursors at the end. The checks between are EXPECTs, which do not
    // leave the test on failure, so the release is still reached.
    GanttCursorsRef cursors = acquireGanttCursors();
    auto shown = [&] { return chart.view.cursor(); };
    chart.hover(body(p.build));
    EXPECT_EQ(shown().shape(), Qt::SizeAllCursor);
    chart.hover(chart.zonePoint(p.build, 0, GanttHitZone::Resize));
    EXPECT_EQ(shown(), cursors->cursor(GanttResizeCursor));
    chart.hover(chart.zonePoint(p.build, 0, GanttHitZone::Progress));
    EXPECT_EQ(shown(), cursors->cursor(GanttProgressCursor));
    chart.hover(barCentre(p.signOff));
    EXPECT_EQ(shown(), cursors->cursor(GanttMilestoneCursor));
    chart.hover(barCentre(p.design));
    EXPECT_EQ(shown().shape(), Qt::ArrowCursor);
    // An empty row keeps the arrow too, yet the tracker has already made the new-task action
    // current before any press.
    chart.hover(QPointF(body(p.build).x(), chart.barY(6)));
    EXPECT_EQ(shown().shape(), Qt::ArrowCursor);
    EXPECT_EQ(chart.tracker()->currentAction(), chart.tracker()->action(GanttActionKind::NewTask));
    releaseGanttCursors(cursors);
}

// The same drag creates a link in the first test of this fixture, so the unchanged count and the
// missing notice come from the lock.
TEST_F(GanttLinkActionTest, TheEditingLockStopsEveryGesture) {
    setUpdatesLockedFlag(true);
    const int links = linkCount();
    linkDrag(body(p.build), body(p.review, 1));
    chart.finish();
    EXPECT_EQ(link()->source(), nullptr);
    EXPECT_EQ(linkCount(), links);
    EXPECT_EQ(chart.notices, 0);
}

}  // namespace
}  // namespace kvt::test
