#pragma once
// How the working-time dialogs run the modal dialogs they open (Change Working Time itself, the
// exception and work-week editors, the new-calendar dialog): exec() by default. Tests set a runner
// that plays the user's part on the dialog and returns its result, so nothing blocks.

#include <QDialog>

#include <functional>

using SettingsDialogRunner = std::function<int(QDialog &dialog)>;

// Runs the dialog through the set runner (exec without one).
int runSettingsDialog(QDialog &dialog);
// Sets the runner (empty: exec again).
void setSettingsDialogRunner(SettingsDialogRunner runner);
