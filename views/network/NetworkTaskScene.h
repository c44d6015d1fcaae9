#pragma once
// CNetWorkTaskSceneEx: the network diagram's scene: one box per task on the grid CNetworkLayout
// computes, a connector for every dependency between two laid-out boxes, the default box styles
// and templates of the diagram, per-task box styles and the chart style. Boxes are found by task
// id and number through hashes, boxes and connectors under a point through the scene index.
//
// Mouse: a click selects the box under the pointer (Ctrl toggles it in the selection), a click on
// a summary box's outline button collapses or expands it; a drag from a box to another links the
// two tasks, to empty space adds a linked task after the source; a rubber band on empty space
// selects the boxes it meets, or adds a task when it meets none. Drags and bands count only past
// the desktop's drag distance on the screen, at any zoom: within it a press and release is a click.
// A double-click on a box opens its task information, on a connector its dependency; Ctrl+wheel
// zooms; resources dropped on a box are assigned to its task. Keys: arrows move the selection to
// the nearest box that way, Insert adds a task after the first selected one, Delete deletes the
// selected tasks. Everything that edits the plan is refused while the main window's updates lock
// is on; selecting is not.

#include "model/DBOID.h"
#include "storage/SqlTypes.h"
#include "views/framework/BaseGraphicsScene.h"
#include "views/network/NetworkBoxStyles.h"
#include "views/network/NetworkLayout.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class IDocument;
class CBaseNetworkGraphTaskItem;
class CNetworkBoxTable;
class CNetworkBuildProgress;
class CNetworkDiagramChartRenderInfo;
class CNetworkTaskItemModelTemplate;
class CSceneNeedleEx;
class ITask;
class ITaskSelectionAccessor;
class QDialog;
class QMenu;
class QWidget;

class CNetWorkTaskSceneEx : public CBaseGraphicsScene {
    Q_OBJECT

public:
    explicit CNetWorkTaskSceneEx(QObject *parent = nullptr);
    ~CNetWorkTaskSceneEx() override;

    // The view's selection accessor (null: none); set before setDocument.
    void setSelectionAccessor(ITaskSelectionAccessor *accessor) { m_accessor = accessor; }
    void setDocument(IDocument *document);
    IDocument *document() const { return m_document; }

    static constexpr int kColumnWidth = 364;
    static constexpr int kRowHeight = 186;
    static constexpr int kBoxMargin = 30;

    // The link being dragged from a box.
    struct LinkDrag {
        QPointF press;
        QPointF current;
        bool started = false;                        // went past the drag distance from the press
        CBaseNetworkGraphTaskItem *source = nullptr;
        CBaseNetworkGraphTaskItem *target = nullptr; // the box under the pointer; null: none
    };

    // Every box in the order of the project's task list.
    const std::vector<CBaseNetworkGraphTaskItem *> &boxes() const { return m_boxes; }
    const std::vector<std::unique_ptr<CSceneNeedleEx>> &connectors() const { return m_connectors; }
    const std::vector<CBaseNetworkGraphTaskItem *> &selection() const { return m_selection; }
    const CNetworkLayout &layout() const { return m_layout; }
    CBaseNetworkGraphTaskItem *findItemById(const DBOID &id) const;
    CBaseNetworkGraphTaskItem *findItemByNumber(int number) const;
    // The first box in box-list order whose outline (or outline button) holds the scene point;
    // candidates come from the scene index. Null when none.
    CBaseNetworkGraphTaskItem *boxAt(const QPointF &point) const;
    // The first connector in list order hit at the scene point (its line's stroke or its arrow
    // head); candidates come from the scene index. Null when none.
    CSceneNeedleEx *connectorAt(const QPointF &point) const;
    // The visible box nearest to the current one in the direction of the arrow key (Qt::Key_Left,
    // Up, Right, Down); null when none.
    CBaseNetworkGraphTaskItem *nearestBox(const CBaseNetworkGraphTaskItem *current, int key) const;
    int zoom() const { return m_zoom; }
    double sceneWidth() const { return m_width; }
    double sceneHeight() const { return m_height; }
    const std::optional<QRectF> &rubberBand() const { return m_rubberBand; }
    const std::optional<LinkDrag> &linkDrag() const { return m_linkDrag; }
    bool isLinkDragStarted() const { return m_linkDrag && m_linkDrag->started; }
    int currentTaskNumber() const { return m_currentTaskNumber; }
    bool isInplaceEditing() const { return m_inplaceEdit; }
    // How many full rebuilds ran (a refresh of changed boxes is not one).
    int rebuildCount() const { return m_rebuilds; }

    // The chart style (background and link pens).
    CNetworkDiagramChartRenderInfo *chartStyle() const { return m_chartStyle.get(); }
    // The task's own box style when it has one, else the default style of its kind.
    CNetworkDiagramRenderInfo *renderInfo(const ITask *task) const;
    // Stores a copy of the style as the task's own box style.
    void setRenderInfo(const ITask *task, const CNetworkDiagramRenderInfo &style);
    // The tasks' own box styles by task id.
    const std::map<int, std::unique_ptr<CNetworkDiagramRenderInfo>> &taskStyles() const { return m_taskStyles; }
    // The background from the chart style, and the connectors' pens and fills.
    void updateBackground();
    void updateLinkStyles();
    // Replaces every task's own box style (restoring a saved view); the boxes take them at once.
    void replaceTaskStyles(std::map<int, std::unique_ptr<CNetworkDiagramRenderInfo>> styles);
    // The task's box takes its style and that style's template again and is laid out anew (its
    // style may have changed in place); its connectors follow its new outline.
    void restyleBox(const ITask *task);
    // Routes again every connector that starts or ends at the task's box, from the boxes' current
    // places and anchors; nothing for the null id or a task without a box.
    void relinkTask(const DBOID &id);
    // The one cell table that moves to the focused box for selecting and editing cells.
    CNetworkBoxTable *boxTable() const { return m_boxTable.get(); }

    // The grid of the boxes; the descriptive diagram's scene has a wider one.
    virtual int columnWidth() const { return kColumnWidth; }
    virtual int rowHeight() const { return kRowHeight; }
    virtual int boxMargin() const { return kBoxMargin; }
    // The default box style of a task (null for a null task) and the styles the printed legend
    // lists, in its order.
    virtual CNetworkDiagramRenderInfo *defaultStyleForTask(const ITask *task) const;
    virtual QList<CNetworkDiagramRenderInfo *> legendStyles() const;
    // A new box for the task with the style, not added to the scene.
    virtual CBaseNetworkGraphTaskItem *createTaskItem(ITask *task, CNetworkDiagramRenderInfo *style);
    // The box templates; the template of that name (exact, then without regard to case), or null.
    const std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> &templates() const { return m_templates; }
    CNetworkTaskItemModelTemplate *findTemplate(const QString &name) const;
    // Runs the format dialogs instead of QDialog::exec (tests); an empty runner restores it.
    using DialogRunner = std::function<int(QDialog &)>;
    static void setDialogRunner(DialogRunner runner);

    // Selects only the box (null: clears the selection), reports it and emits UpdateSelectedTasks.
    void selectBox(CBaseNetworkGraphTaskItem *box, bool add = false);
    // Shows another view's selection: the boxes of the task numbers, quietly (no report back);
    // centres on the last one found.
    void applySelection(const std::vector<int> &numbers);
    // Refreshes only the boxes of the changed tasks when the change keeps their numbers, parents,
    // kinds and styles (as a rebuild would show them); false when a rebuild is needed.
    bool refreshChangedTasks(const ChangedTablesMap &tables);

    // Adds a task after the task number (0: as the first task) under the parent, one working day
    // long from now, as one undo step "Add Task" (the tasks behind it move up by one); notify
    // tells the views at once. Null when nothing was added.
    ITask *insertTaskAfter(int number, const DBOID &parent, bool notify);
    // The context menu as the scene builds it (the caller owns it); boxAtPoint: a box lies under
    // the pointer. Null without a main window.
    QMenu *createContextMenu(bool boxAtPoint);
    // Runs the context menus instead of QMenu::exec (tests); an empty runner restores it.
    using MenuRunner = std::function<void(QMenu &)>;
    static void setMenuRunner(MenuRunner runner);
    // Asks for a hyperlink given the initial one: the address in its normal form, or none when
    // cancelled. The "Edit Hyperlink" dialog unless another prompt is installed (tests).
    using HyperlinkPrompt = std::function<std::optional<QString>(IDocument *document, const QString &initial)>;
    static void setHyperlinkPrompt(HyperlinkPrompt prompt);

signals:
    void CenterOn(QPointF pos);
    void UpdateSelectedTasks();
    void OnUpdateUIState();
    // The user cancelled a rebuild from its progress dialog: the scene is empty.
    void buildCancelled();

public slots:
    // Edits the hyperlink of the selected tasks: one address for all of them (one undoable edit
    // a task); the dialog starts from their address when they share one.
    void onInsertHyperlink();
    // Full rebuild from the project's task list. A long one shows its progress in a dialog that
    // lets the user cancel it (the scene is then left empty and buildCancelled reports it); a
    // change of the plan reported while the dialog shows starts the rebuild again.
    void taskTreeModified();
    // The fields of existing tasks changed: every box reads its task again.
    void taskDataModified();
    // Collapses or expands the task's box in the diagram and lays the rows out again.
    void taskExpanded(DBOID taskId);
    void selectAllItems();
    void deselectAllItems();
    void goToTask(int taskNum);
    bool hasSelection() const { return !m_selection.empty(); }
    // While printing the scene draws no selection and no drag feedback.
    void setPrinting(bool on) { m_printing = on; }
    bool printing() const { return m_printing; }
    bool hasSingleSelection() const { return m_selection.size() == 1 && m_selection.front(); }
    // Expand or collapse the first selected box's summary task in the plan.
    void expandSelectedTask();
    void collapseSelectedTask();
    // Expands every summary task of the plan, or those of one outline level (1-9).
    void onShowAllSubTasks();
    void onExpandOutlineLevel1();
    void onExpandOutlineLevel2();
    void onExpandOutlineLevel3();
    void onExpandOutlineLevel4();
    void onExpandOutlineLevel5();
    void onExpandOutlineLevel6();
    void onExpandOutlineLevel7();
    void onExpandOutlineLevel8();
    void onExpandOutlineLevel9();
    // Shows or hides the outline buttons of summary boxes (an undo step on the document option).
    void onShowHideOutlineSyms();
    bool isShowHideOutlineSyms() const { return m_showOutlineSymbols; }
    // Link the selected tasks in selection order (one undo step), or unlink them.
    void linkTasks();
    void unLinkTasks();
    // Indent or outdent the selected tasks (one undo step each).
    void onIndent();
    void onOutdent();
    // Deletes the tasks of the selected boxes with their subtasks as one undo step; the numbers
    // behind them close up as in the task sheet. Tasks already gone are skipped.
    void onDeleteTask();
    // Enlarges (zoomOut) or shrinks (zoomIn) by 20 points, between 40 % and 300 %; nothing
    // while the scene has no view.
    void zoomIn();
    void zoomOut();
    // Format Box on the one selected box, one undo step named after the dialog's title.
    void onFormatDlg();
    // Network Diagram Options on the chart style, one undo step named after the dialog's title.
    void onFormatChartDlg();
    bool isPossibleToZoom() const { return !m_boxes.empty(); }
    // The in-place editing of a box's cell begins or ends.
    void onBeginInplaceEdit() { m_inplaceEdit = true; }
    void onFinishInplaceEdit() { m_inplaceEdit = false; }

private slots:
    void onShowHideOutlineSymsChanged(const QVariant &value, const QString &property);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    // The scene's show-outline-symbols flag, which boxes read.
    const bool *showOutlineSymbolsFlag() const { return &m_showOutlineSymbols; }
    // The templates of the diagram for the document.
    virtual std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createTemplates(IDocument *document) const;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

    bool canDropMimeData(const QMimeData *data, const QPointF &position) override;
    void dropMimeData(const QMimeData *data, const QPointF &scenePosition) override;
    bool isDropEnabled() override { return true; }

private:
    // Where the wait cursor shows: the first view's viewport; null while the scene is not shown.
    QWidget *cursorWidget() const;
    void clearItems();
    void dropConnectors();
    // One pass of a rebuild: boxes, layout and connectors; false when it was cancelled or the plan
    // changed during it.
    bool buildItems(CNetworkBuildProgress &progress);
    bool placeAndLink(CNetworkBuildProgress &progress, qsizetype done);
    // While a rebuild shows its progress, changes wait for the rebuild to start again.
    bool deferredToRebuild();
    // The views stop painting the scene while it is rebuilt (and start again after).
    void setViewsPainting(bool on);
    void applyZoom();
    void setFirstSelectedExpanded(bool expanded);
    // Gives the box the template its style names.
    void applyTemplate(CBaseNetworkGraphTaskItem *box) const;
    QWidget *dialogParent() const;
    void expandOutlineLevel(int level);
    QList<DBOID> selectedTaskIds() const;
    std::set<int> selectedTaskNumbers() const;
    // Deselects every box without reporting it.
    void clearSelectionQuietly();
    void publishSelection();
    // The pointer's position in scene coordinates, through the first view.
    std::optional<QPointF> pointerScenePos() const;
    // The way from the press to the point is longer than the desktop's drag distance
    // (QApplication::startDragDistance) across or down, in screen pixels: through the first
    // view's zoom (scene pixels without a view). A link drag starts, and a rubber band counts as
    // one, only past it; within it the press and release are a click, which stores nothing.
    bool isPastDragDistance(const QPointF &press, const QPointF &at) const;
    // Press, move and release handling; true when the event was consumed.
    void pressLeft(QGraphicsSceneMouseEvent *event);
    bool releaseLinkDrag(QGraphicsSceneMouseEvent *event);
    bool releaseRubberBand();
    // Insert: a task after the first selected box's task (or as the first task); whether added.
    bool insertTaskFromSelection(bool notify);
    // Links the source task to the target task finish-to-start, through the target's predecessors.
    void addLink(ITask *source, ITask *target);
    void showLinkDialog(const CSceneNeedleEx *connector);
    // Where a task's box stands in the layout: what a field-only refresh must keep.
    struct BoxShape {
        int number = 0;
        int parentId = 0;
        bool summary = false;
        bool milestone = false;
        bool expanded = true;
        const CNetworkDiagramRenderInfo *style = nullptr;
    };
    BoxShape shapeOf(const ITask *task) const;
    static BoxShape shapeOf(const ITask *task, const CNetworkDiagramRenderInfo *style);

    IDocument *m_document = nullptr;                  // not owned
    ITaskSelectionAccessor *m_accessor = nullptr;     // not owned; may be null
    CNetworkBoxStyles m_styles;
    std::map<int, std::unique_ptr<CNetworkDiagramRenderInfo>> m_taskStyles;  // the tasks' own box styles
    std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> m_templates;
    std::unique_ptr<CNetworkDiagramChartRenderInfo> m_chartStyle;
    std::unique_ptr<CNetworkBoxTable> m_boxTable;     // out of the scene while no box carries it
    CNetworkLayout m_layout;
    std::vector<CBaseNetworkGraphTaskItem *> m_boxes;  // owned, in the scene
    QHash<int, CBaseNetworkGraphTaskItem *> m_boxById;
    QHash<int, CBaseNetworkGraphTaskItem *> m_boxByNumber;
    QHash<int, BoxShape> m_shapeById;                  // each box's task as it was laid out
    std::vector<std::unique_ptr<CSceneNeedleEx>> m_connectors;
    std::vector<CBaseNetworkGraphTaskItem *> m_selection;  // in the order the boxes were selected
    bool m_printing = false;                                // between beginPrinting and endPrinting
    std::optional<QRectF> m_rubberBand;                // the band being drawn; none when none
    std::optional<LinkDrag> m_linkDrag;
    int m_zoom = 100;
    double m_width = 0;
    double m_height = 0;
    int m_currentTaskNumber = -1;  // the task last added or linked with mouse or keys; -1: none
    int m_rebuilds = 0;
    bool m_showOutlineSymbols = true;
    bool m_inplaceEdit = false;
    bool m_building = false;     // inside taskTreeModified
    bool m_buildAgain = false;   // the plan changed during the rebuild
};
