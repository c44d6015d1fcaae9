// Outline numbers of every task of a 10,000-task project, flat and in groups of 100 under summary tasks.

#include "NotBuiltScheduleEngine.h"

#include "model/Task.h"
#include "model/TasksContainer.h"

#include <benchmark/benchmark.h>

namespace {

// Answers the structure queries from the task container.
class CStructureEngine : public CNotBuiltScheduleEngine {
public:
    CStructureEngine() : container(nullptr, nullptr) {}
    ~CStructureEngine() override { container.clear(); }
    ITask *getTask(const DBOID &id) override { return isValid(id) ? container.findById(id) : nullptr; }
    const QList<ITask *> &getSubTasks(const DBOID &id) override { return container.GetChildTasks(id); }

    void add(int id, int parent) {
        TaskRecord record;
        record.id = DBOID(id);
        record.number = id - 1;
        record.parentId = DBOID(parent);
        container.add(new CTask(&container, this, record));
    }

    CTasksContainer container;
};

// fanOut 0: every task directly under the project summary task; otherwise every fanOut-th task
// is a summary over the fanOut - 1 tasks after it.
void OutlineNumbers(benchmark::State &state, int fanOut) {
    const int count = 10000;
    CStructureEngine engine;
    engine.add(1, 0);
    for (int id = 2; id <= count + 1; ++id) {
        const int index = id - 2;
        int parent = 1;
        if (fanOut > 0 && index % fanOut != 0)
            parent = id - index % fanOut;  // the first task of its group is the summary
        engine.add(id, parent);
    }
    const QList<ITask *> &tasks = engine.container.objects();
    for (auto _ : state) {
        qsizetype length = 0;
        for (const ITask *task : tasks)
            length += task->GetOutlineNumber().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(OutlineNumbers, flat_10000, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OutlineNumbers, groups_of_100, 100)->Unit(benchmark::kMillisecond);

}  // namespace
