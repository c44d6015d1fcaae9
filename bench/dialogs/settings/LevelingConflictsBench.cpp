// The levelling dialog's conflict table over one resource with 10,000 periods made out of order
// (as the leveller makes them), each over-allocated by three tasks: the resource set on the model
// (copy, order by start, prefix counts) and every cell of the 30,000 rows read for display,
// foreground and background.

#include "dialogs/settings/ConflictModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

ResourceLoad manyPeriods(int count) {
    ResourceLoad load;
    load.maxUnits = 100.0;
    const QDateTime origin(QDate(2030, 1, 7), QTime(9, 0), Qt::UTC);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(10000));
    for (int i : order) {
        LoadPeriod period;
        period.start = origin.addSecs(qint64(i) * 3600);
        period.finish = period.start.addSecs(3600);
        period.units = 150.0;
        for (int t = 0; t < 3; ++t) {
            LoadedTask task;
            task.name = QStringLiteral("Task %1").arg(i * 3 + t);
            task.units = 50.0;
            task.movable = t != 0;
            task.startSlack = 3600 * t;
            period.tasks.push_back(task);
        }
        load.periods.push_back(std::move(period));
    }
    return load;
}

void BM_ConflictTableSweep(benchmark::State &state) {
    const ResourceLoad load = manyPeriods(int(state.range(0)));
    for (auto _ : state) {
        CConflictModel model;
        model.setResource(load, 100.0);
        std::size_t cells = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                cells += model.data(index, Qt::DisplayRole).isValid();
                cells += model.data(index, Qt::ForegroundRole).isValid();
                cells += model.data(index, Qt::BackgroundRole).isValid();
            }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_ConflictTableSweep)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
