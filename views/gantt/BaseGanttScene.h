#pragma once
// CBaseGanttScene: the scene of the charts that draw tasks row by row beside a sheet (Gantt,
// roll-up charts, task usage form chart). It converts between time and x (working time spread
// over each time-scale unit, elapsed time without a project calendar) and between sheet rows and
// y, rebuilds all its items from the model, owns the content painter and the current mouse
// action. Without a sheet every row is 25 pixels high and nothing is built.
//
// The time axis: x = 0 is the start of the unit holding 1984-01-01 00:00; the scene never reaches
// past 2048-01-01 00:00. Times are wall-clock values (no time zone) as the model keeps them.

#include "views/gantt/BaseChartScene.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/TimeScaleLevel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <vector>

class CBaseGanttLinkItem;
class CGanttLinkLayer;
class CBaseLine;
class IBaseLine;
class ICalendar;
class IProject;
class ITask;
class IGanttAccTableView;
class IGanttChartViewInfo;
class IGanttSceneAction;
class IRenderInfoContainer;
class QGraphicsRectItem;

class CBaseGanttScene : public CBaseChartScene, public IBaseGanttScene {
    Q_OBJECT
    Q_INTERFACES(IBaseGanttSceneConv IBaseGanttScene)

public:
    using Clock = std::function<QDateTime()>;
    // Action set of the tracker: every drag action.
    static constexpr int kAllTrackerActions = 126;

    // view: the chart view (a QObject that implements IGanttChartViewInfo), also the Qt parent.
    explicit CBaseGanttScene(QObject *view);
    ~CBaseGanttScene() override;

    // The clock read for the scene's current date-time (wall clock as UTC-spec values); an empty
    // function restores the system clock. For tests.
    static void setClock(Clock clock);
    // The current wall-clock time of the set clock.
    static QDateTime now();
    // The origin of the time axis and its right limit.
    static QDateTime origin();
    static QDateTime rightLimit();

    // IBaseGanttSceneConv
    int timeUnitSeconds() override;
    double dateTimeToX(const QDateTime &dateTime) override;
    QDateTime xToDateTime(double x) override;
    double dragThreshold() override { return 24.0; }
    double getRowHeight(int row) override;
    double rowToY(int row) override;
    int yToRow(double y) override;
    double minimumRowHeight() override;
    double maximumRowHeight() override;
    int rowOfTaskId(const DBOID &taskId) override;

    // IBaseGanttScene
    CGanttChartContentPEV2 *getContentPainter() override { return m_painter; }
    QObject *getView() override { return m_view; }
    QList<CBaseGanttAbstractItem *> &getItems() override { return registeredItems(); }
    CBaseGanttAbstractItem *itemAt(const QPointF &scenePos) override;
    CBaseGanttTaskItemEx *getTaskItemByTaskId(const DBOID &taskId) override;
    const DBOID &taskIdOfRow(int row) override;
    ITask *getTask(const DBOID &taskId) override;
    void updateRect(const QRectF &rect) override { update(rect); }
    void updateAll() override { update(sceneRect()); }
    IDocument *getDocument() override { return m_document; }
    int taskNumberForRow(int row) override;
    QGraphicsScene *getScene() override { return this; }
    void addItem(CBaseGanttAbstractItem *item) override;
    void removeItem(CBaseGanttAbstractItem *item) override;
    void showTaskInformation(int taskNumber) override;
    void showLinkDialog(const DBOID &predecessor, const DBOID &successor) override;

    // Scene services.
    virtual void onZoomLevelChanged();
    virtual void setDocument(IDocument *document);
    virtual const QDateTime &currentDateTime() const { return m_currentDateTime; }
    virtual void setSplitMode(bool on);
    virtual bool isSplitMode() const;
    // Creates the items of one visible task row.
    virtual void createTaskItem(int row, ITask *task) = 0;
    // A link item between the bars of the two tasks; nothing when either has no bar.
    virtual void addLinkItemFor(const DBOID &predecessor, const DBOID &successor, int linkType);
    virtual void addBaseLineItem(int row, DBOID taskId, const IBaseLine *baseline);
    // Whether the task of a visible row gets items (createTaskItem makes some): a milestone, a
    // summary task or a task with segments.
    virtual bool wantsTaskItem(ITask *task);
    // Deletes every item and builds them again from the sheet's rows.
    virtual void rebuildItems();
    // Makes the items of the named tasks again and moves their links, when the items of the
    // other tasks stay as they are: every named task keeps its parent and its visibility, and has
    // a bar exactly when it wants one. False (nothing done) otherwise, when the scene cannot
    // update in place or waits for a rebuild; the caller then rebuilds.
    bool updateTaskItems(const QList<qint64> &taskIds);
    // Whether updateTaskItems may work (charts whose bars show other tasks than their own keep
    // rebuilding: roll-up bars).
    void setTaskItemsUpdatable(bool updatable) { m_taskItemsUpdatable = updatable; }
    // How many times the items were rebuilt (an item's address may be reused by the next build).
    int rebuildCount() const { return m_rebuildCount; }
    // The action of a kind: 1 the tracker (createTracker with every drag action), 4 the split
    // action; null for others.
    virtual QObject *createMouseAction(int kind);
    // The tracker (CBaseGanttSceneTracker) with the given action set.
    virtual QObject *createTracker(int actionMask);
    // The split action; none in this base.
    virtual QObject *createSplitAction();

    void setRenderInfoContainer(IRenderInfoContainer *container) { m_renderInfos = container; }
    IRenderInfoContainer *renderInfoContainer() const { return m_renderInfos; }
    // The sheet beside the chart; null: none.
    void setTable(IGanttAccTableView *table);
    IGanttAccTableView *table() const { return m_table; }
    void setUpdatesEnabled(bool enabled) { m_updatesEnabled = enabled; }
    bool updatesEnabled() const { return m_updatesEnabled; }
    bool isUpdatePending() const { return m_updatePending; }
    QObject *currentAction() const { return m_action; }
    const QList<QGraphicsRectItem *> &baseLineItems() const { return m_baseLineItems; }

    // Sets the scene rectangle from -H at the top, not left of 0 and not past the right limit.
    void applySceneRect(const QRectF &rect);
    // Registered items whose scene rectangle holds (x(t), its vertical middle).
    QList<CBaseGanttAbstractItem *> itemsAtTime(const QDateTime &t);
    // updateGeometry of the items whose paint rectangle meets rect (all for an empty rect).
    void refreshItemsIn(const QRectF &rect);
    // The time-scale level and header height the scene reads from its view.
    const TimeScaleLevel &timeScaleLevel() const;
    int timeScaleHeight() const;
    // Items exist for the tasks of the sheet rows about the view (and the bars at the far ends of
    // their links): these make them for the rows the view shows, for given rows (kRowMargin shown
    // rows more each side), or for the rows a scene rectangle meets (printing). True when the
    // items were made again.
    bool ensureViewRowsBuilt();
    bool ensureRowsBuilt(int first, int last);
    bool ensureItemsIn(const QRectF &rect);
    // The visual row at scene y (0 above the first row, the last row below the last).
    int rowAtSceneY(double y);
    // The visual rows the view shows (clamped to the sheet's rows).
    void viewRowRange(int &first, int &last);
    // The tasks with a bar.
    QList<qint64> builtTaskIds() const;
    // The first and last visual row whose tasks have items.
    int builtFirstRow() const { return m_builtFirst; }
    int builtLastRow() const { return m_builtLast; }
    // The bounds of the items and of every task's dates as of the last build.
    const QRectF &taskSpan() const { return m_taskSpan; }
    // Whether a task of the rows has dates between x = left and right; when none has, false and
    // the x of the earliest start among them (of the nearest task above when the rows hold none).
    // True when there is no task to show.
    bool rowsDatesIn(int first, int last, double left, double right, double &earliest);
    // Shown rows made beyond each side of the view.
    static constexpr int kRowMargin = 150;
    // Forgets the cached row positions (after the sheet's rows changed).
    void invalidateRowPositions() { m_rowTops.clear(); }

signals:
    void contextMenuRequired(QGraphicsSceneContextMenuEvent *event);
    void tryToObjSelection(int taskNumber);

public slots:
    void drawBaseLine(const CBaseLine *baseline);
    void modelUpdated();
    void updateSceneContent(bool full);

protected:
    virtual void modelUpdatedImpl();
    virtual void updateSceneContentImpl(bool full);
    bool event(QEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    // The base foreground, then the current action's drag feedback.
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    bool isDragEnabled() override { return false; }
    bool isDropEnabled() override { return true; }
    // Resources dragged from the document's resource sheet onto a task's row or bar: assigned.
    // The drag data itself names its document, so the drop handlers take it from any source.
    bool canDropMimeData(const QMimeData *data, const QPointF &position) override;
    void dropMimeData(const QMimeData *data, const QPointF &scenePosition) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    bool acceptResourceDrag(QGraphicsSceneDragDropEvent *event);
    // The project calendar, or null (conversions then use elapsed time).
    ICalendar *projectCalendar();

private slots:
    void onActionFinalization();
    void endOfRowResizing(int, int row);

private:
    IGanttSceneAction *currentGanttAction() const;
    // The registered items in order, the places of removed ones closed first.
    QList<CBaseGanttAbstractItem *> &registeredItems();
    // Forgets every registered item.
    void clearRegisteredItems();
    // The parent of the link items, made when the scene has none.
    CGanttLinkLayer *linkLayer();
    void polishPendingItems();
    // The new current action; the old one is deleted at once or later.
    void replaceAction(QObject *action, bool later);
    // A link item between two bars; nothing when either is missing or without a view.
    void addLinkItem(CBaseGanttTaskItemEx *from, CBaseGanttTaskItemEx *to, int linkType);
    // Whether each named task can have its items made again alone.
    bool taskItemsUpdatableInPlace(const QList<qint64> &taskIds);
    // Grows the scene rectangle to hold the items' drawings.
    void growSceneRectFor(const QList<CBaseGanttTaskItemEx *> &bars);
    bool isRowHidden(int visualRow);
    // The task of a row that the chart shows, or null.
    ITask *taskOfShownRow(IProject *project, int visualRow);
    // Widens the rows by kRowMargin shown rows each side.
    void widenRowRange(int &first, int &last);
    // The bar of a link's far end, made when its task has a shown row outside the window.
    CBaseGanttTaskItemEx *linkEndBar(IProject *project, const DBOID &taskId, const QSet<qint64> &inWindow);
    // From the earliest start to the latest finish of the shown tasks, 1 high; empty without dates.
    QRectF taskSpanRect(IProject *project);
    // Fills the row position cache up to the table's row count.
    void ensureRowPositions();
    // The unit containing t on the current level.
    void unitBounds(const QDateTime &t, QDateTime &start, QDateTime &end);

    IRenderInfoContainer *m_renderInfos = nullptr;   // the view's bar styles
    IDocument *m_document = nullptr;                 // the document drawn
    IGanttAccTableView *m_table = nullptr;           // the sheet beside the chart
    QDateTime m_currentDateTime;                     // taken at construction
    CGanttChartContentPEV2 *m_painter = nullptr;     // owned
    QList<CBaseGanttAbstractItem *> m_items;         // registered items in order, null where removed; not owned
    QHash<CBaseGanttAbstractItem *, qsizetype> m_itemPlaces;  // index of each registered item in m_items
    qsizetype m_removedPlaces = 0;                   // null entries in m_items
    QHash<int, QList<CBaseGanttTaskItemEx *>> m_barsByTask;  // registered bars by task, in order
    QHash<qint64, QList<CBaseGanttLinkItem *>> m_linksByTask;  // registered links by either task
    CGanttLinkLayer *m_linkLayer = nullptr;  // the parent of the link items; owned by the scene
    QHash<qint64, qint64> m_parentAtBuild;           // parent of each task given a row by the last build
    bool m_taskItemsUpdatable = false;               // updateTaskItems may work
    bool m_sceneRectSet = false;                     // applySceneRect set the rectangle once
    QList<QGraphicsRectItem *> m_baseLineItems;      // baseline bars; not owned
    QObject *m_view;                                 // the chart view
    IGanttChartViewInfo *m_viewInfo;                 // the view's time scale; null without one
    QObject *m_action = nullptr;                     // the current mouse action; owned
    bool m_updatesEnabled = true;                    // cleared while the view is hidden
    int m_rebuildCount = 0;                          // rebuilds so far
    bool m_updatePending = true;                     // a model update waits for the next show
    bool m_actionSuspended = false;                  // modelUpdated deactivated the tracker
    int m_nextSerial = 0;                            // registration order of the next item
    int m_builtFirst = 0;                            // visual rows whose tasks have items
    int m_builtLast = -1;
    int m_requestedFirst = -1;                       // rows asked for by ensureRowsBuilt; -1: the view's
    int m_requestedLast = -1;
    bool m_showSummary = false;                      // the project summary task has a row, as of the build
    QRectF m_taskSpan;                               // items and task dates, as of the last build
    QRectF m_taskDates;                              // taskSpanRect as of the last build not asked for rows
    static constexpr int kFallbackViewRows = 60;     // rows taken for a view not shown yet
    static constexpr int kRowsSearchedAbove = 2000;  // rows looked at above empty rows for dates
    std::vector<double> m_rowTops;                   // y of each sheet row, then the end; empty: stale
};
