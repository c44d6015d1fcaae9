#pragma once
// CBaseChartView: the graphics view every time-scaled chart derives from (Gantt, roll-up and
// date roll-up charts, the task usage form chart). It owns the zoom levels of the time axis, the
// chart style and the per-task bar styles (handed to the scene as IRenderInfoContainer), the
// display flags of the background and time-scale header, the zoom and split slots, the refresh
// of the scene after project changes (deferred while hidden) and the storage of per-task bar
// styles. It paints the background (grid, non-working time, current hour) and the two-tier
// time-scale header for the exposed rectangle; the scene holds only bars, labels and links.
// The subclass creates the scene (a CBaseGanttScene) with the view as parent.

#include "print/Printable.h"
#include "storage/SqlTypes.h"
#include "views/gantt/GanttChartRenderInfo.h"
#include "views/gantt/IRenderInfoContainer.h"
#include "views/gantt/TaskBarStyleTable.h"
#include "views/gantt/TimeScaleLevel.h"

#include <QDateTime>
#include <QGraphicsView>
#include <QList>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

class IProject;
class CBaseGanttScene;
class IDocument;
class IMainFrame;

class CBaseChartView : public QGraphicsView,
                       public CPrintable,
                       public IRenderInfoContainer,
                       public IGanttChartViewInfo {
    Q_OBJECT

public:
    // EChartDisplayFlags
    enum EChartDisplayFlags : unsigned int {
        DisplayRowLines = 0x1000,
        DisplayTimeGrid = 0x2000,
        DisplayBackground = 0x4000,
        DisplayNonWorkingTime = 0x8000,
        DisplayTimeScale = 0x10000,
        DisplayTimeScaleCells = 0x20000,
        DisplayCurrentTime = 0x40000,
    };
    static constexpr unsigned int kDefaultDisplayFlags = 0x7f000;

    explicit CBaseChartView(QWidget *parent = nullptr);
    ~CBaseChartView() override;

    virtual void applyScrollBarSettings();
    virtual void setDocument(IMainFrame *mainFrame, IDocument *document) = 0;
    virtual void setTimeScaleHeight(int height);
    virtual const QPen &currentTimePen() const;
    // Height of a sheet row in pixels.
    virtual int rowHeight(int row) = 0;
    // The tasks whose bar styles may be stored.
    virtual void collectTaskIds(QList<DBOID> &ids) = 0;
    virtual void setHorizontalScrollBarShown(bool shown);
    virtual void setVerticalScrollBarShown(bool shown);
    virtual const unsigned int &displayFlags() const { return m_displayFlags; }
    virtual void setDisplayFlags(const unsigned int &flags) { m_displayFlags = flags; }
    virtual void afterZoomOut() = 0;
    virtual void afterZoomIn() = 0;

    // IRenderInfoContainer
    CGanttBarRenderInfo_X16 *getRenderInfo(const DBOID &taskId, bool *isDefault) override;
    CGanttBarRenderInfo_X16 *getOrCreateRenderInfo(const DBOID &taskId) override;
    void removeRenderInfo(const DBOID &taskId) override;

    // IPrintable and IPrintableView (the title is the subclass's)
    bool isTallerThanWide() override { return false; }
    // Throws "There is no data for you to print" for an empty scene.
    bool checkPrintable() override;
    void beginPrinting() override { m_showTimeScaleBand = false; }
    void endPrinting() override { m_showTimeScaleBand = true; }
    // Dates of the project summary task.
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override { return true; }
    void setDateRange(const QDate &from, const QDate &to) override;
    // The printed size in device pixels at the page scaling.
    QSize printSizeForRange(const QDate &from, const QDate &to);

    // IGanttChartViewInfo
    const TimeScaleLevel &currentTimeScaleLevel() const override { return m_zoomLevels.at(size_t(m_zoomIndex)); }
    int timeScaleHeight() const override { return m_timeScaleHeight; }
    const QPen &chartLinkPen() const override { return m_chartStyle->linkPen(); }

    // Moves to the zoom level; zooming out keeps the date at the scroll position in place.
    void setZoomLevel(int index);
    int zoomIndex() const { return m_zoomIndex; }
    const std::vector<TimeScaleLevel> &zoomLevels() const { return m_zoomLevels; }
    CBaseGanttScene *ganttScene() const { return m_scene; }
    IDocument *document() const { return m_document; }
    CGanttChartRenderInfo *chartStyle() const { return m_chartStyle.get(); }
    TaskBarStyleTable &taskBarStyles() { return *m_taskBarStyles; }
    bool showTimeScaleBand() const { return m_showTimeScaleBand; }
    void setShowTimeScaleBand(bool show) { m_showTimeScaleBand = show; }
    bool needsRebuild() const { return m_needsRebuild; }
    bool needsContentUpdate() const { return m_needsContentUpdate; }
    bool needsPhasedUpdate() const { return m_needsPhasedUpdate; }

    // The refresh a project change asks for: rebuild, link items added, content update or none.
    void onProjectChanged(const ChangedTablesMap &changes);
    // The tasks whose items an edit of the tasks may change: the tasks and their schedule
    // dependants, or, when these are many, the tasks and every task with items.
    QList<qint64> withBuiltTasks(const IProject &project, const QList<qint64> &taskIds);
    static constexpr qsizetype kDependantsFollowedAtLeast = 1000;
    // Per-task bar styles of the view kind read from and written to the document.
    void loadTaskBarStyles(const QUuid &viewId);
    void saveTaskBarStyles(const QUuid &viewId);
    // The scene rectangle printed for the period (labels of bars cut by its end included).
    void setPrintDateRange(const QDate &from, const QDate &to);
    const QRectF &printExtent() const { return m_printExtent; }
    // Paints the legend of the default bar styles into a band of the width.
    void paintLegend(int width, QPainter *painter);
    // The text of the lower-tier cell at scene x; empty outside the cells.
    QString timeScaleToolTip(double sceneX, double visibleLeft, double visibleRight);
    // Where a time-scale period's label is drawn: 7 pixels into the cell, or into its part right
    // of visibleLeft when the period starts left of the shown part; clipped to the cell.
    static QRectF timeScaleLabelRect(const QRectF &cell, double visibleLeft);
    // Where a printed part [left, right) draws the label of width labelWidth of the period cell
    // (cell.left() to cell.right()): a label is printed whole or not at all. One that does not fit
    // before the part's right edge is left to the next part when it fits there whole (at that
    // part's left edge), else moved left within its cell to end at the edge; a label squeezed at
    // the part's left edge by a period that started earlier is left out (the part before printed
    // it). Null: no label on this part.
    static QRectF printedTimeScaleLabelRect(const QRectF &cell, double left, double right, double labelWidth);

public slots:
    void OnGoToDate(QDate date);
    // Shows the day of start at the left edge unless the whole of start to finish is in sight.
    void OnGoToDates(QDateTime start, QDateTime finish);
    void ZoomOut();
    void ZoomIn();
    bool OnZoomIn();
    bool OnZoomOut();
    void SplitTask();
    bool OnSplitTask();
    bool IsActiveSplitTask();

protected slots:
    void myHorizontalScrollBarActionTriggered(int action);

private slots:
    void onTaskVisibleChanged(DBOID taskId);
    void onCurrentBaseLineChanged();
    void onShowHideScrollBars(const QVariant &value);

protected:
    int datedRowCount(const QRect &pageRect, const QDate &from, const QDate &to) override;
    int rowCount(const QRect &) override { return 0; }
    int datedColumnCount(const QRect &pageRect, const QDate &from, const QDate &to) override;
    int columnCount(const QRect &) override { return 0; }
    QSize datedContentSize(const QDate &from, const QDate &to) override { return printSizeForRange(from, to); }
    // The chart side of a printout is painted by the view group's printable.
    void paintGridPage(int, int, QPainter *, const QRect &) override {}
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    // The subclass's scene; set once by its constructor.
    void setGanttScene(CBaseGanttScene *scene) { m_scene = scene; }
    void setViewDocument(IDocument *document) { m_document = document; }
    // Moves to the zoom level without keeping a date in place; the scene is not told.
    void setZoomLevelDirectly(int index) { m_zoomIndex = std::clamp(index, 0, int(m_zoomLevels.size()) - 1); }
    // While a printed part is painted: the time scale's labels are printed whole (see
    // printedTimeScaleLabelRect); on screen they are clipped at the viewport's edge.
    void setPrintingWholeLabels(bool on) { m_printingWholeLabels = on; }

private:
    void rebuildOrFlag();
    void contentUpdateOrFlag(bool full);
    bool hasTasks() const;
    void paintTier(QPainter *painter, const QRectF &rect, const TimeScaleTier &tier, double y);

    std::vector<TimeScaleLevel> m_zoomLevels;               // the three levels
    int m_zoomIndex = 0;                                    // current level
    CBaseGanttScene *m_scene = nullptr;                     // set by the subclass; a Qt child
    bool m_needsRebuild = true;                             // rebuild on the next show
    bool m_needsContentUpdate = false;                      // content update (false) on the next show
    bool m_needsPhasedUpdate = false;                       // content update (true) on the next show
    IDocument *m_document = nullptr;                        // the document shown
    int m_timeScaleHeight = 28;                             // height of the header band
    bool m_showTimeScaleBand = true;                        // leave the header band free (not while printing)
    std::unique_ptr<CGanttChartRenderInfo> m_chartStyle;    // owned
    std::unique_ptr<TaskBarStyleTable> m_taskBarStyles;     // owned
    unsigned int m_displayFlags = kDefaultDisplayFlags;     // EChartDisplayFlags
    QRectF m_printExtent;                                   // printed scene rectangle; empty: not computed
    bool m_printingWholeLabels = false;                     // a printed part is being painted
};
