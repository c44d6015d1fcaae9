// The task sheet model and its proxy on generated plans saved as .kvt and opened again.

#include "SheetDocumentFixture.h"

#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <map>

using namespace kvt::test;

namespace {

CBaseDocument &plan(int tasks) { return sharedLargePlan(tasks); }

// A task sheet model with its proxy over a document, as a sheet sets them up.
struct Sheet {
    explicit Sheet(CBaseDocument &document) : model(nullptr, &document) {
        model.initCustomColumns();
        proxy.setDocument(&document);
        proxy.setSourceModel(&model);
    }
    CTaskSheetModel model;
    CTaskSheetProxyModel proxy;
};

const int kRoles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole, Qt::ToolTipRole, Qt::FontRole,
                      Qt::TextAlignmentRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::UserRole + 1,
                      Qt::UserRole + 2};

void BM_AllRolesOf2000x10Cells(benchmark::State &state) {
    CBaseDocument &document = plan(2000);
    Sheet sheet(document);
    for (auto _ : state) {
        for (int row = 0; row < 2000; ++row)
            for (int column = 0; column < 10; ++column) {
                const QModelIndex index = sheet.model.index(row, column);
                for (int role : kRoles)
                    benchmark::DoNotOptimize(sheet.model.data(index, role));
            }
    }
    state.SetItemsProcessed(state.iterations() * 2000 * 10);
}
BENCHMARK(BM_AllRolesOf2000x10Cells)->Unit(benchmark::kMillisecond);

// Milestones, then all tasks again: two filter steps over 10,000 tasks, each re-filtering the proxy.
void BM_Filter10000Tasks(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    Sheet sheet(document);
    CTaskSheetProxyModel &proxy = sheet.proxy;
    for (auto _ : state) {
        proxy.execute(CTaskSheetProxyModel::filterCommandId(5), QVariant());
        proxy.execute(CTaskSheetProxyModel::filterCommandId(0), QVariant());
    }
    state.counters["shown"] = proxy.rowCount();
    document.GetUndoStack()->clear();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Filter10000Tasks)->Unit(benchmark::kMillisecond);

// Grouping 10,500 rows by Duration and back to no group.
void BM_GroupByDuration10000(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    Sheet sheet(document);
    CTaskSheetProxyModel &proxy = sheet.proxy;
    for (auto _ : state) {
        proxy.execute(CTaskSheetProxyModel::groupCommandId(CTaskSheetProxyModel::GroupDuration), QVariant());
        proxy.execute(CTaskSheetProxyModel::groupCommandId(CTaskSheetProxyModel::GroupNone), QVariant());
    }
    document.GetUndoStack()->clear();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GroupByDuration10000)->Unit(benchmark::kMillisecond);

// A new sheet over a 10,000-task document: model, tables, rows, proxy and the first page of
// cells (40 rows of the Entry columns).
void BM_FirstLoadOf10000TaskSheet(benchmark::State &state) {
    CBaseDocument &document = plan(10000);
    for (auto _ : state) {
        Sheet sheet(document);
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 8; ++column)
                benchmark::DoNotOptimize(sheet.proxy.data(sheet.proxy.index(row, column)));
        benchmark::DoNotOptimize(sheet.proxy.rowCount());
    }
}
BENCHMARK(BM_FirstLoadOf10000TaskSheet)->Unit(benchmark::kMillisecond);

}  // namespace
