/*
 * Prepares, drives and tears down the main window for the benchmarks' timed steps. A plan is built
 * from project XML and saved, then opened in a shown window, and the sheet and column a step acts
 * on are looked up from its document window. Commands and view buttons go through their own
 * widgets or actions, and settling the window after a step brings the work it queued into the
 * measured time. Failed lookups come back as null, false or -1, so callers must check them before
 * using a result.
 */
#include "MainWindowBenchDocuments.h"
#include "BenchCallDispatcher.h"

#include "SavedPlans.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "widgets/ToolButtonEx.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUuid>

#include <ctime>

QString savedBenchDocument(const QString &name, const std::function<QString()> &projectXml) {
    return kvt::bench::savedBenchPlan(name, [&projectXml](const QString &path) {
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(projectXml());
        document->Save(path);
    });
}

std::unique_ptr<CMainWindow> shownBenchWindow() {
    CBenchCallDispatcher::ensureInstalled();
    auto window = std::make_unique<CMainWindow>();
    window->resize(1280, 800);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

CMdiChild *openBenchPlan(CMainWindow &window, const QString &path, int tasks) {
    CMdiChild *child = window.openDocument(path, true);
    // The list also counts the project's summary task, so a plan of 10,000 tasks must give 10,001.
    if (!child || child->document()->GetProject()->GetTasksList().size() != qsizetype(tasks) + 1)
        return nullptr;
    child->showMaximized();
    settleBenchWindow(window);
    return child;
}

CBaseGanttSheetView *benchGanttSheet(CMdiChild *child) {
    auto *group = child ? dynamic_cast<CViewGroup *>(child->activeView()) : nullptr;
    // A null active view passes through both casts as null, so it needs no test of its own.
    return group ? dynamic_cast<CBaseGanttSheetView *>(group->firstView()) : nullptr;
}

// The sheet's shown column of the field; -1 without one.
int shownColumnOf(CBaseGanttSheetView &sheet, int fieldType) {
    auto *table = dynamic_cast<CBaseTableModel *>(sheet.taskModel());
    // Without a table model the loop ends before its first turn and -1 is returned.
    for (int column = 0; table && column < sheet.model()->columnCount(); ++column)
        if (table->columnType(column) == fieldType && !sheet.isColumnHidden(column))
            return column;
    return -1;
}

bool runBenchWindowCommand(CMainWindow &window, QAction *command) {
    // The enabled state tested next may be stale after an edit until this refresh has run.
    window.OnUpdateUIState();
    if (!command || !command->isEnabled())
        return false;
    command->trigger();
    return true;
}

double benchMsSince(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

void closeMainWindowBenchDocuments(CMainWindow &window) {
    // The list is returned by value, so deleting windows does not disturb the loop.
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
        sub->setWindowModified(false);
        delete sub;
    }
    // Deferred deletions are named explicitly because processEvents() outside a running event loop
    // leaves them queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settleBenchWindow(QWidget &window) {
    // Handling one event can post another, hence several turns; the fixed count keeps
    // self-renewing events from holding the loop.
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
    // CPU time covers all the process's threads, so it can exceed the wall time.
    return {double(timer.nsecsElapsed()) / 1e6, double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC};
}
