#pragma once
// IAssignResourcesDialog: the modeless Assign Resources window as the main window drives it. The
// main window owns the window; the window emits QDialog::finished when the user closes it.

class IDocument;
class IObjectsView;
class QDialog;

class IAssignResourcesDialog {
public:
    virtual ~IAssignResourcesDialog() = default;
    // The window itself.
    virtual QDialog *dialog() = 0;
    // Follows the document and the objects view whose selection it assigns to (either may be
    // null: null unbinds it).
    virtual void setDocument(IDocument *document, IObjectsView *view) = 0;
    // Stops listening to the current project (before the window is deleted).
    virtual void detachProject() = 0;
};
