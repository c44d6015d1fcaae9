// The levelling entry points: automatic levelling in each "@leveling_calculation" mode with its
// tray messages in order, manual levelling through the dialog callback, and small over-allocated
// projects whose levelled dates are worked out by hand.

#include "LevelingFixture.h"
#include "storage/MessageError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

const QString Leveled = QStringLiteral("Resources leveled.");
const QString CantLevel = QStringLiteral("Kvt can't do leveling for this project.");
const QString FallBack = QStringLiteral("Leveling mode set to manual, because KVT can't do leveling in automatic mode.");
const QString NotAllSolved = QStringLiteral("Not all conflicts were solved. Run leveling again.");
const QString kEntryModeKey = QStringLiteral("@leveling_calculation");

// Two 8 h tasks on one resource of 100 %, both from Monday 09:00; B (priority 100) yields to A.
struct TwoTasks : LevelingFixture {
    CResource *r;
    CTask *a;
    CTask *b;
    explicit TwoTasks(LevelingOptions options = {}) : LevelingFixture(options) {
        r = resource(QStringLiteral("R"), 100);
        a = task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00", 900);
        b = task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", 100);
        schedule();
    }
};

TEST(AutomaticLevelingTest, ModesOffAndManualDoNothing) {
    for (const QVariant mode : {QVariant(), QVariant(3), QVariant(1), QVariant(7)}) {
        TwoTasks f;
        if (mode.isValid())
            f.setMode(mode.toInt());
        f.engine->runAutomaticLeveling();
        EXPECT_TRUE(f.tray->messages.isEmpty()) << mode.toInt();
        EXPECT_TRUE(f.engine->startEdits.isEmpty());
        EXPECT_TRUE(f.config.writes.isEmpty());
        EXPECT_EQ(f.b->GetStart(), at("2024-01-08 09:00"));
    }
}

TEST(AutomaticLevelingTest, WarningModeReportsAndChangesNothing) {
    TwoTasks f;
    f.setMode(2);
    f.engine->runAutomaticLeveling();
    ASSERT_EQ(f.tray->messages.size(), 1);
    EXPECT_TRUE(f.tray->messages[0].startsWith(QStringLiteral("R (max unit - 100)\n")));
    EXPECT_TRUE(f.engine->startEdits.isEmpty());
    EXPECT_TRUE(f.project().GetObjectsMap()->empty());
    EXPECT_TRUE(f.config.writes.isEmpty());

    // Nothing over-allocated: nothing to report.
    f.b->setConstraintDate(at("2024-01-09 09:00"));
    f.schedule();
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages.size(), 1);
}

TEST(AutomaticLevelingTest, NothingOverallocatedLeavesNoTrace) {
    LevelingFixture f({.undoStack = true});
    CResource *r = f.resource(QStringLiteral("R"), 100);
    f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00");
    f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-09 09:00");
    f.schedule();
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_TRUE(f.tray->messages.isEmpty());
    EXPECT_EQ(f.undoStack.count(), 0);
    EXPECT_TRUE(f.config.writes.isEmpty());
    EXPECT_EQ(f.config.values.value(kEntryModeKey).toInt(), 0);
}

// The run never rewrites the user's setting; a levelling started from inside the run does nothing.
TEST(AutomaticLevelingTest, LevelsInOneIterationWithoutTouchingTheSetting) {
    TwoTasks f;
    f.setMode(0);
    int nested = 0;
    f.engine->onStartEdit = [&](int) {
        EXPECT_TRUE(f.engine->isAutomaticLevelingRunning());
        EXPECT_EQ(f.config.values.value(kEntryModeKey).toInt(), 0);
        f.engine->runAutomaticLeveling();
        ++nested;
    };
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(f.tray->messages, QStringList{Leveled});
    EXPECT_EQ(f.engine->startEdits.size(), 1);
    EXPECT_EQ(f.a->GetStart(), at("2024-01-08 09:00"));
    EXPECT_EQ(f.b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(f.b->GetFinish(), at("2024-01-09 18:00"));
    EXPECT_TRUE(f.config.writes.isEmpty());
    EXPECT_FALSE(f.engine->isAutomaticLevelingRunning());
}

TEST(AutomaticLevelingTest, UnsolvableWithoutCallbackFallsBackToManual) {
    TwoTasks f;
    f.a->setPercentComplete(10);
    f.b->setPercentComplete(10);
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages, (QStringList{FallBack, CantLevel}));
    EXPECT_EQ(f.config.writes, QStringList{"@leveling_calculation=1"});
    EXPECT_EQ(f.project().GetObjectsMap()->count(f.r->GetID()), 1u);
    EXPECT_TRUE(f.engine->startEdits.isEmpty());
}

TEST(AutomaticLevelingTest, UnsolvableWithCallbackLeavesTheModeAlone) {
    TwoTasks f({.exceptionsCallback = true});
    f.a->setPercentComplete(10);
    f.b->setPercentComplete(10);
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.exceptionCalls, 1);
    EXPECT_EQ(f.exceptionMapSeen, f.project().GetObjectsMap());
    EXPECT_EQ(f.configSeen, &f.config);
    EXPECT_EQ(f.tray->messages, QStringList{CantLevel});
    EXPECT_TRUE(f.config.writes.isEmpty());

    // The next run skips the recorded period: no command, and the same closing message.
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.exceptionCalls, 1);
    EXPECT_EQ(f.tray->messages, (QStringList{CantLevel, CantLevel}));
}

TEST(AutomaticLevelingTest, FailedApplyFallsBackToManualWithTheReason) {
    struct Case {
        std::function<void(int)> failure;
        QString message;
    };
    const QList<Case> cases{
        {[](int) { throw CMessageError(QStringLiteral("Disk is full.")); },
         QStringLiteral("Leveling mode set to manual, because Disk is full.")},
        {[](int) { throw std::logic_error("refused"); },
         QStringLiteral("Leveling mode set to manual, because unknown error appears.")},
    };
    for (const Case &c : cases) {
        TwoTasks f;
        f.setMode(0);
        f.engine->onStartEdit = c.failure;
        f.engine->runAutomaticLeveling();
        EXPECT_EQ(f.tray->messages, (QStringList{c.message, CantLevel}));
        EXPECT_EQ(f.config.writes, QStringList{"@leveling_calculation=1"});
        EXPECT_FALSE(f.engine->isAutomaticLevelingRunning());
    }
}

// Every round is applied, yet nothing changes: the run gives up after ten.
TEST(AutomaticLevelingTest, GivesUpAfterTenIterations) {
    TwoTasks f;
    f.setMode(0);
    f.engine->dropStartEdits = 1000;
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.engine->startEdits.size(), 10);
    EXPECT_EQ(f.tray->messages, QStringList{CantLevel});
    EXPECT_TRUE(f.config.writes.isEmpty());
}

// The tenth round removes the last over-allocation: the run says so.
TEST(AutomaticLevelingTest, TenthIterationThatSolvesEverythingCounts) {
    TwoTasks f;
    f.setMode(0);
    f.engine->dropStartEdits = 9;
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.engine->startEdits.size(), 10);
    EXPECT_EQ(f.b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(f.tray->messages, QStringList{Leveled});
}

TEST(AutomaticLevelingTest, EveryPeriodCoveredByAnExceptionEndsTheRun) {
    TwoTasks f({.undoStack = true});
    (*f.project().GetObjectsMap())[f.r->GetID()] =
        LevelingException{at("2024-01-01 00:00"), at("2024-02-01 00:00"), QStringLiteral("R"), false};
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages, QStringList{CantLevel});
    EXPECT_TRUE(f.engine->startEdits.isEmpty());
    EXPECT_EQ(f.undoStack.count(), 0);  // no empty macro either
}

TEST(ManualLevelingTest, WithoutDialogOnlyDetects) {
    TwoTasks f;
    f.a->setPercentComplete(10);
    f.b->setPercentComplete(10);
    f.engine->runManualLeveling();
    EXPECT_EQ(f.project().GetObjectsMap()->size(), 1u);
    EXPECT_TRUE(f.tray->messages.isEmpty());
    EXPECT_TRUE(f.engine->startEdits.isEmpty());
}

TEST(ManualLevelingTest, DialogSeesTheCommandsAndItsAnswerDecides) {
    {
        TwoTasks f({.undoStack = true, .manualCallback = true});
        QStringList seen;
        f.manualDialog = [&](CResourceLeveler *leveler) {
            for (const LevelingCommand &c : leveler->commands())
                seen << c.taskName;
            EXPECT_EQ(leveler->overallocatedResources().size(), 1);
            return false;
        };
        f.engine->runManualLeveling();
        EXPECT_EQ(seen, QStringList{"B"});
        EXPECT_EQ(f.undoStack.count(), 0);
        EXPECT_TRUE(f.engine->startEdits.isEmpty());
        EXPECT_TRUE(f.tray->messages.isEmpty());
    }
    {
        TwoTasks f({.manualCallback = true});
        f.engine->runManualLeveling();
        EXPECT_EQ(f.b->GetStart(), at("2024-01-09 09:00"));
        EXPECT_TRUE(f.tray->messages.isEmpty());
    }
    {
        // The user shortens the move: the tasks still overlap.
        TwoTasks f({.manualCallback = true});
        f.manualDialog = [](CResourceLeveler *leveler) {
            leveler->commands()[0].amount = int(2 * H);
            return true;
        };
        f.engine->runManualLeveling();
        EXPECT_EQ(f.b->GetStart(), at("2024-01-08 11:00"));
        EXPECT_EQ(f.tray->messages, QStringList{NotAllSolved});
    }
}

// --- small projects levelled by hand --------------------------------------------------------

// A (900), B (500) and C (100), 8 h each on one resource from Monday 09:00. One round keeps A,
// moves B by A's 8 h to Tuesday and C after B, to Wednesday.
TEST(LevelledProjectTest, ThreeTasksQueueByPriority) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CTask *a = f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00", 900);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", 500);
    CTask *c = f.task(QStringLiteral("C"), 8, {{r, 100}}, "2024-01-08 09:00", 100);
    f.schedule();
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages, QStringList{Leveled});
    EXPECT_EQ(a->GetStart(), at("2024-01-08 09:00"));
    EXPECT_EQ(b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(c->GetStart(), at("2024-01-10 09:00"));
    EXPECT_EQ(c->GetFinish(), at("2024-01-10 18:00"));
    EXPECT_EQ(f.engine->startEdits.size(), 2);
}

// Two resources at once: R (100 %) holds A and B, S (50 %) holds C and the half-day D. B waits
// for A, D waits for C (both to Tuesday morning); one round solves both.
TEST(LevelledProjectTest, TwoResourcesInOneRound) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CResource *s = f.resource(QStringLiteral("S"), 50);
    f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00", 900);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", 500);
    CTask *c = f.task(QStringLiteral("C"), 8, {{s, 50}}, "2024-01-08 09:00", 500);
    CTask *d = f.task(QStringLiteral("D"), 4, {{s, 50}}, "2024-01-08 09:00", 100);
    f.schedule();
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages, QStringList{Leveled});
    EXPECT_EQ(b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(c->GetStart(), at("2024-01-08 09:00"));
    EXPECT_EQ(d->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(d->GetFinish(), at("2024-01-09 13:00"));
}

// A move carries the task's successors along: B (after A on R) pushes its successor S on
// another resource from Tuesday to Wednesday.
TEST(LevelledProjectTest, MovedTaskCarriesItsSuccessor) {
    LevelingFixture f;
    CResource *r = f.resource(QStringLiteral("R"), 100);
    CResource *other = f.resource(QStringLiteral("O"), 100);
    f.task(QStringLiteral("A"), 8, {{r, 100}}, "2024-01-08 09:00", 900);
    CTask *b = f.task(QStringLiteral("B"), 8, {{r, 100}}, "2024-01-08 09:00", 100);
    CTask *s = f.task(QStringLiteral("S"), 8, {{other, 100}});
    f.link(b, s);
    f.schedule();
    ASSERT_EQ(s->GetStart(), at("2024-01-09 09:00"));
    f.setMode(0);
    f.engine->runAutomaticLeveling();
    EXPECT_EQ(f.tray->messages, QStringList{Leveled});
    EXPECT_EQ(b->GetStart(), at("2024-01-09 09:00"));
    EXPECT_EQ(s->GetStart(), at("2024-01-10 09:00"));
}

}  // namespace
