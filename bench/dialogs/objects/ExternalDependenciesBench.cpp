// External project dependencies in a generated plan of 100,000 tasks: removing a run of ten
// external tasks at the top through the file's menu (ten deletions, the numbers of the 99,990
// tasks after them shifted in one step, the scheduling pass that follows, the tree rebuilt), and
// building the tree over 100,000 external tasks of ten files.

#include "SheetDocumentFixture.h"

#include "dialogs/objects/ProjectFilesModel.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kTasks = 100000;
constexpr int kRun = 10;

void settleEvents() {
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Picks the action from the file's menu as soon as it is open.
void pickFromMenu(CProjectFilesModel &model, const QString &action) {
    QTimer::singleShot(0, [action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            throw std::runtime_error("no menu");
        for (QAction *item : menu->actions())
            if (item->text() == action)
                item->trigger();
        menu->close();
    });
    model.onItemMenuCalled(model.index(0, 0));
}

void BM_RemoveExternalRunAtTop(benchmark::State &state) {
    CBaseDocument &document = sharedLargePlan(kTasks);
    CTestCallDispatcher dispatcher;
    IProject *project = document.GetProject();
    QUndoStack *undo = document.GetUndoStack();
    for (auto _ : state) {
        state.PauseTiming();
        settleEvents();
        undo->clear();
        for (int number = 1; number <= kRun; ++number)
            project->GetTaskByNumber(number)->SetExternalPath(QStringLiteral("/plans/supplier.kvt"));
        settleEvents();
        const int clean = undo->index();
        const QString firstAfter = project->GetTaskByNumber(kRun + 1)->GetName();
        CProjectFilesModel model(project, document.GetScheduleEngine(), CProjectFilesItem::build(project).release(), nullptr);
        state.ResumeTiming();
        pickFromMenu(model, CProjectFilesModel::removeTasksText());
        settleEvents();
        state.PauseTiming();
        if (project->GetTaskByNumber(1)->GetName() != firstAfter || model.rowCount() != 0)
            throw std::runtime_error("run not removed");
        while (undo->index() > 0)
            undo->undo();
        if (undo->index() != 0 || clean < kRun)
            throw std::runtime_error("not undone");
        settleEvents();
        undo->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveExternalRunAtTop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TreeOverExternalTasks(benchmark::State &state) {
    QTemporaryDir folder;
    std::shared_ptr<CBaseDocument> document = sheetDocumentFromSql(
        folder.filePath(QStringLiteral("external.kvt")),
        largePlanSql(kTasks) +
            QStringLiteral("UPDATE Tasks SET External_Path = '/plans/part' || (Task_Number % 10) || '.kvt', "
                           "External_ID = Task_Number WHERE Task_Number > 0;"));
    IProject *project = document->GetProject();
    for (auto _ : state) {
        CProjectFilesModel model(project, document->GetScheduleEngine(), CProjectFilesItem::build(project).release(), nullptr);
        if (model.rowCount() != 10 || model.rowCount(model.index(0, 0)) != kTasks / 10)
            throw std::runtime_error("tree incomplete");
        benchmark::DoNotOptimize(model.data(model.index(9, 0)));
    }
}
BENCHMARK(BM_TreeOverExternalTasks)->Unit(benchmark::kMillisecond);

}  // namespace
