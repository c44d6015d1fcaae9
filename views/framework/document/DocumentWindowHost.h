#pragma once
// IDocumentWindowHost: the main window as its document windows (CMdiChild) see it. The main
// window implements it and hands itself to CMdiChild::newDocument, openFile and importFile; tests
// hand a small recording host. Every operation but hostWidget has a default that does nothing, so
// a host answers only what it offers.
//
// The host outlives its windows: a main window deletes every document window first in its own
// destructor, while this interface, its MDI area and its menus are still whole. A window being
// destroyed hears nothing more: its destructor first drops the connections to its slots, since
// its QMdiSubWindow part still makes the area emit once the window's own part is gone.
//
// Besides these calls, a document window connects by name to the host widget's signal
// "toolBoxVisibilityChanged(bool)" when it has one (the view tool box shown or hidden).

#include "model/LevelingException.h"

#include <QString>
#include <QUuid>

class CKvtProjectFileWatcher;
class CMdiChild;
class CResourceLeveler;
class IConfig;
class IDocument;
class IMainFrame;
class QAction;
class QMenu;
class QWidget;

class IDocumentWindowHost {
public:
    virtual ~IDocumentWindowHost() = default;

    // The main window widget: parent of the dialogs, carrier of the wait cursor. Never null.
    virtual QWidget *hostWidget() = 0;
    // The interface handed to the views; null when the host offers none.
    virtual IMainFrame *mainFrame() { return nullptr; }
    // The application's working mode; 1 is ordinary local work, the only mode that saves.
    virtual int workingMode() { return 1; }
    // The watcher of the open project files; null when there is none (working modes other than 1).
    virtual CKvtProjectFileWatcher *projectFileWatcher() { return nullptr; }

    // The view tool box: whether it is visible now (the pane headers collapse while it is).
    virtual bool isViewToolBoxVisible() { return false; }
    // Marks the view kind's button as the current one.
    virtual void checkViewButton(const QUuid &) {}
    // Whether the tool box has a button for the view kind that is not checked.
    virtual bool isViewButtonUnchecked(const QUuid &) { return false; }
    // Enables or disables the tool box's view buttons (the first window enables them).
    virtual void setViewButtonsEnabled(bool) {}
    // The checkable "split window" action; null when there is none.
    virtual QAction *splitAction() { return nullptr; }
    // A new context menu of the active view (owned by the caller); null for none.
    virtual QMenu *createViewContextMenu() { return nullptr; }

    // Notices of the active window: refresh command states, rebuild the dynamic menus, the
    // active sub-view changed, the selection of a table changed.
    virtual void updateUIState() {}
    virtual void updateDynamicMenus() {}
    virtual void subViewActivated() {}
    virtual void tableSelectionChanged() {}

    // A status bar message for timeout milliseconds.
    virtual void showStatusMessage(const QString &, int) {}
    // Adds the file to the recent files.
    virtual void addRecentFile(const QString &) {}
    // The window's entry in the Window menu; unregister also disables the document commands when
    // no window is left. A window that failed while being created is unregistered without ever
    // having been registered.
    virtual void registerDocumentWindow(CMdiChild *) {}
    virtual void unregisterDocumentWindow(CMdiChild *) {}

    // Dialogs of higher folders. The manual levelling dialog and the levelling exceptions dialog
    // answer whether they were accepted (no dialog: false).
    virtual bool runLevelingDialog(IDocument *, CResourceLeveler *) { return false; }
    virtual bool runLevelingExceptionsDialog(IDocument *, LevelingExceptionMap *) { return false; }
    // After a project file was opened: asks about missing resource-pool and inserted-project files.
    virtual void checkExternalProjects(IDocument *) {}
    // The reports dialog for the document; false when there is none.
    virtual bool runReportsDialog(QWidget * /*parent*/, IDocument *) { return false; }
};
