#pragma once
// CNetworkTaskView: the network diagram: a graphics view on a CNetWorkTaskSceneEx. Project
// changes of tasks or links rebuild the scene, at once while the view is shown, else at its next
// show; a change that only rewrites fields of existing tasks refreshes their boxes. The selected
// boxes are the view's task selection, which the other views of the document follow both ways.
// The project summary task's box follows "show_summary_task" the same way. Commands: Select All, Task Information and Notes, progress and the quick-edit forms of the
// selected tasks; Zoom In enlarges the boxes, Zoom Out shrinks them; Go To selects a task's box
// and centres on it; the scene's own commands (subtasks, outline levels and symbols, link,
// unlink, indent, outdent) go to the scene. The chart style and the tasks' own box styles are
// saved with the document.

#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/network/NetworkDiagramPrintable.h"
#include "views/network/TaskSelectionAccessor.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <optional>

class IDocument;
class CNetWorkTaskSceneEx;
class QGraphicsView;

class CNetworkTaskView : public QFrame,
                         public IView,
                         public ICmdUITargetImpl,
                         public CTasksViewWithMultiSel,
                         public ITaskSelectionAccessor,
                         public CNetworkDiagramPrintable {
    Q_OBJECT
    Q_INTERFACES(IBase IView ICmdUITarget IObjectsView IPrintable IPrintableView)

public:
    explicit CNetworkTaskView(QWidget *parent = nullptr);
    ~CNetworkTaskView() override;

    // Binds the view to the document (the factory calls it right after construction).
    void initView(IDocument *document);

    CNetWorkTaskSceneEx *scene() const { return m_scene; }
    QGraphicsView *graphicsView() const { return m_view; }

    // IView
    bool isKindOf(int kind) override { return kind == PrintableViewKind; }
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    // The Insert menu: "Insert Hyperlink" (Ctrl+K) for the selected tasks; no other menu.
    QMenu *createMenu(int kind) override;
    // The chart style into View_Settings.Hidden_Objects, each task's own box style into its
    // per-task view settings.
    void saveViewState() override;
    // Reads them back; a damaged blob keeps the defaults.
    void restoreViewState() override;
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override;
    void selectObject(int objectId) override;

    // CObjectsView: the selected boxes' task numbers.
    bool isViewVisible() override { return isVisible(); }
    void setSelection(const ObjectsSelection &selection) override;

    // ITaskSelectionAccessor
    void clearSelection() override { CObjectsView::clearSelection(); }
    void selectTask(int number) override { addToSelection(DBOID(number)); }
    void deselectTask(int number) override { deselectObject(DBOID(number)); }
    void activate() override;
    void syncSelection() override;
    void openTaskInformation(int number) override;

signals:
    void OnUpdateUIState();
    void OnUpdateSelectedTasks();
    // The user cancelled drawing the diagram: its pane goes back to the view it showed before.
    void OnViewCancelled();

protected:
    // A view on its own scene (the descriptive diagram's); the view becomes the scene's parent.
    CNetworkTaskView(CNetWorkTaskSceneEx *ownScene, QWidget *parent);

    // CNetworkDiagramPrintable
    CNetWorkTaskSceneEx *printScene() const override { return m_scene; }
    QGraphicsView *printGraphicsView() const override { return m_view; }
    IDocument *printDocument() const override { return m_document; }
    QUuid printViewId() const override { return const_cast<CNetworkTaskView *>(this)->getViewClassId(); }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Ctrl+drag on empty space pans the diagram; a link or band dragged past the viewport's edge
    // scrolls it.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // One auto-scroll step: 100 pixels towards the pointer when it is outside the viewport.
    void scrollScene();
    // "@show_scroll_bars" of Tools > Options: both scroll bars as needed when true, never when false.
    void onShowHideScrollBars(const QVariant &value);

private slots:
    void OnProjectModifiedSlot(const ChangedTablesMap &tables);
    // The scene's rebuild was cancelled: once the current event is done, the view asks to be left
    // and draws the diagram at its next show.
    void OnBuildCancelled();
    // "show_summary_task" changed: the diagram is rebuilt at once while it is shown, else at its
    // next show.
    void OnShowSummaryTask(const QVariant &value);
    // Hours per day, per week, days per month or decimal digits of Tools > Options changed: the
    // boxes take the new figures at once while the diagram is shown, else at its next show.
    void OnShownFiguresChanged();
    void OnGoTo();
    void OnZoomIn();
    void OnZoomOut();
    bool IsPossibleToZoom();
    void OnCenterOn(QPointF pos);
    void OnSelectAll();
    void showTaskInformation();
    void showTaskNotes();
    bool hasSingleSelection();
    bool hasSelection();
    bool canOpenTaskInformation();
    void onSetProgressTo0();
    void onSetProgressTo25();
    void onSetProgressTo50();
    void onSetProgressTo75();
    void onSetProgressTo100();
    void onSetProgresToCurrent();
    void onShowEntryForm();
    void onShowCostForm();
    void onShowWorkForm();
    void onShowTrakingForm();
    void onShowLinkForm();

private:
    void runForm(int dialog);
    int firstSelectedNumber() const;
    // Whether a Ctrl+drag at the viewport point would pan: a scroll bar is shown, no link is
    // dragged and no box lies there.
    bool canPan(QPoint at, Qt::KeyboardModifiers keys) const;
    void showPanCursor(bool pan);

    IDocument *m_document = nullptr;  // not owned
    QPointer<QObject> m_documentAlive;  // the document's object, to unregister while it lives
    CNetWorkTaskSceneEx *m_scene;     // child of the view
    QGraphicsView *m_view;
    bool m_shown = true;
    bool m_rebuildPending = false;
    bool m_refreshPending = false;
    bool m_leaving = false;  // a cancelled rebuild: no rebuild until the pane has left the view
    bool m_objectsRegistered = false;
    QTimer m_autoScrollTimer;          // auto-scroll steps while a drag is outside the viewport
    std::optional<QPoint> m_panAnchor;  // last pointer position of a Ctrl-pan, viewport coordinates
    std::optional<QPointF> m_pendingCenter;  // where to centre once shown (asked while hidden)
};
