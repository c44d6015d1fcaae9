// Levelling on the real road: tasks and assignments stored as rows, the engine wired to storage
// and undo stack as a document wires it, the levelling edits made by the engine's own task edits.
// A levelling run is one undo step that restores every date.

#include "ChainFixture.h"

#include "engine/ITrayMessages.h"
#include "engine/ResourceLeveler.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct Tray : ITrayMessages {
    QStringList messages;
    void showTrayMessage(const QString &text) override { messages << text; }
};

const QString kLevelingModeKey = QStringLiteral("@leveling_calculation");

struct LevelingDocument : ChainFixture {
    std::shared_ptr<Tray> tray = std::make_shared<Tray>();
    int resource = 0;

    ~LevelingDocument() {
        if (config)
            config->SetProperty(kLevelingModeKey, 3);
    }

    // An 8-hour-a-day task of the given hours on the one resource, with its priority.
    int work(int id, double hours, int priority, const char *date = "2027-01-04T09:00:00") {
        addTask(id, 4, 3, date);
        sql(QStringLiteral("UPDATE Tasks SET Priority = %1 WHERE ID = %2;").arg(priority).arg(id));
        addAssignment(id, {{Remaining, std::int64_t(hours * H)}}, resource);
        return id;
    }

    void begin() {
        start();
        engine->setTrayMessages(tray);
    }

    QStringList dates(const QList<int> &tasks) {
        QStringList out;
        for (int id : tasks)
            out << task(id)->GetStart().toString(QStringLiteral("ddd hh:mm")) + QStringLiteral("-") +
                       task(id)->GetFinish().toString(QStringLiteral("ddd hh:mm"));
        return out;
    }
};

TEST(LevelingDocumentTest, AutomaticRunIsOneUndoStep) {
    LevelingDocument f;
    f.resource = f.addResource();
    f.work(2, 8, 900);
    f.work(3, 8, 500);
    f.work(4, 8, 100);
    f.begin();
    const QStringList before = f.dates({2, 3, 4});
    ASSERT_EQ(before, (QStringList{"Mon 09:00-Mon 18:00", "Mon 09:00-Mon 18:00", "Mon 09:00-Mon 18:00"}));
    const QString constraintBefore = f.taskColumn(4, "Constraint_Date");

    f.config->SetProperty(kLevelingModeKey, 0);
    f.engine->markProjectModified(true);
    f.settle();
    EXPECT_EQ(f.tray->messages, QStringList{"Resources leveled."});
    EXPECT_EQ(f.dates({2, 3, 4}),
              (QStringList{"Mon 09:00-Mon 18:00", "Tue 09:00-Tue 18:00", "Wed 09:00-Wed 18:00"}));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Automatic leveling"));
    EXPECT_EQ(f.config->GetProperty(kLevelingModeKey).toInt(), 0);

    // Undo with levelling switched off (in mode 0 the flush after the undo would level again).
    f.config->SetProperty(kLevelingModeKey, 3);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.dates({2, 3, 4}), before);
    EXPECT_EQ(f.taskColumn(4, "Constraint_Date"), constraintBefore);
    f.undoStack.redo();
    f.settle();
    EXPECT_EQ(f.dates({2, 3, 4}),
              (QStringList{"Mon 09:00-Mon 18:00", "Tue 09:00-Tue 18:00", "Wed 09:00-Wed 18:00"}));
}

// A task that began before the conflict gets a gap: A (16 h) yields Tuesday morning to B.
TEST(LevelingDocumentTest, SplitLeavesAGapForTheOtherTask) {
    LevelingDocument f;
    f.resource = f.addResource();
    f.work(2, 16, 100);
    f.work(3, 4, 900, "2027-01-05T09:00:00");
    f.begin();
    ASSERT_EQ(f.dates({2, 3}), (QStringList{"Mon 09:00-Tue 18:00", "Tue 09:00-Tue 13:00"}));
    f.config->SetProperty(kLevelingModeKey, 0);
    f.engine->markProjectModified(true);
    f.settle();
    EXPECT_EQ(f.tray->messages, QStringList{"Resources leveled."});
    EXPECT_EQ(f.dates({2, 3}), (QStringList{"Mon 09:00-Wed 13:00", "Tue 09:00-Tue 13:00"}));
    EXPECT_EQ(f.undoStack.count(), 1);

    f.config->SetProperty(kLevelingModeKey, 3);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.dates({2, 3}), (QStringList{"Mon 09:00-Tue 18:00", "Tue 09:00-Tue 13:00"}));
}

TEST(LevelingDocumentTest, ManualRunIsOneUndoStep) {
    LevelingDocument f;
    f.resource = f.addResource();
    f.work(2, 8, 900);
    f.work(3, 8, 100);
    f.config->Load(f.storage.get());
    // An engine with a dialog that accepts what it is shown.
    int dialogs = 0;
    f.engine = CHeapComObject<CScheduleEngine>::Create(
        f.config.get(), f.storage.get(), &f.undoStack, CScheduleEngine::LevelingExceptionsCallback(),
        [&](CResourceLeveler *leveler) {
            ++dialogs;
            return leveler->hasCommands();
        });
    QObject::connect(f.storage.get(), &CSqlStorage::OnStorageModified, f.engine.get(),
                     &CScheduleEngine::onDatabaseModified);
    QObject::connect(&f.undoStack, &CKvtUndoStack::onBeginMacro, f.engine.get(),
                     &CScheduleEngine::disableProjectUpdate);
    QObject::connect(&f.undoStack, &CKvtUndoStack::onEndMacro, f.engine.get(), &CScheduleEngine::enableProjectUpdate);
    f.engine->initialize(false);
    f.engine->recalculate();
    f.engine->setTrayMessages(f.tray);
    f.settle();

    f.engine->runManualLeveling();
    f.settle();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(f.dates({2, 3}), (QStringList{"Mon 09:00-Mon 18:00", "Tue 09:00-Tue 18:00"}));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Manual Leveling"));
    EXPECT_TRUE(f.tray->messages.isEmpty());
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.dates({2, 3}), (QStringList{"Mon 09:00-Mon 18:00", "Mon 09:00-Mon 18:00"}));
}

}  // namespace
