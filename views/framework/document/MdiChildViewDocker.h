#pragma once
// CMdiChildViewDocker: one pane of a document window. It shows one view at a time, chosen by view
// identifier, keeps every view it made for the pane in the window's cache (switching back is
// instant and keeps the view's state), asks the view class factory for the views it lacks, passes
// the views' signals on to the window and tracks whether it is the window's active pane. A
// CViewPortHeader at its left names the view and marks the active pane.
//
// Views are told by name, with direct calls, when they are shown ("OnActivateView"), taken out
// ("OnDeactivateView") and about to be dropped ("OnBeforeViewDestroy"); a view without such a
// slot is skipped. An identifier of the program's views whose folder registered no creator yet
// shows an empty area under the view's name, so the document stays usable.

#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>

class CViewPortHeader;
class IDocument;
class IMainFrame;
class QHBoxLayout;
class QMdiSubWindow;

class CMdiChildViewDocker : public QWidget {
    Q_OBJECT

public:
    // The views a pane made, by identifier text (QUuid::toString).
    using ViewCache = std::map<QString, std::shared_ptr<QWidget>>;

    // window: the document window and parent; index: 0 upper, 1 lower; activePane: the window's
    // active pane index, shared by both dockers; cache: the window's map for this pane.
    CMdiChildViewDocker(QMdiSubWindow *window, int index, int *activePane, IMainFrame *mainFrame, ViewCache *cache,
                        IDocument *document, bool toolBoxVisible);
    ~CMdiChildViewDocker() override;

    // Shows the view of the identifier; nothing for the null identifier or the one shown. The
    // factory's error for an unknown identifier propagates and the pane keeps its view.
    void showView(const QUuid &id);
    // The cached view of the identifier or a new one (cached); empty for the null identifier.
    std::shared_ptr<QWidget> findOrCreateView(const QUuid &id);
    // Makes this pane the active one, focuses its view and repaints the window.
    void activate();
    bool isActive() const;

    int index() const { return m_index; }
    const QUuid &currentViewId() const { return m_currentViewId; }
    // The view the pane showed before the current one; null when none.
    const QUuid &previousViewId() const { return m_previousViewId; }
    QWidget *currentView() const { return m_currentView.get(); }
    CViewPortHeader *header() const { return m_header; }

    // Invokes the slot by name on the object with a direct call, when it has one.
    static void invokeViewSlot(QObject *view, const char *slot);

signals:
    void OnUpdateDynamicMenus();
    void OnUpdateUIState();
    void OnSubViewActivated();
    void OnUpdateSelectedTasks();
    void OnViewDockerActivated();
    void OnContextMenuRequiered();
    void OnViewModified();
    void OnTableSelectionChanged();
    // The current view was cancelled while it was being drawn (a view's own signal, passed on).
    void OnViewCancelled();

public slots:
    // The main window's view tool box was shown or hidden: the header collapses while it is shown.
    void OnMainWndToolBoxVisibilityChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new view for the identifier, or the empty placeholder of a known view without creator.
    std::shared_ptr<QWidget> createView(const QUuid &id);
    // Takes the current view out of the pane; it stays in the cache.
    void takeOutCurrentView();
    void connectViewSignals(QWidget *view);
    void installFilterOn(QObject *object);
    void removeFilterFrom(QObject *object);
    bool headerEvent(QEvent *event);

    QUuid m_currentViewId;                  // null before the first view
    QUuid m_previousViewId;                 // null until the pane switched once
    int m_index;                            // 0 upper, 1 lower
    int *m_activePane;                      // the window's, never null
    ViewCache *m_cache;                     // the window's, never null
    IDocument *m_document;                  // the window's; not owned
    std::shared_ptr<QWidget> m_currentView; // shown; empty before the first view
    CViewPortHeader *m_header;              // child
    QMdiSubWindow *m_window;                // the parent window
    IMainFrame *m_mainFrame;                // not owned; may be null
    QHBoxLayout *m_layout;                  // header, then the view
};
