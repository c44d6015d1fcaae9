/*
 * Turns a chart's grid into page counts and page numbers into grid positions. The grid at 100 %
 * comes from the chart's virtual count methods, is kept in m_columns and m_rows, and is scaled
 * anew at each query. A changed scaling, page rectangle or date range goes through dropGrid, so
 * the next query measures again. Painting by number or by position ends in the chart's
 * paintGridPage.
 */
#include "print/Printable.h"

#include <QPainter>

void CPrintable::dropGrid() {
    m_columns = m_rows = -1;
    // The cached pages depend on the same inputs as the grid, so both are dropped together.
    releasePrintCache();
}

int CPrintable::gridRows() {
    return usesDateRange() ? datedRowCount(m_pageRect, m_from, m_to) : rowCount(m_pageRect);
}

int CPrintable::gridColumns() {
    return usesDateRange() ? datedColumnCount(m_pageRect, m_from, m_to) : columnCount(m_pageRect);
}

void CPrintable::setScaling(const CPageScaling &scaling) {
    if (scaling == m_scaling)
        return;
    m_scaling = scaling;
    // This check has to come first: a chart that supports neither turns mode 1 into mode 0 here
    // and then gets 100 percent from the next check.
    if (m_scaling.mode == 1 && !canFitToPages())
        m_scaling.mode = 0;
    if (m_scaling.mode == 0 && !canScale())
        m_scaling.percent = 100;
    dropGrid();
    m_scaling.naturalPagesWide = m_scaling.naturalPagesTall = 1;
}

void CPrintable::setPageRect(const QRect &rect) {
    m_pageRect = rect;
    dropGrid();
    m_columns = gridColumns();
    m_rows = gridRows();
    // The natural counts are the grid just measured: with counts of 1 "Fit to" would not shrink.
    m_scaling.naturalPagesWide = quint32(std::max(m_columns, 0));
    m_scaling.naturalPagesTall = quint32(std::max(m_rows, 0));
}

int CPrintable::verticalPageCount() {
    if (m_rows == -1) {
        m_rows = gridRows();
        m_scaling.naturalPagesTall = quint32(std::max(m_rows, 0));
    }
    return m_rows == -1 ? -1 : m_scaling.scaledPageCount(m_rows);
}

int CPrintable::horizontalPageCount() {
    if (m_columns == -1) {
        m_columns = gridColumns();
        m_scaling.naturalPagesWide = quint32(std::max(m_columns, 0));
    }
    return m_columns == -1 ? -1 : m_scaling.scaledPageCount(m_columns);
}

int CPrintable::pageCount() {
    const int columns = horizontalPageCount();
    const int rows = verticalPageCount();
    // Catches unknown counts as well as empty ones; without it, -1 times -1 would report one page.
    if (columns <= 0 || rows <= 0)
        return 0;
    return columns * rows;
}

QSize CPrintable::contentSize() { return usesDateRange() ? datedContentSize(m_from, m_to) : undatedContentSize(); }

void CPrintable::printPage(int page, QPaintDevice *device) {
    QPainter painter(device);
    paintPage(page, &painter);
}

void CPrintable::paintPage(int page, QPainter *painter) {
    const int columns = horizontalPageCount();
    // Also guards the division below. With 3 columns, page 7 is row 2, column 1, all counted from
    // zero.
    if (columns <= 0)
        return;
    paintPageAt(page / columns, page % columns, painter);
}

void CPrintable::paintPageAt(int row, int column, QPainter *painter) { paintGridPage(row, column, painter, m_pageRect); }

void CPrintable::printPageAt(int row, int column, QPaintDevice *device) {
    QPainter painter(device);
    paintPageAt(row, column, &painter);
}

void CPrintable::setDateRange(const QDate &from, const QDate &to) {
    m_from = from;
    m_to = to;
    dropGrid();
}

// A chart overrides the set that matches usesDateRange. Counts left at these defaults give a page
// count of 0, so nothing is printed.
int CPrintable::datedRowCount(const QRect &, const QDate &, const QDate &) { return 0; }
int CPrintable::rowCount(const QRect &) { return 0; }
int CPrintable::datedColumnCount(const QRect &, const QDate &, const QDate &) { return 0; }
int CPrintable::columnCount(const QRect &) { return 0; }
QSize CPrintable::datedContentSize(const QDate &, const QDate &) { return QSize(); }
QSize CPrintable::undatedContentSize() { return QSize(); }
