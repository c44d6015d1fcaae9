// The object dialogs' undo-stack transaction: committed it is one entry; ended without commit it
// takes back everything done inside it; a refused step inside it leaves nothing behind while the
// transaction goes on; a transaction inside another one can be taken back too.

#include "CommandsFixture.h"

#include "commands/UndoStackMacroGuard.h"
#include "commands/UndoStackTransaction.h"

#include <QLoggingCategory>
#include <QStringList>

#include <stdexcept>

namespace kvt::test {
namespace {

// Checks what a group of edits leaves behind when it is committed, ended or interrupted by an
// exception: the stored values, the entries on the undo stack and the redo history. The tests open
// a transaction in a scope, edit through the engine or the task objects, and let commit(), end()
// or the destructor decide the result. The first test also captures the trace through a message
// handler and a category filter. Those are plain functions, so they share state through globals
// that the test must reset and restore.
QStringList g_transactionMessages;
void recordTransactionMessage(QtMsgType, const QMessageLogContext &, const QString &message) { g_transactionMessages << message; }

// Turns the macro trace on, as a logging rule does.
QLoggingCategory::CategoryFilter g_previousTransactionFilter = nullptr;
void enableTransactionTrace(QLoggingCategory *category) {
    // Qt calls a new filter for the categories it already knows while installFilter() is still
    // running. The pointer is assigned only after that call returns, so it can be null here.
    if (g_previousTransactionFilter)
        g_previousTransactionFilter(category);
    if (qstrcmp(category->categoryName(), "kvt.undo.macro") == 0)
        category->setEnabled(QtDebugMsg, true);
}

using Transaction = CommandsFixture;

TEST_P(Transaction, CommitKeepsOneEntryAndEndWithoutCommitTakesEverythingBack) {
    addTask(10);
    addTask(11);
    m_engine->editTaskName(DBOID(10), "kept");
    const int before = steps();
    // The list is global and outlives a single test, so messages from an earlier run would
    // otherwise be counted.
    g_transactionMessages.clear();
    g_previousTransactionFilter = QLoggingCategory::installFilter(enableTransactionTrace);
    QtMessageHandler previous = qInstallMessageHandler(recordTransactionMessage);
    {
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        m_engine->editTaskName(DBOID(10), "first");
        m_engine->editTaskName(DBOID(11), "second");
        transaction.commit();
        // Without a stack the committed state is not asked for; only the values stored below
        // matter then.
        EXPECT_TRUE(transaction.isCommitted() || !withStack());
    }
    // Restored only after the scope above has closed, because the ending message belongs to the
    // expected list, and before the further edits, whose messages do not.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousTransactionFilter);
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "first");
    EXPECT_EQ(stored(11, "Task_Name"), "second");
    if (!withStack()) {
        EXPECT_TRUE(g_transactionMessages.isEmpty());
        return;
    }
    EXPECT_EQ(g_transactionMessages, QStringList({"Beginning UndoStack transaction.", "Ending UndoStack transaction."}));
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(m_undoStack->text(before), "Edit Task");

    const int committed = steps();
    {
        // Two edits are made so that taking back has to cover more than the last one. Afterwards
        // the entry count is unchanged and nothing can be redone: dropped edits are no history.
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        m_engine->editTaskName(DBOID(10), "dropped");
        m_engine->editTaskName(DBOID(11), "dropped too");
    }  // ended by the destructor, never committed
    settle();
    EXPECT_EQ(steps(), committed);
    EXPECT_FALSE(m_undoStack->canRedo());
    EXPECT_EQ(stored(10, "Task_Name"), "first");
    EXPECT_EQ(m_engine->getTask(DBOID(11))->GetName(), "second");
    // One undo reverts both names of the committed entry: task 10 goes from "first" to "kept" and
    // task 11 from "second" to empty.
    m_undoStack->undo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "kept");
    EXPECT_EQ(stored(11, "Task_Name"), "");
}

TEST_P(Transaction, ARefusedStepLeavesNothingAndTheTransactionGoesOn) {
    addTask(10);
    const int before = steps();
    {
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        m_engine->editTaskName(DBOID(10), "good");
        // The name edit succeeds before the priority is refused, so run() has an open inner macro
        // with one edit to take back before it passes the exception on. The name returns to
        // "good", the value from before the step, not to the empty one from before the
        // transaction.
        EXPECT_THROW(transaction.run([&] {
            CUndoStackMacroGuard inner(stack(), QStringLiteral("Step"));
            m_engine->editTaskName(DBOID(10), "partial");
            m_engine->editTaskPriority(DBOID(10), 5000);  // refused by the database
        }),
                     std::exception);
        // Taking back needs the stack, so the name is compared only when there is one.
        if (withStack())
            EXPECT_EQ(m_engine->getTask(DBOID(10))->GetName(), "good");
        transaction.run([&] { m_engine->editTaskPriority(DBOID(10), 700); });
        transaction.commit();
    }
    settle();
    EXPECT_EQ(stored(10, "Priority"), "700");
    if (!withStack())
        return;
    EXPECT_EQ(stored(10, "Task_Name"), "good");
    ASSERT_EQ(steps(), before + 1);
    m_undoStack->undo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "");
    EXPECT_EQ(stored(10, "Priority"), "500");
    m_undoStack->redo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "good");
    EXPECT_EQ(stored(10, "Priority"), "700");
}

TEST_P(Transaction, AnInnerTransactionEndedWithoutCommitIsTakenBack) {
    addTask(10);
    addTask(11);
    const int before = steps();
    {
        CUndoStackTransaction outer(stack(), QStringLiteral("Edit Resource"));
        m_engine->editTaskName(DBOID(10), "outer");
        {
            CUndoStackTransaction inner(stack(), QStringLiteral("Change Working Time"));
            m_engine->editTaskName(DBOID(11), "inner");
            m_engine->editTaskName(DBOID(10), "inner too");
        }
        // The inner scope has ended without a commit. Task 10 was edited on both levels and must
        // return to "outer", which shows that only the inner edits were reverted.
        if (withStack()) {
            EXPECT_EQ(m_engine->getTask(DBOID(10))->GetName(), "outer");
            EXPECT_EQ(m_engine->getTask(DBOID(11))->GetName(), "");
        }
        outer.commit();
    }
    settle();
    if (!withStack())
        return;
    EXPECT_EQ(stored(10, "Task_Name"), "outer");
    EXPECT_EQ(stored(11, "Task_Name"), "");
    ASSERT_EQ(steps(), before + 1);
    m_undoStack->undo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "");
    EXPECT_EQ(stored(11, "Task_Name"), "");
    // The redo must bring back the outer edit alone; the dropped inner names must not reappear
    // with it.
    m_undoStack->redo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "outer");
    EXPECT_EQ(stored(11, "Task_Name"), "");
}

TEST_P(Transaction, ATransactionThatRecordsNothingKeepsTheRedoHistory) {
    if (!withStack())
        GTEST_SKIP() << "without a stack there is no history";
    addTask(10);
    m_engine->editTaskName(DBOID(10), "named");
    // Leaves one undone command to be redone. QUndoStack discards such commands on any push, so
    // canRedo() shows whether the transaction pushed something.
    m_undoStack->undo();
    settle();
    const int before = steps();
    const int index = m_undoStack->index();
    ASSERT_TRUE(m_undoStack->canRedo());
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        // Setting the name a task already has records no command, so the transaction stays empty.
        m_engine->getTask(DBOID(10))->SetName(m_engine->getTask(DBOID(10))->GetName());  // no edit
        // A step that throws before its first edit leaves nothing either.
        EXPECT_THROW(transaction.run([] { throw std::logic_error("refused"); }), std::logic_error);
        if (commit)
            transaction.commit();
        else
            transaction.end();
        EXPECT_EQ(steps(), before);
        EXPECT_TRUE(m_undoStack->canRedo());
    }
    m_undoStack->redo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "named");
    m_undoStack->undo();
    settle();

    // A macro opened and closed inside it with nothing in it is no undo step either, and the
    // redo history stays.
    {
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        { CUndoStackMacroGuard nothing(stack(), QStringLiteral("Edit Task Duration")); }
        transaction.commit();
    }
    // The count is one above the index: the undone rename still waits behind the current position.
    EXPECT_EQ(m_undoStack->index(), index);
    EXPECT_EQ(m_undoStack->count(), index + 1);
    EXPECT_TRUE(m_undoStack->canRedo());
}

TEST_P(Transaction, EditsTakenBackAfterAnUndoKeepTheRedoHistory) {
    if (!withStack())
        GTEST_SKIP() << "without a stack there is no history";
    addTask(10);
    m_engine->editTaskName(DBOID(10), "named");
    m_undoStack->undo();
    settle();
    const int index = m_undoStack->index();
    const int count = m_undoStack->count();
    ASSERT_TRUE(m_undoStack->canRedo());

    // Taken back: the edits go, both histories stay.
    {
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        transaction.run([&] { m_engine->getTask(DBOID(10))->SetName(QStringLiteral("dialog")); });
        {
            CUndoStackTransaction inner(stack(), QStringLiteral("Edit Task"));
            inner.run([&] { m_engine->getTask(DBOID(10))->SetName(QStringLiteral("inner")); });
        }
        settle();
        EXPECT_EQ(stored(10, "Task_Name"), "dialog");
        // The stack's count stays the same although the transaction holds an edit, so the redo
        // history is not yet given up while the outcome is open.
        EXPECT_EQ(m_undoStack->count(), count);
    }
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "");
    EXPECT_EQ(m_undoStack->index(), index);
    EXPECT_EQ(m_undoStack->count(), count);
    m_undoStack->redo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "named");
    m_undoStack->undo();
    settle();

    // Committed: one entry in place of the redo history, which undoes and redoes.
    {
        CUndoStackTransaction transaction(stack(), QStringLiteral("Edit Task"));
        transaction.run([&] { m_engine->getTask(DBOID(10))->SetName(QStringLiteral("kept")); });
        transaction.commit();
    }
    settle();
    // The count equals the earlier one, but the entry at this index is now the committed edit in
    // place of the undone rename; the text and canRedo() tell the two apart.
    EXPECT_EQ(m_undoStack->count(), index + 1);
    EXPECT_EQ(m_undoStack->text(index), QStringLiteral("Edit Task"));
    EXPECT_FALSE(m_undoStack->canRedo());
    EXPECT_EQ(stored(10, "Task_Name"), "kept");
    m_undoStack->undo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "");
    m_undoStack->redo();
    settle();
    EXPECT_EQ(stored(10, "Task_Name"), "kept");
}

INSTANTIATE_TEST_SUITE_P(UndoStack, Transaction, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test
