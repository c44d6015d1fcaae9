// Document benchmarks: save and reopen a 50 MB document (10,000 tasks with 5,000-character notes
// and 9,999 links); the consistency check of a 10,000-task document; the check of the database
// image that every open makes, against the whole open, at 10,000 and 100,000 tasks.

#include "engine/Document.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<CDocument> newDocument() {
    QStandardPaths::setTestModeEnabled(true);  // the settings defaults go to a test location
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    return document;
}

// A saved document of `tasks` tasks in a chain, each with notes of noteLength characters.
QString savedPlan(const QTemporaryDir &dir, int tasks, int noteLength) {
    auto document = newDocument();
    document->Open(QString());
    ISqlStorage *storage = document->GetStorage();
    storage->ExecuteScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Estimated_Flag, Milestone_Flag) "
        "SELECT i, 1, i - 1, 'Task ' || i, substr(printf('%.*c', %2, 'x'), 1, %2), 'false', 'false' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) "
        "SELECT i - 1, i, i + 1, 1, 0 FROM n WHERE i < %1;")
                                  .arg(tasks + 1)
                                  .arg(noteLength));
    const QString path = dir.filePath(QStringLiteral("plan.kvt"));
    document->Save(path);
    return path;
}

void BM_SaveDocument50MB(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = savedPlan(dir, 10000, 5000);
    auto document = newDocument();
    document->Open(path);
    const QString target = dir.filePath(QStringLiteral("copy.kvt"));
    for (auto _ : state)
        document->Save(target);
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(BM_SaveDocument50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenDocument50MB(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = savedPlan(dir, 10000, 5000);
    for (auto _ : state) {
        auto document = newDocument();
        document->Open(path);
        benchmark::DoNotOptimize(document.get());
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_OpenDocument50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckConsistency10kTasks(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = savedPlan(dir, 10000, 0);
    auto document = newDocument();
    document->Open(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(document->CheckConsistency());
}
BENCHMARK(BM_CheckConsistency10kTasks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole open of a document of state.range(0) tasks in a chain: storage, image check, model.
void BM_OpenDocument(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = savedPlan(dir, int(state.range(0)), 20);
    for (auto _ : state) {
        auto document = newDocument();
        document->Open(path);
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(BM_OpenDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check alone, on the same image: "integrity" is the part of the open above that refuses
// damaged files; "quick", SQLite's lighter check that leaves out the indexes, is for comparison.
void BM_OpenTimeImageCheck(benchmark::State &state, const char *pragma) {
    QTemporaryDir dir;
    const QString path = savedPlan(dir, int(state.range(0)), 20);
    auto document = newDocument();
    document->Open(path);
    for (auto _ : state)
        document->GetStorage()->ExecuteScript(QString::fromLatin1(pragma));
}
BENCHMARK_CAPTURE(BM_OpenTimeImageCheck, integrity, "PRAGMA integrity_check(1);")
    ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenTimeImageCheck, quick, "PRAGMA quick_check(1);")
    ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
