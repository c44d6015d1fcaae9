// Chart and progress edits on large chains: percent work complete over 500 tasks of 3
// assignments with 20 chunks each, and a resize inside one 1,000-row chain. Each edit is undone
// outside the timing, so every iteration starts from the same document.

#include "ChainFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace kvt::test;

namespace {

// Writes tasks 2.. with `assignments` assignments each, every one a chain of `chunks` work rows of
// 4 hours with 4-hour gaps between them, in one script with explicit identifiers.
void buildDocument(ChainFixture &f, int tasks, int assignments, int chunks) {
    QString script;
    int assignment = 1000;
    qlonglong row = 1000;
    for (int r = 0; r < assignments; ++r)
        f.addResource();
    for (int t = 2; t < tasks + 2; ++t) {
        script += QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, "
                                 "Constraint_Date, Priority, Estimated_Flag, Milestone_Flag) VALUES (%1, 1, %2, 'T', 4, "
                                 "3, '2027-01-04T09:00:00', 500, 'false', 'false');"
                                 "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag) VALUES (%1, 'true');")
                      .arg(t)
                      .arg(t - 1);
        for (int a = 0; a < assignments; ++a, ++assignment) {
            const int resource = assignments == 1 ? 1 : 2 + a;
            script += QStringLiteral("INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) "
                                     "VALUES (%1, %2, %3, %3, 100);")
                          .arg(assignment)
                          .arg(t)
                          .arg(resource);
            QString previous = QStringLiteral("NULL");
            for (int c = 0; c < 2 * chunks - 1; ++c, ++row) {
                const int type = c % 2 ? 3 : 2;
                script += QStringLiteral("INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, "
                                         "Load_Units, Previous_ID) VALUES (%1, %2, %3, 14400, 14400, 2, %4);")
                              .arg(row)
                              .arg(assignment)
                              .arg(type)
                              .arg(previous);
                previous = QString::number(row);
            }
        }
    }
    f.storage->BeginTransaction(QString());
    f.sql(script);
    f.storage->EndTransaction(true, false);
}

void undoAll(ChainFixture &f) {
    while (f.undoStack.canUndo())
        f.undoStack.undo();
    f.settle();
}

// Percent work complete of 500 tasks x 3 assignments x 20 chunks, as one list edit.
void BM_PercentWorkCompleteOf500Tasks(benchmark::State &state) {
    ChainFixture f;
    buildDocument(f, 500, 3, 20);
    f.start();
    std::set<int> numbers;
    for (int n = 1; n <= 500; ++n)
        numbers.insert(n);
    for (auto _ : state) {
        f.engine->editTasksPercentWorkComplete(numbers, 50);
        f.settle();
        state.PauseTiming();
        undoAll(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PercentWorkCompleteOf500Tasks)->Unit(benchmark::kMillisecond)->Iterations(1);

// One task's percent work complete in that document (3 assignments x 20 chunks).
void BM_PercentWorkCompleteOfOneTask(benchmark::State &state) {
    ChainFixture f;
    buildDocument(f, 500, 3, 20);
    f.start();
    double percent = 10;
    for (auto _ : state) {
        f.engine->editTaskPercentWorkComplete(DBOID(250), percent);
        f.settle();
        percent = percent > 80 ? 10 : percent + 7;
    }
}
BENCHMARK(BM_PercentWorkCompleteOfOneTask)->Unit(benchmark::kMillisecond)->Iterations(20);

// A gap cut into the middle of a 1,000-row chain (walks every row, then defragments).
void BM_ResizeInsideThousandRowChain(benchmark::State &state) {
    ChainFixture f;
    buildDocument(f, 1, 1, 500);  // 500 work rows and 499 gaps
    f.start();
    const TimePhases &phases = f.assignment(1000)->GetTimePhases();
    const QDateTime from = phases[500]->start.addSecs(3600);
    const QDateTime to = phases[500]->start.addSecs(7200);
    for (auto _ : state) {
        f.engine->resizeTask(DBOID(2), from, to, QDateTime(), ETimePhaseType::Gap);
        f.settle();
        state.PauseTiming();
        undoAll(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeInsideThousandRowChain)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

