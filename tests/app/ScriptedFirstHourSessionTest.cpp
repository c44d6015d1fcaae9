// The first hour with a plan that records progress, played on the main window as a person plays
// it: tasks typed with their durations after Tab and their resources, progress set with the
// Tracking commands, a resource replaced in the Assign Resources window, a day off added in
// Change Working Time, the plan saved with Ctrl+S and opened again. After every step the sheet,
// the chart (against a full rebuild) and a fresh load of the saved file agree with the plan, and
// the work recorded stays as it was recorded.

#include "tests/app/ProgressSession.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

using namespace kvt::test;

namespace {

constexpr std::int64_t kFirstHourDay = 8 * 3600;  // a working day in seconds

class ScriptedFirstHour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("first-hour.kvt"));
    }
    void check(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedProgressDisagreement(session, path), "");
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    }
    // The actual work each resource did on the task, as "name=seconds", sorted.
    QStringList workDone(int taskNumber) const {
        QStringList done;
        for (const IAssignment *assignment : session.task(taskNumber)->GetAssignments())
            if (assignment && assignment->GetResource() && assignment->GetActualWork() > Duration(0))
                done << QStringLiteral("%1=%2").arg(assignment->GetResource()->GetName()).arg(assignment->GetActualWork().value());
        done.sort();
        return done;
    }

    PlanSession session;
    QString path;
};

}  // namespace

TEST_F(ScriptedFirstHour, ProgressRecordedOnANewPlanStaysThroughReplacingAndADayOff) {
    // Three tasks, each duration typed straight after Tab, each with its resource.
    struct Typed {
        const char *name;
        const char *duration;
        const char *resource;
    };
    const Typed typed[] = {{"Survey", "2", "Ann"}, {"Trench", "4", "Ann"}, {"Pipe", "3", "Bob"}};
    int row = 1;
    for (const Typed &task : typed) {
        session.typeInto(row, session.columnOf(ColumnType::Name), QString::fromLatin1(task.name), Qt::Key_Tab);
        session.typeHere(QString::fromLatin1(task.duration), Qt::Key_Return);
        session.typeInto(row, session.columnOf(kResourceNamesColumn), QString::fromLatin1(task.resource), Qt::Key_Return);
        ++row;
    }
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(session.task(number)->GetDuration().value(), QByteArray(typed[number - 1].duration).toInt() * kFirstHourDay)
            << typed[number - 1].name;
    check("typed");

    // Survey done, Trench half done.
    recordProgress(session, 1, "action_100_percent");
    recordProgress(session, 2, "action_50_percent");
    ASSERT_EQ(session.task(1)->GetPercentComplete(), 100);
    ASSERT_EQ(session.task(2)->GetPercentComplete(), 50);
    const QStringList surveyDone = workDone(1);
    const QStringList trenchDone = workDone(2);
    const QDateTime surveyStart = session.task(1)->GetStart();
    const QDateTime surveyFinish = session.task(1)->GetFinish();
    const QDateTime trenchThrough = session.task(2)->GetProgressDate();
    check("progress recorded");

    // Ann hands Trench over to Bob: what she did stays hers, the task stays half done.
    ASSERT_TRUE(replaceResource(session, 2, QStringLiteral("Ann"), QStringLiteral("Bob")));
    EXPECT_EQ(session.task(2)->GetPercentComplete(), 50);
    EXPECT_EQ(session.task(2)->GetProgressDate(), trenchThrough);
    EXPECT_EQ(workDone(2), trenchDone);
    EXPECT_EQ(sheetText(session, 2, kResourceNamesColumn), QStringLiteral("Ann;Bob"));
    check("resource replaced");

    // A day off on Survey's second day: Survey's work stays where it was done.
    const QDate dayOff = surveyStart.date().addDays(1);
    ASSERT_LE(dayOff.dayOfWeek(), 5);
    const QDateTime pipeFinish = session.task(3)->GetFinish();
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Inspection"), dayOff));
    ASSERT_TRUE(session.project().GetProjectCalendar()->isDayOff(dayOff));
    EXPECT_EQ(session.task(1)->GetStart(), surveyStart);
    EXPECT_EQ(session.task(1)->GetFinish(), surveyFinish);
    EXPECT_EQ(session.task(1)->GetPercentComplete(), 100);
    EXPECT_EQ(workDone(1), surveyDone);
    EXPECT_EQ(workDone(2), trenchDone);
    EXPECT_GT(session.task(3)->GetFinish(), pipeFinish) << "work not started follows the calendar";
    check("day off");

    // Saved with the keyboard (to the file the checks saved it to) and opened again in a window of
    // its own: the same plan and progress.
    const QStringList edited = PlanSession::planText(session.project()) + progressText(session.project());
    QFile::remove(path);
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(session.openPlan(path));
    EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(QLatin1Char('\n')).toStdString(),
              edited.join(QLatin1Char('\n')).toStdString());
    check("reopened");
}
