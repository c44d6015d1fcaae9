// What one repaint of a task sheet's custom columns costs: 50 visible rows, 5 formula columns in
// indicator display, 4 conditions each, the last one holding (so every condition is evaluated):
// 250 formula evaluations and 1,000 condition evaluations. Also the 1,000 condition evaluations
// alone, without images.

#include "FieldFakes.h"

#include "engine/Document.h"
#include "fields/UserColumnTaskDataHandler.h"
#include "storage/ComObject.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kvt::test;

namespace {

constexpr int kRows = 50;

struct Repaint {
    std::shared_ptr<CDocument> document;
    std::vector<std::unique_ptr<CFieldTask>> tasks;
    std::vector<CustomFieldSettings> columns;

    Repaint() {
        document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        document->Open(QString());
        for (int i = 0; i < kRows; ++i) {
            auto task = std::make_unique<CFieldTask>();
            task->name = QStringLiteral("Task number %1").arg(i);
            task->duration = Duration(3600LL * (i % 40 + 1));
            task->cost = 100.0 * (i % 37);
            task->priority = 100 + i;
            task->milestone = i % 7 == 0;
            tasks.push_back(std::move(task));
        }
        const char *const formulas[] = {"[Duration] / 3600", "[Cost] * 1.2", "[Name].length", "[Priority] + 1",
                                        "IIf([Milestone], 'milestone', 'task')"};
        for (const char *formula : formulas) {
            CustomFieldSettings settings;
            settings.valueKind = CustomValueFormula;
            settings.displayKind = CustomDisplayIndicators;
            settings.resetAttributes();
            settings.setFormulaText(QString::fromLatin1(formula));
            // Three conditions that never hold for these values, then one that always does.
            settings.indicators->conditions = {{IndicatorEqual, "'never'", 4},
                                               {IndicatorContains, "'#'", 12},
                                               {IndicatorLess, "''", 17},
                                               {IndicatorNotEqual, "[Name] + '!'", 0}};
            columns.push_back(std::move(settings));
        }
    }
};

void BM_RepaintIndicatorColumns(benchmark::State &state) {
    Repaint repaint;  // gone before the application object
    int images = 0;
    for (auto _ : state) {
        images = 0;
        for (const auto &task : repaint.tasks)
            for (std::size_t column = 0; column < repaint.columns.size(); ++column) {
                CUserColumnTaskDataHandler handler(repaint.document.get(), task.get());
                const QVariant image = handler.value(&repaint.columns[column], 0x5000 + int(column), Qt::DecorationRole);
                images += image.isValid();
            }
    }
    if (images != kRows * 5)
        state.SkipWithError("a cell showed no image");
    state.counters["cells"] = kRows * 5;
}
BENCHMARK(BM_RepaintIndicatorColumns)->Unit(benchmark::kMillisecond);

void BM_Conditions1000(benchmark::State &state) {
    Repaint repaint;  // gone before the application object
    for (auto _ : state)
        for (const auto &task : repaint.tasks)
            for (const CustomFieldSettings &column : repaint.columns) {
                CUserColumnTaskDataHandler handler(repaint.document.get(), task.get());
                benchmark::DoNotOptimize(column.indicators->findMatchingCondition(&handler, task->name));
            }
}
BENCHMARK(BM_Conditions1000)->Unit(benchmark::kMillisecond);

}  // namespace
