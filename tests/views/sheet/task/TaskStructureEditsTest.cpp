// The structural task edits on real documents, through a sheet stand-in made of the real task
// sheet model and proxy: insert and delete with dense renumbering, the summary question, indent
// and outdent, inserting a project file, task creation for the forms, and the outline drag's
// candidate choice and deferred re-parenting. Each edit is one undo step that undoes and redoes.

#include "TaskSheetFixture.h"

#include "model/Task.h"
#include "storage/IConfig.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/task/InsertProjectFile.h"
#include "views/sheet/task/OutlineDrag.h"
#include "views/sheet/task/TaskCreation.h"
#include "views/sheet/task/TaskOutlineEdits.h"
#include "views/sheet/task/TaskRowEdits.h"
#include "views/sheet/task/TaskSheetRows.h"

#include <QCoreApplication>

#include <set>

using namespace kvt::test;

namespace {

// The rows of a sheet without a widget: view rows are proxy rows.
class CModelRows : public ITaskSheetRows {
public:
    // The document is borrowed and must outlive this object. The custom columns are set up before
    // the proxy takes the model as its source.
    explicit CModelRows(IDocument *document) : m_document(document), model(nullptr, document) {
        model.initCustomColumns();
        proxy.setDocument(document);
        proxy.setSourceModel(&model);
    }
    IDocument *rowsDocument() override { return m_document; }
    QAbstractItemModel *rowsSourceModel() override { return &model; }
    int shownRowCount() override { return proxy.rowCount(); }
    // A "model row" in this interface is a proxy row, so hidden or shifted rows are translated to
    // source rows here.
    int sourceRowOfModelRow(int modelRow) override { return proxy.proxyToSourceRow(modelRow); }
    int sourceRowOfIndex(const QModelIndex &index) override {
        return index.isValid() ? proxy.mapToSource(index).row() : -1;
    }
    // Goes from ID to task to number, then treats the number as a source row. This holds because
    // source row n shows task number n, with the project summary task at 0. An unknown ID gives
    // -1.
    int modelRowOfTaskId(const DBOID &taskId) override {
        ITask *task = m_document->GetProject()->GetTask(taskId);
        return task ? proxy.sourceToProxyRow(task->GetNumber()) : -1;
    }
    // This callback and the next two merely record the call, so a test can check what an edit
    // asked of the view.
    void deselectTaskNumber(int number) override { deselected << number; }
    void shownRowsMoved() override { ++moves; }
    void rehideSummaryRow() override { ++rehides; }

    // Every column of the proxy rows.
    QModelIndexList cells(std::initializer_list<int> rows) {
        // Each row yields three indexes, as a full-row selection would. An edit therefore sees
        // every row three times and has to reduce the cells to distinct rows itself.
        QModelIndexList indexes;
        for (int row : rows)
            for (int column : {0, 1, 2})
                indexes << proxy.index(row, column);
        return indexes;
    }

    IDocument *m_document;
    CTaskSheetModel model;
    // Declared after the model so that it is destroyed first; the proxy must not outlive its
    // source.
    CTaskSheetProxyModel proxy;
    QList<int> deselected;
    int moves = 0;
    int rehides = 0;
};

class TaskStructureEdits : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        rows = std::make_unique<CModelRows>(document.get());
    }
    void TearDown() override {
        rows.reset();
        TaskSheetDocument::TearDown();
    }
    void openPlan(const QString &sql) {
        rows.reset();
        TaskSheetDocument::openPlan(sql);
        rows = std::make_unique<CModelRows>(document.get());
    }
    void setShowSummary(bool on) { document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), on); }

    // Undo, redo and undo again of the newest step: the outlines before and after must come back.
    void expectUndoRedo(const QStringList &before, const QStringList &after) {
        // The helper ends with the edit undone. A test that builds on the edit has to call redo()
        // afterwards.
        undoStack().undo();
        EXPECT_EQ(outline(), before);
        undoStack().redo();
        EXPECT_EQ(outline(), after);
        undoStack().undo();
        EXPECT_EQ(outline(), before);
    }

    std::unique_ptr<CModelRows> rows;
};

// An outline entry is the task number and name, with the parent after a slash when the task lies
// under another: "3 Wall/2" is under 2 Build. Blank rows are left out, so the jump from 9 to 11 in
// kPlan is an empty row 10.
const QStringList kFive{"1 Task 1", "2 Task 2", "3 Task 3", "4 Task 4", "5 Task 5"};
const QStringList kPlan{"1 Design",  "2 Build",  "3 Wall/2", "4 Roof/2", "5 Task 5",  "6 Task 6",
                        "7 Task 7",  "8 Task 8", "9 Task 9", "11 Task 11", "12 Task 12"};

TEST_F(TaskStructureEdits, DeletingTwoAndFourOfFiveRenumbersDenselyInOneStep) {
    openPlan(fiveTasksSql());
    const int steps = undoStack().count();
    const int rowsBefore = rows->model.rowCount();
    // Six cells come in for two tasks. Tasks 1, 3 and 5 remain and take the numbers 1, 2 and 3.
    deleteTaskRows(*rows, rows->cells({2, 4}));
    const QStringList after{"1 Task 1", "2 Task 3", "3 Task 5"};
    EXPECT_EQ(outline(), after);
    EXPECT_EQ(undoStack().count(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Delete Task(s)"));
    EXPECT_EQ(rows->model.rowCount(), rowsBefore - 2);
    // The numbers reported are those from before the renumbering, once per task rather than once
    // per cell.
    EXPECT_EQ(rows->deselected, (QList<int>{2, 4}));
    EXPECT_EQ(rows->rehides, 1);
    // Neither task has children, so no question may appear.
    EXPECT_TRUE(boxes->texts.isEmpty());
    expectUndoRedo(kFive, after);
    // The helper above finished with an undo, so the two removed model rows must be back.
    EXPECT_EQ(rows->model.rowCount(), rowsBefore);
}

TEST_F(TaskStructureEdits, DeletingTheFirstTaskMovesEveryOtherDownByOne) {
    openPlan(fiveTasksSql());
    deleteTaskRows(*rows, rows->cells({1}));
    const QStringList after{"1 Task 2", "2 Task 3", "3 Task 4", "4 Task 5"};
    EXPECT_EQ(outline(), after);
    expectUndoRedo(kFive, after);
}

TEST_F(TaskStructureEdits, TheSummaryQuestionDecidesAboutTheSubtasksOnce) {
    // Yes removes 2, 3, 4 and 7, so 11 loses four and becomes 7, and the blank row moves from 10
    // to 6. No removes 2 and 7; Wall and Roof rise to the top level as 2 and 3, 11 becomes 9, and
    // the blank row is now 8.
    struct Case {
        int answer;
        QStringList after;
    };
    // Rows 2 (the summary task "Build" over 3 and 4) and 7 are selected; the gap at 10 stays a gap.
    const Case cases[] = {
        {QMessageBox::Yes,
         {"1 Design", "2 Task 5", "3 Task 6", "4 Task 8", "5 Task 9", "7 Task 11", "8 Task 12"}},
        {QMessageBox::No,
         {"1 Design", "2 Wall", "3 Roof", "4 Task 5", "5 Task 6", "6 Task 8", "7 Task 9", "9 Task 11",
          "10 Task 12"}},
        {QMessageBox::Cancel, kPlan},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Every answer starts from a fresh plan, since the Yes and No cases change the tasks.
        openPlan(QString::fromUtf8(kSheetPlanSql));
        boxes->texts.clear();
        boxes->answers = {c.answer};
        const int steps = undoStack().count();
        // Several cells of the summary row: one question.
        deleteTaskRows(*rows, rows->cells({2, 7}));
        // An assertion rather than an expectation, because first() below needs a non-empty list.
        ASSERT_EQ(boxes->texts.size(), 1);
        EXPECT_EQ(boxes->texts.first(),
                  QStringLiteral("For deleting children tasks click Yes.\nFor deleting parent task only click No."));
        EXPECT_EQ(outline(), c.after);
        // Cancel pushes no step, so there is nothing of this edit to undo.
        if (c.answer == QMessageBox::Cancel) {
            EXPECT_EQ(undoStack().count(), steps);
            continue;
        }
        EXPECT_EQ(undoStack().count(), steps + 1);
        undoStack().undo();
        EXPECT_EQ(outline(), kPlan);
    }
}

TEST_F(TaskStructureEdits, SelectionsWithoutTasksPushNothing) {
    const int steps = undoStack().count();
    setShowSummary(false);
    // Rows 40 and 41 lie far below the last task, number 12. Blank rows and the hidden summary row
    // are skipped silently.
    deleteTaskRows(*rows, rows->cells({0, 40, 41}));  // the hidden summary row and blank rows
    deleteTaskRows(*rows, {});
    EXPECT_EQ(undoStack().count(), steps);
    EXPECT_EQ(outline(), kPlan);
    // An empty deletion must return before it touches the view.
    EXPECT_EQ(rows->rehides, 0);
}

TEST_F(TaskStructureEdits, DeletingTheShownSummaryRowIsRefusedAndChangesNothing) {
    setShowSummary(true);
    const int steps = undoStack().count();
    boxes->answers = {QMessageBox::Yes};
    // The same row 0 that is skipped while hidden raises an error once it is shown. The throw has
    // to come before any step is pushed, which the two checks below confirm.
    EXPECT_THROW(deleteTaskRows(*rows, rows->cells({0})), std::logic_error);
    EXPECT_EQ(undoStack().count(), steps);
    EXPECT_EQ(outline(), kPlan);
}

TEST_F(TaskStructureEdits, InsertMakesRoomAndAddsModelRowsOnlyWhenTheSpareOnesRunShort) {
    openPlan(fiveTasksSql());
    const int rowsBefore = rows->model.rowCount();
    // Inserts two rows at row 2: tasks 2 to 5 become 4 to 7, and numbers 2 and 3 stay blank
    // because no task is created for them.
    insertTaskRows(*rows, 2, 2);
    const QStringList after{"1 Task 1", "4 Task 2", "5 Task 3", "6 Task 4", "7 Task 5"};
    EXPECT_EQ(outline(), after);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Insert Row(s)"));
    EXPECT_EQ(rows->model.rowCount(), rowsBefore);  // 500 spare rows
    // The view is told once per insertion, not once per row.
    EXPECT_EQ(rows->moves, 1);
    expectUndoRedo(kFive, after);

    // More rows than spare ones: the model grows by the difference, and shrinks on undo.
    insertTaskRows(*rows, 5, 503);
    // Task 5 moves by the 503 inserted rows, 5 + 503 = 508. The model itself gains just 4 rows, as
    // blank rows at the end absorb the rest.
    EXPECT_EQ(task(508)->GetName(), QStringLiteral("Task 5"));
    EXPECT_EQ(rows->model.rowCount(), rowsBefore + 4);
    undoStack().undo();
    EXPECT_EQ(rows->model.rowCount(), rowsBefore);
    EXPECT_EQ(outline(), kFive);
}

TEST_F(TaskStructureEdits, InsertAtTheSummaryRowOnlyWhileItIsHidden) {
    openPlan(fiveTasksSql());
    setShowSummary(true);
    const int steps = undoStack().count();
    // With the summary row shown, the edit ends in a message and pushes no step.
    insertTaskRows(*rows, 0, 1);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(boxes->texts.first().startsWith(QStringLiteral("You cannot insert rows before a project summary task.")));
    EXPECT_EQ(undoStack().count(), steps);

    setShowSummary(false);
    // With the row hidden, the same call is accepted. Task 1 moves to 2, while the summary task
    // must keep number 0.
    insertTaskRows(*rows, 0, 1);
    EXPECT_EQ(outline(), (QStringList{"2 Task 1", "3 Task 2", "4 Task 3", "5 Task 4", "6 Task 5"}));
    EXPECT_EQ(project().GetTaskByNumber(0)->GetID(), CTask::ProjectSummaryTaskID);
}

TEST_F(TaskStructureEdits, IndentRunsUnderTheTaskAboveAndOutdentOneLevel) {
    openPlan(fiveTasksSql());
    // The first task has nothing to go under.
    indentTasks(document.get(), {1});
    EXPECT_EQ(outline(), kFive);

    // Adjacent numbers form one run, and the whole run goes under the task above it. Task 4
    // becomes a sibling of 3, not its child.
    indentTasks(document.get(), {3, 4});
    const QStringList indented{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 4/2", "5 Task 5"};
    EXPECT_EQ(outline(), indented);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Indent"));
    expectUndoRedo(kFive, indented);
    // Brings the indent back, since the next step needs 2 to be a summary task.
    undoStack().redo();

    // A run holding a summary task and its children indents the summary; the children move along.
    indentTasks(document.get(), {2, 3, 4});
    const QStringList deeper{"1 Task 1", "2 Task 2/1", "3 Task 3/2", "4 Task 4/2", "5 Task 5"};
    EXPECT_EQ(outline(), deeper);
    expectUndoRedo(indented, deeper);
    undoStack().redo();

    // Two runs at once, then outdent: the project summary task and top-level tasks stay.
    indentTasks(document.get(), {5});
    EXPECT_EQ(outline().last(), QStringLiteral("5 Task 5/1"));
    // Of the three, just task 3 can move: from under 2 to under 1. Task 4 was not selected and
    // keeps its parent 2.
    outdentTasks(document.get(), {0, 1, 3});
    const QStringList outdented{"1 Task 1", "2 Task 2/1", "3 Task 3/1", "4 Task 4/2", "5 Task 5/1"};
    EXPECT_EQ(outline(), outdented);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Outdent"));
    // Undoes the outdent alone; the earlier indent of task 5 is a separate step and stays.
    undoStack().undo();
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2/1", "3 Task 3/2", "4 Task 4/2", "5 Task 5/1"}));
}

TEST_F(TaskStructureEdits, NumberingAfterIndentAndDeleteOfASubtree) {
    openPlan(fiveTasksSql());
    indentTasks(document.get(), {3, 4});
    boxes->answers = {QMessageBox::Yes};
    // The indent made task 2 a summary, so deleting it asks the question. Yes takes 3 and 4 along,
    // and Task 5 becomes number 2. Undo must restore the parents as well as the numbers.
    deleteTaskRows(*rows, rows->cells({2}));
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 5"}));
    undoStack().undo();
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 4/2", "5 Task 5"}));
}

TEST_F(TaskStructureEdits, InsertingAProjectFileRefusesTheDocumentItself) {
    setLastDirectory(dir.path());
    // An empty path stands for a cancelled dialog: the call must end quietly, without a message.
    dialogs->answer = QString();
    insertProjectFile(document.get(), 3, nullptr);
    ASSERT_EQ(dialogs->folders.size(), 1);
    EXPECT_EQ(dialogs->folders.first(), dir.path());
    EXPECT_EQ(dialogs->captions.first(), QStringLiteral("Select inserted project"));
    EXPECT_EQ(dialogs->filters.first(), QStringLiteral("KVT files (*.kvt)"));
    EXPECT_TRUE(boxes->texts.isEmpty());

    // Choosing the open document's own path must give the refusal and leave the outline alone.
    dialogs->answer = document->GetFilePath();
    insertProjectFile(document.get(), 3, nullptr);
    EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("You can not insert project itself")});
    EXPECT_EQ(outline(), kPlan);

    // Another file reaches the engine, which answers for itself.
    const QString other = dir.file(QStringLiteral("other.kvt"));
    sheetDocumentFromSql(other, fiveTasksSql());
    dialogs->answer = other;
    boxes->texts.clear();
    // Both success and an exception are accepted here. What matters is that a different file does
    // not trigger the refusal meant for the document itself.
    try {
        insertProjectFile(document.get(), 3, nullptr);
    } catch (const std::exception &) {
    }
    EXPECT_TRUE(boxes->texts.isEmpty());
}

TEST_F(TaskStructureEdits, TasksForTheFormsTakeNumberDurationAndStart) {
    openPlan(fiveTasksSql());
    const int steps = undoStack().count();
    const QDateTime start(QDate(2027, 3, 1), QTime(9, 0), Qt::UTC);  // a Monday, at the working day's start
    // An invalid start or a missing document gives a null result instead of a task.
    EXPECT_EQ(createTaskWithStart(QDateTime(), document.get(), Duration(3600), DurationType(EDurationType::Hour), 13), nullptr);
    EXPECT_EQ(createTask(nullptr, 13), nullptr);
    // Durations are in seconds: 2 * 28800 is 16 hours, two days of 8 hours. The day type is kept
    // as the display format and does not scale the value. Number 7 may lie past the last task,
    // leaving 6 blank.
    ITask *made = createTaskWithStart(start, document.get(), Duration(2 * 28800), DurationType(EDurationType::Day), 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNumber(), 7);
    EXPECT_EQ(made->GetDuration().value(), 2 * 28800);
    EXPECT_EQ(made->GetDurationFormat(), DurationType(EDurationType::Day));
    EXPECT_EQ(made->GetStart(), start);
    // Number 1 is taken, so creating a task there has to push Task 1 down to 2.
    ITask *plain = createTask(document.get(), 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetNumber(), 1);
    EXPECT_EQ(task(2)->GetName(), QStringLiteral("Task 1"));
    // The form that asked for them makes the steps one; here they undo one by one.
    while (undoStack().index() > steps)
        undoStack().undo();
    EXPECT_EQ(outline(), kFive);
}

TEST(OutlineDragChoice, TheNearestCandidateLeftOfTheCursorWins) {
    // Each candidate is a task ID and the x position of its level. They are deliberately not
    // sorted by position, and two share x 60.
    const std::vector<COutlineDragCandidate> candidates{{DBOID(3), 60}, {DBOID(1), 40}, {DBOID(9), 60},
                                                        {DBOID(4), 80}};
    struct Case {
        // "chosen" is an index into the candidates, not a task ID; -1 means none. At x 79 the
        // level at 80 is nearer, but it lies right of the cursor, so index 0 at 60 wins. The right
        // limit is inclusive: 84 with limit 84 still chooses, 85 does not.
        int x, right, chosen;
    };
    const Case cases[] = {
        {30, 200, -1},   // left of every level
        {45, 200, 1},    // only the top level lies left
        {60, 200, 0},    // equal distance: the earlier candidate
        {79, 200, 0},    //
        {85, 200, 3},    // the subtask level
        {85, 84, -1},    // right of every handle
        {84, 84, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseOutlineCandidate(candidates, c.x, c.right), c.chosen) << c.x;
    EXPECT_EQ(chooseOutlineCandidate({}, 10, 100), -1);
}

TEST_F(TaskStructureEdits, ADeferredReparentLooksTheTaskUpWhenItRuns) {
    openPlan(fiveTasksSql());
    // IDs are taken up front because numbers can change before the posted call runs.
    const DBOID third = task(3)->GetID(), second = task(2)->GetID();
    ASSERT_TRUE(postTaskReparent(document.get(), third, second));
    EXPECT_EQ(outline(), kFive);  // nothing before the next turn
    // Runs the posted call, which is when task 3 goes under task 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 4", "5 Task 5"}));

    // The task is deleted before the call runs: nothing happens.
    const int steps = undoStack().count();
    const DBOID fourth = task(4)->GetID();
    ASSERT_TRUE(postTaskReparent(document.get(), fourth, second));
    // After this deletion number 4 belongs to Task 5. A lookup by number would move the wrong
    // task; the lookup by ID finds nothing.
    deleteTaskRows(*rows, rows->cells({4}));
    QCoreApplication::processEvents();
    // The one new step is the deletion; the posted call adds none.
    EXPECT_EQ(undoStack().count(), steps + 1);
    EXPECT_EQ(outline(), (QStringList{"1 Task 1", "2 Task 2", "3 Task 3/2", "4 Task 5"}));
}

}  // namespace
