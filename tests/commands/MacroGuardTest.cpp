// The undo-stack macro guard: one step and one change report per macro, marked in the debug
// output, and never left open (nor half done) by an exception.

#include "CommandsFixture.h"

#include "commands/UndoStackMacroGuard.h"

#include <QLoggingCategory>
#include <QStringList>

namespace kvt::test {
namespace {

QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message) { g_messages << message; }

// Turns the macro trace on, as a logging rule does.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
void enableMacroTrace(QLoggingCategory *category) {
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "kvt.undo.macro") == 0)
        category->setEnabled(QtDebugMsg, true);
}

using MacroGuard = CommandsFixture;

TEST_P(MacroGuard, AMacroOfEditsIsOneStepAndOneChangeReport) {
    for (int id = 10; id < 15; ++id)
        addTask(id);
    QSignalSpy modified(m_engine.get(), &CScheduleEngine::onProjectModified);
    g_messages.clear();
    // The trace is off by default (MacroGuard.TheTraceIsOffByDefault); turned on here.
    g_previousFilter = QLoggingCategory::installFilter(enableMacroTrace);
    QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        CUndoStackMacroGuard macro(stack(), QStringLiteral("Rename"));
        for (int id = 10; id < 15; ++id)
            m_engine->editTaskName(DBOID(id), QStringLiteral("Task %1").arg(id));
        if (withStack())
            EXPECT_EQ(m_engine->suspensionCount(), 1);
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    settle();
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(m_engine->suspensionCount(), 0);
    for (int id = 10; id < 15; ++id)
        EXPECT_EQ(stored(id, "Task_Name"), QStringLiteral("Task %1").arg(id));
    if (!withStack()) {
        EXPECT_TRUE(g_messages.isEmpty());
        return;
    }
    EXPECT_EQ(g_messages, QStringList({"Beginning UndoStack macro.", "Ending UndoStack macro."}));
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(m_undoStack->text(0), "Rename");
    m_undoStack->undo();
    for (int id = 10; id < 15; ++id) {
        EXPECT_EQ(stored(id, "Task_Name"), "");
        EXPECT_EQ(m_engine->getTask(DBOID(id))->GetName(), "");
    }
}

TEST_P(MacroGuard, TheTraceIsOffByDefault) {
    addTask(10);
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        CUndoStackMacroGuard macro(stack(), QStringLiteral("Rename"));
        m_engine->editTaskName(DBOID(10), QStringLiteral("Renamed"));
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(MacroGuard, AnExceptionEndsTheMacroAndTakesBackItsPart) {
    addTask(10);
    m_engine->editTaskName(DBOID(10), "kept");
    const int stepsBefore = steps();
    EXPECT_THROW(
        {
            CUndoStackMacroGuard outer(stack(), QStringLiteral("Outer"));
            m_engine->editTaskName(DBOID(10), "partial");
            CUndoStackMacroGuard inner(stack(), QStringLiteral("Inner"));
            m_engine->editTaskPriority(DBOID(10), 5000);  // refused by the database
        },
        std::exception);
    EXPECT_EQ(m_engine->suspensionCount(), 0);
    settle();
    if (withStack()) {
        EXPECT_EQ(steps(), stepsBefore);
        EXPECT_EQ(stored(10, "Task_Name"), "kept");
        EXPECT_EQ(m_engine->getTask(DBOID(10))->GetName(), "kept");
        EXPECT_TRUE(m_undoStack->canUndo());
    } else {
        EXPECT_EQ(stored(10, "Task_Name"), "partial");  // nothing to take it back with
    }
    // Later edits still reach the engine's flush.
    QSignalSpy modified(m_engine.get(), &CScheduleEngine::onProjectModified);
    m_engine->editTaskName(DBOID(10), "after");
    settle();
    EXPECT_EQ(modified.count(), 1);
}

// An action that finds nothing to change (edits that write what is stored, a macro of empty
// macros) leaves no step, and a plan back at its saved point stays saved; an action that changes
// something in a nested macro is still one step.
TEST_P(MacroGuard, AMacroThatChangesNothingLeavesNoStep) {
    if (!withStack())
        GTEST_SKIP() << "without a stack nothing is recorded anyway";
    addTask(10);
    m_engine->editTaskName(DBOID(10), QStringLiteral("Survey"));
    m_undoStack->setClean();
    const int stepsBefore = steps();
    {
        CUndoStackMacroGuard outer(stack(), QStringLiteral("Indent"));
        m_engine->editTaskName(DBOID(10), QStringLiteral("Survey"));  // what it holds
        CUndoStackMacroGuard inner(stack(), QStringLiteral("Inner"));
    }
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(m_undoStack->isClean());
    EXPECT_EQ(m_undoStack->undoText(), m_undoStack->text(stepsBefore - 1));
    {
        CUndoStackMacroGuard outer(stack(), QStringLiteral("Outer"));
        CUndoStackMacroGuard inner(stack(), QStringLiteral("Inner"));
        m_engine->editTaskName(DBOID(10), QStringLiteral("Permits"));
    }
    ASSERT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m_undoStack->undoText(), QStringLiteral("Outer"));
    EXPECT_FALSE(m_undoStack->isClean());
    m_undoStack->undo();
    EXPECT_EQ(m_engine->getTask(DBOID(10))->GetName(), QStringLiteral("Survey"));
    EXPECT_TRUE(m_undoStack->isClean());
}

INSTANTIATE_TEST_SUITE_P(UndoStack, MacroGuard, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test
