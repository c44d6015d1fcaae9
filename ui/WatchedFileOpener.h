#pragma once
// Opens a local file in the desktop's handler and learns whether a program took it. Where the
// desktop's opener "xdg-open" is on the path, it runs with the file's path as its one argument
// (no shell) without blocking the window: a failure to start, a crash or a non-zero exit status
// (the opener found no program for the file, say no web browser) calls failed once, later, from
// the event loop; an exit status of 0 calls nothing. Without that opener the file goes to
// QDesktopServices, and failed is called at once when it refuses.
//
// The opener is never stopped: it may run as long as the program it started (some openers wait
// for the browser), past this program's exit, so its process object has no parent that would
// kill it on destruction. It shares this program's output and error channels, as a detached
// opener does, so that nothing breaks when this program ends; the object is freed once the
// opener has ended.

#include <QString>

#include <functional>

void openLocalFileWatched(const QString &path, std::function<void()> failed);

// How many openers started by openLocalFileWatched have not yet ended and been answered.
int runningWatchedFileOpeners();
