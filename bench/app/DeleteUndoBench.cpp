// Every task of a large plan deleted in the Gantt view's sheet and brought back, as a user does it
// in the main window: Edit > Select All (Ctrl+A), Delete on the sheet (Yes: the summaries' subtasks
// go too), then Edit > Undo (Ctrl+Z). Each step is timed to the repainted, idle window. Plans of
// 5,000, 10,000 and 20,000 tasks (LayeredPlan.h), without resources, and 10,000 with 50 resources
// assigned 1 to 3 to each plain task; wall times in milliseconds as counters (the progress dialog
// of the long steps included), the figure of a step is its slowest repetition. Beside them, when
// the progress dialog's bar was first painted after the step began ("*_dialog_ms", -1: never) and
// how often it was painted during the step ("*_paints").

#include "LayeredPlan.h"

#include "MainWindowBenchDocuments.h"

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "ui/LongStepProgress.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// resources: work resources assigned 1 to 3 to each plain task; none with 0.
QString deleteUndoPlan(int tasks, int resources) {
    return savedBenchDocument(QStringLiteral("delete-undo-plan-%1-%2.kvt").arg(tasks).arg(resources), [=] {
        const kvt::bench::LayeredPlan plan(tasks);
        return resources > 0 ? plan.projectXmlWithAssignments(resources) : plan.projectXml();
    });
}

// Answers every box with Yes (the delete's question whether subtasks go too) and counts them.
class YesToEveryBox : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &) override {
        ++boxes;
        return QMessageBox::Yes;
    }
    int boxes = 0;
};

// The progress dialog of a long step as it was painted: when its bar was first painted after the
// step began and how often it was painted meanwhile.
class ProgressPaintWatch : public QObject {
public:
    ProgressPaintWatch() { qApp->installEventFilter(this); }
    ~ProgressPaintWatch() override { qApp->removeEventFilter(this); }
    ProgressPaintWatch(const ProgressPaintWatch &) = delete;
    ProgressPaintWatch &operator=(const ProgressPaintWatch &) = delete;
    void start() {
        m_since.start();
        firstMs = -1;
        paints = 0;
    }
    double firstMs = -1;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String(CLongStepProgress::kBarName)) {
            if (firstMs < 0)
                firstMs = double(m_since.nsecsElapsed()) / 1e6;
            ++paints;
        }
        return false;
    }

private:
    QElapsedTimer m_since;
};

void BM_DeleteAllTasksAndUndo(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const int resources = int(state.range(1));
    const QString path = deleteUndoPlan(tasks, resources);
    auto answers = std::make_shared<YesToEveryBox>();
    const std::shared_ptr<IMessageBoxSink> previousBoxes = setMessageBoxSink(answers);
    double deleteMs = 0;
    double undoMs = 0;
    ProgressPaintWatch progress;
    double deleteShownMs = -1, undoShownMs = -1;
    int deletePaints = 0, undoPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownBenchWindow();
        CMdiChild *child = openBenchPlan(*window, path, tasks);
        CBaseGanttSheetView *sheet = benchGanttSheet(child);
        if (!sheet) {
            state.SkipWithError("the plan did not open in the Gantt view");
            break;
        }
        QApplication::setActiveWindow(window.get());
        sheet->setFocus();
        sheet->setCurrentIndex(sheet->model()->index(1, 1));
        settleBenchWindow(*window);
        if (!runBenchWindowCommand(*window, window->ui().action_Edit_Select_All)) {
            state.SkipWithError("Edit > Select All is not enabled in the sheet");
            break;
        }
        settleBenchWindow(*window);
        IProject *project = child->document()->GetProject();
        state.ResumeTiming();

        QElapsedTimer timer;
        progress.start();
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &press);
        settleBenchWindow(*window);
        deleteMs = std::max(deleteMs, benchMsSince(timer));
        deleteShownMs = std::max(deleteShownMs, progress.firstMs);
        deletePaints = progress.paints;
        const qsizetype left = project->GetTasksList().size();

        progress.start();
        timer.restart();
        const bool undone = runBenchWindowCommand(*window, window->ui().action_Edit_Undo);
        settleBenchWindow(*window);
        undoMs = std::max(undoMs, benchMsSince(timer));
        undoShownMs = std::max(undoShownMs, progress.firstMs);
        undoPaints = progress.paints;

        state.PauseTiming();
        const qsizetype back = project->GetTasksList().size();
        closeMainWindowBenchDocuments(*window);
        window.reset();
        if (left != 1 || !undone || back != qsizetype(tasks) + 1) {
            state.SkipWithError("the delete left tasks, or the undo did not bring them all back");
            break;
        }
        state.ResumeTiming();
    }
    setMessageBoxSink(previousBoxes);
    state.counters["tasks"] = tasks;
    state.counters["resources"] = resources;
    state.counters["delete_ms"] = deleteMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["delete_dialog_ms"] = deleteShownMs;
    state.counters["delete_paints"] = deletePaints;
    state.counters["undo_dialog_ms"] = undoShownMs;
    state.counters["undo_paints"] = undoPaints;
}
BENCHMARK(BM_DeleteAllTasksAndUndo)->Args({10000, 0})->Args({10000, 50})->Args({5000, 0})->Args({20000, 0})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
