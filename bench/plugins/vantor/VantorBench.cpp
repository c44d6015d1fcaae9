// The Vantor converter on generated foreign project models of 10,000 and 100,000 tasks: a link
// and two assignments a task (with completed and remaining time-phased work), a resource per ten
// tasks with a cost-rate table, a base calendar with exceptions and a work week. Only the
// conversion into the project XML text is timed; the model is built once.

#include "tests/plugins/vantor/VantorModels.h"

#include "plugins/vantor/MppXmlConverter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace vantor_test;

// Builds the model in order of dependence: calendars, resources, then tasks with their links and
// assignments. taskCount must be at least 10, since there is one resource per ten tasks and the
// assignments pick theirs modulo the number of resources.
std::unique_ptr<FPM::CApplication> generatedModel(int taskCount) {
    auto application = std::make_unique<FPM::CApplication>();
    FPM::CProject &project = *addProject(*application);
    project.GetDefaultCalendar() = L"Standard";
    FPM::CCalendar *standard = addCalendar(project, 1, L"Standard", -1);
    for (int i = 0; i < 20; ++i) {
        auto *exception = new FPM::CCalendarException;
        exception->GetName() = L"Holiday " + std::to_wstring(i);
        // Each holiday starts and finishes on the same day: i = 0 is 1 January, i = 12 is 13
        // January and i = 19 is 20 August. The day never goes beyond 20, so it exists in every
        // month.
        exception->SetStart(at(2024, 1 + i % 12, 1 + i));
        exception->SetFinish(at(2024, 1 + i % 12, 1 + i));
        exception->SetOccurrences(1);
        exception->SetPattern(1, nullptr);
        standard->GetCalendarExceptions()->Add(exception);
    }
    // The work week covers June to August, so six of the holidays fall inside it, such as 6 June
    // (i = 5) and 20 August (i = 19).
    auto *week = new FPM::CWorkWeek;
    week->SetStart(at(2024, 6, 1));
    week->SetFinish(at(2024, 8, 31));
    week->GetWorkWeekDays()->Initialize();
    standard->GetWorkWeeks()->Add(week);

    // Resource 0 is left out of the list below, so no assignment picks it.
    addResource(project, 0, L"Unassigned");
    std::vector<FPM::CResource *> resources;
    for (int r = 1; r <= taskCount / 10; ++r) {
        FPM::CResource *resource = addResource(project, r, L"Resource " + std::to_wstring(r));
        // Number 1 went to the Standard calendar, so resource r uses 1 + r and no two calendars
        // share a number.
        addCalendar(project, 1 + r, resource->GetName(), 1, r);
        addPayRate(*resource, L"A", 0, 20, 30, 0);
        resources.push_back(resource);
    }
    addTask(project, 0, L"Generated plan");
    FPM::CTask *previous = nullptr;
    int assignmentUid = 1;
    for (int t = 1; t <= taskCount; ++t) {
        FPM::CTask *task = addTask(project, t, L"Task " + std::to_wstring(t) + L" & more");
        task->GetNotes() = L"Notes of the task <" + std::to_wstring(t) + L">";
        if (previous)
            addLink(project, *previous, *task, *task, 1, 0.0);
        for (int k = 0; k < 2; ++k) {
            // With 1,000 resources, task 1 gets list entries 1 and 2, which are Resource 2 and
            // Resource 3, and task 999 gets entries 999 and 0. The two differ as long as there are
            // at least two resources.
            FPM::CResource *resource = resources[(t + k) % resources.size()];
            FPM::CAssignment *assignment = addAssignment(project, assignmentUid++, *task, resource, 100, 960);
            FPM::CAssignSplit &split = *assignment->GetAssignSplits();
            // The same interval goes into both lists, so each assignment has completed and
            // remaining work to convert.
            split.GetCompletedIntervals()->push_back(interval(28800, 480, 10000));
            split.GetRemainingIntervals()->push_back(interval(28800, 480, 10000));
        }
        previous = task;
    }
    return application;
}

// The models stay in a static map by task count, because the library may call this function more
// than once for a size. All iterations convert the same model, so a change made to it by one
// conversion would carry over into the next.
void BM_ConvertGeneratedProject(benchmark::State &state) {
    static std::map<int, std::unique_ptr<FPM::CApplication>> models;
    const int tasks = static_cast<int>(state.range(0));
    auto &model = models[tasks];
    if (!model)
        model = generatedModel(tasks);
    std::size_t bytes = 0;
    for (auto _ : state) {
        MppXmlConverter converter(L"generated.mpp", nullptr);
        const CPluginString xml = converter.convertApplication(*model);
        bytes = xml.length();
        benchmark::DoNotOptimize(xml.c_str());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ConvertGeneratedProject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
