// Loading a large document into the object model, and reading 1,000 changed rows back after a
// storage undo. Sizes: 10,000 tasks, 20,000 links, 5,000 resources (one rate group and rate
// each, a calendar each with its standard week taken from the base calendar), 20,000 assignments and 200,000 time phases (chains of 10 per assignment).

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/KvtUndoStack.h"
#include "storage/SqlStorage.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

// Heap bytes in use, in KiB (resident memory does not shrink when a previous iteration frees).
double heapInUseKiB() { return double(mallinfo2().uordblks) / 1024.0; }

const char *kDocumentScript = R"SQL(
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10001)
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, Priority, Estimated_Flag,
                   Milestone_Flag, Duration_Display_Type, Task_Accrue_Type, Fixed_Cost)
SELECT i, 1, i - 1, 'Task ' || i, 4, 2, 500, 'false', 'false', 7, 3, 0.0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag)
SELECT i, 2 + (i - 1) % 9990, 2 + (i - 1) % 9990 + 1 + (i - 1) / 9990, 1, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 5001)
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) SELECT 100 + i, 1, 'Resource ' || i FROM n;
INSERT INTO Work_Weeks (ID, Calendar_ID) SELECT ID, ID FROM Calendars WHERE ID > 100;
WITH RECURSIVE d(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM d WHERE k < 7)
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) SELECT w.ID, 1, d.k FROM Work_Weeks w, d WHERE w.ID > 100;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 5001)
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Resource_Accrue_Type, Max_Units, Calendar_ID)
SELECT i, i - 1, 'Resource ' || i, 1, 3, 100, 100 + i FROM n;
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag)
SELECT ID, ID, 'A', 'true' FROM Resources WHERE ID > 1;
INSERT INTO Resource_Rates (Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period)
SELECT ID, 1, 50, 75, 0, 2 FROM Resource_Rate_Groups WHERE ID > 1;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units, Request_Demand, Overtime_Work, Assignment_Notes)
SELECT i + 1, 2 + (i - 1) % 10000, 2 + ((i - 1) / 10000 + (i - 1)) % 5000, 2 + ((i - 1) / 10000 + (i - 1)) % 5000,
       100, 0, 0, '' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999)
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag, Previous_ID)
SELECT i + 1, 2 + i / 10, 2, 28800, 28800, 1, 'false', CASE WHEN i % 10 = 0 THEN NULL ELSE i END FROM n;
)SQL";

struct LargeDocument {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage = CHeapComObject<CSqlStorage>::Create(&undoStack);

    LargeDocument() {
        storage->Open(QString());
        storage->ExecuteScript(QString::fromLatin1(kDocumentScript));
    }
    static LargeDocument &instance() {
        static LargeDocument document;
        return document;
    }
};

void BM_LoadModel(benchmark::State &state) {
    LargeDocument &document = LargeDocument::instance();
    double before = 0, after = 0;
    CProject *project = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        before = heapInUseKiB();
        state.ResumeTiming();
        auto engine = CHeapComObject<CScheduleEngine>::Create(nullptr, document.storage.get(), nullptr);
        engine->initialize(false);
        state.PauseTiming();
        after = heapInUseKiB();
        project = engine->project();
        state.counters["tasks"] = double(project->GetTasksList().size());
        state.counters["links"] = double(project->GetTaskLinks().size());
        state.counters["resources"] = double(project->GetResourcesList().size());
        state.counters["assignments"] = double(project->GetAssignmentsList().size());
        state.counters["model_MiB"] = (after - before) / 1024.0;
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// One named transaction of 1,000 changed rows, undone and redone; each half reads the rows back.
void BM_ReloadAfterUndo(benchmark::State &state) {
    LargeDocument &document = LargeDocument::instance();
    auto engine = CHeapComObject<CScheduleEngine>::Create(nullptr, document.storage.get(), &document.undoStack);
    QObject::connect(document.storage.get(), &CSqlStorage::OnStorageModified, engine.get(),
                     &CScheduleEngine::onDatabaseModified);
    engine->initialize(false);
    document.storage->BeginTransaction(QStringLiteral("Bulk edit"));
    document.storage->ExecuteScript(QStringLiteral(
        "UPDATE Tasks_Linkage SET Lag = Lag + 60 WHERE ID <= 500;"
        "UPDATE Tasks SET Task_Name = Task_Name || '*' WHERE ID BETWEEN 2 AND 251;"
        "UPDATE Assignments SET Units = 50 WHERE ID BETWEEN 2 AND 251;"));
    document.storage->EndTransaction(true, true);
    for (auto _ : state) {
        document.undoStack.undo();
        document.undoStack.redo();
    }
    state.counters["rows"] = 1000;
    state.SetLabel("one undo plus one redo per iteration");
    QObject::disconnect(document.storage.get(), nullptr, engine.get(), nullptr);
}
BENCHMARK(BM_ReloadAfterUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same undo and redo with no engine listening: the storage's own share of the time above.
void BM_UndoRedoStorageOnly(benchmark::State &state) {
    LargeDocument &document = LargeDocument::instance();
    for (auto _ : state) {
        document.undoStack.undo();
        document.undoStack.redo();
    }
    state.counters["rows"] = 1000;
}
BENCHMARK(BM_UndoRedoStorageOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
