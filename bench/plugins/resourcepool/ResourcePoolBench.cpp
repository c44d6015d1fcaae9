// Share and Synchronize of a 10,000-task plan with 1,000 resources (one assignment a task) into a
// new pool; loading a links file of 1,000 links and adding one.

#include "plugins/resourcepool/PoolEngines.h"
#include "plugins/resourcepool/SharesLinks.h"
#include "storage/SqlStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 10000;
constexpr int kResources = 1000;

// HOME at a temporary folder while the object lives.
struct BenchHome {
    QTemporaryDir dir;
    QByteArray previous = qgetenv("HOME");
    BenchHome() { qputenv("HOME", dir.path().toUtf8()); }
    ~BenchHome() { qputenv("HOME", previous); }
};

QString writePlan(const QString &path) {
    CSqlStorage storage(nullptr);
    storage.Open(QString());
    QString sql;
    // Resources 2.., each with a calendar of its own.
    for (int r = 2; r < kResources + 2; ++r)
        sql += QStringLiteral("INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (%3, 1, 'Resource %2');"
                              "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, "
                              "Resource_Accrue_Type, Max_Units, Calendar_ID) VALUES (%1, %2, 'Resource %2', 1, 3, 100, %3);"
                              "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) "
                              "VALUES (%1, %1, 'A', 'true');")
                   .arg(r)
                   .arg(r - 1)
                   .arg(100000 + r);
    for (int t = 2; t < kTasks + 2; ++t) {
        const int resource = 2 + (t - 2) % kResources;
        sql += QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                              "VALUES (%1, 1, %2, 'Task %2', 'false', 'false');"
                              "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) "
                              "VALUES (%1, %1, %3, %3, 100);"
                              "INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, "
                              "Overtime_Flag, Previous_ID) VALUES (%1, %1, 2, 28800, 28800, 2, 'false', NULL);")
                   .arg(t)
                   .arg(t - 1)
                   .arg(resource);
    }
    storage.BeginTransaction(QString());
    storage.ExecuteScript(sql);
    storage.EndTransaction(true, false);
    storage.Save(path);
    return path;
}

void BM_ShareIntoNewPool(benchmark::State &state) {
    BenchHome home;
    const QString plan = writePlan(home.dir.filePath(QStringLiteral("plan.kvt")));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(sharedResourcesFolder()).removeRecursively();
        auto host = std::make_unique<CProjectImport>(plan, false);
        state.ResumeTiming();
        if (!sharing::share(QStringLiteral("Bench"), plan, host->GetScheduleEngine()))
            state.SkipWithError("share failed");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShareIntoNewPool)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SynchronizeNewPool(benchmark::State &state) {
    BenchHome home;
    const QString plan = writePlan(home.dir.filePath(QStringLiteral("plan.kvt")));
    CProjectImport host(plan, false);
    if (!sharing::share(QStringLiteral("Bench"), plan, host.GetScheduleEngine()))
        state.SkipWithError("share failed");
    for (auto _ : state) {
        if (!sharing::synchronize(QStringLiteral("Bench"), plan, host.GetScheduleEngine()))
            state.SkipWithError("synchronize failed");
    }
}
BENCHMARK(BM_SynchronizeNewPool)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadThousandLinksAndAddOne(benchmark::State &state) {
    BenchHome home;
    {
        CSharesLinks links;
        for (int i = 0; i < 1000; ++i)
            links.add(QStringLiteral("Pool %1").arg(i), sharedResourcesFolder() + QLatin1Char('/') + newPoolFileName());
    }
    QFile file(sharesLinksFile());
    file.open(QIODevice::ReadOnly);
    const QByteArray original = file.readAll();
    file.close();
    for (auto _ : state) {
        CSharesLinks links;
        benchmark::DoNotOptimize(links.isShared(QStringLiteral("Pool 500")));
        links.add(QStringLiteral("New pool"), sharedResourcesFolder() + QLatin1Char('/') + newPoolFileName());
        state.PauseTiming();
        QFile::remove(sharesLinksFile());
        QFile restore(sharesLinksFile());
        restore.open(QIODevice::WriteOnly);
        restore.write(original);
        restore.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadThousandLinksAndAddOne)->Unit(benchmark::kMillisecond);

}  // namespace
