#pragma once
// CBaseGanttChartView: the chart half of a Gantt-like view group (Gantt, milestone roll-up and
// milestone date roll-up charts). It adds to the time-scaled chart base the view interfaces, five
// commands, the attachment to a document (engine signals, the critical-path setting, the chart's
// View_Settings row), the coupling with the sheet beside it (row heights, header height, rows
// scrolled in step, selection requests), the context menu with the Format Bar and Chart Settings
// flows (each accepted edit one undo command), the storage of the chart style and the zoom passed
// to the linked Gantt-like charts. The sheet reaches it through IChartCompanion.

#include "ui/CmdUITargetImpl.h"
#include "views/framework/IChartCompanion.h"
#include "views/framework/Scrollable.h"
#include "views/gantt/BaseChartView.h"

#include <QGraphicsSceneContextMenuEvent>

#include <functional>

class IGanttAccTableView;
class QDialog;

class CBaseGanttChartView : public CBaseChartView,
                            public CScrollable,
                            public ICmdUITargetImpl,
                            public IChartCompanion {
    Q_OBJECT
    Q_INTERFACES(IBase IView IScrollable ICmdUITarget)

public:
    explicit CBaseGanttChartView(QWidget *parent = nullptr);
    ~CBaseGanttChartView() override;

    // CBaseChartView
    void setDocument(IMainFrame *mainFrame, IDocument *document) override;
    int rowHeight(int row) override;
    void collectTaskIds(QList<DBOID> &ids) override;
    void afterZoomOut() override;
    void afterZoomIn() override;
    // The menu on empty space or on a bar at the scene position.
    virtual void showContextMenu(Qt::KeyboardModifiers modifiers, int reason, const QPointF &scenePos);

    // IPrintable / IPrintableView
    QString title() override;
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;

    // IView
    bool isKindOf(int kind) override { return kind == PrintableViewKind; }
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *companion) override;
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override;
    void restoreViewState() override;
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override;
    void selectObject(int taskNumber) override;

    // IScrollable
    void onLinkedScroll(IScrollable *source, int orientation, int value) override;
    void onLinkedScrollEnd(IScrollable *, int) override {}
    void onLinkedRangeChanged(IScrollable *source, int orientation, int minimum, int maximum) override;
    int scrollValue(int orientation) override;

    // IChartCompanion
    void goToDate(const QDate &date) override { OnGoToDate(date); }
    void onProjectTablesModified(const ChangedTablesMap &changes) override { onProjectChanged(changes); }
    void setPrintDateRange(const QDate &from, const QDate &to) override { CBaseChartView::setPrintDateRange(from, to); }
    QRect printExtent() override;
    QList<QPair<int, int>> printLabelExtents() override;
    void paintLegend(QPainter *painter, const QRect &rect) override;
    void renderChartPart(QPainter *painter, const QRectF &target, const QRect &source) override;
    // Renders the scene rectangle source into target as the view shows it (time-scale band
    // included when shown), making the items it needs first.
    void renderSceneRect(QPainter *painter, const QRectF &target, const QRect &source);
    QVariant printViewState() override;
    void restorePrintViewState(const QVariant &state) override;
    void refreshScene() override;
    void formatWorkingTime() override { OnFormatWorkingTime(); }
    void formatNonWorkingTime() override { OnFormatNonWorkingTime(); }
    void formatTimeScale() override { OnFormatTimeScale(); }
    void formatGridAndLinks() override { OnFormatGridAndLinks(); }
    IPrintableView *printable() override { return this; }

    // The sheet beside the chart; null before setCompanionView.
    IGanttAccTableView *sheet() const { return m_sheet; }
    IMainFrame *mainFrame() const { return m_mainFrame; }
    // Whether the View_Settings row could be ensured at attachment.
    bool hasSettingsRow() const { return m_settingsRowReady; }
    // The Gantt Chart Options flow on a page (0 to 4); the slots call it.
    void formatChart(int page);
    // The Format Bar flow for a scene item; OnFormatTaskBar calls it with the action's item.
    void formatTaskBar(quintptr itemAddress, int itemType);
    // Repaints the link items after a change of the link pen.
    void refreshLinkItems();

    // How the chart's modal dialogs and menus run: exec() unless a runner is installed (tests);
    // an empty function restores exec().
    using DialogRunner = std::function<int(QDialog &)>;
    using MenuRunner = std::function<void(QMenu &)>;
    static void setDialogRunner(DialogRunner runner);
    static void setMenuRunner(MenuRunner runner);
    static int runDialog(QDialog &dialog);

    const QUuid &getViewClassId() override = 0;
    const QUuid &getCompanionViewId() override = 0;

signals:
    void OnUpdateUIState();
    void tryToTaskSelection(int taskNumber);

protected slots:
    void OnContextMenuRequired(QGraphicsSceneContextMenuEvent *event);
    void myVerticalScrollBarValueChanged(int value);
    void myHorizontalScrollBarValueChanged(int value);
    void OnFormatTaskBar();
    void OnFormatChart();
    void OnFormatWorkingTime();
    void OnFormatNonWorkingTime();
    void OnFormatTimeScale();
    void OnFormatGridAndLinks();
    void onTaskInformation();
    void onTaskNotes();
    bool isTaskDialogAvailable();
    void onVerticalScrollBarSliderMoved(int value);
    // After a vertical move: items for the rows in view, and their dates in view.
    void onRowsScrolled();
    void onHorizontalScrollBarSliderMoved(int value);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The standalone chart page: the printed part of the scene cut into pages.
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;
    // Accepted links: already linked ones, then those the concrete class allows.
    bool acceptLink(IScrollable *other, int orientation, const QList<QUuid> &vertical, const QList<QUuid> &horizontal);
    // The scene row at a vertical scroll value and the value that shows a row at the top.
    int rowAt(int value);
    int valueFor(int row);
    // The visual row at the top of the sheet for its vertical scroll value, and back.
    int rowOfSheetValue(int value);
    int sheetValueOfRow(int row);

private:
    void ensureSettingsRow();
    void setVerticalValueQuietly(int value);
    void setHorizontalValueQuietly(int value);
    void propagateZoom(const char *slot);
    // Moves the time scale to the dates of the rows in view when none is visible.
    void showDatesOfRowsInView();
    // The task of the item under the last context menu; the invalid id when none.
    DBOID focusedTaskId();
    void openTaskDialog(bool notesPage);

    IGanttAccTableView *m_sheet = nullptr;  // the companion sheet; not owned
    IMainFrame *m_mainFrame = nullptr;      // the main window's command actions; not owned
    bool m_settingsRowReady = false;        // the View_Settings row exists
};
