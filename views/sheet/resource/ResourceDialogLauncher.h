#pragma once
// IResourceDialogLauncher: opens the dialogs the resource sheet offers (resource information with
// its notes page, go to a resource number). The dialogs live in a higher folder; the program
// registers the launcher at start-up. Until then the sheet's commands answer no and nothing opens.

#include <functional>
#include <memory>

class IDocument;
class QWidget;

class IResourceDialogLauncher {
public:
    virtual ~IResourceDialogLauncher() = default;
    // Runs the resource information dialog for the resource number, modally, on its notes page
    // when asked; whether it was accepted.
    virtual bool runResourceInformation(IDocument *document, int resourceNumber, QWidget *parent, bool notesPage) = 0;
    // Runs the go-to dialog in number mode, modally; each number the user picks goes to picked.
    virtual void runGoTo(IDocument *document, QWidget *parent, const std::function<void(int)> &picked) = 0;
};

// Installs the launcher (null: none).
void setResourceDialogLauncher(std::shared_ptr<IResourceDialogLauncher> launcher);
// The installed launcher; null when none.
IResourceDialogLauncher *resourceDialogLauncher();
