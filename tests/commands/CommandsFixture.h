#pragma once
// An engine on a new document, wired as a document wires it, with or without an undo stack, and
// tasks put into its project directly (rows written outside the undo log, objects built from the
// same values).

#include "../storage/SqlTestSupport.h"

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/KvtUndoStack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace kvt::test {

class CommandsFixture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool withStack() const { return GetParam(); }
    CKvtUndoStack *stack() const { return withStack() ? m_undoStack.get() : nullptr; }
    int steps() const { return m_undoStack->count(); }
    qlonglong undoLogRows();
    // Runs the queued flushes.
    static void settle();

    // Adds task id under parent with number id, stored and in the model, all fields as TaskRecord's.
    CTask *addTask(int id, int parent = 1);
    // A column of a task's Tasks (or Tasks_Attributes) row as text; NULL gives "".
    QString stored(int id, const QString &column, const QString &table = QStringLiteral("Tasks"),
                   const QString &key = QStringLiteral("ID"));

    std::unique_ptr<CKvtUndoStack> m_undoStack;  // also without stack: unused then, stays empty
    std::shared_ptr<CSqlStorage> m_storage;
    std::shared_ptr<CScheduleEngine> m_engine;
};

}  // namespace kvt::test
