// A date a task is held on, or must not pass, against the links that bind it, edited on a real
// document as the window edits it (the engine's edit commands, then the queued flush): the tasks
// show by how much the link and the date disagree (negative slack), and the flush names the task
// whose constraint the schedule does not keep, once, when the edit brings the conflict about.

#include "LiveDocumentFixture.h"

#include "engine/ConstraintConflicts.h"
#include "engine/IConflictReporter.h"
#include "model/ITask.h"
#include "model/TaskLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using kvt::test::LiveDocument;

constexpr std::int64_t kHour = 3600;

struct RecordingConflicts : IConflictReporter {
    QStringList named;
    void reportConflict(IConfig *, const QString &taskName) override { named << taskName; }
};

QDateTime at(const char *text) {
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

// Tasks A and B of a day each (Standard calendar: weekdays 09:00-13:00 and 14:00-18:00; 4 Jan 2024
// is a Thursday), B after A, with the reporter installed.
struct TwoTasks {
    LiveDocument d;
    std::shared_ptr<RecordingConflicts> reporter = std::make_shared<RecordingConflicts>();

    TwoTasks() {
        d.addTasks(2);
        d.engine().setConflictReporter(reporter);
    }
    ITask &a() { return *d.task(1); }
    ITask &b() { return *d.task(2); }
    void constrain(int number, ETaskConstraintType type, const char *date) {
        d.engine().editTaskConstraintType(d.id(number), type);
        d.engine().editTaskConstraintDate(d.id(number), date ? at(date) : QDateTime());
    }
    void link() { d.engine().addTaskPredecessors(d.id(2), {TaskLink(d.id(1), d.id(2))}); }
};

TEST(HeldDates, ALinkAndADateThatDisagreeShowInTheSlackAndAreNamed) {
    const struct {
        const char *what;
        ETaskConstraintType aType;
        const char *aDate;
        ETaskConstraintType bType;
        const char *bDate;  // null: the constraint has no date
        const char *bStart;
        double aSlackHours, bSlackHours;
        const char *words;  // what the line about B says
    } rows[] = {
        // A held on Thu 11 Jan, B held a week before it: the link is broken by six days of work.
        {"must start on against must start on", ETaskConstraintType::MustStartOn, "2024-01-11 09:00",
         ETaskConstraintType::MustStartOn, "2024-01-04 09:00", "2024-01-04 09:00", -48, 0,
         "its constraint \"Must Start On\" 2024-01-04 09:00 holds it, but its link from task \"A\" asks for a start "
         "on 2024-01-12 09:00"},
        // A on Mon 8 Jan, B held on the same day: A would have to finish by Mon 09:00.
        {"a predecessor pushes past a held date", ETaskConstraintType::StartNoEarlierThan, "2024-01-08 09:00",
         ETaskConstraintType::MustStartOn, "2024-01-08 09:00", "2024-01-08 09:00", -8, 0,
         "its link from task \"A\" asks for a start on 2024-01-09 09:00"},
        {"must finish on before its predecessor", ETaskConstraintType::StartNoEarlierThan, "2024-01-08 09:00",
         ETaskConstraintType::MustFinishOn, "2024-01-08 18:00", "2024-01-08 09:00", -8, 0,
         "its constraint \"Must Finish On\" 2024-01-08 18:00 holds it"},
        // A on Thu 4 Jan: B starts Fri 5 Jan, a day after its date.
        {"start no later than passed", ETaskConstraintType::StartNoEarlierThan, "2024-01-04 09:00",
         ETaskConstraintType::StartNoLaterThan, "2024-01-04 09:00", "2024-01-05 09:00", -8, -8,
         "its constraint \"Start No Later Than\" 2024-01-04 09:00 is not kept: its link from task \"A\" gives it a "
         "start on 2024-01-05 09:00"},
        {"finish no later than passed", ETaskConstraintType::StartNoEarlierThan, "2024-01-04 09:00",
         ETaskConstraintType::FinishNoLaterThan, "2024-01-04 18:00", "2024-01-05 09:00", -8, -8,
         "its constraint \"Finish No Later Than\" 2024-01-04 18:00 is not kept: its link from task \"A\" gives it a "
         "finish on 2024-01-05 18:00"},
        // No date to hold B on: it follows A, and says so.
        {"must start on without a date", ETaskConstraintType::StartNoEarlierThan, "2024-01-08 09:00",
         ETaskConstraintType::MustStartOn, nullptr, "2024-01-09 09:00", 0, 0,
         "its constraint \"Must Start On\" has no date and is not kept"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TwoTasks t;
        t.constrain(1, row.aType, row.aDate);
        t.constrain(2, row.bType, row.bDate);
        t.link();
        t.d.settle();
        EXPECT_EQ(t.b().GetStart(), at(row.bStart));
        EXPECT_EQ(t.a().GetTotalSlack(), Duration(std::int64_t(row.aSlackHours * kHour)));
        EXPECT_EQ(t.b().GetTotalSlack(), Duration(std::int64_t(row.bSlackHours * kHour)));
        EXPECT_EQ(t.a().IsCritical(), row.aSlackHours <= 0);
        const auto conflicts = scheduleConstraintConflicts(t.d.engine());
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts.front().first, &t.b());
        EXPECT_TRUE(conflicts.front().second.contains(QLatin1String(row.words))) << conflicts.front().second.toStdString();
        EXPECT_EQ(t.reporter->named, QStringList{QStringLiteral("B")});
        t.d.expectEqualsFreshLoad();
    }
}

TEST(HeldDates, AConflictIsNamedWhenItComesAboutAndNotOnEveryRecalculation) {
    TwoTasks t;
    t.constrain(1, ETaskConstraintType::StartNoEarlierThan, "2024-01-08 09:00");
    t.constrain(2, ETaskConstraintType::MustStartOn, "2024-01-10 09:00");
    t.link();
    t.d.settle();
    // Held on Wed, after A: the link is kept, nothing is named.
    EXPECT_TRUE(scheduleConstraintConflicts(t.d.engine()).empty());
    EXPECT_TRUE(t.reporter->named.isEmpty());
    EXPECT_EQ(t.a().GetTotalSlack(), Duration(8 * kHour));

    // A takes three days: B, held on Wed, would have to wait until Thu.
    t.d.engine().editTaskDuration(t.d.id(1), Duration(24 * kHour), false);
    t.d.settle();
    EXPECT_EQ(t.reporter->named, QStringList{QStringLiteral("B")});
    EXPECT_EQ(t.a().GetTotalSlack(), Duration(-8 * kHour));

    // An edit that leaves the conflict as it was (a name) does not name it again; one that leaves
    // the link asking for another date does.
    t.d.engine().editTaskName(t.d.id(2), QStringLiteral("B2"));
    t.d.settle();
    EXPECT_EQ(t.reporter->named.size(), 1);
    t.d.engine().editTaskDuration(t.d.id(1), Duration(32 * kHour), false);
    t.d.settle();
    EXPECT_EQ(t.reporter->named, (QStringList{QStringLiteral("B"), QStringLiteral("B2")}));
    EXPECT_EQ(t.a().GetTotalSlack(), Duration(-16 * kHour));
    t.reporter->named.clear();

    // Undone to where the link is kept, and done again: it comes about again, and is named again.
    t.d.undoStack().undo();
    t.d.undoStack().undo();
    t.d.undoStack().undo();
    t.d.settle();
    EXPECT_TRUE(scheduleConstraintConflicts(t.d.engine()).empty());
    t.d.undoStack().redo();
    t.d.settle();
    EXPECT_EQ(t.reporter->named, QStringList{QStringLiteral("B")});
}

// Every edit that leaves a constraint held against a link, or passed by it, names the task again,
// the first and each later one: another "must" type, another date, another type of "no later
// than", the predecessor's length, the task's own length. Edits that change nothing the conflict
// stands on (a name, a task elsewhere in the plan) stay silent.
TEST(HeldDates, EachEditThatLeavesTheConflictChangedNamesItAgain) {
    TwoTasks t;
    t.d.addTasks(1);  // C, on its own
    t.constrain(1, ETaskConstraintType::StartNoEarlierThan, "2024-01-08 09:00");
    t.link();
    t.d.settle();
    ASSERT_TRUE(t.reporter->named.isEmpty());
    const DBOID a = t.d.id(1), b = t.d.id(2), c = t.d.id(3);
    const struct {
        const char *what;
        std::function<void(CScheduleEngine &)> edit;
        bool named;             // B is named after the edit
        std::size_t conflicts;  // the constraints the schedule then does not keep
    } steps[] = {
        {"must finish on before A", [&](CScheduleEngine &e) {
             e.editTaskConstraintType(b, ETaskConstraintType::MustFinishOn);
             e.editTaskConstraintDate(b, at("2024-01-08 13:00"));
         }, true, 1},
        {"then must start on", [&](CScheduleEngine &e) { e.editTaskConstraintType(b, ETaskConstraintType::MustStartOn); },
         true, 1},
        {"then another date", [&](CScheduleEngine &e) { e.editTaskConstraintDate(b, at("2024-01-08 09:00")); }, true, 1},
        {"B longer", [&](CScheduleEngine &e) { e.editTaskDuration(b, Duration(16 * kHour), false); }, true, 1},
        {"A longer", [&](CScheduleEngine &e) { e.editTaskDuration(a, Duration(16 * kHour), false); }, true, 1},
        {"B renamed", [&](CScheduleEngine &e) { e.editTaskName(b, QStringLiteral("Bee")); }, false, 1},
        {"C longer", [&](CScheduleEngine &e) { e.editTaskDuration(c, Duration(24 * kHour), false); }, false, 1},
        {"then start no later than", [&](CScheduleEngine &e) {
             e.editTaskConstraintType(b, ETaskConstraintType::StartNoLaterThan);
         }, true, 1},
        {"then finish no later than", [&](CScheduleEngine &e) {
             e.editTaskConstraintType(b, ETaskConstraintType::FinishNoLaterThan);
         }, true, 1},
        {"then as soon as possible", [&](CScheduleEngine &e) {
             e.editTaskConstraintType(b, ETaskConstraintType::AsSoonAsPossible);
         }, false, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        t.reporter->named.clear();
        step.edit(t.d.engine());
        t.d.settle();
        EXPECT_EQ(t.reporter->named, step.named ? QStringList{t.b().GetName()} : QStringList());
        EXPECT_EQ(scheduleConstraintConflicts(t.d.engine()).size(), step.conflicts);
    }
    t.d.expectEqualsFreshLoad();
}

}  // namespace
