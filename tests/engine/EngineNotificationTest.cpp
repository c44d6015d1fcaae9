// The engine's change hub: batching of change reports, suspension by undo-stack macros, the
// queued flush and its signal.

#include "EngineCoreFixture.h"

#include "storage/NotSupportedException.h"

using namespace kvt::test;

namespace {

// Checks how reports of changed rows become one onProjectModified signal and, when asked for, one
// scheduling pass. Tests hand the engine maps built here, whose table bits are the OR of the row
// bits, and then call settle(), because a flush normally waits for the event loop. The spy shows
// what was emitted and the counting engine how many passes ran. Undo-stack macros and blocked
// signals hold reports back, and the tests check that what was held is merged into a later flush.
ChangedTablesMap tables(const QString &name, std::map<int, int> rows) {
    ChangedTablesMap map;
    ChangedTable &table = map[name];
    for (const auto &row : rows)
        table.bits |= row.second;
    table.rows = std::move(rows);
    return map;
}

class EngineNotificationTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        settle();  // start-up was not asked to notify: nothing is pending
        // The spy is attached and the pass count reset only after the queue is drained, so each
        // test counts from zero.
        spy = std::make_unique<QSignalSpy>(engine.get(), &CScheduleEngine::onProjectModified);
        engine->passes = 0;
    }
    // Check spy->count() first: an index past the recorded signals is out of range.
    ChangedTablesMap emitted(int index) const { return spy->at(index).at(0).value<ChangedTablesMap>(); }

    // Held by pointer because it can be made only in SetUp, after the drain. As a member of the
    // derived class it is destroyed before the engine it watches.
    std::unique_ptr<QSignalSpy> spy;
};

// Row 5 is reported as inserted and then as updated, and stays an insert in the merged rows, while
// the table's bits hold both. Only the first report asks for recalculation, which is enough for
// one pass.
TEST_F(EngineNotificationTest, TwoReportsInOneTurnGiveOneMergedFlush) {
    engine->emitOnProjectModified(true, tables("Tasks", {{5, SQL_MODIFICATION_INSERT}}));
    engine->emitOnProjectModified(false, tables("Tasks", {{5, SQL_MODIFICATION_UPDATE}, {7, SQL_MODIFICATION_UPDATE}}));
    engine->emitOnProjectModified(false, tables("Resources", {{2, SQL_MODIFICATION_DELETE}}));
    EXPECT_EQ(spy->count(), 0) << "the flush waits for the event loop";
    settle();

    ASSERT_EQ(spy->count(), 1);
    const ChangedTablesMap map = emitted(0);
    // A row keeps the bits it came with; the table's bits hold every kind.
    EXPECT_EQ(map.value("Tasks").rows, (std::map<int, int>{{5, SQL_MODIFICATION_INSERT}, {7, SQL_MODIFICATION_UPDATE}}));
    EXPECT_EQ(map.value("Tasks").bits, SQL_MODIFICATION_INSERT | SQL_MODIFICATION_UPDATE);
    EXPECT_EQ(map.value("Resources").bits, SQL_MODIFICATION_DELETE);
    // The recalculation wish is an OR over the batch.
    EXPECT_EQ(engine->passes, 1);
    EXPECT_EQ(engine->levelings, 1);
    // The flush must clear all pending state, or the next report would send these tables and run
    // the pass again.
    EXPECT_FALSE(engine->isModified());
    EXPECT_FALSE(engine->needsRecalculation());
    EXPECT_TRUE(engine->pendingTables().isEmpty());
}

TEST_F(EngineNotificationTest, ReportWithoutRecalculationEmitsWithoutPass) {
    engine->emitOnProjectModified(false);
    settle();
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(engine->passes, 0);
}

// Suspension is a count: 2 inside both macros, 1 after the inner one ends, 0 after the outer.
// Settling at 1 must emit nothing, and the inner report's recalculation wish has to last until the
// end.
TEST_F(EngineNotificationTest, NestedMacrosFlushOnceWhenTheOuterOneEnds) {
    undoStack.beginMacro("outer");
    undoStack.beginMacro("inner");
    EXPECT_EQ(engine->suspensionCount(), 2);
    engine->emitOnProjectModified(true, tables("Tasks", {{2, SQL_MODIFICATION_UPDATE}}));
    undoStack.endMacro();
    engine->emitOnProjectModified(false, tables("Tasks_Linkage", {{3, SQL_MODIFICATION_INSERT}}));
    settle();
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(engine->suspensionCount(), 1);

    undoStack.endMacro();
    EXPECT_EQ(engine->suspensionCount(), 0);
    settle();
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(emitted(0).keys(), (QStringList{"Tasks", "Tasks_Linkage"}));
    EXPECT_EQ(engine->passes, 1);
}

// The count must not fall below zero. At -1 the next macro would raise it only to 0, and its
// reports would not be held back.
TEST_F(EngineNotificationTest, UnmatchedEnableDoesNothing) {
    engine->enableProjectUpdate();
    EXPECT_EQ(engine->suspensionCount(), 0);
    settle();
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(EngineNotificationTest, BlockedSignalsPostNoFlush) {
    engine->blockSignals(true);
    engine->emitOnProjectModified(true, tables("Tasks", {{2, SQL_MODIFICATION_UPDATE}}));
    // Settling both before and after unblocking shows that nothing was queued in the meantime that
    // could go out late.
    settle();
    engine->blockSignals(false);
    settle();
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(engine->passes, 0);
    // The report stays pending and goes out with the next one.
    engine->emitOnProjectModified(false);
    settle();
    ASSERT_EQ(spy->count(), 1);
    EXPECT_TRUE(emitted(0).contains("Tasks"));
    // The second report asks for no recalculation, so this pass comes from the wish kept from the
    // blocked one.
    EXPECT_EQ(engine->passes, 1);
}

// With true the signal and pass happen inside the call, and settling adds nothing. With false they
// wait for the event loop, but a pass is still due, which gives 2 and 2 at the end.
TEST_F(EngineNotificationTest, MarkProjectModifiedNowIsSynchronous) {
    engine->markProjectModified(true);
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(engine->passes, 1);
    settle();
    EXPECT_EQ(spy->count(), 1);

    engine->markProjectModified(false);
    EXPECT_EQ(spy->count(), 1);
    settle();
    EXPECT_EQ(spy->count(), 2);
    EXPECT_EQ(engine->passes, 2);
}

// Unlike emitOnProjectModified, which waits for the suspension to end, this call gets its signal
// out while the count is still 1.
TEST_F(EngineNotificationTest, MarkProjectModifiedPostsEvenWhileSuspended) {
    engine->disableProjectUpdate();
    engine->markProjectModified(false);
    settle();
    EXPECT_EQ(spy->count(), 1);
    engine->enableProjectUpdate();
}

TEST_F(EngineNotificationTest, RecalculateEmitsNothing) {
    engine->recalculate();
    settle();
    EXPECT_EQ(engine->passes, 1);
    EXPECT_EQ(spy->count(), 0);
    // Staying silent must not leave the engine's signals blocked, or later reports would be lost
    // to listeners.
    EXPECT_FALSE(engine->signalsBlocked());
}

TEST_F(EngineNotificationTest, InvokedByNameAsEditCommandsDo) {
    // invokeMethod finds the method by its name and argument type names at run time. A rename or a
    // changed parameter type still compiles and fails only here.
    ASSERT_TRUE(QMetaObject::invokeMethod(engine.get(), "emitOnProjectModified", Qt::DirectConnection, Q_ARG(bool, true),
                                          Q_ARG(ChangedTablesMap, tables("Assignments", {{1, 2}}))));
    settle();
    ASSERT_EQ(spy->count(), 1);
    EXPECT_TRUE(emitted(0).contains("Assignments"));
}

// A settings change touches no table, so the map is empty, yet the schedule depends on it and one
// pass must run.
TEST_F(EngineNotificationTest, CriticalPathSettingsRecalculate) {
    config->SetProperty("multiple_critical_path", true);
    settle();
    ASSERT_EQ(spy->count(), 1);
    EXPECT_TRUE(emitted(0).isEmpty());
    EXPECT_EQ(engine->passes, 1);
}

TEST_F(EngineNotificationTest, FirstFlushAfterStartUpEmitsWithoutChanges) {
    auto fresh = CHeapComObject<CountingEngine>::Create(config.get(), storage.get(), nullptr);
    QSignalSpy freshSpy(fresh.get(), &CScheduleEngine::onProjectModified);
    // The fixture starts its engines with false, which leaves nothing pending. With true the pass
    // runs within the call and the signal follows once the event loop turns.
    fresh->initialize(true);
    EXPECT_EQ(fresh->passes, 1);
    settle();
    EXPECT_EQ(freshSpy.count(), 1);
}

TEST(EngineServicesTest, QtInterfacesAndServices) {
    EngineFixture fixture;
    CScheduleEngine *engine = fixture.engine.get();
    // qobject_cast to an interface gives null unless the class declares that interface to Qt's
    // meta-object system, which inheritance alone does not do.
    EXPECT_EQ(qobject_cast<IScheduleEngine *>(engine), static_cast<IScheduleEngine *>(engine));
    EXPECT_EQ(engine->getConfig(), fixture.config.get());
    EXPECT_EQ(engine->getProject(), static_cast<IProject *>(engine->project()));
    EXPECT_THROW(engine->checkTaskForNewConstraintType(DBOID(1), ETaskConstraintType::MustStartOn),
                 CNotSupportedException);
    EXPECT_THROW(engine->updateExternalTasks(QString()), CNotSupportedException) << "operations come with their stages";

    const QDateTime a(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC), b(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC);
    // The function returns a reference to one of its arguments, so the addresses are compared. An
    // invalid date loses to a valid one in place of counting as earliest.
    EXPECT_EQ(&CScheduleEngine::earlierDate(QDateTime(), b), &b);
    EXPECT_EQ(&CScheduleEngine::earlierDate(b, a), &a);
    EXPECT_EQ(&CScheduleEngine::earlierDate(a, a), &a);

    // A missing bound leaves that side open. As a finish, 1 May 2024 lies in the past and excludes
    // now; as a start it includes now.
    EXPECT_TRUE(CScheduleEngine::isCurrentDateTimeInRange(QDateTime(), QDateTime()));
    EXPECT_FALSE(CScheduleEngine::isCurrentDateTimeInRange(QDateTime(), a));
    EXPECT_TRUE(CScheduleEngine::isCurrentDateTimeInRange(a, QDateTime()));

    EXPECT_EQ(CScheduleEngine::taskViewSettingsColumn(QUuid("{94e5560d-4782-4038-a914-9363a2d7cee4}")), "Veiw2_Settings");
    // A view id the engine does not know gives an empty column name, not an error.
    EXPECT_EQ(CScheduleEngine::taskViewSettingsColumn(QUuid::createUuid()), QString());
}

}  // namespace
