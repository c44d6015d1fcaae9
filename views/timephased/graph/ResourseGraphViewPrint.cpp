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

bool CResourseGraphViewEx::isPrintCacheEmpty() { return !m_picture || m_picture->isNull(); }

void CResourseGraphViewEx::releasePrintCache() { m_picture.reset(); }

void CResourseGraphViewEx::printedColumns(const QDate &from, const QDate &to, int pageWidth, int &first, int &last,
                                          int &width) const {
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
    width = 41;
    for (int column = first; column <= last; ++column)
        width += header->sectionSize(column);
    if (pageWidth <= 0)
        return;
    // The printout fills whole pages: the last column is the one that covers the page's end.
    int target = width;
    if (width < pageWidth)
        target = pageWidth;
    else if (width > pageWidth)
        target = (width + pageWidth - 1) / pageWidth * pageWidth;
    if (target != width) {
        width = target;
        int covered = 0;
        last = count - 1;
        for (int column = first; column < count; ++column) {
            covered += header->sectionSize(column);
            if (covered > target - 1) {
                last = column;
                break;
            }
        }
    }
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
    int width = 0;
    printedColumns(from, to, page.width(), first, last, width);
    if (progress) {
        progress->setRange(last - first + 2);
        progress->setValue(0);
    }
    const int pageHeight = page.height();
    const int h0 = m_table->rowHeight(0);
    const int h1 = m_table->rowHeight(1);
    const int h3 = m_table->rowHeight(3);
    // The legend band (the resource's name and what the colours mean) is printed when the page setup asks.
    const bool withLegend = printLegend();
    const int barHeight = pageHeight - h0 - h1 - h3 - (withLegend ? kPrintedLegendHeight : 0);
    if (barHeight <= 0)
        return;
    m_picture = std::make_unique<QPicture>();
    QScrollBar *bar = m_table->horizontalScrollBar();
    const int savedScroll = bar->value();
    bar->setValue(first);
    QAbstractItemDelegate *delegate = m_table->itemDelegate();
    {
        QPainter painter(m_picture.get());
        painter.fillRect(QRect(0, 0, width + 40, pageHeight), Qt::white);
        painter.setClipRect(QRect(40, 0, width, pageHeight));
        QStyleOptionViewItem option;
        option.initFrom(m_table);
        const QHeaderView *header = m_table->horizontalHeader();
        int x = 40;
        for (int column = first; column <= last; ++column) {
            if (progress && progress->wasCanceled())
                break;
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
        // The scale after the bars: painting the bar row has announced its parameters.
        painter.setClipping(false);
        m_scale->paintScale(&painter, QRect(0, 0, 40, barHeight), h0 + h1);
        if (withLegend)
            m_legend->PrintLegend(&painter, QRect(0, h0 + h1 + barHeight + h3, width, kPrintedLegendHeight));
    }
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
    int width = 0;
    printedColumns(from, to, pageSize.width(), first, last, width);
    const double factor = scaling.scaleFactor();
    const int contentWidth = int(std::ceil(width * factor));
    const int across = std::max(1, int(std::ceil(double(contentWidth) / pageSize.width())));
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
    int width = 0;
    printedColumns(QDate(), QDate(), pageSize.width(), first, last, width);
    const int contentWidth = int(std::ceil(width * scaling.scaleFactor()));
    const int across = std::max(1, int(std::ceil(double(contentWidth) / pageSize.width())));
    const int down = std::max(1, scaling.scaledPageCount(1));
    for (int i = 0; i < across * down; ++i)
        pages.append(pageSize);
    columns = across;
}

void CResourseGraphViewEx::paintGridPage(int row, int column, QPainter *painter, const QRect &rect) {
    if (isPrintCacheEmpty() || !painter)
        return;
    const double factor = scaling().scaleFactor();
    if (!(factor > 0) || rect.isEmpty())
        return;
    // Replayed onto the page itself, so that the printout keeps its texts (the resource's name,
    // the legend, the dates) as text, clipped to this page's part of the picture.
    painter->save();
    painter->setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
    painter->scale(factor, factor);
    const int shiftX = column * int(std::ceil(rect.width() / factor));
    const int shiftY = row * int(std::ceil(rect.height() / factor));
    painter->drawPicture(-shiftX, -shiftY, *m_picture);
    painter->restore();
}
