#pragma once
// Shared by the main window's benchmarks.

class CMainWindow;
class QUuid;
class QWidget;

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

// A line of /proc/self/status in MB ("VmHWM:", "VmRSS:"); 0 where there is none.
double processStatusMb(const char *key);
// Starts the process's high-water mark again at its resident size now; false where the kernel
// does not allow it (the mark then holds the process's peak since its start).
bool resetPeakResidentSize();
