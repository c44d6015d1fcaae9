#pragma once
// Hands the core the program's GUI services through the core's injection points: the conflict
// dialog, the tray balloon, and the document services (message boxes, deferred calls, project
// XML import and export). Called once at start-up.

void registerGuiServices();
