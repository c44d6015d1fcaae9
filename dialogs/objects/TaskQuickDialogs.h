#pragma once
// The quick-edit dialogs of one task (Entry, Cost, Work, Tracking, Link) behind the views' task
// dialog launcher, and a launcher of these dialogs alone (the program installs one that adds Task
// Information, installObjectDialogs).

#include "views/framework/TaskDialogLauncher.h"

// Runs the quick-edit dialog (ETaskQuickDialog) for the task, modally; whether OK was pressed.
// Nothing opens for a null task or an unknown dialog.
bool runTaskQuickDialog(int dialog, IDocument *document, ITask *task, QWidget *parent);

// The quick-edit dialogs only: the task information dialog stays unavailable.
class CTaskQuickDialogLauncher : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int, QWidget *, bool) override { return false; }
    bool runQuickDialog(int dialog, IDocument *document, ITask *task, QWidget *parent) override {
        return runTaskQuickDialog(dialog, document, task, parent);
    }
    bool hasTaskInformation() const override { return false; }
};
