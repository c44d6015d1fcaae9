// Progress recorded on the real main window stays as recorded: tasks typed with durations and a
// resource each, progress set with the Tracking commands, then a resource replaced in the Assign
// Resources window, a day off added in Change Working Time, the Tracking table read and the
// "Tasks in Progress" report previewed. After each step the sheet, the chart and a fresh load of
// the saved file are compared with the plan.

#include "tests/app/ProgressSession.h"
#include "tests/print/PrintFakes.h"
#include "tests/support/DamagedDocuments.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/ReportsDialog.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kvt::test;

namespace {


class RecordedProgress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("progress.kvt"));
    }

    // Tasks of four days each, typed one a row, with a resource typed into Resource Names.
    void typePlan(const QList<std::pair<QString, QString>> &tasks) {
        int row = 1;
        for (const auto &[name, resource] : tasks) {
            typeTask(session, row, name, QStringLiteral("4"));
            session.typeInto(row, session.columnOf(kResourceNamesColumn), resource, Qt::Key_Return);
            ++row;
        }
    }
    // The sheet, the chart and a fresh load agree with the plan.
    void check(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedProgressDisagreement(session, path), "");
    }
    // The actual work the named resource did on the task, in seconds; -1 without an assignment.
    std::int64_t actualWork(int taskNumber, const QString &resource) const {
        for (const IAssignment *assignment : session.task(taskNumber)->GetAssignments())
            if (assignment && assignment->GetResource() && assignment->GetResource()->GetName() == resource)
                return assignment->GetActualWork().value();
        return -1;
    }
    Duration actualWork(int taskNumber) const {
        Duration sum(0);
        for (const IAssignment *assignment : session.task(taskNumber)->GetAssignments())
            if (assignment)
                sum = sum + assignment->GetActualWork();
        return sum;
    }
    void replace(int taskNumber, const QString &replaced, const QString &by) {
        EXPECT_TRUE(replaceResource(session, taskNumber, replaced, by)) << by.toStdString() << " for " << replaced.toStdString();
    }

    PlanSession session;
    QString path;
};

}  // namespace

TEST_F(RecordedProgress, ReplacingTheResourceOfATaskInProgressKeepsTheWorkDone) {
    // Dig is worked by Ann alone, or by Ann with Cleo; Bob works on Pour.
    struct Case {
        const char *resources;
        const char *after;
    };
    for (const Case &c : {Case{"Ann", "Ann;Bob"}, Case{"Ann;Cleo", "Ann;Bob;Cleo"}}) {
        SCOPED_TRACE(c.resources);
        ASSERT_TRUE(session.newPlan());
        typePlan({{QStringLiteral("Dig"), QString::fromLatin1(c.resources)},
                  {QStringLiteral("Pour"), QStringLiteral("Bob")}});
        ASSERT_NE(session.task(2), nullptr);
        recordProgress(session, 1, "action_50_percent");
        ASSERT_EQ(session.task(1)->GetPercentComplete(), 50);
        const QStringList before = PlanSession::planText(session.project());
        const QStringList progress = progressText(session.project());
        const QDateTime through = session.task(1)->GetProgressDate();
        const Duration done = actualWork(1);
        const std::int64_t annDid = actualWork(1, QStringLiteral("Ann"));
        ASSERT_GT(annDid, 0);
        check("half done");

        // Ann replaced by Bob on Dig: what Ann did stays hers, Bob takes the rest.
        const int steps = session.undoStack().index();
        replace(1, QStringLiteral("Ann"), QStringLiteral("Bob"));
        ASSERT_EQ(session.undoStack().index(), steps + 1) << "one step";
        ITask *dig = session.task(1);
        EXPECT_EQ(dig->GetPercentComplete(), 50);
        EXPECT_EQ(dig->GetProgressDate(), through);
        EXPECT_EQ(actualWork(1), done);
        EXPECT_EQ(actualWork(1, QStringLiteral("Ann")), annDid);
        EXPECT_EQ(actualWork(1, QStringLiteral("Bob")), 0);
        EXPECT_EQ(PlanSession::planText(session.project()).first().section(QLatin1Char(' '), 0, 4),
                  before.first().section(QLatin1Char(' '), 0, 4))
            << "the task's duration and dates stay";
        EXPECT_EQ(sheetText(session, 1, kResourceNamesColumn), QLatin1String(c.after));
        check("replaced");

        // One undo brings Ann back as she was.
        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PlanSession::planText(session.project()), before);
        EXPECT_EQ(progressText(session.project()), progress);
        check("undone");
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    }
}

TEST_F(RecordedProgress, ReplacingTheResourceOfAFinishedTaskMovesItsWorkOnlyWhenAsked) {
    for (const char *resources : {"Ann", "Ann;Cleo"}) {
        SCOPED_TRACE(resources);
        ASSERT_TRUE(session.newPlan());
        session.boxes.sink->shown.clear();
        typePlan({{QStringLiteral("Dig"), QString::fromLatin1(resources)},
                  {QStringLiteral("Pour"), QStringLiteral("Bob")}});
        recordProgress(session, 1, "action_100_percent");
        ASSERT_EQ(session.task(1)->GetPercentComplete(), 100);
        const QStringList before = PlanSession::planText(session.project());
        const std::int64_t annDid = actualWork(1, QStringLiteral("Ann"));
        const std::int64_t cleoDid = actualWork(1, QStringLiteral("Cleo"));
        ASSERT_GT(annDid, 0);
        check("done");

        // Asked, the user keeps the work with Ann: nothing changes.
        session.boxes.sink->answer = QMessageBox::No;
        const int steps = session.undoStack().index();
        replace(1, QStringLiteral("Ann"), QStringLiteral("Bob"));
        ASSERT_EQ(session.boxes.shown().size(), 1);
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(PlanSession::planText(session.project()), before);

        // Asked again, the user moves it: Bob did what Ann did, the task stays done where it was.
        session.boxes.sink->answer = QMessageBox::Yes;
        replace(1, QStringLiteral("Ann"), QStringLiteral("Bob"));
        ASSERT_EQ(session.boxes.shown().size(), 2);
        EXPECT_EQ(session.undoStack().index(), steps + 1) << "one step";
        EXPECT_EQ(session.task(1)->GetPercentComplete(), 100);
        EXPECT_EQ(actualWork(1, QStringLiteral("Bob")), annDid);
        EXPECT_EQ(actualWork(1, QStringLiteral("Ann")), -1);
        EXPECT_EQ(actualWork(1, QStringLiteral("Cleo")), cleoDid);
        EXPECT_EQ(PlanSession::planText(session.project()).first(),
                  QString(before.first()).replace(QStringLiteral("{Ann"), QStringLiteral("{Bob")));
        check("moved");
    }
}

TEST_F(RecordedProgress, TheTrackingTableShowsTheActualDatesOfTasksWithWorkDone) {
    typePlan({{QStringLiteral("Dig"), QStringLiteral("Ann")},
              {QStringLiteral("Pour"), QStringLiteral("Ann")},
              {QStringLiteral("Cure"), QStringLiteral("Ann")}});
    recordProgress(session, 1, "action_100_percent");
    recordProgress(session, 2, "action_50_percent");
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    ASSERT_GE(session.columnOf(kActualStartColumn), 0);

    struct Row {
        int task;
        bool started;
        bool finished;
        const char *percent;
    };
    for (const Row &row : {Row{1, true, true, "100"}, Row{2, true, false, "50"}, Row{3, false, false, "0"}}) {
        SCOPED_TRACE(row.task);
        ITask *task = session.task(row.task);
        const QString start = sheetText(session, row.task, kActualStartColumn);
        const QString finish = sheetText(session, row.task, kActualFinishColumn);
        EXPECT_EQ(start.isEmpty(), !row.started) << start.toStdString();
        EXPECT_EQ(finish.isEmpty(), !row.finished) << finish.toStdString();
        EXPECT_EQ(task->GetActualStart(), row.started ? task->GetStart() : QDateTime());
        EXPECT_EQ(task->GetActualFinish(), row.finished ? task->GetFinish() : QDateTime());
        EXPECT_EQ(sheetText(session, row.task, ColumnType::PercentComplete).remove(QLatin1Char('%')).trimmed(),
                  QLatin1String(row.percent));
    }
    check("tracking table");

    // Back to 0 %: the actual dates go.
    recordProgress(session, 1, "action_0_percent");
    EXPECT_EQ(sheetText(session, 1, kActualStartColumn), QString());
    EXPECT_EQ(sheetText(session, 1, kActualFinishColumn), QString());
    check("undone progress");
}

TEST_F(RecordedProgress, TasksInProgressListsOnlyTasksStartedAndNotFinished) {
    typePlan({{QStringLiteral("Dig"), QStringLiteral("Ann")},
              {QStringLiteral("Pour"), QStringLiteral("Ann")},
              {QStringLiteral("Cure"), QStringLiteral("Ann")}});
    recordProgress(session, 1, "action_100_percent");
    recordProgress(session, 2, "action_50_percent");
    check("recorded");

    // Reports > Reports..., the report picked in the tree, Print (previewed), Cancel.
    const auto previewOf = [&](const QUuid &report) {
        FakePrintUi ui;
        IPrintUi::setInstance(&ui);
        QString previewed;
        ui.onDialog = [&](QDialog &) {
            auto *owner = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
            previewed = owner ? owner->CPrintableTextDocument::document()->toPlainText() : QString();
            return int(QDialog::Rejected);
        };
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CReportsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->tree()->setCurrentItem(dialog->itemOf(report));
            QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        session.action("action_Reports")->trigger();
        IPrintUi::setInstance(nullptr);
        return previewed;
    };
    const QString inProgress = previewOf(reports::kTasksInProgress);
    ASSERT_TRUE(inProgress.contains(QStringLiteral("Tasks In Progress"))) << inProgress.toStdString();
    EXPECT_TRUE(inProgress.contains(QStringLiteral("Pour")));
    EXPECT_FALSE(inProgress.contains(QStringLiteral("Dig"))) << "finished";
    EXPECT_FALSE(inProgress.contains(QStringLiteral("Cure"))) << "not started";
    const QString completed = previewOf(reports::kCompletedTasks);
    EXPECT_TRUE(completed.contains(QStringLiteral("Dig")));
    EXPECT_FALSE(completed.contains(QStringLiteral("Pour")));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
}

TEST_F(RecordedProgress, ADayOffAddedInChangeWorkingTimeLeavesWorkDoneWhereItWas) {
    typePlan({{QStringLiteral("Dig"), QStringLiteral("Ann")},
              {QStringLiteral("Pour"), QStringLiteral("Ann")},
              {QStringLiteral("Cure"), QStringLiteral("Ann")}});
    recordProgress(session, 1, "action_100_percent");
    recordProgress(session, 2, "action_50_percent");
    check("recorded");
    ITask *dig = session.task(1);
    const QDateTime digStart = dig->GetStart();
    const QDateTime digFinish = dig->GetFinish();
    const QDateTime pourStart = session.task(2)->GetStart();
    const QDateTime cureFinish = session.task(3)->GetFinish();
    const QStringList before = PlanSession::planText(session.project()) + progressText(session.project());
    // A weekday inside the work done on Dig and on Pour.
    const QDate dayOff = nextWeekday(digStart.date());
    ASSERT_LE(dayOff, session.task(2)->GetProgressDate().date());
    ASSERT_LE(dayOff.dayOfWeek(), 5);

    // Tools > Change Working Time: a nonworking exception typed in, dated in its editor, OK.
    const int steps = session.undoStack().index();
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Flood"), dayOff));
    ASSERT_EQ(session.undoStack().index(), steps + 1);
    ASSERT_TRUE(session.project().GetProjectCalendar()->isDayOff(dayOff));

    // Work done stays where it was; work not started follows the calendar.
    dig = session.task(1);
    EXPECT_EQ(dig->GetStart(), digStart);
    EXPECT_EQ(dig->GetFinish(), digFinish);
    EXPECT_EQ(dig->GetActualStart(), digStart);
    EXPECT_EQ(dig->GetActualFinish(), digFinish);
    EXPECT_EQ(dig->GetPercentComplete(), 100);
    EXPECT_EQ(session.task(2)->GetStart(), pourStart);
    EXPECT_EQ(session.task(2)->GetActualStart(), pourStart);
    EXPECT_EQ(session.task(2)->GetPercentComplete(), 50);
    EXPECT_GT(session.task(3)->GetFinish(), cureFinish);
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    EXPECT_FALSE(sheetText(session, 1, kActualFinishColumn).isEmpty());
    check("day off");

    // Pour taken back to 0 %: its actual start goes with the progress.
    recordProgress(session, 2, "action_0_percent");
    EXPECT_EQ(sheetText(session, 2, kActualStartColumn), QString());
    EXPECT_EQ(session.task(2)->GetActualStart(), QDateTime());
    check("progress taken back");

    // Undone (the progress, the table switch, then the working time in one step): as it was.
    session.sheet()->setFocus();
    while (session.undoStack().index() > steps)
        session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(session.project().GetProjectCalendar()->isDayOff(dayOff));
    EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
    check("undone");
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
}

namespace {

// The x of the moment in the chart's viewport.
int chartX(PlanSession &session, const QDateTime &moment) {
    return session.chart()->mapFromScene(QPointF(session.scene()->dateTimeToX(moment), 0)).x();
}

// Links the first task to the second by a drag on the chart from the one's bar down to the other's.
void linkByDrag(PlanSession &session, int from, int to) {
    session.showBar(from);
    const QRect predecessor = session.barRect(from);
    const QRect successor = session.barRect(to);
    const QPoint below(predecessor.center().x(), successor.center().y());
    session.sendToChart(QEvent::MouseMove, predecessor.center(), Qt::NoButton, Qt::NoButton);
    session.sendToChart(QEvent::MouseButtonPress, predecessor.center(), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        session.sendToChart(QEvent::MouseMove, predecessor.center() + (below - predecessor.center()) * step / 4,
                            Qt::NoButton, Qt::LeftButton);
    session.sendToChart(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
}

// Drags the task's bar a week to the right on the chart, pressed where a press moves it: on its
// work still to do (right of its progress), so that a task under way keeps its work done and moves
// the rest. The middle of the widest such stretch is pressed.
void dragBarAWeekLater(PlanSession &session, int taskNumber) {
    session.showBar(taskNumber);
    const QRect bar = session.barRect(taskNumber);
    ASSERT_FALSE(bar.isEmpty());
    ITask *task = session.task(taskNumber);
    CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(task->GetID());
    ASSERT_NE(item, nullptr);
    const QDateTime progress = task->GetProgressDate();
    const auto moves = [&](int x) {
        const QPointF at = session.chart()->mapToScene(QPoint(x, bar.center().y()));
        for (CBaseGanttChunkItemEx *segment : item->segments())
            if (segment->hitZone(at) == GanttHitZone::Move)
                return true;
        return false;
    };
    int best = -1, bestWidth = 0;
    for (int x = std::max(bar.left(), chartX(session, progress) + 1); x <= bar.right();) {
        if (!moves(x)) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 <= bar.right() && moves(end + 1))
            ++end;
        if (end - x + 1 > bestWidth) {
            bestWidth = end - x + 1;
            best = (x + end) / 2;
        }
        x = end + 1;
    }
    ASSERT_GE(best, 0) << "no place on the bar's work to do moves it";
    const QPoint from(best, bar.center().y());
    const int week = chartX(session, progress.addDays(7)) - chartX(session, progress);
    session.dragInChart(from, from + QPoint(week, 0));
}

// The working day after the day in the plan's calendar.
QDate nextWorkingDay(PlanSession &session, QDate day) {
    const ICalendar *calendar = session.project().GetProjectCalendar();
    do
        day = day.addDays(1);
    while (calendar && calendar->isDayOff(day));
    return day;
}

}  // namespace

// Work done stays where it was recorded, whatever moves before it: Spec (three days, half done)
// linked to Frontend (four days) by a drag from bar to bar, Frontend's progress recorded by each
// route a user has, then Spec's bar dragged a week later. Frontend's actual start, the work it has
// done and, once it is done, its actual finish stay; only its work still to do follows the link.
// The same holds after the plan is saved and loaded afresh.
TEST_F(RecordedProgress, WorkDoneStaysWhereItWasRecordedWhenItsPredecessorMoves) {
    constexpr int kSpec = 1;
    constexpr int kFrontend = 2;
    struct Case {
        const char *name;
        bool resource;  // Frontend worked by Ann
        bool done;      // the route marks Frontend done
        std::function<void()> record;
    };
    const auto frontendRow = [this] { return session.sheet()->modelRowOfTaskId(session.task(kFrontend)->GetID()); };
    const auto typed = [this, frontendRow](int column, const QString &text) {
        return [this, frontendRow, column, text] { session.typeInto(frontendRow(), session.columnOf(column), text); };
    };
    const std::vector<Case> cases = {
        {"% Complete typed", false, false, typed(ColumnType::PercentComplete, QStringLiteral("25"))},
        {"the 25 % command", false, false, [this] { recordProgress(session, kFrontend, "action_25_percent"); }},
        {"Actual Duration typed", false, false, typed(0x0012, QStringLiteral("1d"))},
        {"Actual Work typed", true, false, typed(0x0007, QStringLiteral("8h"))},
        {"progress dragged on the chart", false, false,
         [this] {
             session.showBar(kFrontend);
             const QRect bar = session.barRect(kFrontend);
             const int steps = session.undoStack().count();
             session.dragInChart(QPoint(bar.left() + 2, bar.center().y()),
                                 QPoint(bar.left() + bar.width() / 4, bar.center().y()));
             EXPECT_EQ(session.undoStack().count(), steps + 1) << "one step";
         }},
        {"Actual Finish typed", false, true,
         [this, frontendRow] {
             const QDate day = nextWorkingDay(session, session.task(kFrontend)->GetStart().date());
             session.typeInto(frontendRow(), session.columnOf(kActualFinishColumn),
                              day.toString(QStringLiteral("dd.MM.yyyy")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.newPlan());
        session.boxes.sink->shown.clear();
        typeTask(session, 1, QStringLiteral("Spec"), QStringLiteral("3"));
        typeTask(session, 2, QStringLiteral("Frontend"), QStringLiteral("4"));
        if (c.resource)
            session.typeInto(2, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"));
        linkByDrag(session, kSpec, kFrontend);
        ASSERT_EQ(session.task(kFrontend)->GetPredecessors().size(), 1);
        ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
        session.typeInto(1, session.columnOf(ColumnType::PercentComplete), QStringLiteral("50"));
        ASSERT_EQ(session.task(kSpec)->GetPercentComplete(), 50);
        c.record();
        ITask *frontend = session.task(kFrontend);
        ASSERT_GT(frontend->GetPercentComplete(), 0);
        ASSERT_EQ(frontend->GetPercentComplete() == 100, c.done);
        const QString shownStart = sheetText(session, kFrontend, kActualStartColumn);
        const QString shownFinish = sheetText(session, kFrontend, kActualFinishColumn);
        ASSERT_FALSE(shownStart.trimmed().isEmpty());
        const QDateTime actualStart = frontend->GetActualStart();
        const QDateTime through = frontend->GetProgressDate();
        const QDateTime finish = frontend->GetFinish();
        const int percent = frontend->GetPercentComplete();
        check("recorded");

        const QDateTime specFinish = session.task(kSpec)->GetFinish();
        dragBarAWeekLater(session, kSpec);
        ASSERT_GT(session.task(kSpec)->GetFinish(), specFinish) << "Spec did not move";
        frontend = session.task(kFrontend);
        EXPECT_EQ(sheetText(session, kFrontend, kActualStartColumn).toStdString(), shownStart.toStdString());
        EXPECT_EQ(sheetText(session, kFrontend, kActualFinishColumn).toStdString(), shownFinish.toStdString());
        EXPECT_EQ(frontend->GetActualStart(), actualStart);
        EXPECT_EQ(frontend->GetStart(), actualStart);
        EXPECT_EQ(frontend->GetProgressDate(), through) << "the work done moved";
        EXPECT_EQ(frontend->GetPercentComplete(), percent);
        if (c.done) {
            EXPECT_EQ(frontend->GetFinish(), finish);
        } else {
            // The work still to do follows the link.
            EXPECT_GT(frontend->GetFinish(), finish);
            EXPECT_GE(frontend->GetFinish(), session.task(kSpec)->GetFinish());
        }
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
        check("predecessor moved");
    }
}

// The same under a summary task: Build, whose predecessor is the summary Plan, holds Frame, whose
// progress is typed into the Tracking table; Spec under Plan dragged a week later moves Build's
// work still to do, not Frame's actual start.
TEST_F(RecordedProgress, WorkDoneUnderASummaryStaysWhenTheSummarysPredecessorMoves) {
    constexpr int kSpec = 2;
    constexpr int kBuild = 3;
    constexpr int kFrame = 4;
    typeTask(session, 1, QStringLiteral("Plan"), QStringLiteral("1"));
    typeTask(session, 2, QStringLiteral("Spec"), QStringLiteral("2"));
    typeTask(session, 3, QStringLiteral("Build"), QStringLiteral("1"));
    typeTask(session, 4, QStringLiteral("Frame"), QStringLiteral("3"));
    for (int row : {kSpec, kFrame}) {
        session.clickRowHeader(row);
        ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    }
    ASSERT_TRUE(session.task(1)->IsSummary());
    ASSERT_TRUE(session.task(kBuild)->IsSummary());
    session.typeInto(kBuild, session.columnOf(kPredecessorsColumn), QStringLiteral("1"));
    ASSERT_EQ(session.task(kBuild)->GetPredecessors().size(), 1);
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    session.typeInto(kFrame, session.columnOf(ColumnType::PercentComplete), QStringLiteral("67"));
    ITask *frame = session.task(kFrame);
    ASSERT_EQ(frame->GetPercentComplete(), 67);
    const QString shownStart = sheetText(session, kFrame, kActualStartColumn);
    ASSERT_FALSE(shownStart.trimmed().isEmpty());
    const QDateTime actualStart = frame->GetActualStart();
    const QDateTime through = frame->GetProgressDate();
    const QDateTime finish = frame->GetFinish();
    check("recorded");

    const QDateTime specFinish = session.task(kSpec)->GetFinish();
    dragBarAWeekLater(session, kSpec);
    ASSERT_GT(session.task(kSpec)->GetFinish(), specFinish) << "Spec did not move";
    frame = session.task(kFrame);
    EXPECT_EQ(sheetText(session, kFrame, kActualStartColumn).toStdString(), shownStart.toStdString());
    EXPECT_EQ(frame->GetActualStart(), actualStart);
    EXPECT_EQ(frame->GetProgressDate(), through);
    EXPECT_EQ(frame->GetPercentComplete(), 67);
    EXPECT_GT(frame->GetFinish(), finish) << "the work still to do follows the summary's link";
    EXPECT_EQ(session.task(kBuild)->GetStart(), actualStart);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    check("predecessor moved");
}

// A plan saved by earlier builds, which stored no actual start for progress recorded as a percent
// and no actual finish for a task marked done: Frontend a quarter done with no actual start, Backend
// done with its actual start and no actual finish, both after Spec. Opened, nothing is written;
// Spec dragged a week later leaves Backend's work done where it was, and Frontend (whose work has
// no recorded place yet) follows its link as before. Frontend's progress edited stores the start it
// shows, and from then on Frontend stays when Spec moves again.
TEST_F(RecordedProgress, AnEarlierPlansWorkDoneGetsItsActualStartWhenItsProgressIsNextEdited) {
    constexpr int kSpec = 1;
    constexpr int kFrontend = 2;
    constexpr int kBackend = 3;
    typeTask(session, 1, QStringLiteral("Spec"), QStringLiteral("3"));
    typeTask(session, 2, QStringLiteral("Frontend"), QStringLiteral("4"));
    typeTask(session, 3, QStringLiteral("Backend"), QStringLiteral("2"));
    for (int row : {kFrontend, kBackend})
        session.typeInto(row, session.columnOf(kPredecessorsColumn), QStringLiteral("1"));
    recordProgress(session, kFrontend, "action_25_percent");
    recordProgress(session, kBackend, "action_100_percent");
    const QString earlier = session.dir.file(QStringLiteral("earlier.kvt"));
    ASSERT_TRUE(session.child()->saveTo(earlier));
    editDocumentImage(earlier, QStringLiteral("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = NULL WHERE "
                                              "Task_Name = 'Frontend'; UPDATE Tasks SET Actual_Finish = NULL WHERE "
                                              "Task_Name = 'Backend';"));
    ASSERT_TRUE(session.openPlan(earlier));
    EXPECT_EQ(session.undoStack().count(), 0) << "opening wrote nothing";
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    const auto stored = [this](int number) { return dynamic_cast<const CTask *>(session.task(number)); };
    ASSERT_FALSE(stored(kFrontend)->GetRecordedActualStart().isValid());
    ASSERT_TRUE(stored(kBackend)->GetRecordedActualStart().isValid());
    ASSERT_FALSE(stored(kBackend)->GetRecordedActualFinish().isValid());
    EXPECT_EQ(stored(kFrontend)->GetActualStart(), stored(kFrontend)->GetStart());
    const QDateTime backendFinish = stored(kBackend)->GetFinish();
    const QString backendShown = sheetText(session, kBackend, kActualFinishColumn);
    ASSERT_FALSE(backendShown.trimmed().isEmpty());
    const QDateTime frontendStart = stored(kFrontend)->GetStart();
    check("opened");

    // Spec a week later, well past both.
    dragBarAWeekLater(session, kSpec);
    ASSERT_GT(session.task(kSpec)->GetStart(), backendFinish);
    EXPECT_EQ(stored(kBackend)->GetFinish(), backendFinish) << "a task done ends where its work done ends";
    EXPECT_EQ(stored(kBackend)->GetPercentComplete(), 100);
    EXPECT_EQ(sheetText(session, kBackend, kActualFinishColumn).toStdString(), backendShown.toStdString());
    EXPECT_GT(stored(kFrontend)->GetStart(), frontendStart) << "no recorded start yet: the link places it";
    check("Spec moved");

    // Frontend's progress edited: the start it shows is stored with it, and holds.
    recordProgress(session, kFrontend, "action_50_percent");
    const QDateTime shownStart = stored(kFrontend)->GetStart();
    EXPECT_EQ(stored(kFrontend)->GetRecordedActualStart(), shownStart);
    const QString shownText = sheetText(session, kFrontend, kActualStartColumn);
    dragBarAWeekLater(session, kSpec);
    EXPECT_EQ(stored(kFrontend)->GetActualStart(), shownStart);
    EXPECT_EQ(sheetText(session, kFrontend, kActualStartColumn).toStdString(), shownText.toStdString());
    EXPECT_EQ(stored(kFrontend)->GetPercentComplete(), 50);
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    check("progress edited, Spec moved again");
}
