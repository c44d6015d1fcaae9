// Open and save of a 10,000-task document through the document window: the open builds the
// window, opens the file, restores the window state and shows the panes; the save stores the
// window settings and writes the file with the project file watcher suspended. Tasks come from
// the layered plan (groups of 50 under a summary task, about 1.5 links per plain task).

#include "../../support/LayeredPlan.h"

#include "pluginhost/XmlDocumentServices.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/ProjectFileWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoGroup>

#include <benchmark/benchmark.h>

namespace {

class CBenchHost : public QMainWindow, public IDocumentWindowHost {
public:
    CBenchHost() : area(new QMdiArea(this)), undoGroup(new QUndoGroup(this)), watcher(new CKvtProjectFileWatcher(this)) {
        setCentralWidget(area);
        resize(1000, 700);
    }
    ~CBenchHost() override { delete area; }
    QWidget *hostWidget() override { return this; }
    CKvtProjectFileWatcher *projectFileWatcher() override { return watcher; }

    QMdiArea *area;
    QUndoGroup *undoGroup;
    CKvtProjectFileWatcher *watcher;
};

// A saved project of the layered plan with `tasks` tasks.
QString savedPlan(const QTemporaryDir &dir, CBenchHost &host, int tasks) {
    QStandardPaths::setTestModeEnabled(true);  // the settings defaults go to a test location
    static CXmlDocumentServices services;       // project XML import and export
    setDocumentServices(&services);
    const QString xml = dir.filePath(QStringLiteral("plan.xml"));
    QFile file(xml);
    file.open(QIODevice::WriteOnly);
    file.write(kvt::bench::LayeredPlan(tasks).projectXml().toUtf8());
    file.close();
    CMdiChild *window = CMdiChild::importFile(xml, &host, host.area, host.undoGroup);
    const QString path = dir.filePath(QStringLiteral("plan.kvt"));
    if (!window || !window->saveTo(path))
        return QString();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return path;
}

void BM_OpenThroughWindow(benchmark::State &state) {
    QTemporaryDir dir;
    CBenchHost host;
    host.show();
    const QString path = savedPlan(dir, host, int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("the plan could not be made");
        return;
    }
    for (auto _ : state) {
        CMdiChild *window = CMdiChild::openFile(host.area, &host, path, host.undoGroup);
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        if (!window) {
            state.SkipWithError("open failed");
            return;
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveThroughWindow(benchmark::State &state) {
    QTemporaryDir dir;
    CBenchHost host;
    host.show();
    const QString path = savedPlan(dir, host, int(state.range(0)));
    CMdiChild *window = path.isEmpty() ? nullptr : CMdiChild::openFile(host.area, &host, path, host.undoGroup);
    if (!window) {
        state.SkipWithError("the plan could not be opened");
        return;
    }
    for (auto _ : state) {
        window->setWindowModified(true);
        if (!window->save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    window->setWindowModified(false);
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
