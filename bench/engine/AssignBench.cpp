// Assigning 5 work resources to each of 1,000 effort-driven (fixed duration) tasks of 16 h, then
// undoing every step. Each assignment after the first of a task inserts a row with its work
// chunk, reschedules the project and shares the task's work among its resources again. Reports
// the time per assignment and per undo step.

#include "TaskEditFixture.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 1000;
constexpr int kResources = 5;  // resources 2, 3, 4, 6 and 7 (5 is material)

void BM_AssignFiveResourcesThenUndoAll(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        kvt::test::TaskEditFixture f;
        f.storage->ExecuteScript(QStringLiteral(R"SQL(
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (24, 1, 'Dan'), (25, 1, 'Eve');
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID)
  VALUES (6, 5, 'Dan', 1, 24), (7, 6, 'Eve', 1, 25);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (6, 6, 'A', 'true'), (7, 7, 'A', 'true');
)SQL"));
        f.storage->BeginTransaction();
        for (int id = 2; id < kTasks + 2; ++id)
            f.addTask(id, ETaskType::FixedDurationEffortDriven, 16);
        f.storage->EndTransaction(true, false);
        f.start();
        const int resources[kResources] = {2, 3, 4, 6, 7};
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (int id = 2; id < kTasks + 2; ++id)
            for (int resource : resources)
                f.engine->assignResourceWithUnits(DBOID(id), DBOID(resource), QString(), 100.0, true);
        f.settle();
        const double assignNs = double(timer.nsecsElapsed());
        const int steps = f.undoStack.count();

        timer.restart();
        while (f.undoStack.canUndo())
            f.undoStack.undo();
        f.settle();
        const double undoNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        if (f.count(QStringLiteral("SELECT count(*) FROM Assignments")) != kTasks + 1)
            state.SkipWithError("undo did not restore the placeholder assignments");
        state.counters["assign_ms"] = assignNs / 1e6;
        state.counters["per_assignment_us"] = assignNs / 1e3 / (kTasks * kResources);
        state.counters["undo_ms"] = undoNs / 1e6;
        state.counters["per_undo_step_us"] = undoNs / 1e3 / steps;
        state.counters["undo_steps"] = steps;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignFiveResourcesThenUndoAll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

