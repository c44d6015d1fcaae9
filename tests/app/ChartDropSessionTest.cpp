// A drag on the real main window's Gantt chart stores what its popup showed while the pointer was
// held: the percent complete a progress drag shows, wherever the handle was grabbed and however far
// past the bar's end it goes, is the percent the drop records; a vertical drag from a bar's left
// part (the progress handle) onto another bar says that its release changes nothing, and changes
// nothing, while the same drag from the bar's middle names the link it makes and makes it; and a
// drop that would store what the plan holds (a bar dropped back on its own start, the progress
// brought back to where it was, an end dropped on its own day, a link made twice) records no step,
// leaves the document unmodified and the plan as a fresh load of its file has it.
//
// The plan is fixed in time: Monday 4 January 2027 is its start, on a calendar of 08:00-12:00 and
// 13:00-17:00 from Monday to Friday.

#include "tests/app/ProgressSession.h"
#include "tests/app/StandardWeekXml.h"

#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/actions/GanttMouseAction.h"
#include "views/gantt/actions/GanttTracker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

const QDate kMonday(2027, 1, 4);

// Task 1 "Pour", five days from Monday, 40 % done (through Tuesday); task 2 "Frame", one day on
// Friday 8 January (it must start then); task 3 "Roof", three days from Monday; task 4
// "Paint", five days from Monday, 50 % done (through Wednesday noon); task 5 "Trim", two days from
// Monday.
QByteArray chartDropPlanXml() {
    QByteArray xml = standardWeekPlanXmlHead("Drops", "2027-01-04T08:00:00");
    const auto task = [&xml](int uid, const char *name, const char *start, int hours, const QByteArray &more) {
        const QByteArray id = QByteArray::number(uid);
        xml += "<Task><UID>" + id + "</UID><ID>" + id + "</ID><Name>" + name + "</Name><Start>" + start +
               "</Start><Duration>PT" + QByteArray::number(hours) + "H0M0S</Duration>" + more + "</Task>";
    };
    task(1, "Pour", "2027-01-04T08:00:00", 40, "<PercentComplete>40</PercentComplete>");
    task(2, "Frame", "2027-01-08T08:00:00", 8,
         "<ConstraintType>2</ConstraintType><ConstraintDate>2027-01-08T08:00:00</ConstraintDate>");
    task(3, "Roof", "2027-01-04T08:00:00", 24, "");
    task(4, "Paint", "2027-01-04T08:00:00", 40, "<PercentComplete>50</PercentComplete>");
    task(5, "Trim", "2027-01-04T08:00:00", 16, "");
    return xml + "</Tasks></Project>\n";
}

// Imports the plan as the user does, from drops.xml in the session's folder, then saves it as
// drops.kvt: the document starts unmodified.
void openChartDropPlan(PlanSession &session) {
    const QString xmlPath = session.dir.file(QStringLiteral("drops.xml"));
    const QByteArray xml = chartDropPlanXml();
    QFile file(xmlPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(xml), xml.size());
    file.close();
    ASSERT_TRUE(session.openImportedPlan(xmlPath));
    ASSERT_EQ(session.task(1)->GetStart(), QDateTime(kMonday, QTime(8, 0), Qt::UTC));
    ASSERT_EQ(session.task(1)->GetPercentComplete(), 40);
    ASSERT_EQ(session.task(2)->GetStart(), QDateTime(kMonday.addDays(4), QTime(8, 0), Qt::UTC));
    ASSERT_EQ(session.task(4)->GetPercentComplete(), 50);
    session.files->answers << session.dir.file(QStringLiteral("drops.kvt"));
    ASSERT_TRUE(session.trigger("action_File_Save"));
    ASSERT_FALSE(session.child()->isWindowModified());
}

int chartDropX(PlanSession &session, const QDateTime &moment) {
    return session.chart()->mapFromScene(QPointF(session.scene()->dateTimeToX(moment), 0)).x();
}

CBaseGanttSceneMouseAction *chartDropAction(PlanSession &session) {
    auto *tracker = session.scene()->findChild<CBaseGanttSceneTracker *>();
    return tracker ? dynamic_cast<CBaseGanttSceneMouseAction *>(tracker->currentAction()) : nullptr;
}

// What a drag showed while it was held, and the step it left.
struct HeldDrag {
    int actionKind = 0;  // GanttActionKind of the action the press started; 0: none
    QString popup;       // the popup shown while the pointer rested at the drop point
    QStringList values;  // its values (the bold cells), in order
};

// Hover, press, moves in steps through `via` (when given) to `to`, a rest there until the popup
// shows (as a person reads it), release, then the deferred commit.
HeldDrag holdAndDrop(PlanSession &session, QPoint from, QPoint to, const QList<QPoint> &via = {}) {
    HeldDrag held;
    session.deliverMouse(QEvent::MouseMove, from, Qt::NoButton);
    session.deliverMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QPoint at = from;
    for (const QPoint &next : via + QList<QPoint>{to}) {
        for (int step = 1; step <= 6; ++step)
            session.deliverMouse(QEvent::MouseMove, at + (next - at) * step / 6, Qt::LeftButton);
        at = next;
    }
    if (CBaseGanttSceneMouseAction *action = chartDropAction(session)) {
        held.actionKind = action->kind();
        QDeadlineTimer deadline(20000);
        while (action->shownPopup().isEmpty() && !deadline.hasExpired())
            QTest::qWait(50);
        held.popup = action->shownPopup();
        const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
        for (const QRegularExpressionMatch &match : bold.globalMatch(held.popup))
            held.values << match.captured(1);
    }
    session.deliverMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    PlanSession::settle();
    QTest::qWait(50);
    PlanSession::settle();
    return held;
}

// Ctrl+Z as the user presses it, a moment after the last click.
void undoLastStep(PlanSession &session) {
    QTest::qWait(150);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
}

QString chartDropPlanText(PlanSession &session) {
    return PlanSession::planText(session.project()).join(QLatin1Char('\n')) + QLatin1Char('\n') +
           progressText(session.project()).join(QLatin1Char('\n'));
}

const QString kNothingChanges = QStringLiteral("nothing changes");

}  // namespace

// The progress end of a task dragged with the handle grabbed a few pixels right of it, to the end
// of a working day or past the bar's end: the popup's percent and date are what the drop records.
TEST(ChartDropSession, AProgressDragRecordsThePercentAndDateItsPopupShowed) {
    PlanSession session;
    ASSERT_NO_FATAL_FAILURE(openChartDropPlan(session));
    const QString saved = chartDropPlanText(session);

    struct Case {
        const char *what;
        int task;
        int grab;      // pixels right of the progress end where the handle is pressed
        int toDay;     // the working day (0 Monday) at whose end the progress end is dropped; -1: past the bar's end
        int expected;  // percent complete
    };
    const Case cases[] = {
        {"40 %, grabbed 15 px right, to Thursday", 1, 15, 3, 80},
        {"40 %, grabbed 3 px right, to Thursday", 1, 3, 3, 80},
        {"40 %, grabbed 20 px right, to Wednesday", 1, 20, 2, 60},
        {"40 %, grabbed 15 px right, back to Monday", 1, 15, 0, 20},
        {"40 %, grabbed 10 px right, past the bar's end", 1, 10, -1, 100},
        {"50 %, grabbed 12 px right, past the bar's end", 4, 12, -1, 100},
        {"50 %, grabbed 5 px right, to Thursday", 4, 5, 3, 80},
        {"50 %, grabbed 18 px right, to Tuesday", 4, 18, 1, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        session.showBar(c.task);
        ITask *task = session.task(c.task);
        const QRect bar = session.barRect(c.task);
        ASSERT_FALSE(bar.isEmpty());
        const int progressX = chartDropX(session, task->GetProgressDate());
        const QPoint from(progressX + c.grab, bar.center().y());
        const int dropAt = c.toDay < 0 ? bar.right() + 30
                                       : chartDropX(session, QDateTime(kMonday.addDays(c.toDay), QTime(17, 0), Qt::UTC));
        const QPoint to(dropAt + c.grab, from.y());
        ASSERT_LT(to.x(), session.chartViewportRect().right());
        const int steps = session.undoStack().index();

        const HeldDrag held = holdAndDrop(session, from, to);
        ASSERT_EQ(held.actionKind, GanttActionKind::Progress) << "the press started no progress drag";
        ASSERT_EQ(held.values.size(), 2) << held.popup.toStdString();
        task = session.task(c.task);
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        // The popup said what the drop recorded.
        EXPECT_EQ(held.values.at(1), QString::number(task->GetPercentComplete())) << held.popup.toStdString();
        EXPECT_EQ(held.values.at(0), task->GetProgressDate().date().toString(Qt::TextDate)) << held.popup.toStdString();
        EXPECT_FALSE(held.popup.contains(kNothingChanges)) << held.popup.toStdString();
        EXPECT_EQ(task->GetPercentComplete(), c.expected);
        EXPECT_EQ(task->GetActualFinish().isValid(), c.expected == 100);
        EXPECT_TRUE(session.child()->isWindowModified());
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("progress.kvt"))), "");

        // Taken back, the plan is the one saved.
        undoLastStep(session);
        EXPECT_EQ(chartDropPlanText(session).toStdString(), saved.toStdString());
    }
}

// A vertical drag onto the next bar: from the bar's left part (its progress handle, the task has
// no progress) it drags the progress, and off the bar its popup says the release changes nothing,
// which it does; from the bar's middle the same drag links the two tasks, as its popup says.
TEST(ChartDropSession, AVerticalDragOntoAnotherBarDoesWhatItsPopupSays) {
    PlanSession session;
    ASSERT_NO_FATAL_FAILURE(openChartDropPlan(session));
    const QString saved = chartDropPlanText(session);
    session.showBar(3);
    const QRect roof = session.barRect(3);
    const QRect trim = session.barRect(5);
    ASSERT_FALSE(roof.isEmpty());
    ASSERT_FALSE(trim.isEmpty());
    ASSERT_GT(trim.center().y() - roof.center().y(), session.scene()->dragThreshold());

    struct Case {
        const char *what;
        int fromX;  // the press's x in the Roof bar
        int kind;   // the action the press starts
        bool links;
    };
    const Case cases[] = {
        {"from the bar's left part", roof.left() + 5, GanttActionKind::Progress, false},
        {"from the bar's middle", roof.center().x(), GanttActionKind::Link, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint from(c.fromX, roof.center().y());
        const QPoint to(c.fromX, trim.center().y());
        const int steps = session.undoStack().index();
        const qsizetype told = session.boxes.shown().size();

        const HeldDrag held = holdAndDrop(session, from, to);
        EXPECT_EQ(held.actionKind, c.kind);
        EXPECT_EQ(session.boxes.shown().size(), told) << session.boxes.shown().value(told).text.toStdString();
        if (c.links) {
            EXPECT_TRUE(held.popup.contains(QStringLiteral("Finish-to-Start Link"))) << held.popup.toStdString();
            EXPECT_EQ(held.values, (QStringList{QStringLiteral("Task 3"), QStringLiteral("Task 5")}))
                << held.popup.toStdString();
            EXPECT_EQ(session.undoStack().index(), steps + 1);
            ASSERT_EQ(session.task(5)->GetPredecessors().size(), 1);
            EXPECT_EQ(session.task(5)->GetPredecessors().first()->PredecessorID, session.task(3)->GetID());
            EXPECT_TRUE(session.child()->isWindowModified());
        } else {
            // It says the release changes nothing, and shows the progress the task keeps.
            EXPECT_TRUE(held.popup.contains(kNothingChanges)) << held.popup.toStdString();
            EXPECT_EQ(held.values, (QStringList{kMonday.toString(Qt::TextDate), QStringLiteral("0")}))
                << held.popup.toStdString();
            EXPECT_EQ(session.undoStack().index(), steps);
            EXPECT_EQ(chartDropPlanText(session).toStdString(), saved.toStdString());
            EXPECT_FALSE(session.child()->isWindowModified());
        }
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("linked.kvt"))), "");
}


// Drops that would store what the plan holds: no undo step, the document not modified, the plan
// unchanged and as a fresh load of its saved file has it. A link made a second time is refused
// in words, as its popup said.
TEST(ChartDropSession, ADropThatChangesNothingRecordsNothing) {
    PlanSession session;
    ASSERT_NO_FATAL_FAILURE(openChartDropPlan(session));
    // Roof linked to Trim first, then saved: the plan every drop below must leave as it is.
    session.showBar(3);
    const QPoint roof = session.barRect(3).center();
    holdAndDrop(session, roof, QPoint(roof.x(), session.barRect(5).center().y()));
    ASSERT_EQ(session.task(5)->GetPredecessors().size(), 1) << "the link was not made";
    ASSERT_TRUE(session.trigger("action_File_Save"));
    ASSERT_FALSE(session.child()->isWindowModified());
    const QString saved = chartDropPlanText(session);

    enum class Drag { MoveToSaturday, ProgressThereAndBack, EndWithinItsDay, LinkAgain };
    struct Case {
        const char *what;
        Drag drag;
        int kind;
        bool refusedInWords;
    };
    const Case cases[] = {
        {"Frame moved from its Friday onto the Saturday", Drag::MoveToSaturday, GanttActionKind::Move, false},
        {"Pour's progress dragged to Thursday and back", Drag::ProgressThereAndBack, GanttActionKind::Progress, false},
        {"Frame's end dragged within its Friday", Drag::EndWithinItsDay, GanttActionKind::SegmentResize, false},
        {"Roof linked to Trim again", Drag::LinkAgain, GanttActionKind::Link, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPoint from;
        QPoint to;
        QList<QPoint> via;
        switch (c.drag) {
        case Drag::MoveToSaturday: {
            session.showBar(2);
            const QRect bar = session.barRect(2);
            const int saturday = chartDropX(session, QDateTime(kMonday.addDays(5), QTime(0, 0), Qt::UTC));
            from = bar.center();
            // Dragged on past the distance at which the drag chooses to move (over the weekend),
            // then back: the pointer ends on the Saturday, the bar's left edge on the Friday.
            via = {from + QPoint(int(session.scene()->dragThreshold()) + 8, 0)};
            to = QPoint(saturday + 4, from.y());
            ASSERT_LT(bar.left() + (to.x() - from.x()), saturday);
            break;
        }
        case Drag::ProgressThereAndBack: {
            session.showBar(1);
            const int progressX = chartDropX(session, session.task(1)->GetProgressDate());
            from = QPoint(progressX + 10, session.barRect(1).center().y());
            via = {QPoint(chartDropX(session, QDateTime(kMonday.addDays(3), QTime(17, 0), Qt::UTC)) + 10, from.y())};
            to = from + QPoint(2, 0);
            break;
        }
        case Drag::EndWithinItsDay: {
            session.showBar(2);
            CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(session.task(2)->GetID());
            ASSERT_NE(item, nullptr);
            from = session.chart()->mapFromScene(item->segments().first()->endHandle().center());
            // Just past the drag distance to the right: nearer the Friday's end than the
            // Saturday's, the end stays on the Friday.
            to = from + QPoint(QApplication::startDragDistance() + 1, 0);
            const QDateTime saturday(kMonday.addDays(5), QTime(0, 0), Qt::UTC);
            ASSERT_LT(2 * (to.x() - chartDropX(session, saturday)), chartDropX(session, saturday.addDays(1)) - chartDropX(session, saturday));
            break;
        }
        case Drag::LinkAgain:
            // Trim now starts after Roof: down first (the drag chooses to link), then onto it.
            session.showBar(3);
            from = session.barRect(3).center();
            via = {QPoint(from.x(), session.barRect(5).center().y())};
            to = session.barRect(5).center();
            ASSERT_TRUE(session.chartViewportRect().contains(to));
            break;
        }
        const int steps = session.undoStack().index();
        const qsizetype told = session.boxes.shown().size();

        const HeldDrag held = holdAndDrop(session, from, to, via);
        EXPECT_EQ(held.actionKind, c.kind);
        EXPECT_EQ(session.undoStack().index(), steps) << session.undoStack().text(session.undoStack().index() - 1).toStdString();
        EXPECT_FALSE(session.child()->isWindowModified());
        EXPECT_EQ(chartDropPlanText(session).toStdString(), saved.toStdString());
        EXPECT_EQ(session.boxes.shown().size(), told + (c.refusedInWords ? 1 : 0));
        if (c.refusedInWords)
            EXPECT_TRUE(session.boxes.shown().value(told).text.contains(QStringLiteral("cannot link")))
                << session.boxes.shown().value(told).text.toStdString();
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("unchanged.kvt"))), "");
}
