// SQL storage with the undo triggers on: bulk inserts in one logical transaction, and many small
// named transactions undone and redone.

#include "storage/ComObject.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"
#include "storage/SqlStorageTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<CSqlStorage> newDocument(QUndoStack *stack) {
    auto storage = CHeapComObject<CSqlStorage>::Create(stack);
    storage->Open(QString());
    return storage;
}

void insertTask(CSqlQuery &query, int number) {
    query.bindValue("n", number);
    query.bindValue("name", QStringLiteral("Task %1").arg(number));
    query.execute();
}

const QString kInsertTask = QStringLiteral(
    "INSERT INTO Tasks (Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES (1, :n, :name, 'false', 'false');");

// Rows inserted into Tasks in one named transaction (reference checks and undo triggers on).
void BM_InsertRowsInOneTransaction(benchmark::State &state) {
    const int rowCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QUndoStack stack;
        auto storage = newDocument(&stack);
        state.ResumeTiming();
        CSqlStorageTransaction transaction(storage.get(), QStringLiteral("Insert"));
        CSqlQueryPtr query = storage->GetQuery(kInsertTask);
        for (int i = 1; i <= rowCount; ++i)
            insertTask(*query, i);
        transaction.commit(false);
        state.PauseTiming();
        query.reset();
        stack.clear();
        storage.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_InsertRowsInOneTransaction)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Named one-row transactions, then undo of all of them and redo of all of them. Counters give the
// time per step in microseconds and the undo log's size after the redo.
void BM_NamedTransactionsUndoRedo(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QUndoStack stack;
        auto storage = newDocument(&stack);
        QElapsedTimer timer;
        timer.start();
        {
            CSqlQueryPtr query = storage->GetQuery(kInsertTask);
            for (int i = 1; i <= count; ++i) {
                CSqlStorageTransaction transaction(storage.get(), QStringLiteral("Add %1").arg(i));
                insertTask(*query, i);
                transaction.commit(false);
            }
        }
        const double commitUs = timer.nsecsElapsed() / 1000.0 / count;
        timer.restart();
        while (stack.canUndo())
            stack.undo();
        const double undoUs = timer.nsecsElapsed() / 1000.0 / count;
        timer.restart();
        while (stack.canRedo())
            stack.redo();
        const double redoUs = timer.nsecsElapsed() / 1000.0 / count;
        state.counters["commit_us"] = commitUs;
        state.counters["undo_us"] = undoUs;
        state.counters["redo_us"] = redoUs;
        state.counters["log_rows"] = SelectScalarValue(storage.get(), "SELECT COUNT(*) FROM __UNDO_TABLE;").toDouble();
        state.counters["log_kib"] =
            SelectScalarValue(storage.get(), "SELECT SUM(LENGTH(Sql)) FROM __UNDO_TABLE;").toDouble() / 1024.0;
        stack.clear();
    }
}
BENCHMARK(BM_NamedTransactionsUndoRedo)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
