// Deleting and editing task links through the engine: one storage step per operation, the link
// cache following the rows through undo and redo, and the refusals.

#include "TaskEditFixture.h"

#include "storage/SqlException.h"

using namespace kvt::test;

namespace {

// The fixture writes tasks and links as rows before the engine starts, so the tests begin with an
// empty undo stack. Each test then calls the engine and compares two views of the same links, the
// rows read by SQL and the objects in the cache. Both views use the text form
// "id|predecessor|successor|type|lag", so link 11 reads "11|3|4|2|3600".
class TaskLinkEditTest : public ::testing::Test, public TaskEditFixture {
protected:
    // T2 -> T4 (link 10), T3 -> T4 (11, start-to-start, 1 h lag), T5 -> T4 (12), T4 -> T6 (13).
    void SetUp() override {
        for (int id = 2; id <= 6; ++id)
            addTask(id);
        addLink(10, 2, 4);
        addLink(11, 3, 4, 2, 3600);
        addLink(12, 5, 4);
        addLink(13, 4, 6);
        // Rows must be in place before this call: the tests expect the first engine operation to
        // be step 0, and the cache to hold these four links already.
        start();
    }
    CTasksLinksCache &cache() { return project().taskLinks(); }
    QStringList storedLinks() {
        return rows(*storage, QStringLiteral("SELECT ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag "
                                             "FROM Tasks_Linkage ORDER BY ID"));
    }
    // The map sorts by identifier, as the query's ORDER BY does, so the cache's own order does not
    // affect the comparison. Two cached links with the same identifier would collapse into one
    // entry here.
    QStringList cachedLinks() {
        QMap<int, QString> byId;
        for (const TaskLink *l : cache().objects())
            byId[l->ID.value()] = QStringLiteral("%1|%2|%3|%4|%5")
                                      .arg(l->ID.value())
                                      .arg(l->PredecessorID.value())
                                      .arg(l->SuccessorID.value())
                                      .arg(l->LinkType)
                                      .arg(l->Lag);
        return byId.values();
    }
    // Comparing whole lists catches a link left behind, a link missing and a stale type or lag
    // alike.
    void expectCacheMatchesTable() { EXPECT_EQ(cachedLinks(), storedLinks()); }
};

TEST_F(TaskLinkEditTest, DeletingOneLinkIsOneStorageStepThatTheCacheFollows) {
    const QStringList before = storedLinks();
    // The first argument is the task, the second its predecessor, so this names link 11. That link
    // has a type and a lag other than the usual 1 and 0, so an undo that restored only the two
    // tasks would fail below.
    engine->deletePredecessorLink(DBOID(4), DBOID(3));
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Delete Task Link");
    EXPECT_EQ(count("SELECT count(*) FROM Tasks_Linkage WHERE ID = 11"), 0);
    EXPECT_EQ(cache().findById(DBOID(11)), nullptr);
    // FindLink takes the successor first and the predecessor second.
    EXPECT_EQ(cache().FindLink(DBOID(4), DBOID(3)), nullptr);
    expectCacheMatchesTable();

    undoStack.undo();
    EXPECT_EQ(storedLinks(), before) << "the link comes back with its identifier, type and lag";
    expectCacheMatchesTable();
    undoStack.redo();
    EXPECT_EQ(cache().findById(DBOID(11)), nullptr);
    expectCacheMatchesTable();

    // Here the task is the predecessor and the second argument its successor, which names link 13.
    // The redo above left the first step applied, so this one is added after it.
    engine->deleteSuccessorLink(DBOID(4), DBOID(6));
    ASSERT_EQ(undoStack.count(), 2);
    EXPECT_EQ(undoStack.text(1), "Delete Task Link");
    EXPECT_EQ(cache().findById(DBOID(13)), nullptr);
    expectCacheMatchesTable();
}

TEST_F(TaskLinkEditTest, DeletingAllLinksOfASideIsOneStepAndNoneIsNoStep) {
    const QStringList before = storedLinks();
    engine->deletePredecessorLinks(DBOID(4));
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Delete Task Link(s)");
    // Links 10, 11 and 12 lead into T4 and go together. Link 13 leaves T4, so it stays.
    EXPECT_EQ(storedLinks(), QStringList{"13|4|6|1|0"});
    expectCacheMatchesTable();
    EXPECT_TRUE(engine->getPredecessorLinks(DBOID(4)).isEmpty());

    undoStack.undo();
    EXPECT_EQ(storedLinks(), before);
    expectCacheMatchesTable();
    EXPECT_EQ(engine->getPredecessorLinks(DBOID(4)).size(), 3);

    // The count is taken after the undo, while the undone deletion can still be redone. An empty
    // step pushed by the next two calls would move the index to 1, even if the count stayed at 1.
    const qlonglong logRows = count("SELECT count(*) FROM __UNDO_TABLE");
    engine->deletePredecessorLinks(DBOID(2));  // T2 has no predecessors
    engine->deleteSuccessorLinks(DBOID(6));    // nor T6 successors
    EXPECT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.index(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM __UNDO_TABLE"), logRows) << "nothing written";

    // The new deletion takes the place of the undone step at position 0.
    engine->deleteSuccessorLinks(DBOID(4));
    EXPECT_EQ(undoStack.text(0), "Delete Task Link(s)");
    EXPECT_EQ(cache().findById(DBOID(13)), nullptr);
    expectCacheMatchesTable();
}

TEST_F(TaskLinkEditTest, DeletingAMissingLinkNamesBothTasksAndWritesNothing) {
    struct Case {
        std::function<void()> call;
        const char *message;
    };
    // In the first two cases both tasks exist but no link joins them. The others use the unknown
    // ID 99 on either side, and there the message names no task.
    const std::vector<Case> cases = {
        {[&] { engine->deletePredecessorLink(DBOID(2), DBOID(6)); }, "Task \"T2\" does not have a predecessor \"T6\"."},
        {[&] { engine->deleteSuccessorLink(DBOID(6), DBOID(2)); }, "Task \"T6\" does not have a successor \"T2\"."},
        {[&] { engine->deletePredecessorLink(DBOID(4), DBOID(99)); }, "Invalid task ID!"},
        {[&] { engine->deleteSuccessorLink(DBOID(99), DBOID(4)); }, "Invalid task ID!"},
        {[&] { engine->deletePredecessorLinks(DBOID(99)); }, "Invalid task ID!"},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "no refusal, expected " << c.message;
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(undoStack.count(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Tasks_Linkage"), 4);
}

// The names hold markup and place markers. If the message were filled by chained arg() calls, the
// "%2" inside the first name would be replaced by the second name, giving "50%1 & co done".
TEST(TaskLinkMessageTest, TaskNamesAppearAsTyped) {
    TaskEditFixture f;
    f.addTask(2, ETaskType::FixedUnits, 8, 1, QStringLiteral("<b>50%2 done</b>"));
    f.addTask(3, ETaskType::FixedUnits, 8, 1, QStringLiteral("%1 & co"));
    f.start();
    try {
        f.engine->deletePredecessorLink(DBOID(2), DBOID(3));
        ADD_FAILURE() << "no refusal";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "Task \"<b>50%2 done</b>\" does not have a predecessor \"%1 & co\".");
    }
}

TEST_F(TaskLinkEditTest, EditingALinkWritesTypeAndLagAsOneUndoStep) {
    // A copy is edited, so the cached link changes only if the engine changes it.
    TaskLink changed = *cache().findById(DBOID(10));
    changed.LinkType = TaskLink::FinishToFinish;
    // Lag is in seconds and may be negative: -7200 lets the successor's finish come two hours
    // before the predecessor's.
    changed.Lag = -7200;
    engine->editTaskLink(DBOID(4), changed);
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_EQ(undoStack.text(0), "Edit Task Dependency");
    EXPECT_EQ(rows(*storage, "SELECT Linkage_Type, Lag FROM Tasks_Linkage WHERE ID = 10"), QStringList{"3|-7200"});
    EXPECT_EQ(*cache().findById(DBOID(10)), changed);
    expectCacheMatchesTable();

    undoStack.undo();
    EXPECT_EQ(rows(*storage, "SELECT Linkage_Type, Lag FROM Tasks_Linkage WHERE ID = 10"), QStringList{"1|0"});
    expectCacheMatchesTable();
    undoStack.redo();
    // The pointer is looked up again after each undo and redo instead of being kept from before.
    EXPECT_EQ(cache().findById(DBOID(10))->Lag, -7200);
    expectCacheMatchesTable();

    engine->editTaskLink(DBOID(2), changed);  // the predecessor may edit it too; equal now: no step
    EXPECT_EQ(undoStack.count(), 1);
}

TEST_F(TaskLinkEditTest, UndoAndRedoOfALinkEditRescheduleWithTheLagTheyRestore) {
    settle();
    // Start dates are read only after settle(), here and after each later step, so that settled
    // schedules are compared.
    const QDateTime before = task(6)->GetStart();
    TaskLink later = *cache().findById(DBOID(13));
    // Link 13 runs from T4 to T6, so its lag going from 0 to 8 hours must push T6 later. The test
    // asks only for a later date, which leaves the exact one to the calendar.
    later.Lag = 8 * kHour;
    engine->editTaskLink(DBOID(4), later);
    settle();
    const QDateTime after = task(6)->GetStart();
    EXPECT_GT(after, before);
    undoStack.undo();
    settle();
    // Matching rows and cache would not prove this: the dates must be computed again from the
    // restored lag.
    EXPECT_EQ(task(6)->GetStart(), before) << "the schedule uses the restored lag";
    undoStack.redo();
    settle();
    EXPECT_EQ(task(6)->GetStart(), after);
}

TEST_F(TaskLinkEditTest, EditingALinkIsRefusedForAnotherTaskOrAnUnknownLink) {
    TaskLink link = *cache().findById(DBOID(10));
    link.Lag = 60;
    try {
        // Link 10 joins T2 and T4, so T3 is at neither end and may not edit it.
        engine->editTaskLink(DBOID(3), link);
        ADD_FAILURE();
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "Task ID and task link data do not match!");
    }
    // An unset identifier and one that no row has get the same refusal.
    for (const DBOID id : {DBOID(), DBOID(77)}) {
        link.ID = id;
        try {
            engine->editTaskLink(DBOID(4), link);
            ADD_FAILURE();
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), "Invalid task link data!");
        }
    }
    // A type the table refuses: nothing is kept.
    link = *cache().findById(DBOID(10));
    // T4 is an end of link 10 and the identifier is valid, so the refusal comes from storage, as a
    // CSqlException. The cached link and the row must then both keep type 1, with no step on the
    // stack.
    link.LinkType = 9;
    EXPECT_THROW(engine->editTaskLink(DBOID(4), link), CSqlException);
    EXPECT_EQ(cache().findById(DBOID(10))->LinkType, TaskLink::FinishToStart);
    EXPECT_EQ(count("SELECT Linkage_Type FROM Tasks_Linkage WHERE ID = 10"), 1);
    EXPECT_EQ(undoStack.count(), 0);
}

TEST_F(TaskLinkEditTest, AddedLinksRedoUnderTheSameIdentifiers) {
    // Two links passed in one call make one undo step. They are given without identifiers, and the
    // snapshot below records the ones they received.
    engine->addTaskPredecessors(DBOID(6), {TaskLink(DBOID(2), DBOID(6)), TaskLink(DBOID(3), DBOID(6))});
    ASSERT_EQ(undoStack.count(), 1);
    const QStringList added = storedLinks();
    undoStack.undo();
    EXPECT_EQ(count("SELECT count(*) FROM Tasks_Linkage WHERE Successor_Task_ID = 6 AND Predecessor_Task_ID IN (2, 3)"), 0);
    expectCacheMatchesTable();
    undoStack.redo();
    EXPECT_EQ(storedLinks(), added);
    expectCacheMatchesTable();
    // A later step that names one of them keeps working after the redo.
    engine->deletePredecessorLink(DBOID(6), DBOID(2));
    // Two undos take back the deletion and then the addition, and two redos repeat both. The
    // redone deletion must find the link 2 -> 6 that the redone addition has just put back,
    // leaving only 3 -> 6 of the pair.
    undoStack.undo();
    undoStack.undo();
    undoStack.redo();
    undoStack.redo();
    EXPECT_EQ(cache().FindLink(DBOID(6), DBOID(2)), nullptr);
    ASSERT_NE(cache().FindLink(DBOID(6), DBOID(3)), nullptr);
    expectCacheMatchesTable();
}

TEST_F(TaskLinkEditTest, ARefusedCycleLeavesTheHeldLinksAsTheyWere) {
    // These lists hold pointers, so comparing them later checks the identity of the link objects
    // and not just their contents.
    const QList<TaskLink *> held = cache().objects();
    const QList<TaskLink *> intoFour = cache().GetPredecessorLinks(DBOID(4));
    const QStringList before = storedLinks();
    // T6 ahead of T2 closes 2 -> 4 -> 6 -> 2; the copy of a held link is skipped by the trial.
    TaskLink heldCopy = *cache().findById(DBOID(10));
    EXPECT_THROW(engine->addTaskPredecessors(DBOID(2), {TaskLink(DBOID(6), DBOID(2))}), std::logic_error);
    // The second link closes 2 -> 4 -> 2, and the whole call is refused with it.
    EXPECT_THROW(engine->addTaskSuccessors(DBOID(4), {heldCopy, TaskLink(DBOID(4), DBOID(2))}), std::logic_error);
    EXPECT_EQ(undoStack.count(), 0);
    EXPECT_EQ(storedLinks(), before);
    EXPECT_EQ(cache().objects(), held) << "the same links, in the same order, at the same addresses";
    EXPECT_EQ(cache().GetPredecessorLinks(DBOID(4)), intoFour);
    // No trace of the tried link 6 -> 2 may stay in the lists per task or in the lookup.
    EXPECT_TRUE(cache().GetPredecessorLinks(DBOID(2)).isEmpty());
    EXPECT_EQ(cache().FindLink(DBOID(2), DBOID(6)), nullptr);

    // An accepted link after the refusals lands in the table and the lists.
    engine->addTaskPredecessors(DBOID(6), {TaskLink(DBOID(2), DBOID(6))});
    ASSERT_EQ(undoStack.count(), 1);
    EXPECT_NE(cache().FindLink(DBOID(6), DBOID(2)), nullptr);
    // T6 now follows T4 through link 13 and T2 through the new link.
    EXPECT_EQ(cache().GetPredecessorLinks(DBOID(6)).size(), 2);
    expectCacheMatchesTable();
}

TEST(TaskLinkNoStackTest, DeletionsAndEditsRunOnceWithoutAnUndoStack) {
    TaskEditFixture f;
    f.addTask(2);
    f.addTask(3);
    f.addLink(10, 2, 3);
    // With false the engine runs without an undo stack, so each operation must reach the table and
    // the cache directly.
    f.start(false);
    TaskLink link = *f.project().taskLinks().findById(DBOID(10));
    link.Lag = 1800;
    f.engine->editTaskLink(DBOID(3), link);
    EXPECT_EQ(f.count("SELECT Lag FROM Tasks_Linkage WHERE ID = 10"), 1800);
    f.engine->deleteSuccessorLink(DBOID(2), DBOID(3));
    EXPECT_EQ(f.count("SELECT count(*) FROM Tasks_Linkage"), 0);
    EXPECT_EQ(f.project().taskLinks().findById(DBOID(10)), nullptr);
}

}  // namespace
