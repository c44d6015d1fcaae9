// The Assign Resources window on large plans:
// - 2,000 resources and 1,000 followed tasks of a 1,000-task plan (2,000 assignments spread over
//   the resources): taking the selection (task list, states and distinct values), the sort and
//   one paint of the table; the goal is under 50 ms.
// - Assign of 20 selected resources to 500 followed tasks of a 10,000-task plan: 10,000
//   assignments in one batch with one change notice at its end; reports the batch, the time per
//   assignment and one scheduling pass of the plan on its own.

#include "SheetDocumentFixture.h"

#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/AssignResourceTableModelEx.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Builds a plan with resources, shows the assignment window over it and times two things:
// following a new selection, and one press of the assign button. Both cases get their document
// from planWithResources and give the window a SelectionView to follow. Setup is kept out of the
// timing, and settle drains the event queue so that work left by the setup does not fall into a
// measured step. The window is detached from document and view before either is destroyed.
struct SilentBoxes : IMessageBoxSink {
    int exec(const CMessageBoxRequest &) override { return QMessageBox::No; }
};

// A task view whose selection is every task of the given numbers.
class SelectionView : public QObject, public IObjectsView {
public:
    int getObjectsType() const override { return 0; }
    void syncSelectionFrom(const IObjectsView *) override {}
    const ObjectsSelection &getSelection() const override { return selection; }
    // Filled directly by the benchmarks. getSelection returns a reference to it, so the view has
    // to outlive its use by the window.
    ObjectsSelection selection;
};

void settle() {
    // Handling an event can post further ones, so the queue is drained in several rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The plan file lies in dir, so the caller has to keep dir alive longer than the returned
// document.
std::shared_ptr<CBaseDocument> planWithResources(QTemporaryDir &dir, int tasks, int resources) {
    // A message box would wait for a user and hang the run; this sink answers No at once.
    setMessageBoxSink(std::make_shared<SilentBoxes>());
    auto document = sheetDocumentFromSql(dir.filePath(QStringLiteral("plan.kvt")), largePlanSql(tasks));
    settle();
    IScheduleEngine *engine = document->GetScheduleEngine();
    auto *engineObject = dynamic_cast<QObject *>(engine);
    // Listeners would otherwise hear of each added resource. The engine stays silent during the
    // loop, and a single markProjectModified after unblocking stands for them all.
    engineObject->blockSignals(true);
    for (int i = 0; i < resources; ++i)
        engine->addResource(-1)->SetName(QStringLiteral("Resource %1").arg(i + 1));
    engineObject->blockSignals(false);
    engine->markProjectModified(true);
    settle();
    return document;
}

void BM_FollowThousandTasksOverTwoThousandResources(benchmark::State &state) {
    constexpr int kTasks = 1000, kResources = 2000;
    QTemporaryDir dir;
    CTestCallDispatcher dispatcher;
    auto document = planWithResources(dir, kTasks, kResources);
    IProject *project = document->GetProject();
    IScheduleEngine *engine = document->GetScheduleEngine();
    // Two assignments a task: a resource of the first 200 and one of all 2,000.
    auto *engineObject = dynamic_cast<QObject *>(engine);
    engineObject->blockSignals(true);
    for (int number = 1; number <= kTasks; ++number) {
        ITask *task = project->GetTaskByNumber(number);
        // Task 1 gets resources 2 and 8, task 200 gets 1 and 1401. Both formulas can give the same
        // number, as for task 300 (101 twice), so the check below skips a resource the task
        // already has.
        for (const int resource : {number % 200 + 1, (number * 7) % kResources + 1})
            if (IResource *r = project->GetResourceByNumber(resource); r && !task->IsResourceAssigned(r->GetID()))
                task->AssignResource(r->GetID(), QString(), 100.0);
    }
    engineObject->blockSignals(false);
    engine->markProjectModified(true);
    document->GetUndoStack()->clear();
    settle();

    SelectionView all, none;
    // Task numbers serve as identifiers here, which holds only while the plan gives task N the
    // identifier N.
    for (int number = 1; number <= kTasks; ++number)
        all.selection.insert(DBOID(number));
    CAssignResourceDialogEx dialog(nullptr);
    dialog.setDocument(document.get(), &none);
    dialog.resize(519, 600);
    dialog.show();
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to the empty selection makes each timed call a full change from no tasks to
        // all of them.
        dialog.syncSelectionFrom(&none);
        settle();
        state.ResumeTiming();
        dialog.syncSelectionFrom(&all);
        // repaint paints before it returns, so the painting falls inside the timing.
        dialog.resourcesView()->viewport()->repaint();
    }
    // Checked once, on what the last iteration left in the table.
    if (dialog.tableModel()->taskIds().size() != kTasks ||
        dialog.tableModel()->assignmentState(dialog.proxyModel()->resourceAtProxyRow(0)) != 1)
        state.SkipWithError("the followed tasks or their states are wrong");
    dialog.setDocument(nullptr, nullptr);
}
BENCHMARK(BM_FollowThousandTasksOverTwoThousandResources)->Unit(benchmark::kMillisecond);

void BM_AssignTwentyResourcesToFiveHundredTasks(benchmark::State &state) {
    constexpr int kTasks = 10000, kFollowed = 500, kResources = 20;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CTestCallDispatcher dispatcher;
        auto document = planWithResources(dir, kTasks, kResources);
        IProject *project = document->GetProject();
        document->GetUndoStack()->clear();
        SelectionView view;
        for (int number = 1; number <= kFollowed; ++number)
            view.selection.insert(DBOID(number));
        auto dialog = std::make_unique<CAssignResourceDialogEx>(nullptr);
        dialog->setDocument(document.get(), &view);
        dialog->show();
        settle();
        QTableView *table = dialog->resourcesView();
        // Covers rows 0 to 19 in column 0; the Rows flag widens the selection to whole rows.
        table->selectionModel()->select(QItemSelection(dialog->proxyModel()->index(0, 0),
                                                       dialog->proxyModel()->index(kResources - 1, 0)),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (dialog->selectedResources().size() != kResources)
            state.SkipWithError("resources not selected");
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        // click runs the connected handlers before it returns, so the timer covers the batch.
        dialog->assignButton()->click();
        const double batchNs = double(timer.nsecsElapsed());
        timer.restart();
        // Times a pass alone, so that it can be taken off the batch time below.
        document->GetScheduleEngine()->markProjectModified(true);
        const double passNs = double(timer.nsecsElapsed());

        state.PauseTiming();
        const int assignments = kFollowed * kResources;
        // The count is exact only because the stack was cleared after the setup: 500 tasks by 20
        // resources give 10,000 steps.
        if (document->GetUndoStack()->count() != assignments)
            state.SkipWithError("not one undo step per assignment");
        if (project->GetTaskByNumber(kFollowed)->GetAssignments().size() != kResources)
            state.SkipWithError("assignments missing");
        state.counters["batch_ms"] = batchNs / 1e6;
        // With a batch of 600 ms and a pass of 100 ms, the remaining 500 ms over 10,000
        // assignments give 50 us each.
        state.counters["per_assignment_us"] = (batchNs - passNs) / 1e3 / assignments;
        state.counters["pass_ms"] = passNs / 1e6;
        // Teardown order: the window lets go of document and view, then is destroyed, and the undo
        // steps go before the document they act on.
        dialog->setDocument(nullptr, nullptr);
        dialog.reset();
        document->GetUndoStack()->clear();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignTwentyResourcesToFiveHundredTasks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
