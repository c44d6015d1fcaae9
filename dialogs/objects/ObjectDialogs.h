#pragma once
// Installs the dialogs of this folder into the launchers of the sheets: Go To for the task and
// Gantt sheets, Find and Replace for every table view. Called once at start-up.

void installObjectDialogs();
