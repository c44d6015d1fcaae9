// Pasting 200 copied tasks (twenty summaries of nine subtasks each) at task number 1 of a plan of
// 2,000 and of 10,000 tasks: the records are read from their clipboard bytes, the tasks made and
// filled, the parents set again, and the project recalculated once. Undo runs untimed.

#include "SheetDocumentFixture.h"

#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/RecordPaste.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

using namespace kvt::test;

namespace {

CBaseDocument &plan(int tasks) { return sharedLargePlan(tasks); }

QByteArray copiedTasks() {
    QList<CTaskRecord> records;
    for (int i = 0; i < 200; ++i) {
        CTaskRecord r;
        r.id = 900000 + i;
        r.number = i + 1;
        r.parentId = i % 10 == 0 ? 1 : 900000 + i / 10 * 10;
        r.name = QStringLiteral("Copied %1").arg(i + 1);
        r.notes = QStringLiteral("Notes of a copied task");
        r.durationSeconds = (i % 5 + 1) * 8 * 3600;
        records << r;
    }
    return taskRecordsBytes(records);
}

void checkFirst(CBaseDocument &document, const QString &name) {
    if (document.GetProject()->GetTaskByNumber(1)->GetName() != name)
        throw std::runtime_error("unexpected first task");
}

void BM_PasteTwoHundredTasksAtTheTop(benchmark::State &state) {
    CBaseDocument &document = plan(int(state.range(0)));
    const QByteArray bytes = copiedTasks();
    for (auto _ : state) {
        const auto records = readTaskRecords(bytes);
        if (!records || pasteTaskRecords(document, *records, 1) != 200)
            throw std::runtime_error("paste failed");
        state.PauseTiming();
        checkFirst(document, QStringLiteral("Copied 1"));
        document.GetUndoStack()->undo();
        state.ResumeTiming();
    }
    checkFirst(document, QStringLiteral("Task 1"));
}
BENCHMARK(BM_PasteTwoHundredTasksAtTheTop)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n copied tasks (summaries of nine subtasks each) pasted at the top of a 10,000-task plan, and
// their undo, timed apart; the same for resources. Run at two counts to show how the time grows:
// the paste is one bulk edit (one storage transaction, one undo command replaying its whole log
// range). Tasks are written as whole rows, their durations' phases many to a statement; resources
// as whole rows too (calendar, week, seven days, resource, rate group, rate: twelve rows each),
// table by table many to a statement, and read back into the model once. The undo deletes a long
// run of rows the paste inserted table by table, one statement a table.
QList<CTaskRecord> manyTasks(int count) {
    QList<CTaskRecord> records;
    for (int i = 0; i < count; ++i) {
        CTaskRecord r;
        r.id = 900000 + i;
        r.number = i + 1;
        r.parentId = i % 10 == 0 ? 1 : 900000 + i / 10 * 10;
        r.name = QStringLiteral("Copied %1").arg(i + 1);
        r.durationSeconds = (i % 5 + 1) * 8 * 3600;
        records << r;
    }
    return records;
}

void BM_PasteTaskRecords(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    const QList<CTaskRecord> records = manyTasks(int(state.range(0)));
    for (auto _ : state) {
        if (pasteTaskRecords(document, records, 1) != records.size())
            throw std::runtime_error("paste failed");
        state.PauseTiming();
        document.GetUndoStack()->undo();
        state.ResumeTiming();
    }
    checkFirst(document, QStringLiteral("Task 1"));
}
BENCHMARK(BM_PasteTaskRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoTaskRecordsPaste(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    const QList<CTaskRecord> records = manyTasks(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (pasteTaskRecords(document, records, 1) != records.size())
            throw std::runtime_error("paste failed");
        state.ResumeTiming();
        document.GetUndoStack()->undo();
    }
    checkFirst(document, QStringLiteral("Task 1"));
}
BENCHMARK(BM_UndoTaskRecordsPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

QList<CResourceRecord> manyResources(int count) {
    QList<CResourceRecord> records;
    for (int i = 0; i < count; ++i) {
        CResourceRecord r;
        r.name = QStringLiteral("Copied resource %1").arg(i + 1);
        r.initials = QStringLiteral("C%1").arg(i + 1);
        records << r;
    }
    return records;
}

void BM_PasteResourceRecords(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    const QList<CResourceRecord> records = manyResources(int(state.range(0)));
    for (auto _ : state) {
        if (pasteResourceRecords(document, records, 1) != records.size())
            throw std::runtime_error("paste failed");
        state.PauseTiming();
        document.GetUndoStack()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteResourceRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoResourceRecordsPaste(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    const QList<CResourceRecord> records = manyResources(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (pasteResourceRecords(document, records, 1) != records.size())
            throw std::runtime_error("paste failed");
        state.ResumeTiming();
        document.GetUndoStack()->undo();
    }
}
BENCHMARK(BM_UndoResourceRecordsPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
