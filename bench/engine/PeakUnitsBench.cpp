// Peak units of one resource with 2,000 assignments of 5 working phases each (10,000 spans,
// staggered an hour apart so that 40 phases overlap at the peak), read through the engine.

#include "SqlTestSupport.h"

#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Times how long the schedule engine takes to find the peak units of one resource. Plain SQL fills
// a document, the engine loads it, and the phases of each assignment are then replaced in memory
// by a staggered pattern with a known overlap. The rows have to be stored before the engine is
// initialized, because the phases are reached through its project. The timed loop repeats a single
// query on that finished document.
constexpr int kAssignments = 2000;
constexpr int kPhases = 5;

// The engine gets a raw pointer to the storage. Members are destroyed in reverse order, so
// declaring the storage first keeps it alive until the engine has been released.
struct PeakDocument {
    std::shared_ptr<CSqlStorage> storage = kvt::test::newDocument();
    std::shared_ptr<CScheduleEngine> engine;

    PeakDocument() {
        storage->BeginTransaction();
        storage->ExecuteScript(QStringLiteral(
            "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Resource_Accrue_Type, "
            "Max_Units, Calendar_ID) VALUES (2, 1, 'Crew', 1, 3, 100, 1);"
            "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (2, 2, 'A', 'true');"));
        CSqlQueryPtr task = storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
            "VALUES (:id, 1, :number, 'T', 'false', 'false');"));
        CSqlQueryPtr attributes = storage->GetQuery(QStringLiteral(
            "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES (:id, 'true', 'false');"));
        CSqlQueryPtr assignment = storage->GetQuery(QStringLiteral(
            "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (:id, :id, 2, 2, 50);"));
        // One day of work each, so that no task is a milestone.
        CSqlQueryPtr phase = storage->GetQuery(QStringLiteral(
            "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag, "
            "Previous_ID) VALUES (:id, :id, 2, 28800, 14400, 2, 'false', NULL);"));
        for (int i = 0; i < kAssignments; ++i) {
            // One id serves the task, its attributes, its assignment and its phase. The ids run
            // from 10 to 2009, and the second loop finds the assignments by the same 10 + i.
            const int id = 10 + i;
            task->bindValue(QStringLiteral(":id"), id);
            task->bindValue(QStringLiteral(":number"), i + 1);
            task->execute();
            attributes->bindValue(QStringLiteral(":id"), id);
            attributes->execute();
            assignment->bindValue(QStringLiteral(":id"), id);
            assignment->execute();
            phase->bindValue(QStringLiteral(":id"), id);
            phase->execute();
        }
        storage->EndTransaction(true, false);
        engine = CHeapComObject<CScheduleEngine>::Create(nullptr, storage.get(), nullptr);
        engine->initialize(false);

        // Assignment i works 5 phases of 8 hours with 16-hour breaks, starting i hours after the first.
        const QDateTime origin(QDate(2027, 1, 4), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kAssignments; ++i) {
            TimePhases &phases = engine->project()->GetAssignment(DBOID(10 + i))->GetTimePhases();
            // Drops the loaded phase from memory only; its Time_Phased row stays.
            phases.clear();
            for (int p = 0; p < kPhases; ++p) {
                auto phase = std::make_shared<TimePhase>();
                phase->timeType = ETimePhaseType::RemainingWork;
                // With i = 3 and p = 2 the offset is 51 hours: 6 January, 03:00 to 11:00. At hour
                // 1000 each p has eight assignments at work, 993 - 24p to 1000 - 24p, which gives
                // 5 x 8 = 40 phases.
                phase->start = origin.addSecs(3600LL * (i + 24 * p));
                phase->finish = phase->start.addSecs(8 * 3600);
                phases.push_back(phase);
            }
        }
    }
};

void BM_PeakUnits2000Assignments(benchmark::State &state) {
    // Static, because the library may call this function repeatedly while it settles the iteration
    // count, and the document should be built once.
    static PeakDocument document;
    double peak = 0;
    for (auto _ : state) {
        peak = document.engine->getResourcePeakUnits(DBOID(2));
        benchmark::DoNotOptimize(peak);
    }
    state.counters["peak"] = peak;
    state.counters["spans"] = kAssignments * kPhases;
}
BENCHMARK(BM_PeakUnits2000Assignments)->Unit(benchmark::kMillisecond);

}  // namespace

