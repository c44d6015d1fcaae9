// Applying a Resource Names text of 20 names to a task of a 2,000-task document on the real
// engine: each entry assigns (or re-weighs) one resource and reschedules the project, all in one
// undo step. BM_AssignTwentyNames assigns the 20 resources to a task that had none;
// BM_ReweighTwentyNames changes the units of all 20 on a task that has them.

#include "TaskEditFixture.h"

#include "fields/IFieldEditDocument.h"
#include "fields/ResourceAssignText.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace kvt::test;

namespace {

constexpr int kTasks = 2000;

class CFixtureDocument : public IFieldEditDocument {
public:
    explicit CFixtureDocument(TaskEditFixture &fixture) : m_f(fixture) {}
    IProject *GetProject() const override { return &m_f.project(); }
    IConfig *GetConfig() const override { return m_f.config.get(); }
    QString GetName() const override { return QStringLiteral("Plan"); }
    QUndoStack *GetUndoStack() const override { return &m_f.undoStack; }
    IScheduleEngine *GetScheduleEngine() const override { return m_f.engine.get(); }
    IDocument *GetDocument() const override { return nullptr; }

private:
    TaskEditFixture &m_f;
};

// 2,000 tasks of 16 hours each, linked in chains of ten; the fixture's four resources and 16 more.
std::unique_ptr<TaskEditFixture> project() {
    auto f = std::make_unique<TaskEditFixture>();
    f->storage->BeginTransaction(QString());
    for (int id = 2; id < kTasks + 2; ++id)
        f->addTask(id);
    int link = 1;
    for (int id = 3; id < kTasks + 2; ++id)
        if ((id - 2) % 10 != 0)
            f->addLink(link++, id - 1, id);
    for (int id = 6; id < 22; ++id)
        f->storage->ExecuteScript(
            QStringLiteral("INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (%1, 1, 'R%1');"
                           "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID) "
                           "VALUES (%2, %3, 'R%2', 1, %1);"
                           "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) "
                           "VALUES (%2, %2, 'A', 'true');")
                .arg(id + 30)
                .arg(id)
                .arg(id - 1));
    f->storage->EndTransaction(true, false);
    f->start();
    return f;
}

QString twentyNames(int percent) {
    QStringList names{QStringLiteral("Ann [%1%]").arg(percent), QStringLiteral("Bob"), QStringLiteral("Cid"),
                      QStringLiteral("Mat [2 t]")};
    for (int id = 6; id < 22; ++id)
        names << QStringLiteral("R%1 [%2%]").arg(id).arg(percent);
    return names.join(QLatin1Char(';'));
}

void BM_AssignTwentyNames(benchmark::State &state) {
    auto f = project();
    CFixtureDocument document(*f);
    const QString text = twentyNames(50);
    int task = 2;
    for (auto _ : state) {
        assignResourcesFromText(f->task(task++), text, &document);
        state.PauseTiming();
        TaskEditFixture::settle();
        state.ResumeTiming();
    }
    state.counters["tasks"] = kTasks;
}
BENCHMARK(BM_AssignTwentyNames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReweighTwentyNames(benchmark::State &state) {
    auto f = project();
    CFixtureDocument document(*f);
    assignResourcesFromText(f->task(500), twentyNames(50), &document);
    TaskEditFixture::settle();
    int round = 0;
    for (auto _ : state) {
        assignResourcesFromText(f->task(500), twentyNames(++round % 2 ? 60 : 50), &document);
        state.PauseTiming();
        TaskEditFixture::settle();
        state.ResumeTiming();
    }
    state.counters["tasks"] = kTasks;
}
BENCHMARK(BM_ReweighTwentyNames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

