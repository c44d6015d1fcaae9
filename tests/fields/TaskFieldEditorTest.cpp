/*
 * Drives the slots of a task editor directly and reads the outcome from three signal spies, the
 * editor's getters and the call log of a fake task. A test loads a task with setTask(), sends a
 * date or duration through a slot and, in the apply tests, writes the result back with applyTo().
 * Dates are counted in working time, so the fixture links calendar, project, document and task
 * before a test body runs.
 */
#include "FieldFakes.h"

#include "CalendarFixture.h"
#include "fields/TaskFieldEditor.h"
#include "model/Project.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// A project whose calendar is the standard week (weekdays 09:00-13:00 and 14:00-18:00) and a
// five-day task from Monday 4 March 2024 09:00 to Friday 18:00 on it.
class TaskFieldEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto *standard = new Calendar([this](const DBOID &id) { return project.GetCalendar(id); });
        standard->setID(DBOID(1));
        WorkWeek week = kvt::test::week(day({{"09:00", "13:00"}, {"14:00", "18:00"}}), day({}), day({}));
        week.id = DBOID(1);
        standard->assignStdWeek(week);
        project.calendars().add(standard);
        project.setCalendarID(DBOID(1));
        calendar = standard;

        task.calendar = standard;
        task.start = at("2024-03-04 09:00:00");
        task.finish = at("2024-03-08 18:00:00");
        // Five days of 8 working hours are 40 h, the 144000 seconds that the apply tests expect in
        // SetDuration.
        task.duration = Duration(5 * 8 * H);
        document.project = &project;
        document.config = &config;
    }

    CProject project{nullptr};
    ICalendar *calendar = nullptr;
    CMapConfig config;
    CFakeDocument document;
    CFieldTask task;
    // Members are built in this order: the editor takes the document's address, and the spies
    // connect to the editor before setTask() runs.
    CTaskFieldEditor editor{&document};
    QSignalSpy finishSpy{&editor, &CTaskFieldEditor::FinishDateIsChanged};
    QSignalSpy durationSpy{&editor, &CTaskFieldEditor::DurationIsChanged};
    QSignalSpy constraintSpy{&editor, &CTaskFieldEditor::ConstraintTypeIsChanged};
};

TEST_F(TaskFieldEditorTest, LoadsTheTask) {
    editor.setTask(&task);
    EXPECT_EQ(editor.start(), task.start);
    EXPECT_EQ(editor.durationText(), QStringLiteral("5 Day(s)"));
    EXPECT_FALSE(editor.isStartChanged());
}

// 40 working hours from Tuesday 5 March 09:00 use 32 h up to Friday, skip the weekend and end on
// Monday 11 March at 18:00.
TEST_F(TaskFieldEditorTest, MovingTheStartKeepsTheWorkingDuration) {
    editor.setTask(&task);
    editor.StartDateChanged(at("2024-03-05 09:00:00"));
    ASSERT_EQ(finishSpy.count(), 1);
    EXPECT_EQ(finishSpy.at(0).at(0).toDateTime(), at("2024-03-11 18:00:00"));
    ASSERT_EQ(constraintSpy.count(), 1);
    EXPECT_EQ(constraintSpy.at(0).at(0).value<TaskConstraintType>(),
              TaskConstraintType(ETaskConstraintType::StartNoEarlierThan));
    EXPECT_TRUE(editor.isStartChanged());
    EXPECT_EQ(editor.start(), at("2024-03-05 09:00:00"));

    editor.StartDateChanged(task.start);  // back to the task's own start
    // The flag compares with the loaded task's start, not with the previous entry.
    EXPECT_FALSE(editor.isStartChanged());
    EXPECT_EQ(finishSpy.count(), 1);
}

// 1 March lies before the start on 4 March, so the editor sends the start back as the finish and
// leaves the duration alone.
TEST_F(TaskFieldEditorTest, FinishBeforeStartSnapsBack) {
    editor.setTask(&task);
    editor.FinishDateChanged(at("2024-03-01 10:00:00"));
    ASSERT_EQ(finishSpy.count(), 1);
    EXPECT_EQ(finishSpy.at(0).at(0).toDateTime(), task.start);
    EXPECT_EQ(durationSpy.count(), 0);
    EXPECT_EQ(editor.durationText(), QStringLiteral("5 Day(s)"));
}

TEST_F(TaskFieldEditorTest, TypedDurationMovesTheFinishAndComesBackInDays) {
    task.duration = Duration(8 * H);
    task.finish = at("2024-03-04 18:00:00");
    editor.setTask(&task);
    // The finish widget reports the finish it was given.
    QObject::connect(&editor, &CTaskFieldEditor::FinishDateIsChanged, &editor, &CTaskFieldEditor::FinishDateChanged);
    // 40 h from Monday 09:00 end on Friday 18:00. That finish goes back in through the connected
    // slot, and the round trip ends with one duration signal, now in days: 40 / 8 = 5.
    editor.DurationChanged(QStringLiteral("40h"));
    ASSERT_GE(finishSpy.count(), 1);
    EXPECT_EQ(finishSpy.at(0).at(0).toDateTime(), at("2024-03-08 18:00:00"));
    ASSERT_EQ(durationSpy.count(), 1);
    EXPECT_EQ(durationSpy.at(0).at(0).toString(), QStringLiteral("5 Day(s)"));
    EXPECT_EQ(editor.durationText(), QStringLiteral("5 Day(s)"));
}

TEST_F(TaskFieldEditorTest, UnreadableDurationChangesNothing) {
    editor.setTask(&task);
    editor.DurationChanged(QStringLiteral("abc"));
    editor.DurationChanged(QStringLiteral("-2d"));
    EXPECT_EQ(finishSpy.count(), 0);
    EXPECT_EQ(editor.durationText(), QStringLiteral("5 Day(s)"));
}

TEST_F(TaskFieldEditorTest, NewTaskStartsTodayWithOneWorkingDay) {
    editor.setTask(nullptr);
    const QDate today = QDate::currentDate();
    // On a day without work this time is invalid and the next working time is expected instead, so
    // the test also holds on weekends.
    const QTime startOfWork = calendar->startOfWorkTime(today);
    const QDateTime expected = startOfWork.isValid() ? QDateTime(today, startOfWork, Qt::UTC)
                                                     : calendar->nearestFutureWorktime(QDateTime(today, QTime(0, 0), Qt::UTC));
    EXPECT_EQ(editor.start(), expected);
    EXPECT_EQ(editor.durationText(), QStringLiteral("1 Day(s)"));

    // Without a task the duration comes from the text.
    editor.StartDateChanged(at("2024-03-04 14:00:00"));
    // One day is 8 h: 4 h on Monday from 14:00 to 18:00, then 4 h on Tuesday from 09:00 to 13:00.
    ASSERT_EQ(finishSpy.count(), 1);
    EXPECT_EQ(finishSpy.at(0).at(0).toDateTime(), at("2024-03-05 13:00:00"));
}

// The duration is written even when nothing was edited, the start only after a change and behind
// the duration.
TEST_F(TaskFieldEditorTest, ApplyWritesDurationThenChangedStart) {
    editor.setTask(&task);
    editor.applyTo(&task);
    EXPECT_EQ(task.calls, QStringList({"SetDuration(144000,1)", "SetDurationFormat(7)", "SetEstimated(0)"}));

    task.calls.clear();
    editor.StartDateChanged(at("2024-03-05 09:00:00"));
    editor.applyTo(&task);
    EXPECT_EQ(task.calls, QStringList({"SetDuration(144000,1)", "SetDurationFormat(7)", "SetEstimated(0)",
                                       "SetStart(2024-03-05T09:00:00Z)"}));
    editor.applyTo(nullptr);
}

// A child makes the task a summary, whose duration is not written back.
TEST_F(TaskFieldEditorTest, SummaryTaskGetsOnlyAChangedStart) {
    CFieldTask child;
    task.children = {&child};
    editor.setTask(&task);
    editor.applyTo(&task);
    EXPECT_TRUE(task.calls.isEmpty());
    editor.StartDateChanged(at("2024-03-06 09:00:00"));
    editor.applyTo(&task);
    EXPECT_EQ(task.calls, QStringList({"SetStart(2024-03-06T09:00:00Z)"}));
}

TEST_F(TaskFieldEditorTest, WithoutProjectTheSlotsDoNothing) {
    editor.setTask(&task);
    document.project = nullptr;
    editor.StartDateChanged(at("2024-03-05 09:00:00"));
    editor.DurationChanged(QStringLiteral("2d"));
    editor.FinishDateChanged(at("2024-03-01 09:00:00"));
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    EXPECT_EQ(finishSpy.count() + durationSpy.count() + constraintSpy.count(), 0);
    EXPECT_FALSE(editor.isStartChanged());
}

}  // namespace
