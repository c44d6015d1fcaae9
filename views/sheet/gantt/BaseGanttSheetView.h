#pragma once
// CBaseGanttSheetView: the sheet half of a Gantt-like view group (Gantt, milestone roll-up and
// milestone date roll-up sheets). A task sheet that answers its chart's questions about rows
// (IGanttAccTableView), follows the chart's selection requests, scrolls in step with it, offers
// the chart's four format entries in its format menu and prints itself and the chart as one
// printout. It reaches the chart only through IChartCompanion and the chart widget's signal
// "tryToTaskSelection(int)".

#include "views/framework/ITableView.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/task/BaseTaskSheetView.h"

#include <QPicture>

#include <memory>

class IChartCompanion;

class CBaseGanttSheetView : public CBaseTaskSheetView, public IGanttAccTableView {
    Q_OBJECT
    Q_INTERFACES(ITableView IGanttAccTableView)

public:
    // rowHeight: the default height of the sheet's rows.
    explicit CBaseGanttSheetView(int rowHeight, QWidget *parent = nullptr);
    ~CBaseGanttSheetView() override;

    // ITableView / IGanttAccTableView
    int hiddenObjectCount() override;
    QHeaderView *verticalHeader() const override { return CBaseTaskSheetView::verticalHeader(); }
    CBaseProxyModel *proxyModel() override { return CBaseTaskSheetView::proxyModel(); }
    QScrollBar *verticalScrollBar() const override { return CBaseTaskSheetView::verticalScrollBar(); }
    void appendRow() override { appendEmptyRow(); }
    int rowCount() override;
    const DBOID &objectIdOfRow(int row) override;
    int sourceRow(int row) override;
    int rowHeight(int row, bool isLogical) override;
    int rowOfTask(const DBOID &taskId) override { return modelRowOfTaskId(taskId); }
    int visualRowOfTask(const DBOID &taskId) override;
    void showTaskInformationOfNumber(int taskNumber) override;
    void showLinkDialog(const DBOID &predecessorId, const DBOID &successorId) override;

    // IView: prints as a whole (with its chart) and has cells that can be formatted.
    bool isKindOf(int kind) override { return kind == PrintableViewKind || kind == FormattableCellsViewKind; }
    void setCompanionView(QWidget *companion) override;
    QMenu *createMenu(int kind) override;
    bool linkScrollable(IScrollable *other, int orientation) override;

    // The chart; null before the group set it.
    IChartCompanion *chart() const { return m_chart; }
    // Asks the chart's scene to update all its items.
    void refreshCompanionChart();
    int printLegendHeight() override;

    // Printing: the sheet's, and the chart's to its right.
    void setScaling(const CPageScaling &scaling) override;
    void setPageRect(const QRect &rect) override;
    void setDateRange(const QDate &from, const QDate &to) override;
    void beginPrinting() override;
    void endPrinting() override;
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override;
    bool hasLegend() override { return m_chart != nullptr; }
    bool checkPrintable() override;
    bool isPrintCacheEmpty() override;
    void releasePrintCache() override;
    void createPrintCache(IProgress *progress) override;

public slots:
    void onScrollToTask();
    void onTryToTaskSelection(int taskNumber);
    void onSortByGroupChanged();

protected:
    void showVerticalScrollBar(bool) override;
    // The task sheet's set-up, then the row height of this kind of sheet.
    void onInitView() override;
    void onProjectTablesModified(const ChangedTablesMap &changes) override;
    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from, const QDate &to,
                              QList<QSize> &pages, int &columns) override;
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;

private:
    // The combined printout's record, from creating the print cache to releasing it.
    struct PrintRecord {
        QVariant chartState;   // the chart's view state at the beginning of printing
        int lastSheetColumn = -1;  // L
        int sheetWidth = -1;   // width the sheet uses on page column L; -1 until known
        QPicture legend;       // the chart's legend
        QRect extent;          // the chart's printed part in its view coordinates
    };
    QDate rangeFrom();
    QDate rangeTo();
    void paintChartPart(int pageRow, int chartPage, QPainter *painter, const QRect &pageRect, int left);

    int m_rowHeight;                         // default height of the rows
    IChartCompanion *m_chart = nullptr;      // the chart half; not owned
    QWidget *m_chartWidget = nullptr;        // the same as a widget
    std::unique_ptr<PrintRecord> m_print;    // while a print cache exists
    QVariant m_chartStateAtBegin;            // noted at beginPrinting when no record exists yet
    QList<int> m_pageRowTops;                // y of each page row's first task row in the chart, by page row
    QList<int> m_chartSpans;                 // the chart's part on page column L and on each column after it
};
