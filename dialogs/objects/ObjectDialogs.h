#pragma once
// Installs the dialogs of this folder into the launchers of the views: Go To for the task and
// Gantt sheets, Find and Replace for every table view, Task Dependency for a link of the Gantt
// chart, Resource Information and Go To for the resource sheet, Task Information and the
// quick-edit dialogs of one task for the task views. Called once at start-up.

void installObjectDialogs();
