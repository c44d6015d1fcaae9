// The first switch of a large plan open in the main window to the Network Diagram, with the view
// tool box's button as the user clicks it: from the Gantt view, or after Task Usage and Resource
// Usage were shown. Plans of 10,000 and 100,000 tasks (LayeredPlan.h, 1.5 links a task). Goal: at
// 100,000 tasks the diagram shows within 2 s, or first a progress dialog that can cancel the
// drawing, with memory in proportion to what it shows. Wall time of the switch up to the window
// idle and repainted; how long after the click the progress dialog showed ("progress_after_ms",
// -1 when it did not); as counters the process's CPU time, its
// resident size before and after the switch and its peak during it ("peak_MB", the kernel's
// high-water mark reset before the switch where the kernel allows), the boxes and connectors made,
// and the switch back to the Gantt view and the second switch to the diagram.
//
// And the import report of a project XML plan of 10,000 or 100,000 tasks whose tasks all start on
// the plan's first day, so that the schedule moves most of them: the file opened in the main window
// as File > Open does, up to the report's box, and the box as the program shows it on a screen of
// the size the platform gives (box_height_px beside screen_height_px). Goal: the box fits the
// screen, and the open with its report takes the time the open alone takes (`BM_StartToIdleWithPlan`).

#include "LayeredPlan.h"
#include "SavedPlans.h"

#include "MainWindowBenchDocuments.h"

#include "app/GuiServices.h"
#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "ui/MessageBox.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListView>
#include <QProgressDialog>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString networkSwitchPlan(int tasks) {
    return savedBenchDocument(QStringLiteral("network-switch-plan-%1.kvt").arg(tasks),
                              [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

// When, after the watch began, the first progress dialog showed; -1 until one has.
class ProgressDialogWatch : public QObject {
public:
    ProgressDialogWatch() {
        m_timer.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    double shownAfterMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && shownAfterMs < 0 && qobject_cast<QProgressDialog *>(watched))
            shownAfterMs = double(m_timer.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer m_timer;
};

void BM_SwitchToNetworkDiagram(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const bool afterUsage = state.range(1) != 0;
    const QString path = networkSwitchPlan(tasks);
    BenchTimed first;
    BenchTimed back;
    BenchTimed again;
    double before = 0, after = 0, peak = 0;
    bool reset = false;
    size_t boxes = 0, connectors = 0;
    double progressAfter = -1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CMainWindow> window = shownBenchWindow();
        CMdiChild *child = openBenchPlan(*window, path, tasks);
        if (!child) {
            state.SkipWithError("the plan did not open");
            return;
        }
        if (afterUsage) {
            clickBenchViewButton(*window, ViewId::TaskUsageViewGroup);
            clickBenchViewButton(*window, ViewId::ResourceUsageViewGroup);
        }
        reset = resetPeakResidentSize();
        before = processStatusMb("VmRSS:");
        state.ResumeTiming();
        {
            const ProgressDialogWatch progress;
            first = clickBenchViewButton(*window, ViewId::NetworkTaskView);
            progressAfter = progress.shownAfterMs;
        }
        state.PauseTiming();
        after = processStatusMb("VmRSS:");
        peak = processStatusMb("VmHWM:");
        auto *view = child->findChild<CNetworkTaskView *>();
        if (first.wallMs < 0 || !view || !view->isVisible()) {
            state.SkipWithError("the network diagram did not show");
            return;
        }
        boxes = view->scene()->boxes().size();
        connectors = view->scene()->connectors().size();
        back = clickBenchViewButton(*window, ViewId::GanttSheetViewGroup);
        again = clickBenchViewButton(*window, ViewId::NetworkTaskView);
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = tasks;
    state.counters["cpu_ms"] = first.cpuMs;
    state.counters["progress_after_ms"] = progressAfter;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = after;
    state.counters["peak_MB"] = peak;
    state.counters["peak_reset"] = reset ? 1 : 0;
    state.counters["boxes"] = double(boxes);
    state.counters["connectors"] = double(connectors);
    state.counters["back_to_gantt_ms"] = back.wallMs;
    state.counters["again_ms"] = again.wallMs;
}
BENCHMARK(BM_SwitchToNetworkDiagram)
    ->ArgNames({"tasks", "after_usage"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

QString reportPlanXml(int tasks) {
    return kvt::bench::savedBenchText(QStringLiteral("report-plan-%1.xml").arg(tasks),
                                      [tasks] { return kvt::bench::LayeredPlan(tasks).projectXml(); });
}

// Shows each box as the program does, in its own event loop, and measures it once it is shown.
class MeasuringBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<QMessageBox> box = createMessageBox(request);
        QTimer::singleShot(0, box.get(), [&] {
            shownMs = double(timer.nsecsElapsed()) / 1e6;
            height = box->frameGeometry().height();
            const auto *list = box->findChild<QListView *>(QStringLiteral("messageLines"));
            listed = list && list->model() ? list->model()->rowCount() : 0;
            box->accept();
        });
        arrivedAfterMs = sinceOpen ? double(sinceOpen->nsecsElapsed()) / 1e6 : 0;
        ++shown;
        lines = request.text.count(u'\n');
        detailLines = request.detailedText.isEmpty() ? 0 : request.detailedText.count(u'\n') + 1;
        return box->exec();
    }
    const QElapsedTimer *sinceOpen = nullptr;
    int shown = 0;
    double arrivedAfterMs = 0;
    double shownMs = 0;
    int height = 0;
    qsizetype lines = 0;
    qsizetype detailLines = 0;
    int listed = 0;
};

void BM_ImportReportInMainWindow(benchmark::State &state) {
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=false"));
    static const bool registered = (registerViews(), registerGuiServices(), true);
    (void)registered;
    const int tasks = int(state.range(0));
    const QString path = reportPlanXml(tasks);
    auto boxes = std::make_shared<MeasuringBoxes>();
    const std::shared_ptr<IMessageBoxSink> previous = setMessageBoxSink(boxes);
    double openMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CMainWindow> window = shownBenchWindow();
        boxes->shown = 0;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        boxes->sinceOpen = &timer;
        CMdiChild *child = window->openDocument(path, true);
        settleBenchWindow(*window);
        openMs = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!child || child->document()->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1 || boxes->shown != 1) {
            setMessageBoxSink(previous);
            state.SkipWithError("the plan did not open with one report");
            return;
        }
        closeMainWindowBenchDocuments(*window);
        window.reset();
        state.ResumeTiming();
    }
    setMessageBoxSink(previous);
    const QScreen *screen = QGuiApplication::primaryScreen();
    state.counters["tasks"] = tasks;
    state.counters["open_ms"] = openMs;
    state.counters["report_after_ms"] = boxes->arrivedAfterMs;
    state.counters["box_shown_ms"] = boxes->shownMs;
    state.counters["box_height_px"] = boxes->height;
    state.counters["screen_height_px"] = screen ? screen->availableGeometry().height() : 0;
    state.counters["text_lines"] = double(boxes->lines);
    state.counters["listed_lines"] = boxes->listed;
    state.counters["detail_lines"] = double(boxes->detailLines);
}
BENCHMARK(BM_ImportReportInMainWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
