// The descriptive network diagram and network printing on the layered plan (groups of 50 under a
// summary task, about 1.5 links per plain task). Goals: the descriptive diagram rebuilt at
// 10,000 tasks well under a second (aim 0.3 s) and at 100,000 in a few seconds (aim 3 s); a
// 1280 x 800 viewport painted under 50 ms at 100 % and 40 %; a 1,000-task diagram exported to PDF
// under 50 ms a page; the page grid and the notes at 100,000 tasks under 0.2 s.

#include "LayeredPlan.h"
#include "PlanDocuments.h"

#include "print/PageScaling.h"
#include "views/network/DescriptiveNetworkTaskScene.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using kvt::bench::LayeredPlan;

namespace {
std::shared_ptr<CBaseDocument> &printPlan(int size) {
    static std::map<int, std::shared_ptr<CBaseDocument>> plans;
    std::shared_ptr<CBaseDocument> &document = plans[size];
    if (!document) {
        document = kvt::bench::newDocument();
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(LayeredPlan(size).projectXml());
    }
    return document;
}

template <class View>
struct PrintProbe : View {
    using View::collectNotes;
    using View::computePageGrid;
};

CPageScaling fullSize() {
    CPageScaling scaling;
    scaling.mode = 0;
    scaling.percent = 100;
    return scaling;
}

void BM_DescriptiveSceneRebuild(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    CDescriptiveNetWorkTaskSceneEx scene;
    scene.setDocument(document.get());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        scene.taskTreeModified();
        state.PauseTiming();
        QCoreApplication::processEvents();  // the scene polishes its new items, as the event loop does
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(scene.boxes().size());
}
BENCHMARK(BM_DescriptiveSceneRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A 1280 x 800 viewport in the middle of the descriptive diagram at the zoom (percent).
void BM_DescriptiveViewportPaint(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    std::unique_ptr<CNetWorkTaskSceneEx> made(state.range(2) ? new CNetWorkTaskSceneEx : new CDescriptiveNetWorkTaskSceneEx);
    CNetWorkTaskSceneEx &scene = *made;
    scene.setDocument(document.get());
    QCoreApplication::processEvents();
    const double zoom = state.range(1) / 100.0;
    // Around the box of the task in the middle of the plan.
    CBaseNetworkGraphTaskItem *middle = scene.findItemByNumber(int(state.range(0)) / 2);
    const QPointF corner = middle ? middle->pos() - QPointF(scene.columnWidth(), scene.rowHeight()) : QPointF();
    const QRectF source(corner, QSizeF(1280 / zoom, 800 / zoom));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    state.counters["items"] = double(scene.items(source).size());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), source);
    }
}
BENCHMARK(BM_DescriptiveViewportPaint)
    ->Args({10000, 100, 0})
    ->Args({10000, 40, 0})
    ->Args({100000, 100, 0})
    ->Args({100000, 40, 0})
    ->Args({100000, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The first viewport paint after a rebuild, which builds the scene index.
void BM_DescriptiveFirstPaint(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    CDescriptiveNetWorkTaskSceneEx scene;
    scene.setDocument(document.get());
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        scene.taskTreeModified();
        QCoreApplication::processEvents();
        CBaseNetworkGraphTaskItem *middle = scene.findItemByNumber(int(state.range(0)) / 2);
        const QRectF source(middle ? middle->pos() : QPointF(), QSizeF(1280, 800));
        image.fill(Qt::white);
        state.ResumeTiming();
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), source);
    }
}
BENCHMARK(BM_DescriptiveFirstPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole network diagram of a plan written to a PDF file, legend on every page.
void BM_NetworkPdfExport(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    CNetworkTaskView view;
    view.initView(document.get());
    QTemporaryDir dir;
    int pages = 0;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QPdfWriter writer(dir.filePath(QStringLiteral("network.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(96);
        IPrintableView &printable = view;
        printable.setScaling(fullSize());
        printable.setPrintLegend(true);
        printable.setPageRect(QRect(QPoint(0, 0), writer.pageLayout().paintRectPixels(96).size()));
        printable.beginPrinting();
        printable.createPrintCache(nullptr);
        pages = printable.pageCount();
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            printable.paintPage(page, &painter);
        }
        painter.end();
        printable.releasePrintCache();
        printable.endPrinting();
        nanoseconds += timer.nsecsElapsed();
    }
    state.counters["pages"] = pages;
    state.counters["ms/page"] = pages > 0 ? double(nanoseconds) / 1e6 / double(pages) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_NetworkPdfExport)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The page grid (A4 at 100 %, legend on) and the notes list of the whole diagram.
void BM_NetworkPageGridAndNotes(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    PrintProbe<CNetworkTaskView> view;
    view.initView(document.get());
    IPrintableView &printable = view;
    printable.setPrintLegend(true);
    int pages = 0;
    qsizetype notes = 0;
    for (auto _ : state) {
        QList<QSize> grid;
        int columns = 0;
        view.computePageGrid(QSize(794, 1123), fullSize(), grid, columns);
        pages = int(grid.size());
        CPrintableView::NotesList list;
        view.collectNotes(list);
        notes = list.size();
    }
    state.counters["pages"] = pages;
    state.counters["notes"] = double(notes);
}
BENCHMARK(BM_NetworkPageGridAndNotes)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

namespace {
// The parts of the page grid and notes at 100,000 tasks one by one: the printed area (0), the
// grid of an area (1, the area computed once first) and the notes (2).
void BM_NetworkPrintParts(benchmark::State &state) {
    std::shared_ptr<CBaseDocument> &document = printPlan(int(state.range(0)));
    PrintProbe<CNetworkTaskView> view;
    view.initView(document.get());
    const int part = int(state.range(1));
    QRect area;
    for (auto _ : state) {
        if (part == 0) {
            area = view.contentRectInView();
        } else if (part == 1) {
            QList<QSize> grid;
            int columns = 0;
            if (!area.isValid()) {
                state.PauseTiming();
                area = view.contentRectInView();
                state.ResumeTiming();
            }
            CNetworkDiagramPrintable::pageGrid(area, QSize(794, 1123), 1.0, 80, grid, columns);
        } else {
            CPrintableView::NotesList list;
            view.collectNotes(list);
        }
    }
    state.counters["w"] = area.width();
    state.counters["h"] = area.height();
}
BENCHMARK(BM_NetworkPrintParts)->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
