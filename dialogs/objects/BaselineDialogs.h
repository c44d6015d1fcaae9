#pragma once
// The baseline dialogs as the main window's baseline commands run them.

class IProject;
class QString;
class QWidget;

// Runs the new-baseline dialog: true after OK, with the name and the comments as plain text.
bool runCreateBaselineDialog(QWidget *parent, QString *name, QString *comments);
// Runs the baseline chooser under the title (empty: its own): the chosen position, -1 when the
// list was empty or the dialog was cancelled.
int runChooseBaselineDialog(QWidget *parent, IProject *project, const QString &title);
