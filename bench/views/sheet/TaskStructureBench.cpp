// Deleting the first task of a large plan through the task sheet's Delete, and undoing it. The
// renumbering of every later task is one undo command, so both stay far below a second.

#include "SheetDocumentFixture.h"

#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/task/TaskRowEdits.h"
#include "views/sheet/task/TaskSheetRows.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

using namespace kvt::test;

namespace {

CBaseDocument &plan(int tasks) { return sharedLargePlan(tasks); }

// The task sheet model and proxy as a sheet's rows.
class CSheetRows : public ITaskSheetRows {
public:
    explicit CSheetRows(CBaseDocument &document) : m_document(document), m_model(nullptr, &document) {
        m_model.initCustomColumns();
        m_proxy.setDocument(&document);
        m_proxy.setSourceModel(&m_model);
    }
    IDocument *rowsDocument() override { return &m_document; }
    QAbstractItemModel *rowsSourceModel() override { return &m_model; }
    int shownRowCount() override { return m_proxy.rowCount(); }
    int sourceRowOfModelRow(int row) override { return m_proxy.proxyToSourceRow(row); }
    int sourceRowOfIndex(const QModelIndex &index) override { return m_proxy.mapToSource(index).row(); }
    int modelRowOfTaskId(const DBOID &id) override {
        return m_proxy.sourceToProxyRow(m_document.GetProject()->GetTask(id)->GetNumber());
    }
    void deselectTaskNumber(int) override {}
    void shownRowsMoved() override { m_proxy.invalidate(); }
    void rehideSummaryRow() override {}
    QModelIndex cell(int row) { return m_proxy.index(row, 1); }

private:
    CBaseDocument &m_document;
    CTaskSheetModel m_model;
    CTaskSheetProxyModel m_proxy;
};

void checkFirst(CBaseDocument &document, const char *name) {
    if (document.GetProject()->GetTaskByNumber(1)->GetName() != QLatin1String(name))
        throw std::runtime_error("unexpected first task");
}

void BM_DeleteFirstTask(benchmark::State &state) {
    CBaseDocument &document = plan(int(state.range(0)));
    CSheetRows rows(document);
    for (auto _ : state) {
        deleteTaskRows(rows, {rows.cell(1)});
        state.PauseTiming();
        checkFirst(document, "Task 2");
        document.GetUndoStack()->undo();
        state.ResumeTiming();
    }
    checkFirst(document, "Task 1");
}
BENCHMARK(BM_DeleteFirstTask)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteFirstTask(benchmark::State &state) {
    CBaseDocument &document = plan(int(state.range(0)));
    CSheetRows rows(document);
    for (auto _ : state) {
        state.PauseTiming();
        deleteTaskRows(rows, {rows.cell(1)});
        state.ResumeTiming();
        document.GetUndoStack()->undo();
    }
    checkFirst(document, "Task 1");
}
BENCHMARK(BM_UndoDeleteFirstTask)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
