// Levelling conflicts: which periods are solvable, the pair and priority rules, levelling
// exceptions, merging commands of one task, and applying the commands.

#include "LevelingFixture.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// "name kind amount(h) [split date]" per command, in list order.
QStringList describe(const CResourceLeveler::Commands &commands) {
    QStringList lines;
    for (const LevelingCommand &c : commands) {
        QString line = QStringLiteral("%1 %2 %3h").arg(c.taskName, c.kind == 0 ? "move" : "split",
                                                      QString::number(c.amount / double(H)));
        if (c.splitDate.isValid())
            line += c.splitDate.toString(QStringLiteral(" yyyy-MM-dd hh:mm"));
        lines << line;
    }
    return lines;
}

struct PairCase {
    const char *name;
    bool aMovable, bMovable;
    int aPriority, bPriority;
    int aSlackHours, bSlackHours;
    const char *expected;  // the one command
};

class PairRule : public ::testing::TestWithParam<PairCase> {};

// A (16 h) and B (8 h) both start Monday 09:00 on one resource of 100 %: the period Monday
// 09:00-18:00 holds A then B at 200 %. A waits for B's finish (Monday 18:00, 8 h of work time),
// B waits for A's (Tuesday 18:00, 16 h).
TEST_P(PairRule, DelaysTheRightTask) {
    const PairCase &c = GetParam();
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *a = f.task(QStringLiteral("A"), 16, {{r, 100}}, "2024-01-08 09:00", c.aPriority);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", c.bPriority);
    f.schedule();
    if (!c.aMovable)
        a->setPercentComplete(10);
    if (!c.bMovable)
        b->setPercentComplete(10);
    a->setStartSlack(Duration(c.aSlackHours * H));
    b->setStartSlack(Duration(c.bSlackHours * H));

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_TRUE(leveler.detectConflicts());
    EXPECT_EQ(describe(leveler.commands()), QStringList{QString::fromLatin1(c.expected)});
    EXPECT_EQ(leveler.commands().front().resourceId, r->GetID().value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairRule,
    ::testing::Values(PairCase{"OnlySecondMovable", false, true, 900, 100, 0, 0, "B move 16h"},
                      PairCase{"OnlyFirstMovable", true, false, 100, 900, 0, 0, "A move 8h"},
                      PairCase{"FirstHasLowerPriority", true, true, 400, 500, 0, 9, "A move 8h"},
                      PairCase{"SecondHasLowerPriority", true, true, 500, 400, 9, 0, "B move 16h"},
                      PairCase{"EqualPriorityFirstHasMoreSlack", true, true, 500, 500, 5, 4, "A move 8h"},
                      PairCase{"EqualPrioritySecondHasMoreSlack", true, true, 500, 500, 4, 5, "B move 16h"},
                      PairCase{"AllEqual", true, true, 500, 500, 4, 4, "B move 16h"}),
    [](const auto &info) { return std::string(info.param.name); });

struct PriorityCase {
    const char *name;
    int fixed;  // index of the task that has progress, -1 none
    QStringList expected;
};

class PriorityRule : public ::testing::TestWithParam<PriorityCase> {};

// X (500), Y (700) and Z (700), 8 h each from Monday 09:00: Y, the first of the highest
// priority, stays; the others wait for its finish. A task with progress gets no command.
TEST_P(PriorityRule, KeepsTheFirstOfTheHighestPriority) {
    const PriorityCase &c = GetParam();
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 200);
    QList<CTask *> tasks{f.task(QStringLiteral("X"), 8, {{r, 100}}, "2024-01-08 09:00", 500),
                         f.task(QStringLiteral("Y"), 8, {{r, 100}}, "2024-01-08 09:00", 700),
                         f.task(QStringLiteral("Z"), 8, {{r, 100}}, "2024-01-08 09:00", 700)};
    f.schedule();
    if (c.fixed >= 0)
        tasks[c.fixed]->setPercentComplete(50);
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_TRUE(leveler.detectConflicts());
    EXPECT_EQ(describe(leveler.commands()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PriorityRule,
                         ::testing::Values(PriorityCase{"AllMovable", -1, {"X move 8h", "Z move 8h"}},
                                           PriorityCase{"LowestFixed", 0, {"Z move 8h"}},
                                           PriorityCase{"KeptFixed", 1, {"X move 8h", "Z move 8h"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LevelingConflictTest, UnsolvablePeriodsBecomeOneExceptionPerResource) {
    LevelingFixture f;
    CResource *r = f.resource(QString(), 100);
    CTask *a = f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00");
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("Big"), 8, {{r, 150}}, "2024-01-10 09:00");  // alone over the max
    f.schedule();
    a->setPercentComplete(10);
    b->setPercentWorkComplete(10);

    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_FALSE(leveler.detectConflicts());
    EXPECT_FALSE(leveler.hasCommands());
    LevelingExceptionMap &map = *f.project().GetObjectsMap();
    ASSERT_EQ(map.size(), 1u);
    const LevelingException &entry = map.at(r->GetID());
    EXPECT_EQ(entry.Name, QStringLiteral("Resource: %1").arg(r->GetNumber()));
    EXPECT_EQ(entry.From, at("2024-01-08 09:00"));
    EXPECT_EQ(entry.To, at("2024-01-10 18:00"));
    EXPECT_FALSE(entry.Flag);
    EXPECT_EQ(leveler.exceptions(), &map);
}

// An exception covers the periods that overlap its dates, not every period of the resource.
TEST(LevelingConflictTest, ExceptionSkipsOnlyThePeriodsItOverlaps) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("C"), 8, {{r, 100}}, "2024-01-10 09:00");
    f.task(QStringLiteral("D"), 8, {{r, 100}}, "2024-01-10 09:00");
    f.schedule();
    LevelingExceptionMap &map = *f.project().GetObjectsMap();

    struct Case {
        QDateTime from, to;
        QStringList expected;
    };
    const QList<Case> cases{
        {at("2024-01-08 09:00"), at("2024-01-08 18:00"), {"D move 8h"}},
        {at("2024-01-08 17:00"), at("2024-01-10 10:00"), {}},
        {at("2024-01-08 18:00"), at("2024-01-10 09:00"), {"B move 8h", "D move 8h"}},  // touching only
        {QDateTime(), QDateTime(), {"B move 8h", "D move 8h"}},                        // a new, empty entry
    };
    for (const Case &c : cases) {
        map[r->GetID()] = LevelingException{c.from, c.to, QStringLiteral("R"), true};
        CResourceLeveler leveler(&f.project(), f.engine.get());
        leveler.collect();
        EXPECT_TRUE(leveler.detectConflicts());
        EXPECT_EQ(describe(leveler.commands()), c.expected) << c.from.toString().toStdString();
        EXPECT_TRUE(map.at(r->GetID()).Flag);
    }
}

// A task late on two resources gets one command; a later conflict at the task's start may raise
// the move, never lower it.
TEST(LevelingConflictTest, OneCommandPerTaskRaisedNotLowered) {
    LevelingFixture f;
    CResource *r1 = f.resource(QStringLiteral("R1"), 100);
    CResource *r2 = f.resource(QStringLiteral("R2"), 100);
    CResource *r3 = f.resource(QStringLiteral("R3"), 100);
    f.task(QStringLiteral("K1"), 4, {{r1, 100}}, "2024-01-08 09:00", 900);
    f.task(QStringLiteral("K2"), 8, {{r2, 100}}, "2024-01-08 09:00", 900);
    f.task(QStringLiteral("K3"), 2, {{r3, 100}}, "2024-01-08 09:00", 900);
    f.task(QStringLiteral("T"), 8, {{r1, 100}, {r2, 100}, {r3, 100}}, "2024-01-08 09:00", 100);
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_TRUE(leveler.detectConflicts());
    EXPECT_EQ(describe(leveler.commands()), QStringList{"T move 8h"});
    EXPECT_EQ(leveler.commands().front().resourceId, r1->GetID().value());
}

// A task that started before the conflict gets a gap split into it, at the earliest conflict
// (C on R2, Tuesday morning). Its work after the gap would then meet B on R1 (Wednesday
// afternoon): the one command's gap lasts until B's finish instead.
TEST(LevelingConflictTest, TaskStartedEarlierGetsASplit) {
    LevelingFixture f;
    CResource *r1 = f.resource(QStringLiteral("R1"), 100);
    CResource *r2 = f.resource(QStringLiteral("R2"), 100);
    f.task(QStringLiteral("A"), 24, {{r1, 100}, {r2, 100}}, "2024-01-08 09:00", 100);
    f.task(QStringLiteral("B"), 4, {{r1, 100}}, "2024-01-10 14:00", 900);
    f.task(QStringLiteral("C"), 4, {{r2, 100}}, "2024-01-09 09:00", 900);
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    EXPECT_TRUE(leveler.detectConflicts());
    EXPECT_EQ(describe(leveler.commands()), QStringList{"A split 16h 2024-01-09 09:00"});
}

TEST(LevelingConflictTest, ApplyingMovesPastTheEndOfTheWorkingDay) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *a = f.task(QStringLiteral("A"), 8, {{r, 100}}, nullptr, 900);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, nullptr, 100);
    a->setConstraintType(ETaskConstraintType::StartNoEarlierThan);
    a->setConstraintDate(at("2024-01-08 09:00"));
    b->setConstraintType(ETaskConstraintType::StartNoEarlierThan);
    b->setConstraintDate(at("2024-01-08 09:00"));
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    ASSERT_TRUE(leveler.detectConflicts());
    ASSERT_EQ(describe(leveler.commands()), QStringList{"B move 8h"});
    leveler.applyCommands();
    // Monday 09:00 + 8 h ends at Monday 18:00, the end of the day: the move goes on to Tuesday.
    ASSERT_EQ(f.engine->startEdits.size(), 1);
    EXPECT_EQ(f.engine->startEdits[0].second, at("2024-01-09 09:00"));
    EXPECT_EQ(b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(a->GetStart(), at("2024-01-08 09:00"));

    leveler.clear();
    leveler.collect();
    EXPECT_FALSE(leveler.hasOverallocation());
}

TEST(LevelingConflictTest, ApplyingASplitCutsTheGapOutOfTheTask) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *a = f.task(QStringLiteral("A"), 16, {{r, 100}}, "2024-01-08 09:00", 100);
    f.task(QStringLiteral("B"), 4, {{r, 100}}, "2024-01-09 09:00", 900);
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    ASSERT_TRUE(leveler.detectConflicts());
    ASSERT_EQ(describe(leveler.commands()), QStringList{"A split 4h 2024-01-09 09:00"});
    leveler.applyCommands();
    ASSERT_EQ(f.engine->splitEdits.size(), 1);
    EXPECT_EQ(std::get<0>(f.engine->splitEdits[0]), a->GetID().value());
    EXPECT_EQ(std::get<2>(f.engine->splitEdits[0]), at("2024-01-09 13:00"));
}

// The dialog offers the current time as a split date, which may lie outside the task: a gap
// opened before the task delays all of it by the gap, one after its finish changes nothing.
TEST(LevelingConflictTest, ASplitDateOutsideTheTaskMovesItOrLeavesIt) {
    const struct {
        const char *splitDate;
        const char *start;
        const char *finish;
    } cases[] = {
        {"2024-01-09 12:00", "2024-01-08 09:00", nullptr},  // inside: the start stays
        {"2024-01-05 00:30", "2024-01-08 14:00", "2024-01-09 18:00"},
        {"2024-01-08 09:00", "2024-01-08 14:00", "2024-01-09 18:00"},
        {"2024-01-12 10:00", "2024-01-08 09:00", "2024-01-09 13:00"},
    };
    for (const auto &c : cases) {
        LevelingFixture f;
        CResource *r = f.resource(QStringLiteral("R"), 100);
        CTask *a = f.task(QStringLiteral("A"), 12, {{r, 100}}, "2024-01-08 09:00", 100);
        f.task(QStringLiteral("B"), 4, {{r, 100}}, "2024-01-09 09:00", 900);
        f.schedule();
        CResourceLeveler leveler(&f.project(), f.engine.get());
        leveler.collect();
        ASSERT_TRUE(leveler.detectConflicts());
        ASSERT_EQ(leveler.commands().size(), 1u);
        leveler.commands()[0].kind = LevelingCommand::Split;
        leveler.commands()[0].splitDate = at(c.splitDate);
        leveler.applyCommands();
        EXPECT_EQ(a->GetStart(), at(c.start)) << c.splitDate;
        if (c.finish)
            EXPECT_EQ(a->GetFinish(), at(c.finish)) << c.splitDate;
        else
            EXPECT_EQ(f.engine->splitEdits.size(), 1u) << c.splitDate;
    }
}

// The dialog may edit the commands in place before they are applied.
TEST(LevelingConflictTest, AppliesCommandsAsEdited) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00", 900);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", 100);
    f.schedule();
    CResourceLeveler leveler(&f.project(), f.engine.get());
    leveler.collect();
    leveler.detectConflicts();
    ASSERT_EQ(leveler.commands().size(), 1u);
    leveler.commands()[0].amount = int(10 * H);
    leveler.applyCommands();
    EXPECT_EQ(b->GetStart(), at("2024-01-09 11:00"));
}

}  // namespace
