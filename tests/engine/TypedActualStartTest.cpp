// An actual start typed for a task is where the task starts: the actual start stored is the first
// working moment at or after the date typed (a date alone takes the day's start of work, a day
// off the next working day's), the task's start is that moment, with work done or without, and
// the tasks after it follow. One undo step takes the actual start and the move back.
// Standard calendar: weekdays 09:00-13:00 and 14:00-18:00. T2 (16 h) -> T3 (8 h) -> T4 (8 h),
// T2 held no earlier than Monday 2027-01-04 09:00.

#include "ChainFixture.h"
#include "model/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvt::test;

namespace {

struct Plan {
    ChainFixture f;

    // The chain; T2 with the hours of work done given before its work to do.
    void build(std::int64_t doneHours = 0) {
        f.addTask(2);
        if (doneHours > 0)
            f.addAssignment(2, {{Actual, doneHours * H}, {Remaining, (16 - doneHours) * H}});
        else
            f.addAssignment(2, {{Remaining, 16 * H}});
        f.addTask(3);
        f.addAssignment(3, {{Remaining, 8 * H}});
        f.addTask(4);
        f.addAssignment(4, {{Remaining, 8 * H}});
        f.sql(QStringLiteral("INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, "
                             "Lag) VALUES (1, 2, 3, 1, 0), (2, 3, 4, 1, 0);"));
        f.start();
    }
    const CTask *task(int id) { return dynamic_cast<const CTask *>(f.task(id)); }
    QDateTime start(int id) { return f.task(id)->GetStart(); }
};

struct TypedActualStart : ::testing::Test, Plan {};

// A date as the cases write it.
std::string text(const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString(); }

TEST_F(TypedActualStart, TheTaskStartsWhereItsActualStartIsAndThoseAfterItFollow) {
    struct Case {
        const char *name;
        int typedOn;             // the task whose actual start is typed
        std::int64_t doneHours;  // work done on T2 beforehand
        const char *typed;
        const char *start;      // the actual start stored and the task's start
        const char *nextStart;  // the start of the task after it
    };
    const std::vector<Case> cases = {
        {"a date alone on a working day, later than the start", 2, 0, "2027-01-06 00:00", "2027-01-06 09:00",
         "2027-01-08 09:00"},
        {"a day's default start before the calendar's 9:00", 2, 0, "2027-01-06 08:00", "2027-01-06 09:00",
         "2027-01-08 09:00"},
        {"a Saturday", 2, 0, "2027-01-09 00:00", "2027-01-11 09:00", "2027-01-13 09:00"},
        {"a time inside the working day", 2, 0, "2027-01-05 10:30", "2027-01-05 10:30", "2027-01-07 10:30"},
        {"after the day's work", 2, 0, "2027-01-05 19:00", "2027-01-06 09:00", "2027-01-08 09:00"},
        {"earlier than the start", 2, 0, "2026-12-28 00:00", "2026-12-28 09:00", "2026-12-30 09:00"},
        {"a task with a predecessor, before the predecessor finishes", 3, 0, "2027-01-04 00:00", "2027-01-04 09:00",
         "2027-01-05 09:00"},
        {"a task with a predecessor, after the predecessor finishes", 3, 0, "2027-01-11 08:00", "2027-01-11 09:00",
         "2027-01-12 09:00"},
        {"a task with work done, later than its start", 2, 4, "2027-01-06 08:00", "2027-01-06 09:00",
         "2027-01-08 09:00"},
        {"a task with work done, earlier than its start", 2, 4, "2026-12-28 00:00", "2026-12-28 09:00",
         "2026-12-30 09:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plan fresh;
        fresh.build(c.doneHours);
        ChainFixture &g = fresh.f;
        const QDateTime startsBefore[] = {fresh.start(2), fresh.start(3), fresh.start(4)};
        const int steps = g.undoStack.count();

        EXPECT_TRUE(g.task(c.typedOn)->SetActualStart(g.at(c.typed)));
        g.settle();
        const CTask *typed = fresh.task(c.typedOn);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(text(typed->GetRecordedActualStart()), c.start);
        EXPECT_EQ(text(typed->GetActualStart()), text(typed->GetStart()));
        EXPECT_EQ(text(typed->GetStart()), c.start);
        EXPECT_EQ(g.taskColumn(c.typedOn, "Actual_Start"), g.at(c.start).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
        EXPECT_EQ(text(fresh.start(c.typedOn + 1)), c.nextStart);
        // Every task after it starts no earlier than the one before it finishes.
        for (int id = c.typedOn + 1; id <= 4; ++id)
            EXPECT_GE(fresh.start(id), g.task(id - 1)->GetFinish()) << "T" << id;
        EXPECT_EQ(g.undoStack.count(), steps + 1);
        EXPECT_EQ(g.undoStack.text(g.undoStack.count() - 1), "Edit Task Actual Start Date");

        g.undoStack.undo();
        g.settle();
        EXPECT_FALSE(fresh.task(c.typedOn)->GetRecordedActualStart().isValid());
        EXPECT_EQ(fresh.start(2), startsBefore[0]);
        EXPECT_EQ(fresh.start(3), startsBefore[1]);
        EXPECT_EQ(fresh.start(4), startsBefore[2]);
    }
}

// A task whose actual start is recorded starts there: a start typed for it moves its actual
// start with it, in one undo step, so the two never part.
TEST_F(TypedActualStart, AStartTypedForATaskWithAnActualStartMovesItsActualStart) {
    build();
    ASSERT_TRUE(f.task(2)->SetActualStart(f.at("2027-01-05 00:00")));
    f.settle();
    ASSERT_EQ(start(2), f.at("2027-01-05 09:00"));
    const int steps = f.undoStack.count();
    f.task(2)->SetStart(f.at("2027-01-09 10:00"));  // a Saturday
    f.settle();
    EXPECT_EQ(task(2)->GetRecordedActualStart(), f.at("2027-01-11 09:00"));
    EXPECT_EQ(start(2), f.at("2027-01-11 09:00"));
    EXPECT_EQ(start(3), f.at("2027-01-13 09:00"));
    EXPECT_EQ(f.undoStack.count(), steps + 1);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(task(2)->GetRecordedActualStart(), f.at("2027-01-05 09:00"));
    EXPECT_EQ(start(2), f.at("2027-01-05 09:00"));
    EXPECT_EQ(start(3), f.at("2027-01-07 09:00"));
}

}  // namespace
