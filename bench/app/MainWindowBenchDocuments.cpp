#include "MainWindowBenchDocuments.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "widgets/ToolButtonEx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUuid>

#include <ctime>
#include <fstream>
#include <string>

void closeMainWindowBenchDocuments(CMainWindow &window) {
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
        sub->setWindowModified(false);
        delete sub;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settleBenchWindow(QWidget &window) {
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    window.repaint();
}

BenchTimed clickBenchViewButton(CMainWindow &window, const QUuid &viewId) {
    auto *box = window.findChild<CMainWindowToolBox *>();
    QToolButtonEx *button = box ? box->viewButton(viewId) : nullptr;
    if (!button)
        return {-1, -1};
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    button->click();
    settleBenchWindow(window);
    return {double(timer.nsecsElapsed()) / 1e6, double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC};
}

double processStatusMb(const char *key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

bool resetPeakResidentSize() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}
