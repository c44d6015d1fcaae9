#include "views/sheet/table/BaseTableViewPrintable.h"

#include "print/IProgress.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
int ceilScaled(double scale, int length) { return int(std::ceil(scale * length)); }

QString printMessage(const char *text) { return QCoreApplication::translate("", text); }

const char *const kStoredOptions = "ItemDelegateStoredOptions";
}  // namespace

CBaseTableViewPrintable::CBaseTableViewPrintable(QWidget *parent) : QTableView(parent) {}

CBaseTableViewPrintable::~CBaseTableViewPrintable() = default;

void CBaseTableViewPrintable::onModelStateIsChanged() {
    m_lastPrintRow = m_lastPrintColumn = NotComputed;
    m_printWidths.clear();
}

int CBaseTableViewPrintable::printColumnWidth(int column) {
    const int width = columnWidth(column);
    if (!model() || pageRect().width() <= 0)
        return width;
    if (const auto found = m_printWidths.constFind(column); found != m_printWidths.constEnd())
        return found.value();
    const double scale = scaling().scaleFactor() > 0 ? scaling().scaleFactor() : 1.0;
    const int limit = int(pageRect().width() / scale / 2);
    // The cell painter keeps a margin before the text and elides what is wider than the rest.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics plain(option.font);
    int needed = width;
    const int rows = model()->rowCount();
    for (int row = 0; row < rows && needed < limit; ++row) {
        if (isRowHidden(row))
            continue;
        const QModelIndex index = model()->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant font = index.data(Qt::FontRole);
        const int advance = font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                           : plain.horizontalAdvance(text);
        needed = std::max(needed, advance + 2 * margin + 2);
    }
    const int printed = std::max(width, std::min(needed, limit));
    m_printWidths.insert(column, printed);
    return printed;
}

void CBaseTableViewPrintable::setScaling(const CPageScaling &scaling) {
    CPrintableView::setScaling(scaling);
    onModelStateIsChanged();
}

void CBaseTableViewPrintable::setPageRect(const QRect &rect) {
    CPrintableView::setPageRect(rect);
    onModelStateIsChanged();
}

QString CBaseTableViewPrintable::title() {
    return QCoreApplication::translate("CBaseTableViewPrintable", "Redefine in child class");
}

int CBaseTableViewPrintable::rowCount() { return model() ? model()->rowCount() : 0; }

int CBaseTableViewPrintable::logicalRow(int visual) const {
    return verticalHeader() ? verticalHeader()->logicalIndex(visual) : -1;
}

int CBaseTableViewPrintable::visualRow(int logical) const {
    return verticalHeader() ? verticalHeader()->visualIndex(logical) : -1;
}

int CBaseTableViewPrintable::printRowHeaderWidth() const {
    const QHeaderView *header = verticalHeader();
    if (!header || header->isHidden())
        return 0;
    return isVisible() ? header->width() : header->sizeHint().width();
}

int CBaseTableViewPrintable::printColumnHeaderHeight() const {
    const QHeaderView *header = horizontalHeader();
    if (!header || header->isHidden())
        return 0;
    return isVisible() ? header->height() : header->sizeHint().height();
}

int CBaseTableViewPrintable::lastPrintColumn() {
    if (m_lastPrintColumn != NotComputed)
        return m_lastPrintColumn;
    int last = -1;
    if (model()) {
        const QHeaderView *header = horizontalHeader();
        for (int column = 0; column < model()->columnCount(); ++column) {
            if (!isColumnHidden(column))
                last = std::max(last, header->visualIndex(column));
        }
    }
    return m_lastPrintColumn = last;
}

int CBaseTableViewPrintable::lastPrintRow() {
    if (m_lastPrintRow != NotComputed)
        return m_lastPrintRow;
    int last = -1;
    if (model()) {
        const int rows = model()->rowCount();
        for (int row = 0; row < rows; ++row) {
            if (!isRowHidden(row) && !isEmptyRow(row))
                last = std::max(last, visualRow(row));
        }
    }
    return m_lastPrintRow = last;
}

QSize CBaseTableViewPrintable::printSize() {
    int width = printRowHeaderWidth();
    if (model())
        for (int column = 0; column < model()->columnCount(); ++column)
            if (!isColumnHidden(column))
                width += printColumnWidth(column);
    int height = printColumnHeaderHeight();
    const int lastRow = lastPrintRow();
    for (int visual = 0; visual <= lastRow; ++visual) {
        const int row = logicalRow(visual);
        if (row >= 0 && !isRowHidden(row))
            height += rowHeight(row);
    }
    if (lastRow >= 0)
        height += 2;
    return QSize(width, height);
}

int CBaseTableViewPrintable::legendHeightUsed() { return hasLegend() && printLegend() ? printLegendHeight() : 0; }

int CBaseTableViewPrintable::horizontalPagesCount(const CPageScaling &scaling, int pageWidth, bool withoutRowHeader,
                                                  int firstColumn) {
    if (pageWidth == 0)
        return 0;
    const double scale = scaling.scaleFactor();
    int free = pageWidth;
    if (!withoutRowHeader)
        free -= ceilScaled(scale, printRowHeaderWidth());
    const int last = lastPrintColumn();
    const QHeaderView *header = horizontalHeader();
    int breaks = 0;
    bool hasContent = false;
    for (int visual = std::max(0, firstColumn); visual <= last;) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || isColumnHidden(column)) {
            ++visual;
            continue;
        }
        const int width = ceilScaled(scale, printColumnWidth(column));
        if (free - width < 0) {
            if (!hasContent && breaks > 0)
                break;  // too wide even for an empty page
            ++breaks;
            free = pageWidth;
            hasContent = false;
            continue;  // the same column on the new page
        }
        free -= width;
        hasContent = true;
        ++visual;
    }
    return breaks == 0 ? 1 : breaks + (hasContent ? 1 : 0);
}

int CBaseTableViewPrintable::verticalPagesCount(const CPageScaling &scaling, int pageHeight, int firstRow) {
    if (pageHeight <= 0)
        return 0;
    const double scale = scaling.scaleFactor();
    const int pageFree = pageHeight - ceilScaled(scale, printColumnHeaderHeight());
    int free = pageFree;
    const int last = lastPrintRow();
    int breaks = 0;
    bool hasContent = false;
    for (int visual = std::max(0, firstRow); visual <= last;) {
        const int row = logicalRow(visual);
        if (row < 0 || isRowHidden(row)) {
            ++visual;
            continue;
        }
        const int height = ceilScaled(scale, rowHeight(row));
        if (free - height < 0) {
            if (!hasContent && breaks > 0)
                break;
            ++breaks;
            free = pageFree;
            hasContent = false;
            continue;
        }
        free -= height;
        hasContent = true;
        ++visual;
    }
    return breaks == 0 ? 1 : breaks + (hasContent ? 1 : 0);
}

bool CBaseTableViewPrintable::columnsFitPage(int pageWidth) {
    if (!model() || pageWidth == 0)
        return false;
    const double scale = scaling().scaleFactor();
    const int header = ceilScaled(scale, printRowHeaderWidth());
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (!isColumnHidden(column) && ceilScaled(scale, printColumnWidth(column)) + header >= pageWidth)
            return false;
    }
    return true;
}

bool CBaseTableViewPrintable::rowsFitPage(int pageHeight) {
    if (!model())
        return false;
    pageHeight -= legendHeightUsed();
    if (pageHeight == 0)
        return false;
    const double scale = scaling().scaleFactor();
    const int header = ceilScaled(scale, printColumnHeaderHeight());
    const int rows = model()->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!isRowHidden(row) && ceilScaled(scale, rowHeight(row)) + header >= pageHeight)
            return false;
    }
    return true;
}

bool CBaseTableViewPrintable::checkPrintable() {
    if (lastPrintColumn() < 0 || lastPrintRow() < 0)
        throw printMessage("There is no data for you to print");
    if (!columnsFitPage(pageRect().width()))
        throw printMessage("The columns are to wide or there are too many columns to print per page.\n\n"
                           "Try the following:\n - Reduce the width of the columns in your project;\n"
                           " - Change the page orientation;\n - Reduce the page scaling or fitting.");
    if (!rowsFitPage(pageRect().height()))
        throw printMessage("The rows are to tall or there are too many rows to print per page.\n\n"
                           "Try the following:\n - Reduce the height of the rows in your project;\n"
                           " - Change the page orientation;\n - Reduce the page scaling or fitting.");
    return true;
}

CBaseTableViewPrintable::_pageInfo *CBaseTableViewPrintable::findPageInfo(int pageRow, int pageColumn,
                                                                          const _cacheData *cache) {
    if (!cache)
        return nullptr;
    for (const auto &page : cache->pages) {
        if (page->pageRow == pageRow && page->pageColumn == pageColumn)
            return page.get();
    }
    return nullptr;
}

QSize CBaseTableViewPrintable::pageContentSize(const _pageInfo &page) {
    return QSize(int(std::ceil(page.contentWidth)), int(std::ceil(page.contentHeight)));
}

CBaseTableViewPrintable::_pageInfo *CBaseTableViewPrintable::buildPageInfo(int pageRow, int pageColumn,
                                                                           const QSize &pageSize, int lastRow,
                                                                           int lastColumn, _cacheData &cache,
                                                                           double scale) {
    int firstRow = 0;
    if (pageRow > 0) {
        const _pageInfo *above = findPageInfo(pageRow - 1, 0, &cache);
        if (!above || above->rows.isEmpty())
            return nullptr;
        firstRow = above->rows.last() + 1;
        if (firstRow > lastRow)
            return nullptr;
    }
    int firstColumn = 0;
    if (pageColumn > 0) {
        const _pageInfo *left = findPageInfo(0, pageColumn - 1, &cache);
        if (!left || left->columns.isEmpty())
            return nullptr;
        firstColumn = left->columns.last() + 1;
        if (firstColumn > lastColumn)
            return nullptr;
    }

    auto page = std::make_unique<_pageInfo>();
    page->pageRow = pageRow;
    page->pageColumn = pageColumn;
    const double headerHeight = scale * printColumnHeaderHeight();
    double freeHeight = pageSize.height() - headerHeight;
    double y = headerHeight;
    double freeWidth = pageSize.width();
    double x = 0;
    if (pageColumn == 0) {
        x = scale * printRowHeaderWidth();
        freeWidth -= x;
    }
    for (int visual = firstRow; visual <= lastRow; ++visual) {
        const int row = logicalRow(visual);
        if (row < 0 || isRowHidden(row))
            continue;
        const int height = rowHeight(row);
        freeHeight -= scale * height;
        if (freeHeight < 0) {
            y = std::min(y, double(pageSize.height()));
            break;
        }
        page->rowMap.insert(visual, {row, height});
        page->rows.append(visual);
        y += scale * height;
    }
    const QHeaderView *header = horizontalHeader();
    for (int visual = firstColumn; visual <= lastColumn; ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || isColumnHidden(column))
            continue;
        const int width = printColumnWidth(column);
        freeWidth -= scale * width;
        if (freeWidth < 0)
            break;
        page->columnMap.insert(visual, {column, width});
        page->columns.append(visual);
        x += scale * width;
    }
    page->contentWidth = x;
    page->contentHeight = y;
    if (page->rows.isEmpty() || page->columns.isEmpty())
        return nullptr;  // the fit check keeps this from happening for a printable table
    cache.pages.push_back(std::move(page));
    return cache.pages.back().get();
}

void CBaseTableViewPrintable::computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &,
                                                   const QDate &, QList<QSize> &pages, int &columns) {
    computePageGrid(pageSize, scaling, pages, columns);
}

void CBaseTableViewPrintable::computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                              int &columns) {
    if (pageSize.width() == 0 && pageSize.height() == 0)
        return;
    const int legend = legendHeightUsed();
    columns = horizontalPagesCount(scaling, pageSize.width(), false, 0);
    const int down = verticalPagesCount(scaling, pageSize.height() - legend, 0);
    const QSize size(pageSize.width(), pageSize.height() - legend);
    const int lastRow = lastPrintRow();
    const int lastColumn = lastPrintColumn();
    const double scale = scaling.scaleFactor();
    _cacheData scratch;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < columns; ++column) {
            const _pageInfo *page = buildPageInfo(row, column, size, lastRow, lastColumn, scratch, scale);
            if (!page)
                break;
            pages.append(pageContentSize(*page));
        }
    }
}

void CBaseTableViewPrintable::createPrintCache(IProgress *progress) {
    releasePrintCache();
    const int across = horizontalPageCount();
    const int down = verticalPageCount();
    if (across <= 0 || down <= 0 || lastPrintRow() < 0 || (progress && progress->wasCanceled()))
        return;
    m_cache = std::make_unique<_cacheData>();
    initViewItemOption(&m_cache->options);
    if (progress) {
        progress->setRange(across * down - 1);
        progress->setValue(0);
    }
    const QSize size(pageRect().width(), pageRect().height() - legendHeightUsed());
    const int lastRow = lastPrintRow();
    const int lastColumn = lastPrintColumn();
    const double scale = scaling().scaleFactor();
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            if (_pageInfo *page = buildPageInfo(row, column, size, lastRow, lastColumn, *m_cache, scale))
                recordPicture(*page, scale);
            if (progress) {
                if (progress->wasCanceled())
                    return;
                progress->step();
            }
        }
    }
}

void CBaseTableViewPrintable::recordPicture(_pageInfo &page, double scale) {
    QPainter painter(&page.picture);
    const int x0 = page.pageColumn == 0 ? printRowHeaderWidth() : 0;
    const int h = printColumnHeaderHeight();
    const int contentHeight = int(std::ceil(page.contentHeight / (scale > 0 ? scale : 1.0)));
    painter.drawLine(x0, 0, x0, contentHeight);
    paintHeaderTitles(&painter, page, x0, h);
    int x = x0;
    for (int visual : page.columns) {
        x += page.columnWidth(visual);
        painter.drawLine(x, 0, x, contentHeight);
    }
    painter.drawLine(0, 0, x, 0);
    painter.drawLine(0, h, x, h);
    int top = h;
    QAbstractItemModel *itemModel = model();
    for (int visual : page.rows) {
        const int height = page.rowHeight(visual);
        if (page.pageColumn == 0 && itemModel && x0 > 3) {
            const QString text = itemModel->headerData(page.logicalRow(visual), Qt::Vertical, Qt::DisplayRole).toString();
            painter.drawText(QRect(QPoint(1, top + 1), QPoint(x0 - 2, top + height - 2)), Qt::AlignCenter, text);
        }
        top += height;
        painter.drawLine(0, top, x, top);
    }
    if (page.pageColumn == 0)
        painter.drawLine(0, 0, 0, contentHeight);
}

void CBaseTableViewPrintable::paintHeaderTitles(QPainter *painter, const _pageInfo &page, int x, int headerHeight) {
    QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return;
    for (int visual : page.columns) {
        const int column = page.logicalColumn(visual);
        const int width = page.columnWidth(visual);
        const QString title = itemModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant alignment = itemModel->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        bool isInt = false;
        const int flags = alignment.toInt(&isInt);
        const int align = alignment.isValid() && isInt ? flags : int(Qt::AlignCenter);
        painter->drawText(QRect(QPoint(x + 1, 1), QPoint(x + width - 2, headerHeight - 2)), align, title);
        x += width;
        painter->drawLine(x, headerHeight, x, 0);
    }
}

void CBaseTableViewPrintable::paintPrintPage(int pageRow, int pageColumn, QPainter *painter, QSize *used) {
    if (used)
        *used = QSize(0, 0);
    const _pageInfo *page = findPageInfo(pageRow, pageColumn, m_cache.get());
    if (!page || !painter)
        return;
    const double scale = scaling().scaleFactor();
    painter->save();
    painter->scale(scale, scale);
    QAbstractItemDelegate *delegate = itemDelegate();
    QAbstractItemModel *itemModel = model();
    if (!page->rows.isEmpty() && delegate && itemModel) {
        const int x0 = page->pageColumn == 0 ? printRowHeaderWidth() : 0;
        int top = printColumnHeaderHeight();
        for (int visual : page->rows) {
            const int row = page->logicalRow(visual);
            const int height = page->rowHeight(visual);
            if (!isEmptyRow(row)) {
                int x = x0;
                for (int visualColumn : page->columns) {
                    const int width = page->columnWidth(visualColumn);
                    QStyleOptionViewItem option = m_cache->options;
                    option.rect = QRect(x, top, width, height);
                    delegate->paint(painter, option, itemModel->index(row, page->logicalColumn(visualColumn)));
                    x += width;
                }
            }
            top += height;
        }
    }
    painter->drawPicture(0, 0, page->picture);
    painter->restore();
    if (used)
        *used = QSize(page->picture.boundingRect().width(), page->picture.boundingRect().height());
}

void CBaseTableViewPrintable::paintGridPage(int row, int column, QPainter *painter, const QRect &) {
    QSize used;
    paintPrintPage(row, column, painter, &used);
}

void CBaseTableViewPrintable::beginPrinting() {
    if (auto *delegate = qobject_cast<CBaseDelegate *>(itemDelegate())) {
        delegate->setProperty(kStoredOptions, delegate->options());
        delegate->setOptions(0);
    }
}

void CBaseTableViewPrintable::endPrinting() {
    if (auto *delegate = qobject_cast<CBaseDelegate *>(itemDelegate())) {
        const QVariant stored = delegate->property(kStoredOptions);
        if (stored.isValid())
            delegate->setOptions(stored.toInt());
    }
}
