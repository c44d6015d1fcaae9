// Network boxes and the relationship diagram on the layered plan (groups of 50 under a summary
// task, about 1.5 links per plain task). Goals: 100,000 boxes created and laid out under 0.5 s;
// a 1280 x 800 viewport at 40 % painted under 50 ms; the relationship diagram rebuilt at 100,000
// tasks under 1 s and one entry switch under 5 ms. The network diagram's own scene on the same
// plan: a rebuild of 10,000 tasks well under a second and of 100,000 in a few seconds; a 1280 x 800
// viewport painted under 50 ms at 100 % and 40 %; at 100,000 tasks a hit test (box and connector
// under a point) under 0.1 ms, a summary collapsed or expanded under 1 s, and a field edit in one
// box refreshed and repainted under 100 ms. On a plan with every task linked to every later one, the view
// built and painted with memory in proportion to tasks and links.

#include "DensePlan.h"
#include "HeapCounter.h"
#include "LayeredPlan.h"
#include "PlanDocuments.h"
#include "ProcessMemory.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkTaskBox.h"
#include "views/network/NetworkTaskItemModelTemplate.h"
#include "engine/IScheduleEngine.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/RelationshipScene.h"
#include "views/network/SceneNeedleEx.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <QGraphicsView>

#include <benchmark/benchmark.h>

#include <random>

#include <map>
#include <memory>
#include <vector>

using kvt::bench::LayeredPlan;

namespace {

struct PlanDocument {
    std::shared_ptr<CBaseDocument> document;
    std::vector<ITask *> tasks;  // without the project summary task
    std::unique_ptr<CNetworkTaskItemModelTemplate> cells;
    CNetworkDiagramRenderInfo style{false};
};

PlanDocument &plan(int size) {
    static std::map<int, PlanDocument> plans;
    PlanDocument &p = plans[size];
    if (!p.document) {
        p.document = kvt::bench::newDocument();
        IETool::ProjectXmlTool(p.document->GetScheduleEngine(), nullptr).importFromText(LayeredPlan(size).projectXml());
        for (ITask *task : p.document->GetProject()->GetTasks())
            if (task->GetID() != DBOID(1))
                p.tasks.push_back(task);
        p.cells = std::make_unique<CNetworkTaskItemModelTemplate>(p.document.get(), QStringLiteral("Standard"), 5);
        p.cells->setFullWidthRow(0, 1);
        p.cells->cell(0, 0).field = ColumnType::Name;
        p.cells->cell(1, 0).field = 22;
        p.cells->cell(1, 1).field = 23;
        p.cells->cell(2, 0).field = ColumnType::Duration;
        p.cells->cell(3, 0).field = 1;
        p.cells->setFirstCellBold();
        p.style.setTemplateName(QStringLiteral("Standard"));
    }
    return p;
}

// Boxes on a grid 100 wide, as the network layout places them.
void makeBoxes(PlanDocument &p, QGraphicsScene &scene, std::vector<std::unique_ptr<CNetworkGraphTaskItem>> &boxes,
               bool *symbols) {
    boxes.reserve(p.tasks.size());
    int index = 0;
    for (ITask *task : p.tasks) {
        auto box = std::make_unique<CNetworkGraphTaskItem>(task, &p.style, symbols);
        box->setTemplate(p.cells.get());
        box->setGridPosition(index % 100 + 1, index / 100 + 1);
        scene.addItem(box.get());
        boxes.push_back(std::move(box));
        ++index;
    }
}

void dropBoxes(QGraphicsScene &scene, std::vector<std::unique_ptr<CNetworkGraphTaskItem>> &boxes) {
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)  // the latest first: the scene drops those fastest
        scene.removeItem(it->get());
    boxes.clear();
}

void BM_NetworkBoxesCreateAndLayout(benchmark::State &state) {
    PlanDocument &p = plan(int(state.range(0)));
    bool symbols = true;
    double bytesPerBox = 0;
    for (auto _ : state) {
        QGraphicsScene scene;
        std::vector<std::unique_ptr<CNetworkGraphTaskItem>> boxes;
        const std::size_t before = kvt::bench::heapBytesInUse();
        makeBoxes(p, scene, boxes, &symbols);
        state.PauseTiming();
        bytesPerBox = double(kvt::bench::heapBytesInUse() - before) / double(boxes.size());
        state.ResumeTiming();
        for (auto &box : boxes)  // a second layout, as after a change of task data
            box->relayout();
        state.PauseTiming();
        dropBoxes(scene, boxes);
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(p.tasks.size());
    state.counters["bytes/box"] = bytesPerBox;
}
BENCHMARK(BM_NetworkBoxesCreateAndLayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NetworkViewportPaint(benchmark::State &state) {
    PlanDocument &p = plan(int(state.range(0)));
    bool symbols = true;
    QGraphicsScene scene;
    std::vector<std::unique_ptr<CNetworkGraphTaskItem>> boxes;
    makeBoxes(p, scene, boxes, &symbols);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const QRectF source(364 * 40, 186 * 100, 1280 / 0.4, 800 / 0.4);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), source);
    }
    dropBoxes(scene, boxes);
}
BENCHMARK(BM_NetworkViewportPaint)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The network diagram's full rebuild: boxes, layout, connectors and the scene index.
void BM_NetworkSceneRebuild(benchmark::State &state) {
    PlanDocument &p = plan(int(state.range(0)));
    CNetWorkTaskSceneEx scene;
    scene.setDocument(p.document.get());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        scene.taskTreeModified();
        state.PauseTiming();
        QCoreApplication::processEvents();  // the scene polishes its new items, as the event loop does
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(scene.boxes().size());
    state.counters["connectors"] = double(scene.connectors().size());
}
BENCHMARK(BM_NetworkSceneRebuild)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The network diagram shown on a plan as dense in links as a plan can be (DensePlan.h: every task
// linked to every later one; 200 and 400 tasks, 19,900 and 79,800 links): the view built and
// painted once, with the process's peak resident size over that step.
void BM_NetworkViewDensePlan(benchmark::State &state) {
    const int tasks = int(state.range(0));
    std::shared_ptr<CBaseDocument> document = kvt::bench::newDocument();
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(kvt::bench::DensePlan(tasks).projectXml());
    double peakMb = 0;
    double beforeMb = 0;
    std::size_t connectors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kvt::bench::resetPeakResidentSize();
        beforeMb = kvt::bench::processStatusMb("VmRSS:");
        state.ResumeTiming();
        {
            CNetworkTaskView view;
            view.initView(document.get());
            view.resize(1280, 800);
            view.show();
            QCoreApplication::processEvents();
            view.graphicsView()->viewport()->repaint();
            connectors = view.scene()->connectors().size();
            state.PauseTiming();
            peakMb = kvt::bench::processStatusMb("VmHWM:");
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["links"] = double(kvt::bench::DensePlan(tasks).linkCount());
    state.counters["connectors"] = double(connectors);
    state.counters["peak_MB"] = peakMb;
    state.counters["rss_before_MB"] = beforeMb;
}
BENCHMARK(BM_NetworkViewDensePlan)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The network view on a plan, shown in a 1280 x 800 window at 100 %.
struct ShownDiagram {
    explicit ShownDiagram(PlanDocument &p) {
        view.initView(p.document.get());
        view.resize(1280, 800);
        view.show();
        QCoreApplication::processEvents();
    }
    CNetWorkTaskSceneEx &scene() { return *view.scene(); }
    CNetworkTaskView view;
};

// A viewport of the real diagram at the zoom in percent (the argument), in the middle of the plan.
ShownDiagram &shownDiagram100k() {
    static ShownDiagram *shown = new ShownDiagram(plan(100000));  // kept for the process's life
    return *shown;
}

void BM_NetworkSceneViewportPaint(benchmark::State &state) {
    ShownDiagram *shown = &shownDiagram100k();
    const double zoom = double(state.range(0)) / 100.0;
    const QRectF rect = shown->scene().sceneRect();
    const QRectF source(rect.center(), QSizeF(1280 / zoom, 800 / zoom));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        shown->scene().render(&painter, QRectF(image.rect()), source);
    }
}
BENCHMARK(BM_NetworkSceneViewportPaint)->Arg(100)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(5);

// One hit test: the box and the connector under a random point of the scene.
void BM_NetworkSceneHitTest(benchmark::State &state) {
    ShownDiagram &shown = shownDiagram100k();
    const QRectF rect = shown.scene().sceneRect();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(rect.left(), rect.right()), y(rect.top(), rect.bottom());
    int hits = 0;
    for (auto _ : state) {
        const QPointF point(x(random), y(random));
        hits += shown.scene().boxAt(point) ? 1 : 0;
        hits += shown.scene().connectorAt(point) ? 1 : 0;
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_NetworkSceneHitTest)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A summary task collapsed, then expanded again, through the plan: each is one re-layout.
void BM_NetworkSceneCollapseExpand(benchmark::State &state) {
    ShownDiagram &shown = shownDiagram100k();
    ITask *summary = nullptr;
    for (CBaseNetworkGraphTaskItem *box : shown.scene().boxes())
        if (box->task()->IsSummary() && box->isVisible()) {
            summary = box->task();
            break;
        }
    if (!summary) {
        state.SkipWithError("no summary task");
        return;
    }
    const int rebuilds = shown.scene().rebuildCount();
    for (auto _ : state) {
        summary->SetExpanded(!summary->IsExpanded());
        QCoreApplication::processEvents();
    }
    state.counters["rebuilds"] = shown.scene().rebuildCount() - rebuilds;
    if (!summary->IsExpanded())
        summary->SetExpanded(true);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_NetworkSceneCollapseExpand)->Unit(benchmark::kMillisecond)->Iterations(2);

// A task renamed through the engine: the view refreshes that box (no rebuild) and the viewport
// showing it is painted.
void BM_NetworkSceneFieldEdit(benchmark::State &state) {
    ShownDiagram &shown = shownDiagram100k();
    IScheduleEngine *engine = plan(100000).document->GetScheduleEngine();
    CBaseNetworkGraphTaskItem *box = shown.scene().boxes()[shown.scene().boxes().size() / 2];
    const DBOID id = box->task()->GetID();
    shown.view.graphicsView()->centerOn(box);
    QCoreApplication::processEvents();
    const int rebuilds = shown.scene().rebuildCount();
    int round = 0;
    for (auto _ : state) {
        engine->editTaskName(id, QStringLiteral("Renamed %1").arg(++round));
        QCoreApplication::processEvents();  // the engine's notification, as the event loop runs it
        shown.view.graphicsView()->viewport()->repaint();
    }
    state.counters["rebuilds"] = shown.scene().rebuildCount() - rebuilds;
}
BENCHMARK(BM_NetworkSceneFieldEdit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NetworkConnectorRouting(benchmark::State &state) {
    QGraphicsScene scene;
    CNetworkDiagramChartRenderInfo chart;
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<CSceneNeedleEx>> links;
    links.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        links.push_back(std::make_unique<CSceneNeedleEx>(&scene, &chart, nullptr, nullptr, i % 7 == 0));
    bool first = true;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const double x = (i % 100) * 364.0;
            const double y = (i / 100) * 186.0;
            links[std::size_t(i)]->route(QPointF(x + 290, y + 63), QPointF(x + 364 + 14, y + 63 + (i % 3) * 186.0), 30);
        }
        if (first) {
            // The scene indexes its new items on the event loop, as it does in the program.
            state.PauseTiming();
            QCoreApplication::processEvents();
            first = false;
            state.ResumeTiming();
        }
    }
    state.counters["connectors"] = count;
    while (!links.empty())  // the latest first: the scene drops those fastest
        links.pop_back();
}
BENCHMARK(BM_NetworkConnectorRouting)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RelationshipRebuild(benchmark::State &state) {
    PlanDocument &p = plan(int(state.range(0)));
    CRelationshipScene scene;
    scene.setDocument(p.document.get());
    for (auto _ : state)
        scene.rebuild();
    state.counters["entries"] = scene.entryCount();
    state.counters["rows"] = scene.rowCount();
}
BENCHMARK(BM_RelationshipRebuild)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RelationshipEntrySwitch(benchmark::State &state) {
    PlanDocument &p = plan(int(state.range(0)));
    CRelationshipScene scene;
    scene.setDocument(p.document.get());
    int index = 0;
    for (auto _ : state) {
        index = (index + 997) % scene.entryCount();
        scene.setItem(index);
    }
}
BENCHMARK(BM_RelationshipEntrySwitch)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
