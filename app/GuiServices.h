#pragma once
// Hands the core the program's GUI services through the core's injection points: the conflict
// dialog, the tray balloon, the warning box of refused edits, and the document services (message
// boxes, deferred calls, project XML import and export). Called once at start-up.

void registerGuiServices();
// The warning box through which the engine says why it refused an edit (part of
// registerGuiServices).
void registerWarningNotifier();
