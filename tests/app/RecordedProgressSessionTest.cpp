// Progress recorded on the real main window stays as recorded: tasks typed with durations and a
// resource each, progress set with the Tracking commands, then a resource replaced in the Assign
// Resources window, a day off added in Change Working Time, the Tracking table read and the
// "Tasks in Progress" report previewed. After each step the sheet, the chart and a fresh load of
// the saved file are compared with the plan.

#include "tests/app/ProgressSession.h"
#include "tests/print/PrintFakes.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "print/PrintPreviewDlgEx.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/ReportsDialog.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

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
