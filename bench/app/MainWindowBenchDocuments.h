#pragma once
// Shared by the main window's benchmarks.

class CMainWindow;

// Closes every document window of the benchmark's main window without asking to save, and
// delivers the deletions, so that the next run starts from an empty window.
void closeMainWindowBenchDocuments(CMainWindow &window);
