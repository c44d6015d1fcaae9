// Adding and deleting tasks in large projects:
// - a task inserted at the top of a project of N tasks (every task moves up by one number), and
//   the undo of that insertion, for N = 1,000, 2,000 and 5,000: the time per moved task stays
//   flat when renumbering is linear;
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

#include <memory>

namespace {

// A new document with tasks numbered 1 to count at the top level, and its engine wired as a
// document wires it.
struct Document {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage;
    std::shared_ptr<CScheduleEngine> engine;

    explicit Document(int count) {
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
                "VALUES (:id, 1, :number, '', 'true', 'false');"));
            CSqlQueryPtr attributes = storage->GetQuery(QStringLiteral(
                "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:id, 'true', 'false');"));
            CSqlQueryPtr assignment = storage->GetQuery(QStringLiteral(
                "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (:id, 1, 1, 100);"));
            for (int number = 1; number <= count; ++number) {
                for (const CSqlQueryPtr &query : {task, attributes, assignment}) {
                    query->bindValue("id", number + 1);
                    query->bindValue("number", number);
                    query->execute();
                }
            }
        }
        storage->EndTransaction(true, false);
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

void BM_InsertTaskAtTheTop(benchmark::State &state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(count);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        document->engine->insertTask(1);
        const double insertNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        Document::settle();
        state.ResumeTiming();

        timer.restart();
        document->undoStack.setIndex(0);
        const double undoNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        Document::settle();
        state.counters["insert_ms"] = insertNs / 1e6;
        state.counters["undo_ms"] = undoNs / 1e6;
        state.counters["us_per_moved_task"] = insertNs / count / 1000.0;
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertTaskAtTheTop)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
