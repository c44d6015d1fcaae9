// Adding, inserting and moving tasks: numbers, the outline place of a new task, its placeholder
// assignment, one undo step per operation that restores the document exactly, refusals that
// change nothing, and objects of undone additions freed with their command.

#include "CommandsFixture.h"

#include "commands/MoveTaskToCmd.h"
#include "model/IAssignment.h"
#include "storage/SqlException.h"

#include <QPointer>

namespace kvt::test {
namespace {

class TaskStructure : public CommandsFixture {
protected:
    // Tasks numbered 1 to count, added through the engine.
    void addTasks(int count) {
        for (int i = 0; i < count; ++i)
            m_engine->addTask(-1);
        settle();
    }
    ITask *byNumber(int number) { return m_engine->project()->GetTaskByNumber(number); }
    DBOID idOf(int number) { return byNumber(number)->GetID(); }
    // Number -> task identifier, as the model holds them.
    std::map<int, int> modelNumbers() {
        std::map<int, int> numbers;
        for (ITask *task : m_engine->project()->GetTasks())
            numbers[task->GetNumber()] = task->GetID().value();
        return numbers;
    }
    // Number -> task identifier, as the database holds them.
    std::map<int, int> storedNumbers() {
        std::map<int, int> numbers;
        for (const QString &row : rows(*m_storage, QStringLiteral("SELECT Task_Number, ID FROM Tasks")))
            numbers[row.section('|', 0, 0).toInt()] = row.section('|', 1, 1).toInt();
        return numbers;
    }
    QStringList dump() { return dumpTables(*m_storage).filter(QRegularExpression(QStringLiteral("^(?!__)"))); }
};

TEST_P(TaskStructure, AddingAtTheEndNumbersTheTaskAndGivesItThePlaceholderAssignment) {
    addTasks(5);
    const int before = steps();
    QSignalSpy added(m_engine.get(), &CScheduleEngine::onTaskAdded);
    ITask *task = m_engine->addTask(-1);
    EXPECT_EQ(task->GetStart(), m_engine->project()->GetCurrentDate()) << "until the first scheduling pass";
    settle();

    EXPECT_EQ(task->GetNumber(), 6);
    EXPECT_EQ(byNumber(6), task);
    EXPECT_EQ(stored(task->GetID().value(), "Task_Number"), "6");
    EXPECT_EQ(stored(task->GetID().value(), "Task_Type"), "3");
    EXPECT_EQ(stored(task->GetID().value(), "Constraint_Type"), "3");
    EXPECT_EQ(stored(task->GetID().value(), "Priority"), "500");
    EXPECT_EQ(stored(task->GetID().value(), "Estimated_Flag"), "true");
    EXPECT_EQ(stored(task->GetID().value(), "Task_Name"), "");
    EXPECT_EQ(stored(task->GetID().value(), "Expanded_Flag", "Tasks_Attributes", "Task_ID"), "true");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().first().toInt(), 6);

    const QList<IAssignment *> &assignments = m_engine->getTaskAssignments(task->GetID());
    ASSERT_EQ(assignments.size(), 1);
    EXPECT_EQ(assignments.first()->GetResourceID(), DBOID(1));
    EXPECT_EQ(assignments.first()->GetUnits(), 100.0);
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Resource_ID, Rate_Group_ID, Units FROM Assignments "
                                              "WHERE Task_ID = %1").arg(task->GetID().value())),
              QStringList{"1|1|100"});
    if (withStack()) {
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(m_undoStack->text(steps() - 1), "Add Task");
    }
}

struct OutlineCase {
    const char *name;
    int number;        // where the task is added (-1: at the end)
    bool collapse;     // summary task 4 collapsed first
    int parentNumber;  // the expected parent's number (0: the project summary task)
};

TEST_P(TaskStructure, ANewTaskIsPlacedInTheOutlineByTheTaskBeforeIt) {
    // Tasks 1 to 5; task 4 is a summary task over task 5.
    const OutlineCase cases[] = {
        {"after a subtask of an expanded summary: a sibling of that subtask", -1, false, 4},
        {"after a subtask of a collapsed summary: beside the summary", -1, true, 0},
        {"right after an expanded summary: its child", 5, false, 4},
        {"right after a collapsed summary: its sibling", 5, true, 0},
        {"after a plain top-level task: top level", 2, false, 0},
    };
    for (const OutlineCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addTasks(5);
        m_engine->editTaskParent(idOf(5), idOf(4));
        if (c.collapse)
            m_engine->setTaskExpanded(idOf(4), false);
        const DBOID summary = idOf(4);
        settle();

        ITask *task = m_engine->addTask(c.number);
        const DBOID expected = c.parentNumber ? summary : DBOID(1);
        EXPECT_EQ(task->GetParentID(), expected);
        EXPECT_EQ(stored(task->GetID().value(), "Parent_ID"), QString::number(expected.value()));
        EXPECT_EQ(m_engine->getTaskOutlineLevel(task->GetID()), c.parentNumber ? 2 : 1);
        settle();
    }
}

TEST_P(TaskStructure, AddingAtATakenNumberShiftsTheTasksAboveInOneUndoStep) {
    addTasks(5);
    const std::map<int, int> numbers = modelNumbers();
    const QStringList before = dump();
    const int stepsBefore = steps();

    ITask *task = m_engine->addTask(3);
    settle();
    const DBOID id = task->GetID();
    EXPECT_EQ(task->GetNumber(), 3);
    for (int number = 3; number <= 5; ++number)
        EXPECT_EQ(modelNumbers().at(number + 1), numbers.at(number)) << "task " << number << " moved up by one";
    EXPECT_EQ(modelNumbers(), storedNumbers());
    if (!withStack())
        return;

    ASSERT_EQ(steps(), stepsBefore + 1);
    const QUndoCommand *macro = m_undoStack->command(steps() - 1);
    EXPECT_EQ(macro->text(), "Add Task");
    // The moves come first, from the highest number down.
    for (int i = 0; i < 3; ++i) {
        const auto *move = dynamic_cast<const CMoveTaskToCmd *>(macro->child(i));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->oldNumber(), 5 - i);
        EXPECT_EQ(move->newNumber(), 6 - i);
    }

    for (int round = 0; round < 2; ++round) {
        m_undoStack->undo();
        settle();
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(modelNumbers(), numbers);
        EXPECT_THROW(m_engine->project()->GetTask(id), std::logic_error);
        m_undoStack->redo();
        settle();
        EXPECT_EQ(idOf(3), id) << "a redo stores the task under the same identifier";
        EXPECT_EQ(modelNumbers(), storedNumbers());
        EXPECT_EQ(m_engine->getTaskAssignments(id).size(), 1);
    }
}

TEST_P(TaskStructure, InsertingMovesTheTasksAsStepsOfTheirOwnBeforeTheAddition) {
    addTasks(4);
    const QStringList before = dump();
    const int stepsBefore = steps();
    ITask *task = m_engine->insertTask(2);
    settle();
    EXPECT_EQ(task->GetNumber(), 2);
    EXPECT_EQ(modelNumbers().size(), 6u);
    EXPECT_EQ(modelNumbers(), storedNumbers());
    if (!withStack())
        return;
    ASSERT_EQ(steps(), stepsBefore + 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_undoStack->text(stepsBefore + i), "Move Task");
    EXPECT_EQ(m_undoStack->text(stepsBefore + 3), "Add Task");
    m_undoStack->setIndex(stepsBefore);
    settle();
    EXPECT_EQ(dump(), before);
}

TEST_P(TaskStructure, MovingRenumbersOneTaskWithoutRescheduling) {
    addTasks(3);
    const DBOID id = idOf(2);
    const int stepsBefore = steps();

    m_engine->moveTask(id, 2);
    EXPECT_EQ(steps(), stepsBefore) << "the own number is no move";

    m_engine->moveTask(id, 7);
    EXPECT_EQ(byNumber(7)->GetID(), id);
    EXPECT_EQ(byNumber(2), nullptr);
    EXPECT_EQ(stored(id.value(), "Task_Number"), "7");
    EXPECT_FALSE(m_engine->needsRecalculation());
    EXPECT_TRUE(m_engine->pendingTables().contains("Tasks"));
    EXPECT_EQ(m_engine->project()->GetNextTask(3, false)->GetID(), id);
    settle();
    if (withStack()) {
        EXPECT_EQ(m_undoStack->text(steps() - 1), "Move Task");
        m_undoStack->undo();
        EXPECT_EQ(byNumber(2)->GetID(), id);
        EXPECT_EQ(stored(id.value(), "Task_Number"), "2");
    }
    // The caches kept in place agree with rebuilt ones.
    const QList<ITask *> kept = m_engine->project()->GetTasks();
    m_engine->project()->tasks().Invalidate();
    EXPECT_EQ(m_engine->project()->GetTasks(), kept);
}

TEST_P(TaskStructure, RefusedMovesChangeNothing) {
    addTasks(3);
    const QStringList before = dump();
    const int stepsBefore = steps();
    const DBOID id = idOf(1);

    EXPECT_THROW(m_engine->moveTask(id, 3), CSqlException) << "the number is held by another task";
    EXPECT_THROW(m_engine->moveTask(DBOID(1), 5), std::logic_error);
    EXPECT_THROW(m_engine->moveTask(id, 0), std::logic_error);
    EXPECT_THROW(m_engine->moveTask(DBOID(999), 5), std::logic_error);
    EXPECT_THROW(m_engine->addTask(0), std::logic_error);
    EXPECT_THROW(m_engine->insertTask(-3), std::logic_error);
    try {
        m_engine->moveTask(DBOID(1), 5);
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "You cannot move a project summary task");
    }
    EXPECT_EQ(byNumber(1)->GetID(), id);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(steps(), stepsBefore);
}

TEST_P(TaskStructure, TheObjectOfAnUndoneAdditionIsFreedWithItsCommand) {
    if (!withStack())
        GTEST_SKIP() << "without an undo stack nothing is undone";
    addTasks(1);
    QPointer<CTask> task = dynamic_cast<CTask *>(m_engine->addTask(-1));
    settle();
    m_undoStack->undo();
    settle();
    ASSERT_FALSE(task.isNull()) << "the command keeps the object for a redo";
    m_undoStack->clear();
    EXPECT_TRUE(task.isNull());
    EXPECT_EQ(modelNumbers().size(), 2u);
}

TEST_P(TaskStructure, OutlineLevelsCountTheAncestors) {
    addTasks(2);
    m_engine->editTaskParent(idOf(2), idOf(1));
    EXPECT_EQ(m_engine->getTaskOutlineLevel(DBOID(1)), 0);
    EXPECT_EQ(m_engine->getTaskOutlineLevel(idOf(1)), 1);
    EXPECT_EQ(m_engine->getTaskOutlineLevel(idOf(2)), 2);
    EXPECT_TRUE(m_engine->hasSubTasks(idOf(1)));
}

INSTANTIATE_TEST_SUITE_P(UndoStack, TaskStructure, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithStack" : "WithoutStack"; });

}  // namespace
}  // namespace kvt::test
