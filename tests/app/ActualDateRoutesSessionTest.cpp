// Actual dates recorded by the routes a user has on the real main window stay in order: the
// Tracking table's Actual Start and Actual Finish cells, the Tracking commands and Change Working
// Time (which writes down the dates of the work done). After each step the sheet, the chart and a
// fresh load of the saved file agree, so no route saves a task whose actual finish lies before its
// actual start, a file that opening refuses.

#include "tests/app/ProgressSession.h"
#ifdef KVT_TOOL_PATH
#include "tests/support/ToolRun.h"
#endif

#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QLocale>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QStringList>

#include <exception>
#include <functional>
#include <iostream>
#include <vector>

using namespace kvt::test;

namespace {

#ifdef KVT_TOOL_PATH
// The value kvt-tool's dump of a saved file prints for a column of the task named ("NULL" for
// none); empty when the task or the column is missing.
QString dumpedTaskValue(const QString &file, const QString &taskName, const QString &column) {
    const ToolRun dump = runTool({QStringLiteral("dump"), file});
    EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    bool inTasks = false;
    QStringList columns;
    for (const QString &line : dump.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("table "))) {
            inTasks = line.startsWith(QLatin1String("table Tasks "));
            continue;
        }
        if (!inTasks)
            continue;
        if (line.startsWith(QLatin1String("  columns "))) {
            columns = line.mid(10).split(QStringLiteral(" | "));
            continue;
        }
        const QStringList values = line.mid(2).split(QStringLiteral(" | "));
        if (values.value(int(columns.indexOf(QStringLiteral("Task_Name")))) == QLatin1Char('\'') + taskName + QLatin1Char('\''))
            return values.value(int(columns.indexOf(column)));
    }
    return {};
}
#endif

class ActualDateRoutes : public ::testing::Test {
protected:
    void SetUp() override { path = session.dir.file(QStringLiteral("actual.kvt")); }

    // Dig and Pour, four days each, with the Tracking table shown.
    void typePlan() {
        ASSERT_TRUE(session.newPlan());
        typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("4"));
        typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("4"));
        ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    }
    // The working day nearest to Pour's start, days before (negative) or after it.
    QDate workingDay(int days) const {
        const ICalendar *calendar = session.project().GetProjectCalendar();
        QDate day = session.task(kPour)->GetStart().date().addDays(days);
        while (calendar && calendar->isDayOff(day))
            day = day.addDays(days < 0 ? -1 : 1);
        return day;
    }
    void type(int column, const QDate &day) {
        session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()), session.columnOf(column),
                         day.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // An actual finish typed into Pour's row: no box, the end of that working day stored.
    const CTask *typeActualFinish(const QDate &day) {
        type(kActualFinishColumn, day);
        EXPECT_EQ(boxTexts(), QStringList());
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        if (pour)
            EXPECT_EQ(pour->GetRecordedActualFinish(), QDateTime(day, session.project().GetDefaultEndTime(), Qt::UTC));
        return pour;
    }
    // Ctrl+Z in the sheet: Pour's typed actual finish goes and its finish is back where it was.
    const CTask *undoActualFinish(const QDateTime &finishBefore) {
        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        if (pour) {
            EXPECT_FALSE(pour->GetRecordedActualFinish().isValid());
            EXPECT_EQ(pour->GetFinish(), finishBefore);
        }
        return pour;
    }
    // Every task's stored actual dates in order, the views agreeing with the plan and the saved
    // file opening as the plan stands.
    void check(const QString &step) {
        SCOPED_TRACE(step.toStdString());
        for (const ITask *task : session.project().GetTasksList()) {
            const auto *stored = dynamic_cast<const CTask *>(task);
            if (stored && stored->GetRecordedActualStart().isValid() && stored->GetRecordedActualFinish().isValid())
                EXPECT_LE(stored->GetRecordedActualStart(), stored->GetRecordedActualFinish()) << task->GetName().toStdString();
        }
        EXPECT_EQ(session.disagreement(), "");
        try {
            EXPECT_EQ(savedProgressDisagreement(session, path), "");
        } catch (const std::exception &error) {
            ADD_FAILURE() << "the saved file did not open: " << error.what();
        }
    }
    // The Tracking dialog on Pour: its % complete typed over, Return.
    void percentInTrackingDialog(const QString &percent) {
        session.clickRowHeader(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()));
        bool seen = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("trackingDialog"))
                return;
            poll.stop();
            seen = true;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPercentComplete"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, percent);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        ASSERT_TRUE(session.trigger("action_Tracking_Form"));
        poll.stop();
        PlanSession::settle();
        EXPECT_TRUE(seen);
        EXPECT_EQ(session.task(kPour)->GetPercentComplete(), percent.toInt());
    }
    // Pour's progress dragged on the chart from where its work done ends to the bar's right end.
    void progressDraggedToTheEnd() {
        session.showBar(kPour);
        const QRect bar = session.barRect(kPour);
        ASSERT_FALSE(bar.isEmpty());
        const QPoint from(bar.left() + 2, bar.center().y());
        const QPoint to(bar.right() + 4, bar.center().y());
        session.sendToChart(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        session.sendToChart(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 6; ++step)
            session.sendToChart(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
        session.sendToChart(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        PlanSession::settle();
        EXPECT_EQ(session.task(kPour)->GetPercentComplete(), 100);
    }
    // How a user clears a cell of Pour's row.
    enum class Clear { Delete, Erased, NA };
    static const char *clearName(Clear how) {
        return how == Clear::Delete ? "Delete" : how == Clear::Erased ? "F2, erased, Return" : "NA typed";
    }
    void clearCell(int taskNumber, int column, Clear how) {
        const int row = session.sheet()->modelRowOfTaskId(session.task(taskNumber)->GetID());
        if (how == Clear::NA) {
            session.typeInto(row, session.columnOf(column), QStringLiteral("NA"));
            return;
        }
        session.typeInto(row, session.columnOf(column), QString(), Qt::Key_unknown);
        if (how == Clear::Delete) {
            session.key(Qt::Key_Delete);
        } else {
            session.key(Qt::Key_F2);
            session.key(Qt::Key_Home);
            session.key(Qt::Key_End, Qt::ShiftModifier);
            session.key(Qt::Key_Backspace);
            session.key(Qt::Key_Return);
        }
        PlanSession::settle();
    }
    // The undo steps of the document, by name.
    std::string undoSteps() const {
        QStringList steps;
        for (int i = 0; i < session.undoStack().count(); ++i)
            steps << session.undoStack().text(i);
        return steps.join(QStringLiteral(" / ")).toStdString();
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto &box : session.boxes.shown())
            texts << box.text;
        return texts;
    }

    static constexpr int kPour = 2;
    PlanSession session;
    QString path;
};

TEST_F(ActualDateRoutes, NoRouteStoresAnActualFinishBeforeTheActualStart) {
    const QString beforeStart = QStringLiteral("The actual finish cannot be before the task's start; type its actual "
                                               "start first.");
    const QString beforeActualStart = QStringLiteral("The actual finish cannot be before the actual start.");
    struct Step {
        const char *what;
        std::function<void()> run;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        QStringList boxes;  // the messages the steps show
    };
    const auto finishTyped = [this](int days) { return [this, days] { type(kActualFinishColumn, workingDay(days)); }; };
    const auto startTyped = [this](int days) { return [this, days] { type(kActualStartColumn, workingDay(days)); }; };
    const auto tracking = [this](const char *command) { return [this, command] { recordProgress(session, kPour, command); }; };
    const auto dayOff = [this](const char *name) {
        return [this, name] {
            EXPECT_TRUE(addDayOff(session, QString::fromLatin1(name), workingDay(1)));
        };
    };
    const std::vector<Case> cases = {
        {"a finish typed before the start, the task marked done, a day off added",
         {{"finish typed", finishTyped(-1)}, {"100 %", tracking("action_100_percent")}, {"day off", dayOff("Flood")}},
         {beforeStart}},
        {"a finish typed before a typed actual start",
         {{"start typed", startTyped(0)}, {"finish typed", finishTyped(-1)}, {"day off", dayOff("Flood")}},
         {beforeActualStart}},
        {"a finish typed within the task, progress taken back, a day off added",
         {{"finish typed", finishTyped(1)},
          {"100 %", tracking("action_100_percent")},
          {"50 %", tracking("action_50_percent")},
          {"day off", dayOff("Storm")}},
         {}},
        {"a finish typed within the task, progress dragged to the end on the chart, a day off added",
         {{"finish typed", finishTyped(1)}, {"progress dragged", [this] { progressDraggedToTheEnd(); }}, {"day off", dayOff("Storm")}},
         {}},
        {"a finish typed within the task, half done in the Tracking dialog, a day off added",
         {{"finish typed", finishTyped(1)},
          {"50 % typed", [this] { percentInTrackingDialog(QStringLiteral("50")); }},
          {"day off", dayOff("Storm")}},
         {}},
        {"the Tracking commands with a day off between them",
         {{"50 %", tracking("action_50_percent")},
          {"day off", dayOff("Flood")},
          {"to the current date", tracking("action_current_date_percent")},
          {"100 %", tracking("action_100_percent")},
          {"second day off", dayOff("Storm")},
          {"0 %", tracking("action_0_percent")}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        session.boxes.sink->shown.clear();
        for (const Step &step : c.steps) {
            step.run();
            check(QString::fromLatin1(step.what));
        }
        EXPECT_EQ(boxTexts(), c.boxes);
    }
}

// Actual dates typed with the keys into the Tracking table's empty ("NA") cells: a date typed with
// a time of day keeps that time; a date typed alone takes the start of the working day for an
// actual start and its end for an actual finish, never the clock's time.
TEST_F(ActualDateRoutes, ActualDatesTypedIntoEmptyCellsKeepTheTypedTime) {
    struct Case {
        const char *name;
        int column;
        int days;             // from Pour's start
        const char *format;   // what is typed
        QTime expected;       // null: the default start (actual start) or end (actual finish) of day
    };
    const std::vector<Case> cases = {
        {"actual start with a time", kActualStartColumn, 0, "dd.MM.yyyy HH:mm", QTime(10, 30)},
        {"actual finish with a time", kActualFinishColumn, 1, "dd.MM.yyyy H:mm", QTime(17, 0)},
        {"actual start in the sheet's form", kActualStartColumn, 0, "dd.MM.yyyy H:mm:ss", QTime(9, 45)},
        {"actual start as d MMM yyyy with a time", kActualStartColumn, 0, "d MMM yyyy HH:mm", QTime(10, 30)},
        {"actual finish as d MMM yyyy with a time", kActualFinishColumn, 1, "d MMM yyyy HH:mm", QTime(15, 0)},
        {"actual finish with a time and seconds", kActualFinishColumn, 1, "d MMM yyyy HH:mm:ss", QTime(16, 45)},
        {"actual start alone", kActualStartColumn, 0, "d MMM yyyy", QTime()},
        {"actual finish alone", kActualFinishColumn, 1, "d MMM yyyy", QTime()},
        {"actual start alone in the sheet's form", kActualStartColumn, 0, "dd.MM.yyyy", QTime()},
        {"actual finish alone in the sheet's form", kActualFinishColumn, 1, "dd.MM.yyyy", QTime()},
        {"actual start as ISO with a time", kActualStartColumn, 0, "yyyy-MM-dd hh:mm", QTime(11, 15)},
        {"actual finish as ISO alone", kActualFinishColumn, 2, "yyyy-MM-dd", QTime()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        session.boxes.sink->shown.clear();
        const QDate day = workingDay(c.days);
        session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()), session.columnOf(c.column),
                         QDateTime(day, c.expected.isNull() ? QTime(12, 0) : c.expected, Qt::UTC)
                             .toString(QString::fromLatin1(c.format)));
        const bool start = c.column == kActualStartColumn;
        const QTime time = !c.expected.isNull() ? c.expected
                           : start             ? session.project().GetDefaultStartTime()
                                               : session.project().GetDefaultEndTime();
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(start ? pour->GetRecordedActualStart() : pour->GetRecordedActualFinish(), QDateTime(day, time, Qt::UTC));
        // A finish typed on a task not started stores the start it shows with it.
        if (!start)
            EXPECT_EQ(pour->GetRecordedActualStart(), pour->GetStart());
        EXPECT_TRUE(sheetText(session, kPour, c.column).contains(time.toString(QStringLiteral("H:mm"))))
            << sheetText(session, kPour, c.column).toStdString();
        EXPECT_EQ(boxTexts(), QStringList());
        check(QStringLiteral("typed"));
    }
}

// An actual finish typed on a half-done task that has a resource lands, or the user is told why.
TEST_F(ActualDateRoutes, AnActualFinishTypedOnAHalfDoneAssignedTaskLands) {
    struct Case {
        const char *name;
        bool percentTyped;  // else the Tracking command
        int days;           // the finish, from Pour's start; -1: the first day off after it
        QTime time;         // typed with the date; null: none
    };
    const std::vector<Case> cases = {
        {"percent typed, finish within the task", true, 2, QTime()},
        {"percent typed, finish past the task", true, 6, QTime()},
        {"Tracking command, finish within the task", false, 2, QTime()},
        {"Tracking command, finish on the first day", false, 0, QTime()},
        {"Tracking command, finish past the task", false, 6, QTime()},
        {"finish before the working day", false, 2, QTime(6, 3)},
        {"finish after the working day", false, 1, QTime(20, 0)},
        {"finish in the done part", false, 0, QTime(11, 0)},
        {"finish at the end of the task", true, 3, QTime(18, 0)},
        {"finish on a day off", true, -1, QTime(12, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.newPlan());
        typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("4"));
        typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("4"));
        session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()),
                         session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"));
        ASSERT_EQ(session.task(kPour)->GetAssignments().size(), 1);
        ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
        if (c.percentTyped)
            session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()), session.columnOf(4117),
                             QStringLiteral("50"));
        else
            recordProgress(session, kPour, "action_50_percent");
        ASSERT_EQ(session.task(kPour)->GetPercentComplete(), 50);
        check(QStringLiteral("half done"));
        session.boxes.sink->shown.clear();
        QDate day = workingDay(c.days < 0 ? 0 : c.days);
        while (c.days < 0 && !session.project().GetProjectCalendar()->isDayOff(day))
            day = day.addDays(1);
        session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()),
                         session.columnOf(kActualFinishColumn),
                         day.toString(QStringLiteral("dd.MM.yyyy")) +
                             (c.time.isNull() ? QString() : c.time.toString(QStringLiteral(" H:mm"))));
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(pour->GetRecordedActualFinish(),
                  QDateTime(day, c.time.isNull() ? session.project().GetDefaultEndTime() : c.time, Qt::UTC));
        check(QStringLiteral("finish typed"));
    }
}

// An actual finish typed after the task's finish, with the keys into the Tracking table: the
// task's Finish follows it (no task finishes before its actual finish), the actual start the sheet
// showed is stored with it, and one Ctrl+Z takes it all back. The saved file, read afresh and in
// kvt-tool's dump, holds what the sheet shows.
TEST_F(ActualDateRoutes, TheFinishFollowsATypedActualFinishAndTheShownActualStartIsStored) {
    struct Case {
        const char *name;
        const char *progress;  // the Tracking command first; null: the actual start typed, no work done
    };
    const std::vector<Case> cases = {{"no work done, its actual start typed", nullptr},
                                     {"half done", "action_50_percent"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        if (c.progress)
            recordProgress(session, kPour, c.progress);
        else
            type(kActualStartColumn, workingDay(0));
        session.boxes.sink->shown.clear();
        const QString shownStart = sheetText(session, kPour, kActualStartColumn);
        ASSERT_FALSE(shownStart.trimmed().isEmpty());
        const QDateTime finishBefore = session.task(kPour)->GetFinish();
        const int steps = session.undoStack().index();

        // Two working days after the task's finish, at the end of the working day.
        const ICalendar *calendar = session.project().GetProjectCalendar();
        QDate day = finishBefore.date();
        for (int working = 0; working < 2;) {
            day = day.addDays(1);
            if (!calendar->isDayOff(day))
                ++working;
        }
        const QDateTime actualFinish(day, session.project().GetDefaultEndTime(), Qt::UTC);
        const CTask *pour = typeActualFinish(day);
        ASSERT_NE(pour, nullptr);
        EXPECT_GE(pour->GetFinish(), actualFinish);
        EXPECT_EQ(sheetText(session, kPour, kActualStartColumn), shownStart);
        EXPECT_TRUE(pour->GetRecordedActualStart().isValid());
        EXPECT_EQ(pour->GetRecordedActualStart(), pour->GetActualStart());
        check(QStringLiteral("actual finish typed"));

        // The file holds the actual start the sheet shows, and the finish.
        const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
        const auto *stored = dynamic_cast<const CTask *>(fresh->GetProject()->GetTaskByNumber(kPour));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetRecordedActualStart(), pour->GetRecordedActualStart());
        EXPECT_EQ(stored->GetRecordedActualFinish(), actualFinish);
        EXPECT_GE(stored->GetFinish(), actualFinish);
#ifdef KVT_TOOL_PATH
        // The dump prints stored texts quoted.
        const QString stamp = QStringLiteral("'%1'");
        EXPECT_EQ(dumpedTaskValue(path, QStringLiteral("Pour"), QStringLiteral("Actual_Start")),
                  stamp.arg(pour->GetRecordedActualStart().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))));
        EXPECT_EQ(dumpedTaskValue(path, QStringLiteral("Pour"), QStringLiteral("Actual_Finish")),
                  stamp.arg(actualFinish.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))));
#endif

        // One Ctrl+Z takes the finish, the start stored with it and the longer task back.
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        pour = undoActualFinish(finishBefore);
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(sheetText(session, kPour, kActualStartColumn), shownStart);
        check(QStringLiteral("undone"));
    }
}

// An actual date cleared in the Tracking table as a user clears a cell: its editor opened with
// F2 and its text deleted, or the cell typed over with "NA". Clearing the actual start clears the
// actual finish with it (a task that has not started has not finished either). No message, one
// undo step, which Ctrl+Z takes back whole; the saved file holds what the plan shows. (A task with
// an actual finish is done: clearing its finish is refused, see below.)
TEST_F(ActualDateRoutes, AnActualDateClearedInTheSheetIsCleared) {
    struct Case {
        const char *name;
        int column;        // the cell cleared
        bool finishTyped;  // an actual finish typed after the actual start
        const char *typed; // typed over the cell; null: the text deleted in its editor
    };
    const std::vector<Case> cases = {
        {"actual start deleted", kActualStartColumn, false, nullptr},
        {"actual start typed over with NA", kActualStartColumn, false, "NA"},
        {"actual start deleted, the actual finish with it", kActualStartColumn, true, nullptr},
        {"actual start typed over with NA, the actual finish with it", kActualStartColumn, true, "NA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        type(kActualStartColumn, workingDay(0));
        if (c.finishTyped)
            type(kActualFinishColumn, workingDay(1));
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        const QDateTime start = pour->GetRecordedActualStart();
        const QDateTime finish = pour->GetRecordedActualFinish();
        ASSERT_TRUE(start.isValid());
        ASSERT_EQ(finish.isValid(), c.finishTyped);
        const QString shownBefore = sheetText(session, kPour, c.column);
        session.boxes.sink->shown.clear();
        const int steps = session.undoStack().index();

        const int row = session.sheet()->modelRowOfTaskId(pour->GetID());
        if (c.typed) {
            session.typeInto(row, session.columnOf(c.column), QString::fromLatin1(c.typed));
        } else {
            session.typeInto(row, session.columnOf(c.column), QString(), Qt::Key_unknown);
            session.key(Qt::Key_F2);
            session.key(Qt::Key_Home);
            session.key(Qt::Key_End, Qt::ShiftModifier);
            session.key(Qt::Key_Backspace);
            session.key(Qt::Key_Return);
            PlanSession::settle();
        }
        EXPECT_EQ(boxTexts(), QStringList());
        pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->GetRecordedActualStart(), c.column == kActualStartColumn ? QDateTime() : start);
        EXPECT_FALSE(pour->GetRecordedActualFinish().isValid());
        // The cell reads as one never typed into: a task done goes back to no work done with it.
        EXPECT_EQ(sheetText(session, kPour, c.column).toStdString(), sheetText(session, 1, c.column).toStdString());
        EXPECT_EQ(pour->GetPercentComplete(), 0);
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        check(QStringLiteral("cleared"));

        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->GetRecordedActualStart(), start);
        EXPECT_EQ(pour->GetRecordedActualFinish(), finish);
        EXPECT_EQ(sheetText(session, kPour, c.column).toStdString(), shownBefore.toStdString());
        check(QStringLiteral("undone"));
    }
}

#ifdef KVT_TOOL_PATH
// The finish kvt-tool's schedule of a saved file gives the task named; empty when it names none.
QString scheduledFinish(const QString &file, const QString &taskName) {
    const ToolRun schedule = runTool({QStringLiteral("schedule"), file});
    EXPECT_EQ(schedule.exitCode, 0) << schedule.err.toStdString();
    for (const QString &line : schedule.out.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 5 && fields.at(2) == taskName)
            return fields.at(5);
    }
    return {};
}
#endif

// An actual finish typed with the keys into the Tracking table marks the task done: whether it
// lies before or after the task's Finish, the task ends on it, 100 % complete with no remaining
// duration, in one undo step that Ctrl+Z takes back whole. The saved file, read afresh and
// scheduled by kvt-tool, ends the task there too.
TEST_F(ActualDateRoutes, ATaskWithATypedActualFinishEndsOnItDone) {
    struct Case {
        const char *name;
        const char *progress;  // a Tracking command first; null: none
        bool startTyped;       // the actual start typed first, on the task's first day
        int finishDay;         // days from Pour's start (the next working day); the end of its working time
    };
    const std::vector<Case> cases = {
        {"actual start and finish typed on its first day", nullptr, true, 0},
        {"half done, finished on its second day", "action_50_percent", false, 1},
        {"not started, finished after its Finish", nullptr, false, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        if (c.progress)
            recordProgress(session, kPour, c.progress);
        if (c.startTyped)
            type(kActualStartColumn, workingDay(0));
        session.boxes.sink->shown.clear();
        const QDateTime finishBefore = session.task(kPour)->GetFinish();
        const int percentBefore = session.task(kPour)->GetPercentComplete();
        const int steps = session.undoStack().index();

        const QDate day = workingDay(c.finishDay);
        const QDateTime actualFinish(day, session.project().GetDefaultEndTime(), Qt::UTC);
        const CTask *pour = typeActualFinish(day);
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->GetFinish(), actualFinish);
        EXPECT_EQ(pour->GetPercentComplete(), 100);
        EXPECT_EQ(pour->GetRemainingDuration().value(), 0);
        EXPECT_TRUE(sheetText(session, kPour, ColumnType::PercentComplete).startsWith(QStringLiteral("100")))
            << sheetText(session, kPour, ColumnType::PercentComplete).toStdString();
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        check(QStringLiteral("actual finish typed"));
#ifdef KVT_TOOL_PATH
        EXPECT_EQ(scheduledFinish(path, QStringLiteral("Pour")), actualFinish.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
#endif

        pour = undoActualFinish(finishBefore);
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->GetPercentComplete(), percentBefore);
        check(QStringLiteral("undone"));
    }
}

// The actual start of a task with work done cleared in the Tracking table as a user clears a cell
// (Delete, its editor erased, "NA" typed): a task that has not started has done no work, so its
// progress goes back to 0 % and its actual finish goes with its actual start, in one undo step that
// Ctrl+Z takes back whole. No message; the sheet shows the task as one never started, and the
// saved file holds what the plan shows.
TEST_F(ActualDateRoutes, ClearingTheActualStartOfATaskWithWorkDoneTakesItsProgressBack) {
    struct Case {
        const char *progress;
        Clear how;
    };
    std::vector<Case> cases;
    for (const char *progress : {"action_100_percent", "action_50_percent"})
        for (Clear how : {Clear::Delete, Clear::Erased, Clear::NA})
            cases.push_back({progress, how});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.progress) + ", " + clearName(c.how));
        typePlan();
        recordProgress(session, kPour, c.progress);
        const int percent = session.task(kPour)->GetPercentComplete();
        ASSERT_GT(percent, 0);
        const QStringList before = PlanSession::planText(session.project()) + progressText(session.project());
        const QString shownStart = sheetText(session, kPour, kActualStartColumn);
        const QString shownFinish = sheetText(session, kPour, kActualFinishColumn);
        ASSERT_FALSE(shownStart.trimmed().isEmpty());
        session.boxes.sink->shown.clear();
        const std::string steps = undoSteps();

        clearCell(kPour, kActualStartColumn, c.how);
        EXPECT_EQ(boxTexts(), QStringList());
        const auto *pour = dynamic_cast<const CTask *>(session.task(kPour));
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->GetPercentComplete(), 0);
        EXPECT_FALSE(pour->GetRecordedActualStart().isValid());
        EXPECT_FALSE(pour->GetRecordedActualFinish().isValid());
        EXPECT_FALSE(pour->GetActualStart().isValid());
        EXPECT_FALSE(pour->GetActualFinish().isValid());
        // Dig has never started: Pour reads as it does.
        EXPECT_EQ(sheetText(session, kPour, kActualStartColumn).toStdString(), sheetText(session, 1, kActualStartColumn).toStdString());
        EXPECT_EQ(sheetText(session, kPour, kActualFinishColumn).toStdString(), sheetText(session, 1, kActualFinishColumn).toStdString());
        EXPECT_EQ(undoSteps(), steps + " / " + (c.how == Clear::Delete ? "Delete Item(s)" : "Edit Task Actual Start Date"));
        check(QStringLiteral("cleared"));

        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        PlanSession::settle();
        EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n').toStdString(),
                  before.join(u'\n').toStdString());
        EXPECT_EQ(sheetText(session, kPour, kActualStartColumn).toStdString(), shownStart.toStdString());
        EXPECT_EQ(sheetText(session, kPour, kActualFinishColumn).toStdString(), shownFinish.toStdString());
        check(QStringLiteral("undone"));
    }
}

// The actual finish of a task done is where its work ends: cleared in the Tracking table as a user
// clears a cell, it stays, and a message says why and what to do instead. Nothing changes and no
// undo step is recorded.
TEST_F(ActualDateRoutes, ClearingTheActualFinishOfATaskDoneSaysWhyAndChangesNothing) {
    struct Case {
        const char *name;
        bool finishTyped;  // the actual finish typed (else the 100 % command)
        Clear how;
    };
    std::vector<Case> cases;
    for (bool typed : {false, true})
        for (Clear how : {Clear::Delete, Clear::Erased, Clear::NA})
            cases.push_back({typed ? "actual finish typed" : "100 % command", typed, how});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + clearName(c.how));
        typePlan();
        if (c.finishTyped)
            type(kActualFinishColumn, workingDay(1));
        else
            recordProgress(session, kPour, "action_100_percent");
        ASSERT_EQ(session.task(kPour)->GetPercentComplete(), 100);
        const QStringList before = PlanSession::planText(session.project()) + progressText(session.project());
        const QString shownFinish = sheetText(session, kPour, kActualFinishColumn);
        ASSERT_FALSE(shownFinish.trimmed().isEmpty());
        session.boxes.sink->shown.clear();
        const std::string steps = undoSteps();

        clearCell(kPour, kActualFinishColumn, c.how);
        ASSERT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().first().contains(QStringLiteral("Pour"))) << boxTexts().first().toStdString();
        EXPECT_TRUE(boxTexts().first().contains(QStringLiteral("% Complete"))) << boxTexts().first().toStdString();
        EXPECT_EQ(sheetText(session, kPour, kActualFinishColumn).toStdString(), shownFinish.toStdString());
        EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n').toStdString(),
                  before.join(u'\n').toStdString());
        EXPECT_EQ(undoSteps(), steps);
        check(QStringLiteral("refused"));
    }
}

// A summary task shows the actual start of its subtasks: cleared there, it stays, and a message
// says where to clear it. Nothing changes and no undo step is recorded.
TEST_F(ActualDateRoutes, ClearingTheActualStartOfASummaryTaskSaysWhereToClearIt) {
    for (Clear how : {Clear::Delete, Clear::Erased, Clear::NA}) {
        SCOPED_TRACE(clearName(how));
        typePlan();
        session.clickRowHeader(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()));
        ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
        ASSERT_TRUE(session.task(1)->IsSummary());
        recordProgress(session, kPour, "action_50_percent");
        const QString shown = sheetText(session, 1, kActualStartColumn);
        ASSERT_FALSE(shown.trimmed().isEmpty());
        const QStringList before = PlanSession::planText(session.project()) + progressText(session.project());
        session.boxes.sink->shown.clear();
        const std::string steps = undoSteps();

        clearCell(1, kActualStartColumn, how);
        ASSERT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().first().contains(QStringLiteral("Dig"))) << boxTexts().first().toStdString();
        EXPECT_EQ(sheetText(session, 1, kActualStartColumn).toStdString(), shown.toStdString());
        EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n').toStdString(),
                  before.join(u'\n').toStdString());
        EXPECT_EQ(undoSteps(), steps);
    }
}

// An edit of the Tracking table that changes nothing records no undo step: Delete on an actual
// date a task does not have, a cell's editor opened and closed with Return, the date or percent it
// shows typed again.
TEST_F(ActualDateRoutes, AnEditOfTheTrackingTableThatChangesNothingRecordsNoUndoStep) {
    struct Case {
        const char *name;
        const char *progress;  // a Tracking command on Pour first; null: none
        std::function<void()> edit;
    };
    const auto retyped = [this](int column) {
        return [this, column] {
            const QString shown = sheetText(session, kPour, column);
            session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()), session.columnOf(column),
                             shown);
        };
    };
    const auto reopened = [this](int column) {
        return [this, column] {
            session.typeInto(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()), session.columnOf(column),
                             QString(), Qt::Key_unknown);
            session.key(Qt::Key_F2);
            session.key(Qt::Key_Return);
            PlanSession::settle();
        };
    };
    const std::vector<Case> cases = {
        {"Delete on the actual start of a task not started", nullptr,
         [this] { clearCell(kPour, kActualStartColumn, Clear::Delete); }},
        {"Delete on the actual finish of a task half done", "action_50_percent",
         [this] { clearCell(kPour, kActualFinishColumn, Clear::Delete); }},
        {"NA typed over the actual start of a task not started", nullptr,
         [this] { clearCell(kPour, kActualStartColumn, Clear::NA); }},
        {"the actual start's editor opened and closed", "action_50_percent", reopened(kActualStartColumn)},
        {"the actual finish's editor opened and closed", "action_100_percent", reopened(kActualFinishColumn)},
        {"the actual start typed again", "action_50_percent", retyped(kActualStartColumn)},
        {"the actual finish typed again", "action_100_percent", retyped(kActualFinishColumn)},
        {"the percent typed again", "action_50_percent", retyped(ColumnType::PercentComplete)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typePlan();
        if (c.progress)
            recordProgress(session, kPour, c.progress);
        const QStringList before = PlanSession::planText(session.project()) + progressText(session.project());
        session.boxes.sink->shown.clear();
        const std::string steps = undoSteps();
        c.edit();
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n').toStdString(),
                  before.join(u'\n').toStdString());
        EXPECT_EQ(undoSteps(), steps);
    }
}

// An actual start typed into the Tracking table, a date alone, Return: the task starts there, at
// the first working moment of that day on its calendar, % Complete stays 0, the bar moves with it
// and so do the tasks after it; the saved file opens the same, and one Ctrl+Z takes the actual
// start and the move back. Once on a project XML file with time-phased work (its tasks worked on
// their resources' calendars), once on a typed plan of two tasks, the second after the first.
TEST_F(ActualDateRoutes, ATypedActualStartIsWhereTheTaskStarts) {
    struct Case {
        const char *name;
        const char *file;  // under the test data; null: Dig and Pour typed, Pour after Dig
        const char *task;  // whose actual start is typed
        const char *typed; // null: the third working day after the task's start, in the sheet's form
        const char *after; // a task that follows it; null: none
    };
    const std::vector<Case> cases = {
        {"project XML file", "/mspdi/mspditimephased.xml", "Task 2", "25 Nov 2008", nullptr},
        {"typed plan", nullptr, "Dig", nullptr, "Pour"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) {
            const QString xml = testDataDir() + QLatin1String(c.file);
            if (testDataDir().isEmpty() || !QFileInfo::exists(xml)) {
                std::cout << "[ note     ] " << c.name << " left out: " << testDataSkipReason(xml) << std::endl;
                continue;
            }
            ASSERT_TRUE(session.openImportedPlan(xml));
        } else {
            ASSERT_TRUE(session.newPlan());
            typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("4"));
            typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("4"));
            session.typeInto(session.sheet()->modelRowOfTaskId(session.task(2)->GetID()),
                             session.columnOf(kPredecessorsColumn), QStringLiteral("1"));
            ASSERT_EQ(session.task(2)->GetPredecessors().size(), 1);
        }
        ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
        const auto numberOf = [this](const char *name) {
            for (const ITask *task : session.project().GetTasksList())
                if (task && task->GetName() == QLatin1String(name))
                    return task->GetNumber();
            return -1;
        };
        const int number = numberOf(c.task);
        const int after = c.after ? numberOf(c.after) : -1;
        ASSERT_GT(number, 0);
        const ITask *task = session.task(number);
        const QDateTime startBefore = task->GetStart();
        const QDateTime afterBefore = after > 0 ? session.task(after)->GetStart() : QDateTime();
        const ICalendar *calendar = task->GetCalendar();
        ASSERT_NE(calendar, nullptr);
        QDate day;
        QString typed;
        if (c.typed) {
            typed = QString::fromLatin1(c.typed);
            day = QLocale(QLocale::English).toDate(typed, QStringLiteral("d MMM yyyy"));
        } else {
            day = startBefore.date();
            for (int working = 0; working < 3;) {
                day = day.addDays(1);
                if (!calendar->isDayOff(day))
                    ++working;
            }
            typed = day.toString(QStringLiteral("dd.MM.yyyy"));
        }
        ASSERT_TRUE(day.isValid());
        ASSERT_LT(startBefore.date(), day);
        // Where the task's bar starts in the chart, and where the chart puts a date.
        const auto barStart = [this, number] {
            CBaseGanttTaskItemEx *bar = session.scene()->getTaskItemByTaskId(session.task(number)->GetID());
            return bar ? bar->getSceneRect().left() : -1.0;
        };
        const auto xOf = [this](const QDateTime &date) { return session.scene()->dateTimeToX(date); };
        const double barBefore = barStart();
        session.boxes.sink->shown.clear();
        const int steps = session.undoStack().index();

        session.typeInto(session.sheet()->modelRowOfTaskId(task->GetID()), session.columnOf(kActualStartColumn), typed);
        EXPECT_EQ(boxTexts(), QStringList());
        const auto *typedTask = dynamic_cast<const CTask *>(session.task(number));
        ASSERT_NE(typedTask, nullptr);
        const QDateTime actualStart = typedTask->GetRecordedActualStart();
        // The first working moment of the day typed, on the task's calendar.
        const QDateTime dayStart(day, QTime(0, 0), Qt::UTC);
        EXPECT_EQ(actualStart.date(), day);
        EXPECT_EQ(calendar->nearestFutureWorktime(dayStart), actualStart);
        EXPECT_EQ(typedTask->GetStart(), actualStart);
        EXPECT_EQ(typedTask->GetPercentComplete(), 0);
        EXPECT_TRUE(sheetText(session, number, kActualStartColumn).contains(actualStart.toString(QStringLiteral("H:mm"))))
            << sheetText(session, number, kActualStartColumn).toStdString();
        if (after > 0) {
            EXPECT_GT(session.task(after)->GetStart(), afterBefore);
            EXPECT_GE(session.task(after)->GetStart(), typedTask->GetFinish());
        }
        EXPECT_EQ(session.undoStack().index(), steps + 1);
        // The bar starts at the actual start, where the chart rebuilt from scratch draws it.
        EXPECT_NEAR(barStart() - barBefore, xOf(actualStart) - xOf(startBefore), 1.0);
        EXPECT_GT(barStart(), barBefore);
        EXPECT_EQ(session.disagreement(), "");
        check(QStringLiteral("actual start typed"));

        // The saved file opens with the task starting at its actual start.
        const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
        const auto *stored = dynamic_cast<const CTask *>(fresh->GetProject()->GetTaskByNumber(number));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetRecordedActualStart(), actualStart);
        EXPECT_EQ(stored->GetStart(), actualStart);
        if (after > 0)
            EXPECT_EQ(fresh->GetProject()->GetTaskByNumber(after)->GetStart(), session.task(after)->GetStart());

        // One Ctrl+Z: no actual start, the task and the one after it back where they were.
        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        const auto *undone = dynamic_cast<const CTask *>(session.task(number));
        ASSERT_NE(undone, nullptr);
        EXPECT_FALSE(undone->GetRecordedActualStart().isValid());
        EXPECT_EQ(undone->GetStart(), startBefore);
        if (after > 0)
            EXPECT_EQ(session.task(after)->GetStart(), afterBefore);
        EXPECT_NEAR(barStart(), barBefore, 1.0);
        check(QStringLiteral("undone"));
    }
}

}  // namespace
