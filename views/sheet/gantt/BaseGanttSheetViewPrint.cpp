// CBaseGanttSheetView: the combined printout of the sheet and its chart. The chart starts to the
// right of the sheet on the sheet's last column page and continues on further page columns; each
// page row shows the same task rows in both parts; the legend stands at the bottom of every page.
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include "views/framework/IChartCompanion.h"
#include "views/sheet/gantt/GanttPageGrid.h"

#include <QHeaderView>
#include <QPainter>

#include <cmath>

void CBaseGanttSheetView::setScaling(const CPageScaling &scaling) {
    CBaseTaskSheetView::setScaling(scaling);
    if (m_chart)
        m_chart->printable()->setScaling(scaling);
}

void CBaseGanttSheetView::setPageRect(const QRect &rect) {
    CBaseTaskSheetView::setPageRect(rect);
    if (m_chart)
        m_chart->printable()->setPageRect(rect);
}

void CBaseGanttSheetView::setDateRange(const QDate &from, const QDate &to) {
    CBaseTaskSheetView::setDateRange(from, to);
    if (m_chart)
        m_chart->printable()->setDateRange(from, to);
}

void CBaseGanttSheetView::beginPrinting() {
    CBaseTaskSheetView::beginPrinting();
    if (!m_chart)
        return;
    m_chart->printable()->beginPrinting();
    m_chartStateAtBegin = m_chart->printViewState();
    if (m_print)
        m_print->chartState = m_chartStateAtBegin;
}

void CBaseGanttSheetView::endPrinting() {
    if (m_chart) {
        m_chart->printable()->endPrinting();
        m_chart->restorePrintViewState(m_print ? m_print->chartState : m_chartStateAtBegin);
    }
    CBaseTaskSheetView::endPrinting();
}

QDate CBaseGanttSheetView::defaultDateFrom() { return m_chart ? m_chart->printable()->defaultDateFrom() : QDate(); }

QDate CBaseGanttSheetView::defaultDateTo() { return m_chart ? m_chart->printable()->defaultDateTo() : QDate(); }

bool CBaseGanttSheetView::usesDateRange() { return m_chart && m_chart->printable()->usesDateRange(); }

bool CBaseGanttSheetView::checkPrintable() {
    const bool sheet = CBaseTaskSheetView::checkPrintable();
    return sheet && (!m_chart || m_chart->printable()->checkPrintable());
}

bool CBaseGanttSheetView::isPrintCacheEmpty() {
    return CBaseTaskSheetView::isPrintCacheEmpty() || (m_chart && !m_print);
}

void CBaseGanttSheetView::releasePrintCache() {
    CBaseTaskSheetView::releasePrintCache();
    m_print.reset();
}

QDate CBaseGanttSheetView::rangeFrom() {
    return m_chart && !m_chart->printable()->usesDateRange() ? defaultDateFrom()
                                                             : (dateFrom().isValid() ? dateFrom() : defaultDateFrom());
}

QDate CBaseGanttSheetView::rangeTo() {
    return m_chart && !m_chart->printable()->usesDateRange() ? defaultDateTo()
                                                             : (dateTo().isValid() ? dateTo() : defaultDateTo());
}

void CBaseGanttSheetView::createPrintCache(IProgress *progress) {
    releasePrintCache();
    CBaseTaskSheetView::createPrintCache(progress);
    if (!m_chart)
        return;
    m_chart->printable()->createPrintCache(progress);
    m_print = std::make_unique<PrintRecord>();
    m_print->chartState = m_chartStateAtBegin;
    m_print->lastSheetColumn = horizontalPagesCount(scaling(), pageRect().width(), false, 0) - 1;
    m_chart->setPrintDateRange(rangeFrom(), rangeTo());
    m_print->extent = m_chart->printExtent();
    if (hasLegend() && printLegend()) {
        const double scale = scaling().scaleFactor() > 0 ? scaling().scaleFactor() : 1.0;
        QPainter painter(&m_print->legend);
        m_chart->paintLegend(&painter, QRect(0, 0, int(std::ceil(pageRect().width() / scale)), printLegendHeight()));
    }
}

void CBaseGanttSheetView::computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                          int &columns) {
    if (!m_chart) {
        CBaseTaskSheetView::computePageGrid(pageSize, scaling, pages, columns);
        return;
    }
    computeDatedPageGrid(pageSize, scaling, rangeFrom(), rangeTo(), pages, columns);
}

void CBaseGanttSheetView::computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from,
                                               const QDate &to, QList<QSize> &pages, int &columns) {
    // The table's own grid (its dated form would come back here through computePageGrid).
    CBaseTaskSheetView::computePageGrid(pageSize, scaling, pages, columns);
    m_chartSpans.clear();
    if (columns <= 0 || !m_chart || !from.isValid() || !to.isValid())
        return;
    m_chart->setPrintDateRange(from, to);
    const QRect extent = m_chart->printExtent();
    const double scale = scaling.scaleFactor();
    const int width = int(std::ceil(scale * (extent.right() - extent.left() + 1)));
    const int height = int(std::ceil(scale * (extent.bottom() - extent.top() + 1)));
    if (width < 1 || height < 1)
        return;
    // The bar labels at print scale from the chart's left edge: no page edge cuts one.
    ChartLabelSpans labels;
    for (const QPair<int, int> &label : m_chart->printLabelExtents())
        labels.append({int(std::floor(scale * (label.first - extent.left()))),
                       int(std::ceil(scale * (label.second - extent.left())))});
    const int last = std::min(horizontalPagesCount(scaling, pageSize.width(), false, 0) - 1, columns - 1);
    if (last >= 0)
        m_chartSpans = chartPageSpans(width, pageSize.width() - pages.at(last).width(), pageSize.width(), labels);
    widenPageGridForChart(pages, columns, pageSize.width(), last, width, labels);
}

void CBaseGanttSheetView::paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) {
    if (!m_chart) {
        CBaseTaskSheetView::paintGridPage(row, column, painter, pageRect);
        return;
    }
    if (!m_print)
        return;
    const int last = m_print->lastSheetColumn;
    if (column <= last) {
        QSize used;
        paintPrintPage(row, column, painter, &used);
        if (column == last) {
            if (m_print->sheetWidth < 0)
                m_print->sheetWidth = used.width();
            if (m_print->sheetWidth > 0)
                paintChartPart(row, 0, painter, pageRect, m_print->sheetWidth);
        }
    } else {
        paintChartPart(row, column - last, painter, pageRect, 0);
    }
    if (hasLegend() && printLegend()) {
        const double scale = scaling().scaleFactor() > 0 ? scaling().scaleFactor() : 1.0;
        painter->save();
        painter->scale(scale, scale);
        painter->drawPicture(0, int(std::ceil((pageRect.bottom() - printLegendHeight()) / scale)), m_print->legend);
        painter->restore();
    }
}

void CBaseGanttSheetView::paintChartPart(int pageRow, int chartPage, QPainter *painter, const QRect &pageRect, int left) {
    const _cacheData *cache = printCache();
    const _pageInfo *page = cache ? findPageInfo(pageRow, 0, cache) : nullptr;
    if (!page || page->rows.isEmpty() || m_print->extent.isEmpty())
        return;
    const double scale = scaling().scaleFactor() > 0 ? scaling().scaleFactor() : 1.0;
    const QRect &extent = m_print->extent;
    // The chart's parts as the page grid laid them: chart x (print pixels from the chart's left
    // edge) shown on this page and the width.
    const QList<int> &spans = m_chartSpans;
    if (chartPage >= spans.size())
        return;
    int chartX = 0;
    for (int k = 0; k < chartPage; ++k)
        chartX += spans.at(k);
    const int width = spans.at(chartPage);
    if (width <= 0)
        return;
    // The last part reaches its page's edge: the chart's time scale runs on past the printed
    // period there, without bars (the chart draws none past its printed part).
    const double sourceLeft = extent.left() + chartX / scale;
    const double sourceWidth = width / scale;
    // The time-scale header in the band of the column header, then the page row's task rows.
    // The rows as the page holds them: the first one's place in the sheet, then their heights.
    QHeaderView *header = verticalHeader();
    const int headerHeight = printColumnHeaderHeight();
    const int rowsTop = header->sectionPosition(page->logicalRow(page->rows.first()));
    int rowsHeight = 0;
    for (int visual : page->rows)
        rowsHeight += page->rowHeight(visual);
    const int rowsBottom = rowsTop + rowsHeight;
    const int timeScale = horizontalHeader()->height();
    painter->save();
    const QRectF headerTarget(pageRect.left() + left, pageRect.top(), sourceWidth * scale, headerHeight * scale);
    m_chart->renderChartPart(painter, headerTarget,
                             QRect(int(sourceLeft), extent.top(), int(std::ceil(sourceWidth)), timeScale));
    const QRectF rowsTarget(pageRect.left() + left, pageRect.top() + headerHeight * scale, sourceWidth * scale,
                            (rowsBottom - rowsTop) * scale);
    m_chart->renderChartPart(painter, rowsTarget,
                             QRect(int(sourceLeft), extent.top() + timeScale + rowsTop, int(std::ceil(sourceWidth)),
                                   rowsBottom - rowsTop));
    painter->restore();
}
