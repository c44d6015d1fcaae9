#pragma once
// ITaskDialogLauncher: opens the task dialogs that task views offer on their selected tasks (task
// information, notes, and the quick-edit forms). The dialogs live in a higher folder; the program
// registers the launcher at start-up. Until then the commands answer no and nothing opens.

#include <memory>

class IDocument;
class ITask;
class QWidget;

// The quick-edit dialogs of ITaskDialogLauncher::runQuickDialog.
enum ETaskQuickDialog { EntryDialog, CostDialog, WorkDialog, TrackingDialog, LinkDialog };

class ITaskDialogLauncher {
public:
    virtual ~ITaskDialogLauncher() = default;
    // Runs the task information dialog for the task number, modally, on its notes page when
    // asked; whether it was accepted.
    virtual bool runTaskInformation(IDocument *document, int taskNumber, QWidget *parent, bool notesPage) = 0;
    // Runs a quick-edit dialog (ETaskQuickDialog) for the task, modally; whether it was accepted.
    virtual bool runQuickDialog(int dialog, IDocument *document, ITask *task, QWidget *parent) = 0;
    // Whether runTaskInformation opens a dialog (a launcher may offer the quick-edit dialogs only).
    virtual bool hasTaskInformation() const { return true; }
};

// Installs the launcher (null: none).
void setTaskDialogLauncher(std::shared_ptr<ITaskDialogLauncher> launcher);
// The installed launcher; null when none.
ITaskDialogLauncher *taskDialogLauncher();
