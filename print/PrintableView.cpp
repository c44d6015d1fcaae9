/*
 * Computes a view's page grid on demand, caches it and translates consecutive page numbers into
 * grid positions or notes pages. A column count of -1 marks the cache as empty: setters for
 * scaling, page rectangle and dates drop the grid, and the queries call ensureGrid before reading
 * it. Page numbers run first through the printed grid pages and then through the notes pages, so
 * paintPage picks its source by comparing the number with the size of m_printed.
 */
#include "print/PrintableView.h"

#include "print/HtmlTableGenerator.h"

#include <QPainter>
#include <QTextDocument>

CPrintableView::CPrintableView() = default;

CPrintableView::~CPrintableView() = default;

// Also releases the print cache, so that a derived class holding one does not go on painting pages
// of the old grid.
void CPrintableView::dropGrid() {
    m_columns = m_rows = -1;
    m_pages.clear();
    m_printed.clear();
    releasePrintCache();
}

void CPrintableView::ensureGrid() {
    if (m_columns != -1)
        return;
    m_rows = -1;
    m_pages.clear();
    m_printed.clear();
    const QSize pageSize = m_pageRect.size();
    if (usesDateRange())
        computeDatedPageGrid(pageSize, m_scaling, dateFrom(), dateTo(), m_pages, m_columns);
    else
        computePageGrid(pageSize, m_scaling, m_pages, m_columns);
    if (m_columns <= 0 || m_pages.isEmpty())
        m_rows = -1;
    else if (m_pages.size() < m_columns)
        m_rows = 1;
    else
        m_rows = int(m_pages.size() / m_columns);
    if (m_rows > 0)
        for (int i = 0; i < m_pages.size(); ++i)
            if (isGridPagePrinted(i / m_columns, i % m_columns))
                m_printed.append(i);
}

// Measures the natural grid with the page counts at 1, then restores the caller's counts, taking 0
// as 1. The grid is dropped before measuring, or ensureGrid would return the old one, and again
// afterwards, because the measured grid does not have the requested scaling.
void CPrintableView::adjustFitToPages() {
    if (m_scaling.mode != 1 || m_pageRect.isNull())
        return;
    const quint32 wide = m_scaling.pagesWide;
    const quint32 tall = m_scaling.pagesTall;
    m_scaling.pagesWide = m_scaling.pagesTall = 1;
    m_scaling.naturalPagesWide = m_scaling.naturalPagesTall = 1;
    dropGrid();
    ensureGrid();
    if (m_columns > 0)
        m_scaling.naturalPagesWide = quint32(m_columns);
    if (m_rows > 0)
        m_scaling.naturalPagesTall = quint32(m_rows);
    m_scaling.pagesWide = wide == 0 ? 1 : wide;
    m_scaling.pagesTall = tall == 0 ? 1 : tall;
    dropGrid();
}

void CPrintableView::setScaling(const CPageScaling &scaling) {
    m_scaling = scaling;
    // The notes get the caller's scaling and measure their own natural page count, apart from the
    // grid's.
    if (m_notes)
        m_notes->setScaling(scaling);
    dropGrid();
    adjustFitToPages();
}

void CPrintableView::setPageRect(const QRect &rect) {
    if (rect.isNull())
        return;
    m_pageRect = rect;
    if (m_notes)
        m_notes->setPageRect(rect);
    dropGrid();
    adjustFitToPages();
}

int CPrintableView::notesPageCount() {
    // An empty document still lays out one page; a view without notes adds none.
    if (!m_notes || m_notes->document()->isEmpty())
        return 0;
    return m_notes->pageCount();
}

int CPrintableView::pageCount() {
    ensureGrid();
    return int(m_printed.size()) + notesPageCount();
}

// Two columns 500 and 300 wide with rows 700 and 200 high give 800 x 900. Grid pages left out of
// printing count here too; notes pages do not.
QSize CPrintableView::contentSize() {
    ensureGrid();
    if (m_columns <= 0)
        return QSize();
    // Widths of the first row of pages by heights of the first column.
    int width = 0, height = 0;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i < m_columns)
            width += m_pages[i].width();
        if (i % m_columns == 0)
            height += m_pages[i].height();
    }
    return QSize(width, height);
}

void CPrintableView::printPage(int page, QPaintDevice *device) {
    QPainter painter(device);
    paintPage(page, &painter);
}

void CPrintableView::paintPage(int page, QPainter *painter) {
    // pageCount also builds the grid, so m_printed and m_columns are valid below. A number past
    // m_printed that passes this test implies notes pages, hence a non-null m_notes.
    if (page < 0 || page >= pageCount())
        return;
    if (page < m_printed.size()) {
        const int index = m_printed[page];
        paintGridPage(index / m_columns, index % m_columns, painter, m_pageRect);
    } else {
        m_notes->paintPage(page - int(m_printed.size()), painter);
    }
}

// Works on grid positions and bypasses m_printed, so a page left out of printing can still be
// painted here.
void CPrintableView::paintPageAt(int row, int column, QPainter *painter) {
    ensureGrid();
    if (m_columns > 0 && m_rows > 0 && row >= 0 && row < m_rows && column >= 0 && column < m_columns)
        paintGridPage(row, column, painter, m_pageRect);
}

void CPrintableView::printPageAt(int row, int column, QPaintDevice *device) {
    QPainter painter(device);
    paintPageAt(row, column, &painter);
}

int CPrintableView::verticalPageCount() {
    ensureGrid();
    return m_rows;
}

int CPrintableView::horizontalPageCount() {
    ensureGrid();
    return m_columns;
}

void CPrintableView::setPrintLegend(bool on) { m_printLegend = hasLegend() && on; }

bool CPrintableView::printLegend() { return hasLegend() && m_printLegend; }

bool CPrintableView::printNotes() { return hasNotes() && m_printNotes; }

void CPrintableView::setDateRange(const QDate &from, const QDate &to) {
    bool taken = false;
    if (from.isValid() && from != m_from) {
        m_from = from;
        taken = true;
    }
    if (to.isValid() && to != m_to) {
        m_to = to;
        taken = true;
    }
    if (!taken)
        return;
    dropGrid();
    adjustFitToPages();
}

void CPrintableView::collectNotes(NotesList &) {}

QStringList CPrintableView::notesTableLines(const NotesList &notes) {
    NotesList kept;
    for (const auto &pair : notes) {
        if (!pair.second.isEmpty())
            kept.append(pair);
    }
    if (kept.isEmpty())
        return {};
    const unsigned count = unsigned(kept.size());
    // Each kept pair takes two rows: number and name, then the text below the name. The second
    // pair uses rows 2 and 3. Numbers count kept pairs only, so omitted ones leave no gap.
    CHtmlTableGenerator table(2 * count, 2);
    for (unsigned k = 0; k < count; ++k) {
        const unsigned r = 2 * k;
        table.setCellAlignment(r, 0, Qt::AlignHCenter);
        table.setCellAlignment(r, 1, Qt::AlignLeft);
        table.setCellAlignment(r + 1, 1, Qt::AlignJustify);
        table.setCellBold(r, 0);
        table.setCellBold(r, 1);
        table.setCellText(r, 0, QString::number(k + 1));
        // Names and notes are the user's texts: shown as typed, never read as markup.
        table.setCellText(r, 1, kept[k].first.toHtmlEscaped());
        table.setCellText(r + 1, 1, kept[k].second.toHtmlEscaped());
        if (k + 1 < count)
            table.addRuleAfterRow(r + 1);
    }
    return table.htmlLines();
}

void CPrintableView::setPrintNotes(bool on) {
    m_printNotes = hasNotes() && on;
    if (!m_printNotes) {
        m_notes.reset();
        return;
    }
    if (!m_notes) {
        m_notes = std::make_unique<CNotesDocument>();
        // The rectangle goes first, since setScaling can neither measure nor lay out while it is
        // null.
        m_notes->setPageRect(m_pageRect);
        m_notes->setScaling(m_scaling);
    }
    NotesList notes;
    collectNotes(notes);
    const QStringList lines = notesTableLines(notes);
    if (lines.isEmpty())
        return;
    m_notes->document()->setHtml(lines.join(QLatin1Char('\n')));
    // setHtml does not update the stored page count; without this call pageCount would still
    // report the previous layout.
    m_notes->updatePageLayout();
}
