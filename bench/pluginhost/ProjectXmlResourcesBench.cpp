// Project XML of a resource-heavy plan: 500 work resources with two rate groups each, 2,000
// tasks with five assignments each (10,000 assignments) and three time phases per assignment.
// Export writes the whole document as text; import reads that text into a new document (the new
// document itself is not timed). KVT_BENCH_ASSIGNMENTS sets a smaller number of assignments.

#include "PlanDocuments.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using kvt::bench::newDocument;
using kvt::bench::reopenedPlan;

constexpr int kResources = 500;
constexpr int kPerTask = 5;

int assignmentCount() {
    const int wanted = qEnvironmentVariableIntValue("KVT_BENCH_ASSIGNMENTS");
    return wanted > 0 ? wanted : 10000;
}

QString planSql() {
    QStringList calendars, resources, groups, rates, tasks, assignments, phases;
    for (int r = 0; r < kResources; ++r) {
        const int id = r + 2;
        calendars << QStringLiteral("(%1, 1, NULL)").arg(1000 + id);
        resources << QStringLiteral("(%1, %2, 'Resource %2', 'R%2', 1, 3, 100, %3)").arg(id).arg(r + 1).arg(1000 + id);
        groups << QStringLiteral("(%1, %2, 'A', 'true'), (%3, %2, 'B', 'false')").arg(2 * id).arg(id).arg(2 * id + 1);
        rates << QStringLiteral("(%1, %2, 1, 50, 75, 0, 2, NULL, NULL), (%3, %2, 1, 60, 90, 0, 2, '2031-03-01T00:00:00', NULL), "
                                "(%4, %5, 1, 400, 0, 0, 3, NULL, NULL)")
                     .arg(3 * id)
                     .arg(2 * id)
                     .arg(3 * id + 1)
                     .arg(3 * id + 2)
                     .arg(2 * id + 1);
    }
    const int count = assignmentCount();
    const int taskCount = (count + kPerTask - 1) / kPerTask;
    int assignment = 0;
    int phase = 100;
    for (int t = 0; t < taskCount; ++t) {
        const int task = t + 2;
        tasks << QStringLiteral("(%1, 1, %2, 'Task %2', 3, '2031-01-06T09:00:00', 'false', 'false')").arg(task).arg(t + 1);
        for (int k = 0; k < kPerTask && assignment < count; ++k) {
            const int id = 100 + ++assignment;  // above the rows of a new document
            const int resource = (t * kPerTask + k) % kResources + 2;
            assignments << QStringLiteral("(%1, %2, %3, %4, 100)").arg(id).arg(task).arg(resource).arg(2 * resource);
            const int first = ++phase;
            phases << QStringLiteral("(%1, %2, NULL, 1, 7200, 7200, 2)").arg(first).arg(id);
            const int second = ++phase;
            phases << QStringLiteral("(%1, %2, %3, 3, 3600, 0, 2)").arg(second).arg(id).arg(first);
            phases << QStringLiteral("(%1, %2, %3, 2, 21600, 21600, 2)").arg(++phase).arg(id).arg(second);
        }
    }
    const auto join = [](const QStringList &rows) { return rows.join(QLatin1Char(',')); };
    return QStringLiteral(
               "INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES %1;"
               "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_Type, "
               "Resource_Accrue_Type, Max_Units, Calendar_ID) VALUES %2;"
               "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES %3;"
               "INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, "
               "Start_Date, Finish_Date) VALUES %4;"
               "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Constraint_Type, Constraint_Date, "
               "Estimated_Flag, Milestone_Flag) VALUES %5;"
               "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES %6;"
               "INSERT INTO Time_Phased (ID, Assignment_ID, Previous_ID, Time_Type, Duration, Load, Load_Units) VALUES %7;")
        .arg(join(calendars), join(resources), join(groups), join(rates), join(tasks), join(assignments), join(phases));
}

// The plan, saved and opened again so the model is loaded as from a file.
std::shared_ptr<CBaseDocument> &plan() {
    static QTemporaryDir dir;
    static std::shared_ptr<CBaseDocument> document = reopenedPlan(dir, planSql());
    return document;
}

void BM_ExportResourcePlan(benchmark::State &state) {
    IScheduleEngine *engine = plan()->GetScheduleEngine();
    qsizetype chars = 0;
    for (auto _ : state) {
        const QString text = IETool::ProjectXmlTool(engine, nullptr).exportToText();
        chars = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = double(chars);
    state.counters["assignments"] = assignmentCount();
}
BENCHMARK(BM_ExportResourcePlan)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportResourcePlan(benchmark::State &state) {
    kvt::bench::timeImport(state, IETool::ProjectXmlTool(plan()->GetScheduleEngine(), nullptr).exportToText());
    state.counters["assignments"] = assignmentCount();
}
BENCHMARK(BM_ImportResourcePlan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
