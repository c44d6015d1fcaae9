// The resource sheet's row edits on a generated plan of 2,000 resources saved as .kvt and opened
// again.

#include "ResourcePlan.h"

#include "model/IProject.h"
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/ResourceSheetProxyModel.h"
#include "views/sheet/resource/ResourceRowEdits.h"

#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {

// Deletes resource 1 of 2,000 through the sheet's proxy; the undo that restores the plan for the
// next turn is not timed.
void BM_DeleteFirstOf2000Resources(benchmark::State &state) {
    QTemporaryDir dir;
    auto document = sheetDocumentFromSql(dir.filePath(QStringLiteral("resources.kvt")), manyResourcesSql(2000));
    CResourceSheetModel model(nullptr, document.get());
    model.initCustomColumns();
    CResourceSheetProxyModel proxy;
    proxy.setDocument(document.get());
    proxy.setSourceModel(&model);
    for (auto _ : state) {
        deleteResourceRows(document.get(), &proxy, {0});
        state.PauseTiming();
        if (document->GetProject()->GetLastResourceNumber() != 1999)
            state.SkipWithError("the resources were not renumbered");
        document->GetUndoStack()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstOf2000Resources)->Unit(benchmark::kMillisecond);

}  // namespace
