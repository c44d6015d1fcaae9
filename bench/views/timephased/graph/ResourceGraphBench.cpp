// The resource graph of one resource with 500 assignments of 20 work phases each, spread over a
// year: rebuilding the units profile, and computing and painting every cell of 365 day columns
// (and of 52 week columns) for each field. Goal: 20 ms each.

#include "LiveDocumentFixture.h"

#include "engine/IBulkImport.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/TimeScale.h"
#include "views/timephased/graph/ResourceGraphTableDelegat.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kvt::test;

namespace {

const QDateTime kStart(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC);
constexpr int kAssignments = 500;
constexpr int kPhases = 20;

struct BusyPlan {
    std::unique_ptr<LiveDocument> doc;
    DBOID resource;
};

// 500 tasks of 200 working days each, starting over the year's first 100 days, each split by its
// one resource into 20 pieces.
BusyPlan &busyPlan() {
    static BusyPlan plan;
    if (plan.doc)
        return plan;
    plan.doc = std::make_unique<LiveDocument>();
    CScheduleEngine &engine = plan.doc->engine();
    std::vector<DBOID> tasks;
    {
        CBulkImportScope bulk(&engine);
        for (int i = 0; i < kAssignments; ++i) {
            const DBOID id = engine.addTask(-1)->GetID();
            engine.editTaskDuration(id, Duration(qint64(8 * 200) * 3600), false);
            engine.editTaskStartDate(id, kStart.addDays(i % 100));
            tasks.push_back(id);
        }
        bulk.commit();
    }
    engine.markProjectModified(true);
    plan.doc->settle();
    plan.resource = engine.addResource(-1)->GetID();
    for (const DBOID &task : tasks)
        engine.assignResourceWithUnits(task, plan.resource, QString(), 100.0, true);
    plan.doc->settle();
    // Each round splits every assignment once more, a week further on, by a day.
    IResource *resource = engine.project()->GetResource(plan.resource);
    for (int round = 1; round < kPhases; ++round) {
        const QList<IAssignment *> assignments = resource->GetAssignments();
        for (IAssignment *assignment : assignments) {
            const QDateTime at = assignment->GetStart().addDays(9 * round);
            engine.splitAssignmentAt(assignment->GetID(), at, at.addDays(1));
        }
        plan.doc->settle();
    }
    return plan;
}

int phaseCount(IResource *resource) {
    int phases = 0;
    for (IAssignment *assignment : resource->GetAssignments())
        phases += int(assignment->GetTimePhases().size());
    return phases;
}

void BM_ResourceGraphProfile(benchmark::State &state) {
    BusyPlan &plan = busyPlan();
    CResourceGraphTableModel model(nullptr, plan.doc->document.get(), kStart.date(), 365);
    model.SetResourceId(plan.resource);
    for (auto _ : state) {
        model.RebuildUnitsProfile();
        benchmark::DoNotOptimize(model.UnitsScaleMax());
    }
    IResource *resource = plan.doc->engine().project()->GetResource(plan.resource);
    state.counters["phases"] = phaseCount(resource);
    state.counters["steps"] = double(model.UnitsProfile().size());
}
BENCHMARK(BM_ResourceGraphProfile)->Unit(benchmark::kMillisecond);

// The value rows of every column read after a layout change, without painting.
void BM_ResourceGraphValues(benchmark::State &state) {
    BusyPlan &plan = busyPlan();
    const auto field = e_ResourceGraphFieldType(state.range(0));
    CResourceGraphTableModel model(nullptr, plan.doc->document.get(), kStart.date(), 365);
    model.SetResourceId(plan.resource);
    for (auto _ : state) {
        model.SetDisplayField(field);
        for (int column = 0; column < model.columnCount(); ++column)
            for (int row = 0; row < 4; ++row)
                benchmark::DoNotOptimize(model.index(row, column).data());
    }
}
BENCHMARK(BM_ResourceGraphValues)->DenseRange(RGF_PeakUnits, RGF_Cost)->Unit(benchmark::kMillisecond);

// Every cell of the model computed and painted after a layout change (the values of the columns
// are computed again), for one field and unit.
void BM_ResourceGraphPaint(benchmark::State &state) {
    BusyPlan &plan = busyPlan();
    const int unit = int(state.range(0));
    const auto field = e_ResourceGraphFieldType(state.range(1));
    CResourceGraphTableModel model(nullptr, plan.doc->document.get(), kStart.date(), 50);
    model.SetResourceId(plan.resource);
    model.SetTimeUnit(unit);
    model.SetColumnCount(unit == TimeScaleStep::Day ? 365 : 52);
    model.SetDisplayField(field);
    CResourceGraphTableDelegat delegate;
    QImage image(24 * model.columnCount(), 400, QImage::Format_ARGB32_Premultiplied);
    const int heights[] = {15, 15, 355, 15};
    image.fill(Qt::white);
    for (auto _ : state) {
        model.SetDisplayField(field);  // a layout change: the columns' values are computed again
        QPainter painter(&image);
        QStyleOptionViewItem option;
        for (int column = 0; column < model.columnCount(); ++column) {
            int y = 0;
            for (int row = 0; row < 4; ++row) {
                option.rect = QRect(24 * column, y, 24, heights[row]);
                delegate.paint(&painter, option, model.index(row, column));
                y += heights[row];
            }
        }
    }
    state.counters["columns"] = model.columnCount();
}
BENCHMARK(BM_ResourceGraphPaint)
    ->ArgsProduct({{TimeScaleStep::Day, TimeScaleStep::Week}, {RGF_PeakUnits, RGF_Work, RGF_Overallocation, RGF_Cost}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
