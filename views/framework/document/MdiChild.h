#pragma once
// CMdiChild: the window of one open project in the main window's MDI area. It owns its document
// and shows it in two panes stacked in a vertical splitter, each a CMdiChildViewDocker showing one
// view at a time by view identifier; one pane is active and its view takes the main window's
// commands. The window keeps its geometry, splitter state and pane views in the document's
// settings and restores them when the document is opened again.
//
//   CMdiChild *window = CMdiChild::openFile(area, host, path, undoGroup);   // null on failure
//   window->showView(ViewId::ResourceSheetView, true);
//   window->save();
//
// The main window is reached only through IDocumentWindowHost. Message boxes and file dialogs go
// through the injected sinks of ui/, so tests answer them. GUI thread only.

#include "ui/CmdUITargetImpl.h"
#include "views/framework/document/MdiChildViewDocker.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QUuid>

#include <memory>

class CBaseDocument;
class CDocumentInitializer;
class IDocument;
class IDocumentWindowHost;
class IObjectsView;
class IPrintable;
class QAction;
class QActionGroup;
class QMdiArea;
class QSplitterEx;
class QUndoGroup;

class CMdiChild : public QMdiSubWindow, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(IBase ICmdUITarget)

public:
    // Settings keys of the window, kept in the document's configuration.
    static const QString TopmostViewKey;       // "topmostview"
    static const QString BottomlessViewKey;    // "bottomlessview"
    static const QString ActiveViewIsTopKey;   // "activeviewIsTop"
    static const QString SplitterStateKey;     // "widget.splitter.save_state"
    static const QString PosKey;               // "widget.pos"
    static const QString SizeKey;              // "widget.size"
    static const QString ExpandStateKey;       // "widget.expand_state"
    static const QString SplitNewDocumentKey;  // "@split_new_document" (global)

    // A window with a new, initialised (still empty) document, 320 x 240, not yet in an area.
    explicit CMdiChild(IDocumentWindowHost *host);
    ~CMdiChild() override;

    // Creation: each answers the new window in the area, or null when it could not be created
    // (the failure has been shown).
    static CMdiChild *newDocument(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup);
    // ".kvt" and auto-save copies (a 19-character time-stamp suffix) open, anything else is
    // imported; the path is watched; a window not opened from ".kvt" starts modified. A copy the
    // program named opens as the plan it was taken of (CBaseDocument::Recover), unwatched, with no
    // path: saving asks where. With
    // nameFirst (a long open) the area shows a window with the document's name before the file
    // is read (COpeningWindow), which the document window replaces once it is made.
    static CMdiChild *openFile(QMdiArea *area, IDocumentWindowHost *host, const QString &path, QUndoGroup *undoGroup,
                               bool nameFirst = false);
    static CMdiChild *importFile(const QString &path, IDocumentWindowHost *host, QMdiArea *area, QUndoGroup *undoGroup);
    static CMdiChild *createDocumentWindow(QMdiArea *area, CDocumentInitializer &initializer,
                                           IDocumentWindowHost *host, QUndoGroup *undoGroup, bool nameFirst = false);

    // The window's document, or null.
    IDocument *document() const;
    CBaseDocument *baseDocument() const { return m_document.get(); }
    IDocumentWindowHost *host() const { return m_host; }

    // Panes: 0 upper, 1 lower.
    CMdiChildViewDocker *docker(int pane) const { return pane == 0 ? m_upperDocker : m_lowerDocker; }
    CMdiChildViewDocker *activeDocker() const { return docker(m_activePane); }
    int activePane() const { return m_activePane; }
    QSplitterEx *splitter() const { return m_splitter; }
    // The checkable action that stands for this window in the Window menu.
    QAction *windowAction() const { return m_windowAction; }

    // The view identifier shown by the active pane.
    QUuid activeViewId() const;
    // The active pane's view; null when it shows none.
    QWidget *activeView() const;
    // The active view as objects view; for a view group its first view, else its second view.
    IObjectsView *activeObjectsView() const;
    // Shows the view in the upper or lower pane and activates that pane; a std::logic_error is
    // shown as a warning and the pane keeps its view.
    void showView(const QUuid &id, bool upperPane);
    // Brings the view of the identifier to the front and selects the task or resource in it.
    void showObjectInView(const QUuid &id, int object);

    // Stores the views' states and the window state in the document; false on a failure.
    bool SaveSettings();
    // The document holds changes that its undo stack does not record (an import, baselines, view
    // settings): the window stays marked modified, whatever the stack's clean state, until it is
    // saved.
    void markChangedBesideUndo();
    // The document was saved (or given up): the mark goes and the stack's clean state rules again.
    void markSaved();

    // The title without the trailing "[*]"; empty for an empty title.
    QString titleWithoutMark() const;
    // The title followed by "[*]" (and " (Read-Only)" while the document's file is marked
    // read-only), the window icon and the Window-menu action.
    void setDocumentTitle(const QString &title);

    // Both panes have a height.
    bool isSplit() const;
    // Splits an unsplit window in halves; collapses the lower pane of a split one (the upper pane
    // becomes active when the lower was).
    void toggleSplit();
    // The "@split_new_document" split: halves, or the lower pane collapsed.
    void applyDefaultSplit();

    // Restores the pane views from the document's settings (defaults for missing values).
    void restorePaneViews();
    // Restores splitter, pane views, size and position; whether a stored window state was found.
    bool restoreWindow();
    // Writes the pane views into the document's settings.
    void savePaneViews();

    // File commands for the main window.
    // Saves to the document's path, or asks for one; false when nothing was saved.
    bool save();
    // Asks for a name, offering a recovered plan's own path, else the title in the folder used
    // last: ".kvt" saves, ".pdf" exports the active view, anything else exports the project by its
    // extension.
    bool saveAs();
    // Saves to path and takes its file name as title; a failure is shown ("Cannot save the file."
    // and why) and answers false, the document staying modified.
    bool saveTo(const QString &path);
    // Exports the project to path; false when cancelled; failures are thrown as QString.
    bool exportDocument(const QString &path);
    // Exports the active printable view (kind 0) to a ".pdf" path; whether the export ran.
    bool exportToPdf(const QString &path);
    void printPreview();
    void print();
    void pageSetup();
    void showReports();

    // The active view as printable; null when it is none.
    IPrintable *activePrintable() const;

signals:
    void OnUpdateDynamicMenus();
    void OnUpdateUIState();
    void OnSubViewActivated();

public slots:
    void DoChildActivate(QMdiSubWindow *window);

private slots:
    void OnTableViewSelectionChanged();
    void OnDocumentModified(bool clean);
    void OnDocumentModified();
    void ViewDockerActivated();
    void ContextMenuAtDocker();
    void OnDblClickSplitter();
    void OnSplitterResize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The pane's view was cancelled while it was drawn: the pane goes back (see the .cpp).
    void leaveCancelledView(CMdiChildViewDocker *pane);
    void buildPanes();
    // Drops every connection that calls a slot of this window: the area's, the panes' and the
    // undo stack's (the first step of the destructor).
    void disconnectIncoming();
    // Follows the document's current undo stack (an open replaces it).
    void connectUndoStack();
    void installLevelingCallbacks();
    void updateWindowAction();
    void updateSplitAction();
    void setSplitSizes(int first, int second);
    // Saves as the close asks; false unless the plan itself was saved (not when a printout or an
    // export was written instead).
    bool saveForClose();

    std::shared_ptr<CBaseDocument> m_document;        // created in the constructor
    IDocumentWindowHost *m_host;                      // not owned; never null
    QAction *m_windowAction = nullptr;                // child, in the process-wide group
    CMdiChildViewDocker::ViewCache m_upperCache;      // views made for the upper pane
    CMdiChildViewDocker::ViewCache m_lowerCache;      // views made for the lower pane
    CMdiChildViewDocker *m_upperDocker = nullptr;     // pane 0
    CMdiChildViewDocker *m_lowerDocker = nullptr;     // pane 1
    QSplitterEx *m_splitter = nullptr;                // the window's widget
    int m_activePane = 0;                             // 0 upper, 1 lower
    QPointer<QObject> m_undoStack;                    // the stack cleanChanged is connected from
    bool m_changedBesideUndo = false;                 // unsaved changes the undo stack does not hold
    bool m_closing = false;                           // the close went ahead: no more auto-save copies
};
