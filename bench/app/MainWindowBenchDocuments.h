#pragma once
// Shared by the main window's benchmarks.

#include "ProcessMemory.h"

#include <QString>

#include <functional>
#include <memory>

class CBaseGanttSheetView;
class CMainWindow;
class CMdiChild;
class QAction;
class QElapsedTimer;
class QUuid;
class QWidget;

// The path of the saved plan called name: the project XML projectXml() gives, imported into a
// new document and saved the first time it is needed (SavedPlans.h).
QString savedBenchDocument(const QString &name, const std::function<QString()> &projectXml);

// A main window of the size the benchmarks open plans in, shown and settled, before timing starts.
std::unique_ptr<CMainWindow> shownBenchWindow();

// Opens the plan at path in the window, maximised and settled; null when it did not open with its
// tasks (and the project's own summary task).
CMdiChild *openBenchPlan(CMainWindow &window, const QString &path, int tasks);

// The sheet of the document window's Gantt view; null when the window is null or shows another view.
CBaseGanttSheetView *benchGanttSheet(CMdiChild *child);

// The sheet's shown column of the field; -1 without one.
int shownColumnOf(CBaseGanttSheetView &sheet, int fieldType);

// Runs the main window's command as a menu click does: after the window has updated its
// commands; false when there is no such command or it is not enabled.
bool runBenchWindowCommand(CMainWindow &window, QAction *command);

// The milliseconds since the timer started.
double benchMsSince(const QElapsedTimer &timer);

// Closes every document window of the benchmark's main window without asking to save, and
// delivers the deletions, so that the next run starts from an empty window.
void closeMainWindowBenchDocuments(CMainWindow &window);

// Delivers the events a step left behind and repaints the window: the window is idle after it.
void settleBenchWindow(QWidget &window);

// Wall and process CPU time of one step, in milliseconds.
struct BenchTimed {
    double wallMs = 0;
    double cpuMs = 0;
};

// Clicks the view tool box's button of the view, as the user clicks it, and waits until the
// window is idle and repainted; -1 for both when the tool box has no button for the view.
BenchTimed clickBenchViewButton(CMainWindow &window, const QUuid &viewId);

// The process's memory figures the benchmarks report beside their times.
using kvt::bench::processStatusMb;
using kvt::bench::resetPeakResidentSize;
