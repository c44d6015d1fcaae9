// Inserting 1,000 and 10,000 tasks at number 1 of a 10,000-task plan with undo and redo; the
// write-back of 1,000 external tasks into 5 files; the refresh of 10,000 inserted tasks.

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "importlib/ProjectImport.h"
#include "importlib/ProjectImportLibrary.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "storage/ComObject.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>

namespace {

// Seconds of processor time this thread has used: the figure that a loaded machine does not blur.
double threadCpuSeconds() {
    timespec now{};
    // Counts the calling thread only; work done on other threads does not show. A single reading
    // means little, so callers subtract two.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A plan of count flat tasks, two a day long, chained in pairs.
QString writePlan(const QTemporaryDir &dir, const QString &name, int count) {
    const QString path = dir.filePath(name);
    CSqlStorage storage(nullptr);
    storage.Open(QString());
    QString sql = QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES ");
    // Builds one INSERT for all rows, with a comma before each row but the first. For i = 2 it
    // appends ",(3, 1, 2, 'Task 2', 'false', 'false')": ids start at 2 and numbers at 1, and every
    // row has parent 1.
    for (int i = 1; i <= count; ++i)
        sql += QStringLiteral("%1(%2, 1, %3, 'Task %3', 'false', 'false')").arg(i > 1 ? QStringLiteral(",") : QString()).arg(i + 1).arg(i);
    storage.ExecuteScript(sql + QLatin1Char(';'));
    storage.Save(path);
    return path;
}

std::shared_ptr<CDocument> openDocument(const QString &path) {
    auto document = CHeapComObject<CDocument>::Create(nullptr);
    document->Initialize();
    document->Open(path);
    // Handles events still queued after opening, so that they do not run later inside a timed
    // section.
    QCoreApplication::processEvents();
    return document;
}

// The benchmark's own time covers the insert and the events it leaves behind. Undo and redo run
// while that clock is paused and are reported as separate counters, in wall-clock and in processor
// seconds.
void BM_InsertProject(benchmark::State &state) {
    registerProjectImportLibrary();
    QTemporaryDir dir;
    const QString host = writePlan(dir, QStringLiteral("host.kvt"), 10000);
    const QString source = writePlan(dir, QStringLiteral("source.kvt"), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration opens the host file afresh, so the insert starts from the same 10,000
        // tasks.
        auto document = openDocument(host);
        state.ResumeTiming();
        document->GetScheduleEngine()->InsertProject(source, 1);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        double cpu = threadCpuSeconds();
        document->GetUndoStack()->undo();
        QCoreApplication::processEvents();
        // restart() returns the milliseconds since the start and begins the redo measurement in
        // the same call.
        state.counters["undo_s"] = timer.restart() / 1000.0;
        // exchange() hands back the old reading and stores a new one as the start for redo. If cpu
        // was 2.0 and the thread is now at 2.5, the counter shows 0.5 and cpu becomes 2.5.
        state.counters["undo_cpu_s"] = threadCpuSeconds() - std::exchange(cpu, threadCpuSeconds());
        document->GetUndoStack()->redo();
        QCoreApplication::processEvents();
        state.counters["redo_s"] = timer.elapsed() / 1000.0;
        state.counters["redo_cpu_s"] = threadCpuSeconds() - cpu;
        // Released before timing resumes, so that tearing down the document is not counted.
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertProject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteBack(benchmark::State &state) {
    registerProjectImportLibrary();
    QTemporaryDir dir;
    const QString host = writePlan(dir, QStringLiteral("host.kvt"), 10);
    std::vector<QString> sources;
    for (int i = 0; i < 5; ++i)
        sources.push_back(writePlan(dir, QStringLiteral("source%1.kvt").arg(i), 200));
    auto document = openDocument(host);
    for (const QString &source : sources)
        document->GetScheduleEngine()->InsertProject(source, 1);
    // The round number goes into each name, so names would still differ from the previous round if
    // more iterations were run.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every copied task gets a new name, so that every file is written.
        ++round;
        for (ITask *task : document->GetProject()->GetTasksList()) {
            // The host's own ten tasks are not external and keep their names, as do the external
            // tasks that carry the project summary's id.
            if (task->IsExternal() && task->GetExternalID() != CTask::ProjectSummaryTaskID)
                document->GetScheduleEngine()->editTaskName(task->GetID(), QStringLiteral("Round %1 %2").arg(round).arg(task->GetNumber()));
        }
        state.ResumeTiming();
        document->GetScheduleEngine()->updateExternalTasks(host);
    }
}
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond)->Iterations(1);

// Times a refresh of a plan that was loaded with its inserted tasks already in it. The insert and
// the save happen first and are not timed.
void BM_Refresh(benchmark::State &state) {
    registerProjectImportLibrary();
    QTemporaryDir dir;
    const QString host = writePlan(dir, QStringLiteral("host.kvt"), 10);
    const QString source = writePlan(dir, QStringLiteral("source.kvt"), 10000);
    {
        // The block ends the first document's life before the same host file is opened again
        // below.
        auto document = openDocument(host);
        document->GetScheduleEngine()->InsertProject(source, 1);
        document->Save(host);
    }
    auto document = openDocument(host);
    for (auto _ : state) {
        document->GetScheduleEngine()->refreshInsertedProjects();
    }
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
