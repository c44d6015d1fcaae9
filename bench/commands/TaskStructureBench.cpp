// Adding and deleting tasks in large projects:
// - a task inserted at the top of a project of N tasks (every task moves up by one number, one
//   undo step), its undo and its redo, for N = 1,000, 10,000 and 100,000;
// - the first task of N deleted with the gap closed (every task moves down by one number, one
//   undo step), its undo and its redo, for N = 1,000, 10,000 and 100,000;
// - a summary task with 1,000 subtasks, chained by 999 links and each holding its placeholder
//   assignment, deleted with its subtasks in a project of 2,000 tasks, and that deletion undone;
// - the first tenth of a project of N tasks (N = 1,000, 10,000 and 100,000), one summary task over
//   summaries of four linked subtasks each, deleted with its subtasks and the gap closed (one undo
//   step), in a project whose other tasks are linked in a chain; then that deletion undone.
// The scheduling pass of the flush that follows is not timed.

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/ComObject.h"
#include "storage/KvtUndoStack.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// A new document with tasks numbered 1 to count at the top level, and its engine wired as a
// document wires it.
struct Document {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage;
    std::shared_ptr<CScheduleEngine> engine;

    // With branch, tasks 2 to branch + 1 are subtasks of task 1, each linked to the next. With
    // nested, every fifth of them is instead a summary of the four after it, only those four are
    // linked (each to the next), and the tasks after the branch are linked in a chain too.
    explicit Document(int count, int branch = 0, bool nested = false) {
        storage = CHeapComObject<CSqlStorage>::Create(&undoStack);
        storage->Open(QString());
        engine = CHeapComObject<CScheduleEngine>::Create(nullptr, storage.get(), &undoStack);
        QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        QObject::connect(&undoStack, &CKvtUndoStack::onBeginMacro, engine.get(), &CScheduleEngine::disableProjectUpdate);
        QObject::connect(&undoStack, &CKvtUndoStack::onEndMacro, engine.get(), &CScheduleEngine::enableProjectUpdate);
        storage->BeginTransaction();
        {
            CSqlQueryPtr task = storage->GetQuery(QStringLiteral(
                "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                "VALUES (:id, :parent, :number, '', 'true', 'false');"));
            CSqlQueryPtr attributes = storage->GetQuery(QStringLiteral(
                "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:id, 'true', 'false');"));
            CSqlQueryPtr assignment = storage->GetQuery(QStringLiteral(
                "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (:id, 1, 1, 100);"));
            CSqlQueryPtr link = storage->GetQuery(QStringLiteral(
                "INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) "
                "VALUES (:id - 1, :id, 1, 0);"));
            for (int number = 1; number <= count; ++number) {
                const bool inBranch = number >= 2 && number <= branch + 1;
                const int position = number - 2;  // in the branch
                const bool groupSummary = nested && inBranch && position % 5 == 0;
                int parent = inBranch ? 2 : 1;
                if (nested && inBranch && !groupSummary)
                    parent = number - position % 5 + 1;  // the identifier of the group's summary
                for (const CSqlQueryPtr &query : {task, attributes, assignment}) {
                    query->bindValue("id", number + 1);
                    query->bindValue("parent", parent);
                    query->bindValue("number", number);
                    query->execute();
                }
                const bool linked = nested ? (inBranch ? position % 5 >= 2 : number > branch + 2)
                                           : inBranch && number > 2;
                if (linked) {
                    link->bindValue("id", number + 1);
                    link->execute();
                }
            }
        }
        storage->EndTransaction(true, false);
        // A document as opened from a file: no undo log rows left over from writing the plan.
        storage->ExecuteScript(QStringLiteral("DELETE FROM __UNDO_TABLE;"));
        engine->initialize(false);
        settle();
    }
    ~Document() {
        undoStack.clear();
        engine.reset();
        storage.reset();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// The times of a step, its undo and its redo, in ns.
struct StepTimes {
    double step = 0, undo = 0, redo = 0;
};

// Times step, then an undo and a redo of it, each followed by an untimed flush; checkStep runs
// untimed after the step's flush. Returns with the timing paused.
StepTimes timeStep(benchmark::State &state, Document &document, const std::function<void()> &step,
                   const std::function<void()> &checkStep) {
    StepTimes times;
    const std::function<void()> actions[] = {step, [&] { document.undoStack.undo(); },
                                             [&] { document.undoStack.redo(); }};
    double *const results[] = {&times.step, &times.undo, &times.redo};
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        actions[i]();
        *results[i] = double(timer.nsecsElapsed());
        state.PauseTiming();
        Document::settle();
        if (i == 0)
            checkStep();
        if (i < 2)
            state.ResumeTiming();
    }
    return times;
}

void BM_InsertTaskAtTheTop(benchmark::State &state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(count);
        state.ResumeTiming();
        const StepTimes times = timeStep(
            state, *document, [&] { document->engine->insertTask(1); }, [] {});
        if (document->undoStack.count() != 1 || document->engine->project()->GetTaskByNumber(1)->GetNumber() != 1 ||
            !document->engine->project()->GetTaskByNumber(count + 1))
            state.SkipWithError("the insertion is not one undo step over every task");
        state.counters["insert_ms"] = times.step / 1e6;
        state.counters["undo_ms"] = times.undo / 1e6;
        state.counters["redo_ms"] = times.redo / 1e6;
        state.counters["us_per_moved_task"] = times.step / count / 1000.0;
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertTaskAtTheTop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteTaskAtTheTop(benchmark::State &state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(count);
        state.ResumeTiming();
        bool closed = false;
        const StepTimes times = timeStep(
            state, *document, [&] { document->engine->deleteTasks({1}, false); },
            [&] {
                closed = document->engine->project()->GetTaskByNumber(count) == nullptr &&
                         document->engine->project()->GetTaskByNumber(1) != nullptr;
            });
        if (document->undoStack.count() != 1 || !closed || document->engine->project()->GetTaskByNumber(count))
            state.SkipWithError("the deletion is not one undo step that closes the gap");
        state.counters["delete_ms"] = times.step / 1e6;
        state.counters["undo_ms"] = times.undo / 1e6;
        state.counters["redo_ms"] = times.redo / 1e6;
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteTaskAtTheTop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteLinkedBranchThenUndo(benchmark::State &state) {
    const int branch = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(2 * branch, branch);
        const int linksBefore = int(document->engine->project()->GetTaskLinks().size());
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        document->engine->deleteTask(DBOID(2), true);
        const double deleteNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        Document::settle();
        const int tasksLeft = int(document->engine->project()->GetTasksList().size());
        state.ResumeTiming();

        timer.restart();
        document->undoStack.undo();
        const double undoNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        Document::settle();
        const bool restored = int(document->engine->project()->GetTaskLinks().size()) == linksBefore &&
                              int(document->engine->project()->GetTasksList().size()) == 2 * branch + 1;
        state.counters["delete_ms"] = deleteNs / 1e6;
        state.counters["undo_ms"] = undoNs / 1e6;
        state.counters["tasks_left"] = tasksLeft;
        state.counters["restored"] = restored ? 1 : 0;
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteLinkedBranchThenUndo)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteNestedBranchThenUndo(benchmark::State &state) {
    const int count = int(state.range(0));
    const int branch = count / 10;  // the subtasks of task 1
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(count, branch, true);
        state.ResumeTiming();
        // Task 1 and its subtree gone, the numbers after it closed up.
        const auto deleted = [&] {
            const IProject *project = document->engine->project();
            const int left = count - branch - 1;
            return int(project->GetTasksList().size()) == left + 1 && project->GetTaskByNumber(left) &&
                   !project->GetTaskByNumber(left + 1);
        };
        bool afterStep = false;
        const StepTimes times = timeStep(
            state, *document, [&] { document->engine->deleteTasks({1}, true); }, [&] { afterStep = deleted(); });
        if (document->undoStack.count() != 1 || !afterStep || !deleted())
            state.SkipWithError("the deletion is not one undo step that closes the gap");
        state.counters["deleted_tasks"] = branch + 1;
        state.counters["delete_ms"] = times.step / 1e6;
        state.counters["undo_ms"] = times.undo / 1e6;
        state.counters["redo_ms"] = times.redo / 1e6;
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteNestedBranchThenUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
