// CBaseUsageView: the sheet and its time-phased grid printed as one printout. The sheet's pages
// come first in each page row; the grid's period columns follow, beside the rows they belong to.
// When at least one period column fits beside the sheet's last page across, the grid's first
// part shares that page; each later part fills a page of its own and names its rows. The periods
// printed are the plan's (or the chosen range's).

#include "views/timephased/BaseUsageView.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/timephased/BaseUsageTimesView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>

#include <cmath>

namespace {
// Only marked for translation here; checkPrintable translates it under the same context when it
// throws. The English text is the lookup key, so a change of wording needs the translations
// changed with it.
const char *const kColumnsTooWide =
    QT_TRANSLATE_NOOP("CBaseUsageView", "The columns are to wide or there are too many columns to print per page.\n\n"
                                        "Try the following:\n - Reduce the width of the columns in your project;\n"
                                        " - Change the page orientation;\n - Reduce the page scaling or fitting.");
}  // namespace

// Lets the sheet make its own check first, then throws the translated message as a QString if a
// visible grid column cannot fit on a page. Without a grid the sheet's check is enough, and a grid
// without a model has no columns to test.
bool CBaseUsageView::checkPrintable() {
    CBaseTableViewWithOutline::checkPrintable();
    if (!m_companion)
        return true;
    const double scale = scaling().scaleFactor();
    const int width = pageRect().width();
    // Grid pages without the sheet carry the row names as well.
    const int header = m_companion->printRowHeaderWidth() + m_companion->printNamesWidth();
    for (int column = 0, columns = m_companion->model() ? m_companion->model()->columnCount() : 0; column < columns;
         ++column) {
        // The scaled sum is rounded up and an exact fit is refused. At scale 0.5 a column of 100
        // with headers of 300 needs 200, which passes on a page 201 wide and fails on one 200
        // wide.
        if (!m_companion->isColumnHidden(column) &&
            std::ceil(scale * (m_companion->columnWidth(column) + header)) >= width)
            throw QCoreApplication::translate("CBaseUsageView", kColumnsTooWide);
    }
    return true;
}

void CBaseUsageView::setScaling(const CPageScaling &scaling) {
    CBaseTableViewWithOutline::setScaling(scaling);
    // The layout holds widths and page breaks measured at the old scale. computePageGrid or
    // createPrintCache builds it again; until then paintGridPage paints through the sheet's base
    // class alone.
    m_print.reset();
    if (m_companion)
        m_companion->setScaling(scaling);
}

void CBaseUsageView::setPageRect(const QRect &rect) {
    CBaseTableViewWithOutline::setPageRect(rect);
    m_print.reset();
    if (m_companion)
        m_companion->setPageRect(rect);
}

void CBaseUsageView::createPrintCache(IProgress *progress) {
    CBaseTableViewWithOutline::createPrintCache(progress);
    // The sheet's cache must exist before the grid is laid out, because sheetRowsOfPageRow later
    // reads the rows to paint from it. With an empty cache there is nothing for the grid to stand
    // beside.
    if (!m_companion || CBaseTableViewWithOutline::isPrintCacheEmpty())
        return;
    // The legend's height comes off the page here as it does in computePageGrid, so both split the
    // rows into the same page rows.
    m_print = std::make_unique<PrintLayout>(
        computePrintLayout(pageRect().width(), pageRect().height() - legendHeightUsed(), scaling()));
    findPartsWithValues(*m_print, QSize(pageRect().width(), pageRect().height() - legendHeightUsed()),
                        scaling().scaleFactor());
}

void CBaseUsageView::releasePrintCache() {
    CBaseTableViewWithOutline::releasePrintCache();
    m_print.reset();
}

bool CBaseUsageView::isPrintCacheEmpty() { return CBaseTableViewWithOutline::isPrintCacheEmpty(); }

// Only the widths add up. The height stays the sheet's, as the grid's rows lie beside the sheet's
// rows.
QSize CBaseUsageView::printSize() {
    QSize size = CBaseTableViewWithOutline::printSize();
    if (m_companion)
        size.rwidth() += m_companion->printSize().width();
    return size;
}

// Splits the grid's printable columns into parts, one for each page across that carries grid
// columns. The caller passes a page height with the legend already taken off. Without a grid or
// sheet pages the layout has no parts.
CBaseUsageView::PrintLayout CBaseUsageView::computePrintLayout(int pageWidth, int pageHeight,
                                                                const CPageScaling &scaling) {
    PrintLayout layout;
    const double scale = scaling.scaleFactor();
    layout.sheetPages = horizontalPagesCount(scaling, pageWidth, false, 0);
    if (!m_companion || layout.sheetPages <= 0)
        return layout;
    // The width the sheet uses on its last page across.
    _cacheData scratch;
    const QSize size(pageWidth, pageHeight);
    const _pageInfo *last = nullptr;
    for (int column = 0; column < layout.sheetPages; ++column)
        last = buildPageInfo(0, column, size, lastPrintRow(), lastPrintColumn(), scratch, scale);
    // Only the last page across matters: its content width is where the grid may start. With a
    // page of 1000 and 700 used, 300 remain for a shared part. If no page was built, the page
    // counts as full.
    const double used = last ? last->contentWidth : pageWidth;
    // The plan's periods, or the chosen range.
    m_companion->setPrintDates(dateFrom().isValid() ? dateFrom() : defaultDateFrom(),
                               dateTo().isValid() ? dateTo() : defaultDateTo());
    int next = m_companion->nextPrintColumn(0);
    if (next < 0)
        return layout;
    // A negative result means that not even one column fits in the rest of the page. The layout
    // then stays unshared and the same column opens the first full grid page.
    const int sharedLast = m_companion->lastColumnThatFits(next, pageWidth - used, true, scale);
    if (sharedLast >= 0) {
        layout.shared = true;
        layout.sharedLeft = used;
        layout.gridParts.append({next, sharedLast});
        next = m_companion->nextPrintColumn(sharedLast + 1);
    }
    // Each round starts at the next printable column after the last part, so parts do not overlap.
    // The break also keeps the loop from running forever when a column fits nowhere.
    while (next >= 0) {
        const int lastColumn = m_companion->lastColumnThatFits(next, pageWidth, true, scale, true);
        if (lastColumn < 0)
            break;  // refused by checkPrintable already
        layout.gridParts.append({next, lastColumn});
        next = m_companion->nextPrintColumn(lastColumn + 1);
    }
    return layout;
}

// Appends the pages row by row, sheet pages first and grid parts after them, and reports how many
// lie in a row. paintGridPage and isGridPagePrinted turn a page column back into a part, so the
// order here and their arithmetic must change together.
void CBaseUsageView::computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                     int &columns) {
    QList<QSize> sheetPages;
    int sheetColumns = 0;
    CBaseTableViewWithOutline::computePageGrid(pageSize, scaling, sheetPages, sheetColumns);
    if (!m_companion || sheetColumns <= 0 || sheetPages.isEmpty()) {
        pages += sheetPages;
        columns = sheetColumns;
        return;
    }
    const int legend = legendHeightUsed();
    m_print = std::make_unique<PrintLayout>(computePrintLayout(pageSize.width(), pageSize.height() - legend, scaling));
    const double scale = scaling.scaleFactor();
    const int down = int(sheetPages.size()) / sheetColumns;
    for (int row = 0; row < down; ++row) {
        const int height = sheetPages[row * sheetColumns].height();
        for (int column = 0; column < sheetColumns; ++column) {
            QSize page = sheetPages[row * sheetColumns + column];
            // The shared part runs on beyond the sheet's own content, so this page takes the full
            // page width.
            if (column == sheetColumns - 1 && m_print->shared)
                page.setWidth(pageSize.width());
            pages.append(page);
        }
        // A shared first part already sits on the sheet's last page, so separate pages start with
        // part 1. They take the height of the sheet page in the same page row.
        for (int part = m_print->shared ? 1 : 0; part < m_print->gridParts.size(); ++part) {
            const auto &[first, last] = m_print->gridParts[part];
            const double width = m_companion->printedWidth(first, last, true, scale, part > 0 || !m_print->shared);
            pages.append(QSize(int(std::ceil(width)), height));
        }
    }
    // The shared part adds no page column: 2 sheet pages and 3 parts give 4 columns when shared
    // and 5 when not.
    columns = sheetColumns + int(m_print->gridParts.size()) - (m_print->shared ? 1 : 0);
    findPartsWithValues(*m_print, QSize(pageSize.width(), pageSize.height() - legend), scale);
}

void CBaseUsageView::findPartsWithValues(PrintLayout &layout, const QSize &pageSize, double scale) {
    layout.partHasValues.clear();
    if (!m_companion)
        return;
    // The rows of each page row as the sheet's first page column lays them out.
    _cacheData scratch;
    const int lastRow = lastPrintRow();
    const int lastColumn = lastPrintColumn();
    // The number of page rows is not known beforehand; the loop ends at the first row for which no
    // page is built. The row index is also the index into partHasValues.
    for (int row = 0;; ++row) {
        const _pageInfo *page = buildPageInfo(row, 0, pageSize, lastRow, lastColumn, scratch, scale);
        if (!page)
            break;
        // The page lists visual rows, but the grid is asked about logical ones, so moved rows
        // still match their values.
        QList<int> rows;
        for (int visual : page->rows)
            rows.append(page->logicalRow(visual));
        std::vector<bool> &parts = layout.partHasValues.emplace_back(std::size_t(layout.gridParts.size()), false);
        for (int part = 0; part < layout.gridParts.size(); ++part) {
            const auto &[first, last] = layout.gridParts[part];
            parts[std::size_t(part)] = m_companion->printPartHasValues(rows, first, last);
        }
    }
}

bool CBaseUsageView::isGridPagePrinted(int row, int column) {
    if (row < 0 || column < 0)
        return false;
    if (!m_print || !m_companion || column < m_print->sheetPages)
        return true;
    // Inverse of the numbering in computePageGrid. With 2 sheet pages, page column 2 is part 1
    // when the first part is shared and part 0 otherwise.
    const int part = column - m_print->sheetPages + (m_print->shared ? 1 : 0);
    // A page that the value table does not cover is printed, so a gap in the table cannot drop
    // content.
    if (std::size_t(row) >= m_print->partHasValues.size() || part < 0 ||
        std::size_t(part) >= m_print->partHasValues[std::size_t(row)].size())
        return true;
    return m_print->partHasValues[std::size_t(row)][std::size_t(part)];
}

QList<int> CBaseUsageView::sheetRowsOfPageRow(int pageRow, const QSize &, const CPageScaling &) {
    QList<int> rows;
    // Takes the rows from the sheet's first page across in the print cache, so the cache must be
    // filled before painting. Without that page the list is empty.
    const _pageInfo *page = findPageInfo(pageRow, 0, printCache());
    if (!page)
        return rows;
    for (int visual : page->rows)
        rows.append(page->logicalRow(visual));
    return rows;
}

void CBaseUsageView::paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) {
    if (!m_print || !m_companion) {
        CBaseTableViewWithOutline::paintGridPage(row, column, painter, pageRect);
        return;
    }
    const int sheetPages = m_print->sheetPages;
    if (column < sheetPages) {
        // The sheet is painted before the grid part that shares its last page. That part is
        // painted if values exist in any page row, not just this one.
        CBaseTableViewWithOutline::paintGridPage(row, column, painter, pageRect);
        // A plan without any value in its periods prints the sheet alone, not an empty grid.
        if (column != sheetPages - 1 || !m_print->shared || m_print->gridParts.isEmpty() || !m_print->anyValues())
            return;
    }
    const int part = column < sheetPages ? 0 : column - sheetPages + (m_print->shared ? 1 : 0);
    if (part < 0 || part >= m_print->gridParts.size())
        return;
    const QList<int> rows = sheetRowsOfPageRow(row, pageRect.size(), scaling());
    painter->save();
    // The offset is already scaled, so it is applied as it stands, while the scale goes to the
    // grid separately. The surrounding save and restore keep the shift from reaching later
    // painting.
    if (part == 0 && m_print->shared)
        painter->translate(m_print->sharedLeft, 0);
    const auto &[first, last] = m_print->gridParts[part];
    const bool beside = part == 0 && m_print->shared;
    m_companion->paintPrintPart(painter, rows, first, last, true, scaling().scaleFactor(), !beside);
    painter->restore();
}

QDate CBaseUsageView::defaultDateFrom() {
    ITask *summary = printedSummaryTask();
    return summary ? summary->GetStart().date() : QDate();
}

QDate CBaseUsageView::defaultDateTo() {
    ITask *summary = printedSummaryTask();
    return summary ? summary->GetFinish().date() : QDate();
}

// Both ends must be valid: without a project or its summary task the dates are null and no range
// is offered.
bool CBaseUsageView::usesDateRange() { return m_companion && defaultDateFrom().isValid() && defaultDateTo().isValid(); }

// Reaches the project through the grid's document, so without a grid there are no default dates
// either. Task number 0 is the project summary task.
ITask *CBaseUsageView::printedSummaryTask() {
    IDocument *document = m_companion ? m_companion->document() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    return project ? project->GetTaskByNumber(0) : nullptr;
}

void CBaseUsageView::beginPrinting() {
    CBaseTableViewWithOutline::beginPrinting();
    if (m_companion)
        m_companion->beginPrinting();
}

void CBaseUsageView::endPrinting() {
    CBaseTableViewWithOutline::endPrinting();
    if (m_companion)
        m_companion->endPrinting();
}
