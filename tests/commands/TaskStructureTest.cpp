// Adding, inserting, moving and deleting tasks: numbers, the outline place of a new task, its
// placeholder assignment, one undo step per operation that restores the document exactly,
// refusals that change nothing, and objects of undone additions freed with their command.

#include "StructureFixture.h"

#include "commands/ShiftTaskNumbersCmd.h"
#include "engine/BulkTaskDeletion.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "storage/SqlException.h"


#include <map>
#include <set>
#include <vector>

namespace kvt::test {
namespace {

// Runs edits through the schedule engine and compares three records of the outcome: the project
// model in memory, the rows in the database and the commands on the undo stack. Each test is
// instantiated with and without a stack, and withStack() tells the two modes apart. The usual path
// is to snapshot, edit, settle() and compare, then to undo and redo against the same snapshots.
// TaskDeletion builds on the first fixture with a linked summary branch and adds model(), a text
// form of the project that is compared next to dump(). Tests name tasks by number but keep
// identifiers across an edit, because numbers move while identifiers stay.
class TaskStructure : public StructureFixture {
protected:
    // Tasks numbered 1 to count, added through the engine.
    void addTasks(int count) {
        // The argument -1 appends after the last task. On a fresh project a count of 5 gives
        // numbers 1 to 5; on one that already has five tasks, a count of 100 goes on with 6 to
        // 105.
        for (int i = 0; i < count; ++i)
            m_engine->addTask(-1);
        settle();
    }
    ITask *byNumber(int number) { return m_engine->project()->GetTaskByNumber(number); }
    // The result of the lookup is dereferenced at once, so a task must hold the number: for a gap
    // byNumber() gives null. Take the identifier before an edit that moves or deletes the task.
    DBOID idOf(int number) { return byNumber(number)->GetID(); }
    // Number -> task identifier, as the model holds them.
    std::map<int, int> modelNumbers() {
        // The project summary task is in the list too, so the map has the entry 0 -> 1 and is one
        // larger than the number of tasks added. Two tasks sharing a number would fall into one
        // entry and make the map too small.
        std::map<int, int> numbers;
        for (ITask *task : m_engine->project()->GetTasks())
            numbers[task->GetNumber()] = task->GetID().value();
        return numbers;
    }
    // Number -> task identifier, as the database holds them.
    std::map<int, int> storedNumbers() {
        std::map<int, int> numbers;
        // A row arrives as its columns joined by '|', so "3|7" becomes key 3 with value 7.
        for (const QString &row : rows(*m_storage, QStringLiteral("SELECT Task_Number, ID FROM Tasks")))
            numbers[row.section('|', 0, 0).toInt()] = row.section('|', 1, 1).toInt();
        return numbers;
    }
    // Shared by two tests, one on the plain schema and one that first puts a unique index on
    // Task_Number.
    void checkInsertingRenumbersAndAddsInOneUndoStep();
};

TEST_P(TaskStructure, AddingAtTheEndNumbersTheTaskAndGivesItThePlaceholderAssignment) {
    addTasks(5);
    const int before = steps();
    // The spy has to exist before the task is added, since it records only what is emitted after
    // its construction.
    QSignalSpy added(m_engine.get(), &CScheduleEngine::onTaskAdded);
    ITask *task = m_engine->addTask(-1);
    // Compared before settle(), as the project's current date is expected only until a scheduling
    // pass has run.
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
    // The stored row is checked besides the model object: resource 1, rate group 1 and 100 units,
    // in the order of the selected columns.
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Resource_ID, Rate_Group_ID, Units FROM Assignments "
                                              "WHERE Task_ID = %1").arg(task->GetID().value())),
              QStringList{"1|1|100"});
    if (withStack()) {
        // The task row, its Tasks_Attributes row and the assignment are all covered by one step,
        // so a single undo takes back the whole addition.
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(m_undoStack->text(steps() - 1), "Add Task");
    }
}

// The check uses parentNumber as a switch: a value other than 0 expects the identifier of summary
// task 4 and outline level 2, while 0 expects identifier 1 and level 1.
struct OutlineCase {
    const char *name;
    int number;        // where the task is added (-1: at the end)
    bool collapse;     // summary task 4 collapsed first
    int parentNumber;  // the expected parent's number (0: the project summary task)
};

// The task just before the new number decides the place. With task 4 expanded, a task added at 5
// follows the summary itself and becomes its child, and one added at the end follows task 5 and
// becomes its sibling. With task 4 collapsed, both land beside the summary at level 1.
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
        // Every case needs a fresh project, because the collapsed state and the added task of one
        // case would change the numbers and the outline the next one counts on.
        TearDown();
        SetUp();
        addTasks(5);
        m_engine->editTaskParent(idOf(5), idOf(4));
        if (c.collapse)
            m_engine->setTaskExpanded(idOf(4), false);
        // Taken while the summary still has number 4: adding at 2 moves it up to 5, so a lookup by
        // number afterwards would find another task.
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
    // Both snapshots are taken before the edit: the map shows where each identifier went, the dump
    // shows that undo leaves no trace in the stored document.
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
    // Qt redoes the children of a macro first to last and undoes them last to first. With the
    // shift at index 0, redo frees number 3 before the new task takes it, and undo removes that
    // task before the others move back down.
    const QUndoCommand *macro = m_undoStack->command(steps() - 1);
    EXPECT_EQ(macro->text(), "Add Task");
    // The renumbering comes first, as one command for all the tasks it moves.
    const auto *shift = dynamic_cast<const CShiftTaskNumbersCmd *>(macro->child(0));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->text(), "Move Task");

    // The second round starts from what a redo left behind, so it also shows that a redone
    // addition can be undone again.
    for (int round = 0; round < 2; ++round) {
        m_undoStack->undo();
        settle();
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(modelNumbers(), numbers);
        // Looking up an unknown identifier throws, unlike the lookup by number, which gives null
        // for a gap.
        EXPECT_THROW(m_engine->project()->GetTask(id), std::logic_error);
        m_undoStack->redo();
        settle();
        EXPECT_EQ(idOf(3), id) << "a redo stores the task under the same identifier";
        EXPECT_EQ(modelNumbers(), storedNumbers());
        EXPECT_EQ(m_engine->getTaskAssignments(id).size(), 1);
    }
}

// Inserting at 2 of four tasks with a gap above, undone and redone twice.
void TaskStructure::checkInsertingRenumbersAndAddsInOneUndoStep() {
    addTasks(4);
    // A gap above the insertion point moves along: numbers 1, 2, 3, 6 become 1, 3, 4, 7.
    m_engine->moveTask(idOf(4), 6);
    settle();
    const std::map<int, int> numbers = modelNumbers();
    const QStringList before = dump();
    const int stepsBefore = steps();
    ITask *task = m_engine->insertTask(2);
    settle();
    const DBOID id = task->GetID();
    EXPECT_EQ(task->GetNumber(), 2);
    const std::map<int, int> after = modelNumbers();
    // The project summary task keeps 0 and task 1 lies below the insertion point. The new task
    // takes 2, the old 2 and 3 go to 3 and 4, and the old 6 goes to 7, so the gap at 4 and 5 is
    // now at 5 and 6.
    EXPECT_EQ(after, (std::map<int, int>{{0, 1}, {1, numbers.at(1)}, {2, id.value()}, {3, numbers.at(2)},
                                         {4, numbers.at(3)}, {7, numbers.at(6)}}));
    EXPECT_EQ(after, storedNumbers());
    EXPECT_EQ(byNumber(7)->GetID().value(), numbers.at(6)) << "the lookup by number follows";
    EXPECT_EQ(byNumber(6), nullptr);
    if (!withStack())
        return;
    ASSERT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m_undoStack->text(stepsBefore), "Add Task");
    for (int round = 0; round < 2; ++round) {
        m_undoStack->undo();
        settle();
        // The dump covers what is stored and the map what is in memory; the lookup by number is
        // asked separately, as it could lag behind the list of tasks.
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(modelNumbers(), numbers);
        EXPECT_EQ(byNumber(6)->GetID().value(), numbers.at(6));
        m_undoStack->redo();
        settle();
        EXPECT_EQ(modelNumbers(), after);
        EXPECT_EQ(modelNumbers(), storedNumbers());
    }
}

TEST_P(TaskStructure, InsertingRenumbersAndAddsInOneUndoStep) { checkInsertingRenumbersAndAddsInOneUndoStep(); }

// Files written by earlier versions keep Task_Number in a UNIQUE index, which SQLite checks row
// by row while the numbers move.
TEST_P(TaskStructure, InsertingRenumbersWhereNumbersAreUniquelyIndexed) {
    // Writing 3 into the row of task 2 while another row still holds 3 would break the index at
    // that row. Undo meets the same on the way down, when the row at 4 returns to 3. The
    // renumbering must therefore never let two rows share a number, even for a moment, in either
    // direction.
    m_storage->ExecuteScript(QStringLiteral("CREATE UNIQUE INDEX Earlier_Task_Numbers ON Tasks (Task_Number);"));
    checkInsertingRenumbersAndAddsInOneUndoStep();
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
    // Both states are read before settle(): the move marks the Tasks table as changed, yet asks
    // for no recalculation.
    EXPECT_FALSE(m_engine->needsRecalculation());
    EXPECT_TRUE(m_engine->pendingTables().contains("Tasks"));
    // The tasks now stand at 1, 3 and 7, so the step on from 3 has to jump the empty numbers 4 to
    // 6.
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
    // The kept list is a copy, which invalidating cannot change. The next GetTasks() builds the
    // list anew, and the comparison covers the same task pointers in the same order.
    m_engine->project()->tasks().Invalidate();
    EXPECT_EQ(m_engine->project()->GetTasks(), kept);
}

TEST_P(TaskStructure, RefusedMovesChangeNothing) {
    addTasks(3);
    const QStringList before = dump();
    const int stepsBefore = steps();
    const DBOID id = idOf(1);

    // This refusal is a database exception, the others below are logic errors. After either kind
    // the model, the stored document and the stack must be as they were.
    EXPECT_THROW(m_engine->moveTask(id, 3), CSqlException) << "the number is held by another task";
    EXPECT_THROW(m_engine->moveTask(DBOID(1), 5), std::logic_error);
    EXPECT_THROW(m_engine->moveTask(id, 0), std::logic_error);
    EXPECT_THROW(m_engine->moveTask(DBOID(999), 5), std::logic_error);
    EXPECT_THROW(m_engine->addTask(0), std::logic_error);
    EXPECT_THROW(m_engine->insertTask(-3), std::logic_error);
    // EXPECT_THROW looks at the type alone, so the text needs a second call. If nothing were
    // thrown here, the same call above would already have failed the test.
    try {
        m_engine->moveTask(DBOID(1), 5);
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "You cannot move a project summary task");
    }
    EXPECT_EQ(byNumber(1)->GetID(), id);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(steps(), stepsBefore);
}

TEST_P(TaskStructure, TheObjectOfAnUndoneAdditionLivesAsLongAsTheEngine) {
    if (!withStack())
        GTEST_SKIP() << "without an undo stack nothing is undone";
    addTasks(1);
    // A task is no QObject: what is checked is that it can still be read once it left the model
    // and its command; the project frees it with the engine.
    auto *task = dynamic_cast<CTask *>(m_engine->addTask(-1));
    ASSERT_NE(task, nullptr);
    settle();
    const DBOID id = task->GetID();
    m_undoStack->undo();
    settle();
    // An undone command stays on the stack for a redo. Clearing destroys it, so the read below no
    // longer depends on the command being alive.
    m_undoStack->clear();
    EXPECT_EQ(task->GetID(), id) << "views may still hold it";
    // What remains is the project summary task at 0 and the task at 1.
    EXPECT_EQ(modelNumbers().size(), 2u);
    // The task goes with the engine here, so the pointer must not be read after this line.
    m_engine.reset();
}

TEST_P(TaskStructure, OutlineLevelsCountTheAncestors) {
    addTasks(2);
    m_engine->editTaskParent(idOf(2), idOf(1));
    // The project summary task has no ancestor and gets 0. Task 1 has that one above it, and task
    // 2 has both, hence 2.
    EXPECT_EQ(m_engine->getTaskOutlineLevel(DBOID(1)), 0);
    EXPECT_EQ(m_engine->getTaskOutlineLevel(idOf(1)), 1);
    EXPECT_EQ(m_engine->getTaskOutlineLevel(idOf(2)), 2);
    EXPECT_TRUE(m_engine->hasSubTasks(idOf(1)));
}

// A project whose task 2 is a summary task over tasks 3 and 4, with links into and out of the
// branch, a real resource on task 3 and a view's settings on task 3.
class TaskDeletion : public TaskStructure {
protected:
    void SetUp() override {
        TaskStructure::SetUp();
        addTasks(5);
        m_engine->editTaskParent(idOf(3), idOf(2));
        m_engine->editTaskParent(idOf(4), idOf(2));
        // The links are 1 to 3, 3 to 5 and 4 to 5. Each has one end inside the branch, so deleting
        // the branch has to leave the project without any link.
        m_engine->addTaskPredecessors(idOf(3), {link(1, 3)});
        m_engine->addTaskPredecessors(idOf(5), {link(3, 5), link(4, 5)});
        IResource *resource = m_engine->addResource(-1);
        // The real resource takes the place of the placeholder, so task 3 still has exactly one
        // assignment, now with 50 units.
        m_engine->assignResourceWithUnits(idOf(3), resource->GetID(), "notes", 50.0, true);
        m_engine->editTaskName(idOf(3), "Third");
        // The length is given because the data starts with a zero byte, at which a length taken
        // from the C string would stop: one zero byte and eight letters make 9.
        m_engine->setTaskViewSettings(idOf(3), QUuid(), QByteArray("\0settings", 9));
        settle();
    }
    // Numbers are turned into identifiers at the time of the call, so both tasks must exist and
    // still have these numbers.
    TaskLink link(int predecessor, int successor) {
        TaskLink made;
        made.PredecessorID = idOf(predecessor);
        made.SuccessorID = idOf(successor);
        made.LinkType = TaskLink::FinishToStart;
        return made;
    }
    // What the model holds, per task number: identifier, parent, links in and out, assignments.
    QStringList model() {
        // The result has one line per task, the project summary task included, and two lines of
        // totals: the five tasks of this fixture give 8 lines. The totals also catch links or
        // assignments left in the project's lists that no longer belong to a task.
        QStringList lines;
        for (ITask *task : m_engine->project()->GetTasks()) {
            QStringList assignments;
            for (const IAssignment *assignment : m_engine->getTaskAssignments(task->GetID()))
                assignments << QStringLiteral("%1:%2:%3")
                                   .arg(assignment->GetID().value())
                                   .arg(assignment->GetResourceID().value())
                                   .arg(assignment->GetUnits());
            lines << QStringLiteral("%1 id%2 parent%3 pred%4 succ%5 [%6] %7")
                         .arg(task->GetNumber())
                         .arg(task->GetID().value())
                         .arg(task->GetParentID().value())
                         .arg(task->GetPredecessors().size())
                         .arg(task->GetSuccessors().size())
                         .arg(assignments.join(','), task->GetName());
        }
        lines << QStringLiteral("links %1").arg(m_engine->project()->GetTaskLinks().size());
        lines << QStringLiteral("assignments %1").arg(m_engine->project()->GetAssignmentsList().size());
        return lines;
    }
    // The undo round trips of a deletion: undo restores both states exactly, redo deletes again.
    void checkUndoRestores(const QStringList &beforeDump, const QStringList &beforeModel) {
        // The current state is taken as what a redo must reach, so call this right after the
        // deletion has settled, and only with a stack. It ends with the deletion redone; a caller
        // that wants the earlier document has to step back itself.
        const QStringList afterDump = dump();
        const QStringList afterModel = model();
        for (int round = 0; round < 2; ++round) {
            m_undoStack->undo();
            settle();
            EXPECT_EQ(dump(), beforeDump);
            EXPECT_EQ(model(), beforeModel);
            m_undoStack->redo();
            settle();
            EXPECT_EQ(dump(), afterDump);
            EXPECT_EQ(model(), afterModel);
        }
    }
};

TEST_P(TaskDeletion, ABranchGoesWithItsLinksAndAssignmentsAndOneUndoBringsItBack) {
    const QStringList beforeDump = dump();
    const QStringList beforeModel = model();
    const int stepsBefore = steps();
    // Once the branch is gone these numbers are empty and idOf() would dereference null, so the
    // identifiers are fetched first.
    const DBOID summary = idOf(2), third = idOf(3), fourth = idOf(4);
    QSignalSpy deleted(m_engine.get(), &CScheduleEngine::onTaskDeleted);

    m_engine->deleteTask(summary, true);
    settle();
    for (const DBOID &id : {summary, third, fourth}) {
        EXPECT_THROW(m_engine->project()->GetTask(id), std::logic_error);
        EXPECT_EQ(stored(id.value(), "count(*)"), "0");
        EXPECT_EQ(scalar(*m_storage, QStringLiteral("SELECT count(*) FROM Assignments WHERE Task_ID = %1")
                                         .arg(id.value())).toInt(), 0);
    }
    // One signal for each deleted task: the summary and its two subtasks.
    EXPECT_EQ(deleted.size(), 3);
    EXPECT_EQ(m_engine->project()->GetTaskLinks().size(), 0);
    EXPECT_EQ(scalar(*m_storage, QStringLiteral("SELECT count(*) FROM Tasks_Linkage")).toInt(), 0);
    // The five lines are the project summary task, tasks 1 and 5, and the two totals. Unlike
    // deleteTasks(), deleteTask() does not close the numbers 2 to 4.
    EXPECT_EQ(model().size(), 5) << "tasks 1 and 5 stay, numbered as before (the gap stays)";
    if (!withStack())
        return;
    ASSERT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m_undoStack->text(steps() - 1), "Delete Task");
    checkUndoRestores(beforeDump, beforeModel);
}

TEST_P(TaskDeletion, WithoutItsSubtasksASummaryLeavesThemAtTheTopLevel) {
    const QStringList beforeDump = dump();
    const QStringList beforeModel = model();
    const DBOID summary = idOf(2);
    // The stack position before the two preparing edits. Setting the index back to it at the end
    // undoes the deletion and the preparation together, down to the fixture's own state.
    const int base = steps();
    const DBOID outer = m_engine->addTask(-1)->GetID();
    m_engine->getTask(summary)->SetParent(outer);  // the children must not follow to this parent
    settle();
    const QStringList nestedDump = dump();
    const QStringList nestedModel = model();

    m_engine->deleteTask(summary, false);
    settle();
    EXPECT_THROW(m_engine->project()->GetTask(summary), std::logic_error);
    for (int number : {3, 4}) {
        // The summary now lies under the task added last, but its children go to identifier 1, the
        // project summary task, and so to level 1, not to their former grandparent.
        EXPECT_EQ(byNumber(number)->GetParentID(), DBOID(1));
        EXPECT_EQ(stored(idOf(number).value(), "Parent_ID"), "1");
        EXPECT_EQ(m_engine->getTaskOutlineLevel(idOf(number)), 1);
    }
    EXPECT_EQ(m_engine->getTaskAssignments(idOf(3)).size(), 1) << "the subtasks keep their assignments";
    if (!withStack())
        return;
    checkUndoRestores(nestedDump, nestedModel);
    m_undoStack->setIndex(base);
    settle();
    EXPECT_EQ(dump(), beforeDump);
    EXPECT_EQ(model(), beforeModel);
}

TEST_P(TaskDeletion, TheProjectSummaryTaskAndUnknownTasksAreRefused) {
    const QStringList before = dump();
    const int stepsBefore = steps();
    try {
        m_engine->deleteTask(DBOID(1), true);
        // Reached only when nothing was thrown; without it a deletion that went through would pass
        // unnoticed.
        ADD_FAILURE() << "the project summary task was deleted";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "You cannot delete or modify a project summary task");
    }
    EXPECT_THROW(m_engine->deleteTask(DBOID(999), false), std::logic_error);
    EXPECT_THROW(m_engine->deleteTask(DBOID(), false), std::logic_error);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(steps(), stepsBefore);
}

// Deleting numbers closes the gaps: each following task moves down by the gaps below it, the
// renumbering is one "Move Task" command per run of gaps, and undo restores everything exactly.
TEST_P(TaskDeletion, DeletingNumbersClosesTheGapsInOneUndoStep) {
    struct Case {
        const char *name;
        std::set<int> numbers;
        bool withSubTasks;
        bool gapAtSix;                          // task 5 moved to 7 first: 5 and 6 hold nothing
        // First number and length of each run that closes: {2, 3} stands for 2, 3 and 4.
        std::vector<std::pair<int, int>> gaps;  // what deleteTasks reports
        std::map<int, int> moves;               // old number -> new number of every task kept
        int shifts;                             // "Move Task" commands in the step
    };
    // In the last case task 5 sits at 7 and the numbers 3 and 6 are selected. Task 4 has one
    // closed number below it and moves to 3; task 7 has two and moves to 5, which takes two
    // shifts. With 5 and 9 selected, 9 lies beyond the last task and is not reported, and as
    // nothing follows 5 there is no shift.
    const std::vector<Case> cases = {
        {"summary with its branch", {2}, true, false, {{2, 3}}, {{0, 0}, {1, 1}, {5, 2}}, 1},
        {"summary alone", {2}, false, false, {{2, 1}}, {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {5, 4}}, 1},
        {"two runs", {1, 4}, false, false, {{1, 1}, {4, 1}}, {{0, 0}, {2, 1}, {3, 2}, {5, 3}}, 2},
        {"the last and a number beyond", {5, 9}, false, false, {{5, 1}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0},
        {"an old gap stays", {1}, false, true, {{1, 1}}, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 6}}, 1},
        {"a selected empty number closes", {3, 6}, false, true, {{3, 1}, {6, 1}}, {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {7, 5}}, 2},
    };
    const int base = withStack() ? m_undoStack->index() : 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gapAtSix) {
            m_engine->moveTask(idOf(5), 7);
            settle();
        }
        const std::map<int, int> numbers = modelNumbers();
        const QStringList beforeDump = dump();
        const QStringList beforeModel = model();
        // The index counts and not the size of the stack: after the step back to base, the undone
        // commands of the previous case stay on the stack until the next edit replaces them.
        const int stepsBefore = withStack() ? m_undoStack->index() : 0;

        EXPECT_EQ(m_engine->deleteTasks(c.numbers, c.withSubTasks), c.gaps);
        settle();
        // The table speaks in numbers, the comparison in identifiers: the move {5, 2} expects the
        // identifier that was at 5 before the deletion under 2 now.
        std::map<int, int> expected;
        for (const auto &[from, to] : c.moves)
            expected[to] = numbers.at(from);
        EXPECT_EQ(modelNumbers(), expected);
        EXPECT_EQ(storedNumbers(), expected);
        for (const auto &[number, id] : expected)
            EXPECT_EQ(byNumber(number)->GetID().value(), id) << "the lookup by number follows";
        if (withStack()) {
            ASSERT_EQ(m_undoStack->index(), stepsBefore + 1);
            const QUndoCommand *macro = m_undoStack->command(stepsBefore);
            EXPECT_EQ(macro->text(), "Delete Task(s)");
            int shifts = 0;
            for (int i = 0; i < macro->childCount(); ++i)
                shifts += dynamic_cast<const CShiftTaskNumbersCmd *>(macro->child(i)) ? 1 : 0;
            EXPECT_EQ(shifts, c.shifts);
            checkUndoRestores(beforeDump, beforeModel);
            // The round trips end in the deleted state. Going back to base undoes the deletion
            // and, where a case made one, the move of task 5 to 7.
            m_undoStack->setIndex(base);
            settle();
        } else {
            // Without a stack nothing can be undone: start the next case from a fresh project.
            TearDown();
            SetUp();
        }
    }
}

// Deleting many tasks (BulkTaskDeletion.h) is one bulk step: the tasks go with their links,
// assignments and work, the gaps close, and the one undo step gives back the document exactly,
// also when it is undone and redone again.
TEST_P(TaskDeletion, DeletingManyTasksIsOneStepThatUndoAndRedoReplayExactly) {
    struct Case {
        const char *name;
        std::set<int> numbers;
        bool withSubTasks;
        int left;  // tasks left, the project summary task among them
    };
    // The fixture's five tasks and 100 more make 105, or 106 with the project summary task.
    // Selecting all leaves 1. The middle run from 10 to 90 has 81 numbers and leaves 25; there
    // summary 86 goes while its subtasks 91 to 95 stay.
    std::set<int> all, middle;
    for (int number = 1; number <= 105; ++number)
        all.insert(number);
    for (int number = 10; number <= 90; ++number)
        middle.insert(number);
    const Case cases[] = {
        {"every task, subtasks too", all, true, 1},
        {"a run in the middle, summaries alone", middle, false, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Tasks 6 to 105 after the fixture's five: every tenth is a summary over the nine after it,
        // each of those follows the one before, every third task has a resource with its work.
        addTasks(100);
        IResource *resource = m_engine->addResource(-1);
        // For number 19 the remainder is 3, so its parent is 16 and its predecessor 18. Number 17
        // has remainder 1 and gets no link, since the task before it is its own summary.
        for (int number = 6; number <= 105; ++number) {
            if ((number - 6) % 10 != 0)
                m_engine->editTaskParent(idOf(number), idOf(number - (number - 6) % 10));
            if ((number - 6) % 10 >= 2)
                m_engine->addTaskPredecessors(idOf(number), {link(number - 1, number)});
            if (number % 3 == 0)
                m_engine->assignResourceWithUnits(idOf(number), resource->GetID(), QString(), 100.0, true);
        }
        settle();
        // Guards the purpose of the test: a selection that does not qualify for the bulk path
        // would be deleted another way, and the checks below would say nothing about it.
        ASSERT_TRUE(deletesTasksInBulk(c.numbers.size(), m_engine->project()->GetTasksList().size()));
        const QStringList beforeDump = dump();
        const QStringList beforeModel = model();
        const int stepsBefore = withStack() ? m_undoStack->index() : 0;

        m_engine->deleteTasks(c.numbers, c.withSubTasks);
        settle();
        const std::map<int, int> numbers = modelNumbers();
        EXPECT_EQ(int(numbers.size()), c.left);
        // The project summary task holds 0, so 25 tasks without gaps end at 24.
        EXPECT_EQ(numbers.rbegin()->first, c.left - 1) << "the numbers close up";
        EXPECT_EQ(storedNumbers(), numbers);
        // Each query counts rows whose owner no longer exists: assignments without a task, links
        // with a missing end, and time-phased work without its assignment.
        for (const char *orphans : {"SELECT count(*) FROM Assignments WHERE Task_ID NOT IN (SELECT ID FROM Tasks)",
                                    "SELECT count(*) FROM Tasks_Linkage WHERE Predecessor_Task_ID NOT IN (SELECT ID FROM "
                                    "Tasks) OR Successor_Task_ID NOT IN (SELECT ID FROM Tasks)",
                                    "SELECT count(*) FROM Time_Phased WHERE Assignment_ID NOT IN (SELECT ID FROM Assignments)"})
            EXPECT_EQ(scalar(*m_storage, QString::fromLatin1(orphans)).toInt(), 0) << orphans;
        EXPECT_EQ(model().size(), c.left + 2) << "a line a task, the links and the assignments";
        if (!withStack())
            continue;
        ASSERT_EQ(m_undoStack->index(), stepsBefore + 1);
        EXPECT_EQ(m_undoStack->text(stepsBefore), "Delete Task(s)");
        checkUndoRestores(beforeDump, beforeModel);
    }
}

TEST_P(TaskDeletion, ShiftingIntoTakenNumbersIsRefused) {
    const QStringList before = dump();
    const int stepsBefore = steps();
    // Task 3 would land on 2, whose holder is not part of the shift. The next call would bring
    // task 1 to 0, the number of the project summary task.
    EXPECT_THROW(m_engine->shiftTaskNumbers(3, -1), std::logic_error) << "number 2 is taken";
    EXPECT_THROW(m_engine->shiftTaskNumbers(1, -1), std::logic_error) << "below the first number";
    EXPECT_THROW(m_engine->shiftTaskNumbers(0, 1), std::logic_error) << "the project summary task stays";
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(steps(), stepsBefore);
    // Task 5 is the last one, so it goes up to 7 freely and then down to 6, leaving 5 empty.
    m_engine->shiftTaskNumbers(5, 2);
    settle();
    m_engine->shiftTaskNumbers(7, -1);
    settle();
    EXPECT_EQ(storedNumbers(), modelNumbers());
    EXPECT_NE(byNumber(6), nullptr);
    EXPECT_EQ(byNumber(5), nullptr);
}

TEST_P(TaskDeletion, ADeletedTaskLivesAsLongAsTheEngine) {
    // A task is no QObject: what is checked is that it can still be read once it left the model
    // and its command; the project frees it with the engine.
    auto *task = dynamic_cast<CTask *>(byNumber(5));
    ASSERT_NE(task, nullptr);
    const DBOID id = task->GetID();
    m_engine->deleteTask(id, false);
    settle();
    m_undoStack->clear();
    EXPECT_EQ(task->GetID(), id) << "views may still hold it";
    m_engine.reset();
}

// Tests belong to the class named in TEST_P and are not inherited, so each of the two fixture
// classes needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(UndoStack, TaskDeletion, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithStack" : "WithoutStack"; });

INSTANTIATE_TEST_SUITE_P(UndoStack, TaskStructure, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithStack" : "WithoutStack"; });

}  // namespace
}  // namespace kvt::test
