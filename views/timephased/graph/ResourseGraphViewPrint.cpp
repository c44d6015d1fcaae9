// The printing of the resource graph: the scale, the columns of the printed range painted by the
// table's delegate and the legend, recorded once into a picture that the pages show in parts.

#include "views/timephased/graph/ResourseGraphViewEx.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "print/IProgress.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <exception>

namespace {
constexpr int kPrintedLegendHeight = 55;  // the legend band below the bars
constexpr int kScaleWidth = 40;           // the scale left of the columns
constexpr int kNameBandHeight = 24;       // the band above the graph naming its resource on every page
}  // namespace

QString CResourseGraphViewEx::title() { return CViewsDispatcher::instance().getViewName(ViewId::ResourseGraphViewEx); }

QDate CResourseGraphViewEx::defaultDateFrom() { return m_table ? m_table->ProfileFirstDay() : QDate(); }

QDate CResourseGraphViewEx::defaultDateTo() { return m_table ? m_table->ProfileLastDay() : QDate(); }

bool CResourseGraphViewEx::usesDateRange() {
    return m_table && defaultDateFrom().isValid() && defaultDateTo().isValid();
}

bool CResourseGraphViewEx::checkPrintable() {
    if (m_table && m_table->FirstNonZeroColumn() != -1 && m_table->LastNonZeroColumn() != -1)
        return true;
    throw QCoreApplication::translate("", "There is no data for you to print");
}

void CResourseGraphViewEx::collectNotes(NotesList &notes) {
    if (IResource *resource = isValid(m_resourceId) ? resourceByNumber(m_number) : nullptr)
        notes.append({resource->GetName(), resource->GetNotes()});
}

bool CResourseGraphViewEx::isPrintCacheEmpty() { return m_pictures.empty() || m_pictures.front().isNull(); }

void CResourseGraphViewEx::releasePrintCache() { m_pictures.clear(); }

void CResourseGraphViewEx::printedColumns(const QDate &from, const QDate &to, int pageWidth, int &first, int &last,
                                          QList<int> &breaks) const {
    const CResourceGraphTableModel *model = m_table->graphModel();
    const int count = model ? model->columnCount() : 0;
    const bool range = from.isValid() && to.isValid();
    first = range ? m_table->ColumnForDate(QDateTime(from, QTime(0, 0), Qt::UTC)) : m_table->FirstNonZeroColumn();
    last = range ? m_table->ColumnForDate(QDateTime(to, QTime(23, 59, 59), Qt::UTC)) : m_table->LastNonZeroColumn();
    if (first == -1)
        first = 0;
    if (last == -1)
        last = count - 1;
    first = std::clamp(first, 0, std::max(0, count - 1));
    last = std::clamp(last, 0, std::max(0, count - 1));
    if (first > last)
        std::swap(first, last);
    const QHeaderView *header = m_table->horizontalHeader();
    breaks = {0};
    if (pageWidth <= kScaleWidth) {
        int width = kScaleWidth + 1;
        for (int column = first; column <= last; ++column)
            width += header->sectionSize(column);
        breaks.append(width);
        return;
    }
    // A column whose upper scale cell starts a period (a week of days, a year of months).
    const auto startsPeriod = [model](int column) {
        return !DelegatData::fromVariant(model->index(0, column).data(Qt::DisplayRole)).text.isEmpty();
    };
    // Pages hold whole columns: a page ends before the first column that would cross its edge, or
    // earlier, at the start of a period in its second half, so that the period's label is not cut.
    // The last page is filled with further whole columns. The scale takes the first page's left.
    int column = first;
    int x = kScaleWidth;
    while (true) {
        const int pageStart = breaks.last();
        const int pageEnd = pageStart + pageWidth;
        int fits = column;  // the first column that does not fit on the page
        int fitsX = x;
        int periodColumn = -1;  // the last period start in the page's second half
        int periodX = 0;
        int fillerEnd = -1;     // past the printed columns: the last period start on the page
        int fillerX = 0;
        while (fits < count && fitsX + header->sectionSize(fits) <= pageEnd) {
            fitsX += header->sectionSize(fits);
            ++fits;
            if (fits >= count || !startsPeriod(fits))
                continue;
            if (fits <= last && fitsX > pageStart + pageWidth / 2) {
                periodColumn = fits;
                periodX = fitsX;
            } else if (fits > last) {
                fillerEnd = fits;
                fillerX = fitsX;
            }
        }
        if (fits == column) {  // a column wider than a page: cut where the page ends
            fitsX += header->sectionSize(fits);
            ++fits;
        }
        if (fits > last) {
            // The rest of the printed columns fits: the last page, filled with whole columns up to
            // the last period that ends on it, and the right border of its last column.
            if (fillerEnd != -1) {
                fits = fillerEnd;
                fitsX = fillerX;
            }
            last = fits - 1;
            breaks.append(std::min(fitsX + 1, std::max(fitsX, pageEnd)));
            return;
        }
        if (periodColumn != -1 && periodColumn < fits) {
            fits = periodColumn;
            fitsX = periodX;
        }
        breaks.append(fitsX);
        column = fits;
        x = fitsX;
    }
}

void CResourseGraphViewEx::printedColumns(const QDate &from, const QDate &to, const QSize &pageSize,
                                          const CPageScaling &scaling, int &first, int &last, QList<int> &breaks) const {
    // A page shows this many pixels of the graph across.
    const double factor = scaling.scaleFactor() > 0 ? scaling.scaleFactor() : 1.0;
    printedColumns(from, to, int(std::floor(pageSize.width() / factor)), first, last, breaks);
}

void CResourseGraphViewEx::createPrintCache(IProgress *progress) {
    releasePrintCache();
    CResourceGraphTableModel *model = m_table ? m_table->graphModel() : nullptr;
    const QRect page = pageRect();
    if (!model || model->columnCount() == 0 || !page.isValid() || page.isEmpty())
        return;
    const bool range = usesDateRange();
    const QDate from = range ? (dateFrom().isValid() ? dateFrom() : defaultDateFrom()) : QDate();
    const QDate to = range ? (dateTo().isValid() ? dateTo() : defaultDateTo()) : QDate();
    int first = 0;
    int last = 0;
    QList<int> breaks;
    printedColumns(from, to, page.size(), scaling(), first, last, breaks);
    if (progress) {
        progress->setRange(last - first + 2);
        progress->setValue(0);
    }
    // The top band of every page names the resource (paintGridPage); the graph comes below it.
    const int pageHeight = page.height() - kNameBandHeight;
    const int h0 = m_table->rowHeight(0);
    const int h1 = m_table->rowHeight(1);
    const int h3 = m_table->rowHeight(3);
    // The legend band (the resource's name and what the colours mean) is printed when the page setup asks.
    const bool withLegend = printLegend();
    const int barHeight = pageHeight - h0 - h1 - h3 - (withLegend ? kPrintedLegendHeight : 0);
    if (barHeight <= 0)
        return;
    QScrollBar *bar = m_table->horizontalScrollBar();
    const int savedScroll = bar->value();
    bar->setValue(first);
    QAbstractItemDelegate *delegate = m_table->itemDelegate();
    const QHeaderView *header = m_table->horizontalHeader();
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    // One picture per page across, in the page's own coordinates, holding only the columns of that
    // page: a page's printout holds nothing of its neighbours, not even as text hidden by a clip.
    std::vector<QPicture> pictures(std::size_t(breaks.size() - 1));
    int column = first;
    int x = kScaleWidth;
    bool canceled = false;
    for (qsizetype k = 0; k + 1 < breaks.size(); ++k) {
        const int left = breaks[k];
        const int width = breaks[k + 1] - left;
        QPainter painter(&pictures[std::size_t(k)]);
        painter.fillRect(QRect(0, 0, width, pageHeight), Qt::white);
        painter.save();
        const int clipLeft = std::max(0, kScaleWidth - left);
        painter.setClipRect(QRect(clipLeft, 0, width - clipLeft, pageHeight));
        painter.translate(-left, 0);
        for (; column <= last && x < breaks[k + 1] && !canceled; ++column) {
            if (progress && progress->wasCanceled()) {
                canceled = true;
                break;
            }
            const int w = header->sectionSize(column);
            const int heights[] = {h0, h1, barHeight, h3};
            int y = 0;
            for (int row = 0; row < 4; ++row) {
                option.rect = QRect(x, y, w, heights[row]);
                delegate->paint(&painter, option, model->index(row, column));
                y += heights[row];
            }
            x += w;
            if (progress)
                progress->step();
        }
        painter.restore();
        // The scale after the bars of the first page: painting the bar row has announced its
        // parameters.
        if (k == 0)
            m_scale->paintScale(&painter, QRect(0, 0, kScaleWidth, barHeight), h0 + h1);
        if (withLegend)
            m_legend->PrintLegend(&painter, QRect(0, h0 + h1 + barHeight + h3, width, kPrintedLegendHeight));
    }
    m_pictures = std::move(pictures);
    if (progress)
        progress->step();
    bar->setValue(savedScroll);
    // The screen's bars announce their own scale parameters again.
    m_table->viewport()->update();
}

void CResourseGraphViewEx::computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling,
                                                const QDate &rangeFrom, const QDate &rangeTo, QList<QSize> &pages,
                                                int &columns) {
    // Without a range of its own the printout covers the resource's profile.
    const QDate from = rangeFrom.isValid() ? rangeFrom : defaultDateFrom();
    const QDate to = rangeTo.isValid() ? rangeTo : defaultDateTo();
    if (!m_table || !m_table->graphModel() || !from.isValid() || !to.isValid() || pageSize.isEmpty())
        return;
    int first = 0;
    int last = 0;
    QList<int> breaks;
    printedColumns(from, to, pageSize, scaling, first, last, breaks);
    const int across = std::max(1, int(breaks.size()) - 1);
    const int down = std::max(1, scaling.scaledPageCount(1));
    for (int i = 0; i < across * down; ++i)
        pages.append(pageSize);
    columns = across;
}

void CResourseGraphViewEx::computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                           int &columns) {
    const QDate from = defaultDateFrom();
    const QDate to = defaultDateTo();
    if (from.isValid() && to.isValid()) {
        computeDatedPageGrid(pageSize, scaling, from, to, pages, columns);
        return;
    }
    // Without a profile the printout covers the non-zero columns.
    if (!m_table || !m_table->graphModel() || pageSize.isEmpty())
        return;
    int first = 0;
    int last = 0;
    QList<int> breaks;
    printedColumns(QDate(), QDate(), pageSize, scaling, first, last, breaks);
    const int across = std::max(1, int(breaks.size()) - 1);
    const int down = std::max(1, scaling.scaledPageCount(1));
    for (int i = 0; i < across * down; ++i)
        pages.append(pageSize);
    columns = across;
}

void CResourseGraphViewEx::paintGridPage(int row, int column, QPainter *painter, const QRect &rect) {
    if (isPrintCacheEmpty() || !painter || column < 0 || std::size_t(column) >= m_pictures.size())
        return;
    const double factor = scaling().scaleFactor();
    if (!(factor > 0) || rect.isEmpty())
        return;
    // Every page names the resource in its top band, whichever part of the graph it shows.
    const int band = std::min(kNameBandHeight, rect.height());
    if (IResource *resource = isValid(m_resourceId) ? resourceByNumber(m_number) : nullptr) {
        painter->save();
        QFont font = this->font();
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(palette().color(QPalette::WindowText));
        const QRect nameRect(0, 0, rect.width(), band);
        painter->setClipRect(nameRect, Qt::IntersectClip);
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(resource->GetName(), Qt::ElideRight, rect.width()));
        painter->restore();
    }
    // The page's picture replayed onto the page itself, so that the printout keeps its texts (the
    // legend, the dates) as text; rows of pages down show its parts from the top.
    const QSize graph(rect.width(), rect.height() - band);
    painter->save();
    painter->translate(0, band);
    painter->setClipRect(QRect(QPoint(0, 0), graph), Qt::IntersectClip);
    painter->scale(factor, factor);
    const int shiftY = row * int(std::ceil(graph.height() / factor));
    painter->drawPicture(0, -shiftY, m_pictures[std::size_t(column)]);
    painter->restore();
}
