// The main window's UI-state refresh (run once a second and on every focus change) with ten
// document windows open: one pass asks the active view's command target about every bound
// command and sets the states that changed.

#include "app/mainwindow/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void BM_UiRefreshPassWithTenDocuments(benchmark::State &state) {
    CMainWindow window;
    window.show();
    for (int i = 0; i < 10; ++i)
        window.on_action_File_New_triggered();
    QCoreApplication::processEvents();
    if (window.ui().mdiArea->subWindowList().size() != 10)
        state.SkipWithError("the documents were not created");
    for (auto _ : state)
        window.OnUpdateUIState();
    state.counters["documents"] = double(window.ui().mdiArea->subWindowList().size());
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
        sub->setWindowModified(false);
        delete sub;
    }
}
BENCHMARK(BM_UiRefreshPassWithTenDocuments)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir settingsDir(QDir::tempPath() + QStringLiteral("/kvt-bench-settings-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
