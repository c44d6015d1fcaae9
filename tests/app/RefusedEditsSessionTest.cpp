// Edits the plan refuses say why in the main window: linking across a task with actual work,
// and moving a linked task by mouse. A drag's popup shows the dates the drag would set.

#include <gtest/gtest.h>

#include "tests/app/CalendarViewOpening.h"
#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarTableView.h"
#include "views/calendar/CalendarView.h"
#include "views/calendar/RenderArea.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/actions/GanttMoveAction.h"
#include "views/gantt/actions/GanttTracker.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QUndoStack>

using namespace kvt::test;

namespace {

class RefusedEditsSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.newPlan()); }

    void typeTasks(int count) {
        for (int number = 1; number <= count; ++number)
            session.typeInto(number, session.columnOf(ColumnType::Name), QStringLiteral("T%1").arg(number));
        ASSERT_EQ(session.project().GetLastTaskNumber(), count);
    }
    // "a>b" for every link of the plan, in task order.
    QStringList links() const {
        QStringList all;
        for (int number = 1; number <= session.project().GetLastTaskNumber(); ++number)
            for (const TaskLink *link : session.task(number)->GetSuccessors())
                all << QStringLiteral("%1>%2").arg(number).arg(session.project().GetTask(link->SuccessorID)->GetNumber());
        return all;
    }
    QStringList shownMessages() const {
        QStringList texts;
        for (const auto &box : session.boxes.shown())
            texts << box.text;
        return texts;
    }

    // Tasks 1 and 2 linked finish-to-start with Link Tasks.
    void linkFirstTwo() {
        session.clickRowHeader(1);
        session.clickRowHeader(2, Qt::ShiftModifier);
        session.action("action_Edit_Link_Tasks")->trigger();
        PlanSession::settle();
        ASSERT_EQ(links(), QStringList{QStringLiteral("1>2")});
    }
    static void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A point in the day's cell: across at the fraction, down by y from the cell's top.
    static QPoint dayPoint(CCalendarView &view, const QDate &date, double fraction, int y) {
        CCalendarTableView &table = *view.tableView();
        const qint64 days = view.model()->startDate().daysTo(date);
        const int column = int(days % 7);
        return QPoint(table.columnViewportPosition(column) + int(fraction * table.columnWidth(column)),
                      table.rowViewportPosition(int(days / 7)) + y);
    }
    // Drags the task's bar by its top edge to the day: press, moves, then the overlay's text
    // while the button is held, then release. Returns that text.
    QString dragInCalendar(CCalendarView &view, int number, const QDate &to, double fraction) {
        ITask *task = session.task(number);
        const int level = view.model()->taskLevel(task->GetID());
        QWidget *viewport = view.tableView()->viewport();
        const QPoint press = dayPoint(view, task->GetStart().date(), 0.5, 20 * level + 21);
        EXPECT_EQ(view.tableView()->hitTest(press.x(), press.y()).zone, CCalendarTableView::ZoneMove);
        const QPoint release = dayPoint(view, to, fraction, 20 * level + 30);
        mouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, (press + release) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
        auto *overlay = view.tableView()->findChild<RenderArea *>();
        const QString shown = overlay ? overlay->feedbackText() : QString();
        mouse(viewport, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
        PlanSession::settle();
        return shown;
    }
    static QDate nextWorkingDay(QDate day) {
        do
            day = day.addDays(1);
        while (day.dayOfWeek() > 5);
        return day;
    }
    // Hover, press and moves of a drag in the chart without its release.
    void pressAndMoveInChart(QPoint from, QPoint to) {
        session.sendToChart(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        session.sendToChart(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 6; ++step)
            session.sendToChart(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    }
    CBaseGanttSceneMoveAction *chartMove() const {
        auto *tracker = session.scene()->findChild<CBaseGanttSceneTracker *>();
        return tracker ? dynamic_cast<CBaseGanttSceneMoveAction *>(tracker->currentAction()) : nullptr;
    }

    PlanSession session;
};

// The Start and Finish columns of the task sheet.
constexpr int TypedStartCell = 0x0016;
constexpr int TypedFinishCell = 0x0017;

const char *const kFollowsPredecessors =
    "The start of this task follows its predecessors. To move it, change or remove its links.";

TEST_F(RefusedEditsSession, LinkTasksSaysWhyATaskWithActualWorkIsLeftOut) {
    typeTasks(8);
    session.clickRowHeader(4);
    session.action("action_50_percent")->trigger();
    PlanSession::settle();
    ASSERT_GT(session.task(4)->GetPercentComplete(), 0);
    const int steps = session.undoStack().count();

    session.clickRowHeader(1);
    session.clickRowHeader(8, Qt::ShiftModifier);
    session.action("action_Edit_Link_Tasks")->trigger();
    PlanSession::settle();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("You can't link a task which has actual work")});
    EXPECT_EQ(links(), (QStringList{"1>2", "2>3", "3>5", "5>6", "6>7", "7>8"}));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("linked.kvt"))), "");

    // Linking only the task with work to another one: refused with the message, no undo step.
    session.boxes.sink->shown.clear();
    session.clickRowHeader(2);
    session.clickRowHeader(4, Qt::ControlModifier);
    session.action("action_Edit_Link_Tasks")->trigger();
    PlanSession::settle();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("You can't link a task which has actual work")});
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(links(), (QStringList{"1>2", "2>3", "3>5", "5>6", "6>7", "7>8"}));
}

// Link Tasks on a summary task with its subtasks: refused with a message, leaving no undo step
// behind (the last step and the count of steps stay as they were).
TEST_F(RefusedEditsSession, ARefusedLinkOfASummaryToItsSubtasksLeavesNoUndoStep) {
    typeTasks(3);
    session.clickRowHeader(2);
    session.clickRowHeader(3, Qt::ShiftModifier);
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    ASSERT_TRUE(session.task(1)->IsSummary());
    const int steps = session.undoStack().count();
    const QString lastStep = session.undoStack().undoText();
    session.boxes.sink->shown.clear();

    session.clickRowHeader(1);
    session.clickRowHeader(3, Qt::ShiftModifier);
    ASSERT_TRUE(session.trigger("action_Edit_Link_Tasks"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("Summary task cannot be linked to one of its subtasks.")});
    EXPECT_EQ(links(), QStringList());
    EXPECT_EQ(session.undoStack().count(), steps);
    EXPECT_EQ(session.undoStack().undoText().toStdString(), lastStep.toStdString());
    EXPECT_EQ(session.disagreement(), "");

    // Undo takes back the indent, the step before the refused command.
    ASSERT_TRUE(session.trigger("action_Edit_Undo"));
    EXPECT_FALSE(session.task(1)->IsSummary());
}

TEST_F(RefusedEditsSession, ACalendarDragOfALinkedTaskSaysWhyAndAFreeTaskLandsOnTheHourItShowed) {
    typeTasks(2);
    linkFirstTwo();
    CCalendarView *view = openCalendar(session);
    ASSERT_TRUE(view);
    const int steps = session.undoStack().count();
    const QDateTime linkedStart = session.task(2)->GetStart();

    const QString linkedPopup = dragInCalendar(*view, 2, nextWorkingDay(linkedStart.date()), 0.5);
    EXPECT_TRUE(linkedPopup.contains(linkedStart.toString(Qt::TextDate))) << linkedPopup.toStdString();
    EXPECT_EQ(shownMessages(), QStringList{QString::fromLatin1(kFollowsPredecessors)});
    EXPECT_EQ(session.task(2)->GetStart(), linkedStart);
    EXPECT_EQ(session.undoStack().count(), steps);

    // The first task has no predecessors: released in the middle of the next working day, it
    // starts on a whole hour there, the start its popup showed.
    session.boxes.sink->shown.clear();
    const QDate to = nextWorkingDay(session.task(1)->GetStart().date());
    const QString popup = dragInCalendar(*view, 1, to, 0.5);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
    const QDateTime moved = session.task(1)->GetStart();
    EXPECT_EQ(moved.date(), to);
    EXPECT_EQ(moved.time().minute(), 0);
    EXPECT_EQ(moved.time().second(), 0);
    EXPECT_TRUE(popup.contains(moved.toString(Qt::TextDate))) << popup.toStdString() << " / "
                                                              << moved.toString(Qt::TextDate).toStdString();
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_GE(session.task(2)->GetStart(), session.task(1)->GetFinish());
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("calendar.kvt"))), "");
}

TEST_F(RefusedEditsSession, AGanttDragOfALinkedBarKeepsItsFrameWithTheDatesItShows) {
    typeTasks(2);
    linkFirstTwo();
    const QDateTime start = session.task(2)->GetStart();
    const int steps = session.undoStack().count();
    session.showBar(2);
    const QRect bar = session.barRect(2);
    ASSERT_FALSE(bar.isEmpty());

    pressAndMoveInChart(bar.center(), bar.center() + QPoint(bar.width(), 0));
    CBaseGanttSceneMoveAction *move = chartMove();
    ASSERT_TRUE(move) << "no move under way";
    const QRectF barInScene = session.chart()->mapToScene(bar).boundingRect();
    EXPECT_NEAR(move->feedbackRect().center().x(), barInScene.center().x(), 3.0) << "the frame stays on the bar";
    move->showToolTipAt(QPointF());
    EXPECT_TRUE(move->shownPopup().contains(move->dateText(start))) << move->shownPopup().toStdString();
    session.sendToChart(QEvent::MouseButtonRelease, bar.center() + QPoint(bar.width(), 0), Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
    EXPECT_EQ(shownMessages(), QStringList{QString::fromLatin1(kFollowsPredecessors)});
    EXPECT_EQ(session.task(2)->GetStart(), start);
    EXPECT_EQ(session.undoStack().count(), steps);
    EXPECT_EQ(session.disagreement(), "");
}

// A start or finish typed into the sheet for a task whose dates follow links (its own
// predecessors, or a summary task's above it) is refused in words; nothing is stored and no undo
// step is left: the cell, the chart and a fresh load of the saved plan stay as they were. An
// unlinked task takes the same date. Typed as ISO dates in a German locale.
TEST_F(RefusedEditsSession, ADateTypedForALinkedTaskIsRefusedInWords) {
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    struct LocaleBack {
        QLocale locale;
        ~LocaleBack() { QLocale::setDefault(locale); }
    } localeBack{previousLocale};

    // Spec; Build; Test after Build; Phase after Spec, with its subtask Frame.
    for (const char *name : {"Spec", "Build", "Test", "Phase", "Frame"})
        typeTask(session, session.project().GetLastTaskNumber() + 1, QString::fromLatin1(name), QStringLiteral("1"));
    const int predecessors = session.columnOf(0x1028);
    session.typeInto(3, predecessors, QStringLiteral("2"));
    session.typeInto(4, predecessors, QStringLiteral("1"));
    session.clickRowHeader(5);
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    ASSERT_TRUE(session.task(4)->IsSummary());
    ASSERT_EQ(links(), (QStringList{"1>4", "2>3"}));
    session.boxes.sink->shown.clear();

    const struct {
        int task;
        int field;            // Start or Finish
        const char *refusal;  // in the message; null: the date lands
    } cases[] = {
        {1, TypedStartCell, nullptr},
        {3, TypedStartCell, "A task with predecessors takes its dates from its links, so no start is typed"},
        {5, TypedStartCell, "under a summary task with predecessors"},
        {2, TypedFinishCell, nullptr},
        {3, TypedFinishCell, "A task with predecessors takes its dates from its links, so no finish is typed"},
        {5, TypedFinishCell, "under a summary task with predecessors"},
    };
    const QDate typed(2027, 1, 12);
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("task %1, %2").arg(c.task).arg(c.field == TypedStartCell ? "start" : "finish").toStdString());
        const int column = session.columnOf(c.field);
        ASSERT_GE(column, 0);
        const auto date = [&] {
            ITask *task = session.task(c.task);
            return c.field == TypedStartCell ? task->GetStart() : task->GetFinish();
        };
        const QDateTime before = date();
        const QString cell = sheetText(session, c.task, c.field);
        const QStringList plan = PlanSession::planText(session.project());
        const int steps = session.undoStack().count();
        session.typeInto(c.task, column, typed.toString(Qt::ISODate));
        PlanSession::settle();
        if (!c.refusal) {
            EXPECT_EQ(shownMessages(), QStringList());
            EXPECT_EQ(date().date(), typed);
            EXPECT_EQ(session.undoStack().count(), steps + 1);
        } else {
            EXPECT_EQ(shownMessages().size(), 1);
            EXPECT_TRUE(shownMessages().value(0).contains(QLatin1String(c.refusal))) << shownMessages().value(0).toStdString();
            EXPECT_EQ(date(), before);
            EXPECT_EQ(sheetText(session, c.task, c.field), cell);
            EXPECT_EQ(PlanSession::planText(session.project()), plan);
            EXPECT_EQ(session.undoStack().count(), steps);
        }
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed-date.kvt"))), "");
        session.boxes.sink->shown.clear();
    }
}

}  // namespace
