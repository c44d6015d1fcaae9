// Task name edits and their undos on a new document of 5,000 tasks: 10,000 edits (two per task)
// pushed on the undo stack, then 10,000 undos. Reports the time per edit and per undo and the heap
// the undo stack holds after the edits (bytes per step).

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

#include <malloc.h>

namespace {

constexpr int kTasks = 5000;
constexpr int kEdits = 10000;

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_TaskNameEditsThenUndos(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        CKvtUndoStack undoStack;
        auto storage = CHeapComObject<CSqlStorage>::Create(&undoStack);
        storage->Open(QString());
        auto engine = CHeapComObject<CScheduleEngine>::Create(nullptr, storage.get(), &undoStack);
        engine->initialize(false);
        storage->BeginTransaction();
        CSqlQueryPtr insert = storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
            "VALUES (:id, 1, :id, :name, 'true', 'false');"));
        CTasksContainer &tasks = engine->project()->tasks();
        for (int id = 2; id < kTasks + 2; ++id) {
            insert->bindValue("id", id);
            insert->bindValue("name", QStringLiteral("Task %1").arg(id));
            insert->execute();
            TaskRecord record;
            record.id = DBOID(id);
            record.number = id;
            record.name = QStringLiteral("Task %1").arg(id);
            tasks.add(new CTask(&tasks, engine.get(), record));
        }
        storage->EndTransaction(true, false);
        insert.reset();  // no query may outlive its storage
        const size_t heapBefore = heapInUse();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kEdits; ++i)
            engine->editTaskName(DBOID(2 + i % kTasks), QStringLiteral("Edited %1").arg(i));
        const double editNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        const size_t heapAfter = heapInUse();
        QCoreApplication::processEvents();  // the one flush of the batch
        state.ResumeTiming();

        timer.restart();
        for (int i = 0; i < kEdits; ++i)
            undoStack.undo();
        const double undoNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        QCoreApplication::processEvents();
        state.counters["us_per_edit"] = editNs / kEdits / 1000.0;
        state.counters["us_per_undo"] = undoNs / kEdits / 1000.0;
        state.counters["stack_bytes_per_step"] = double(heapAfter - heapBefore) / kEdits;
        state.counters["stack_MiB"] = double(heapAfter - heapBefore) / (1024.0 * 1024.0);
        undoStack.clear();  // the document's order: the commands refer to the engine
        engine.reset();
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TaskNameEditsThenUndos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

