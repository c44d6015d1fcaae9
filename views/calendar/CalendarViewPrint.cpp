// The printing of the calendar view: pages of up to four weeks by seven days painted by the grid's
// own delegate, with a legend strip of the bar kinds under the last week and the task notes after
// the pages. The pages run from the Monday on or before the range's first date until the range's
// last date is covered: four weeks a page, fewer when a week's bars need more than a quarter of it.

#include "views/calendar/CalendarView.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/IProgress.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/calendar/CalendarDelegat.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarTableView.h"
#include "views/framework/ViewsDispatcher.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>

#include <cmath>

// Printed weeks start on Mondays: a range from a Thursday begins three days earlier, so the first
// row is a whole week.
QDate CCalendarView::printFirstDate(const QDate &from) { return CCalendarModel::mondayOnOrBefore(from); }

void CCalendarView::setScaling(const CPageScaling &scaling) {
    CPageScaling taken = scaling;
    // The calendar does not fit to pages: the percentage of the request applies instead.
    if (taken.mode == 1)
        taken.mode = 0;
    CPrintableView::setScaling(taken);
}

QString CCalendarView::title() { return CViewsDispatcher::instance().getViewName(ViewId::CalendarView); }

// Task number 0 stands for the whole project, so its start and finish are the default range.
// Without it the date is invalid, which callers test before printing.
QDate CCalendarView::defaultDateFrom() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *summary = project ? project->GetTaskByNumber(0) : nullptr;
    return summary ? summary->GetStart().date() : QDate();
}

QDate CCalendarView::defaultDateTo() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *summary = project ? project->GetTaskByNumber(0) : nullptr;
    return summary ? summary->GetFinish().date() : QDate();
}

// Either returns true or throws the message as a QString; it does not return false, so a caller
// has to catch that type.
bool CCalendarView::checkPrintable() {
    if (m_model && !m_model->barExtents().empty())
        return true;
    // Listed tasks have a level; the extents come only with painting.
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    // This lets a project be printed before its grid has been painted, when no extents exist yet.
    if (m_model && project)
        for (ITask *task : project->GetTasks())
            if (task && m_model->isListed(task->GetID()))
                return true;
    throw QCoreApplication::translate("", "There is no data for you to print");
}

// A cache whose making was cancelled before its first page exists but has no pages, and counts as
// empty too.
bool CCalendarView::isPrintCacheEmpty() { return !m_printCache || m_printCache->pages.isEmpty(); }

// Painting pages moves the model's start date, so this puts back the week the user was looking at.
// It has to run once printing is over, or the grid stays on the last printed weeks.
void CCalendarView::releasePrintCache() {
    if (!m_printCache)
        return;
    if (m_model)
        m_model->setStartDate(m_printCache->savedStartDate);
    m_printCache.reset();
}

// Splits the range into pages by measuring each week with the delegate. createPrintCache and
// computeDatedPageGrid both use it, so the same range, page height and legend setting give the
// same page count in both.
QList<QList<int>> CCalendarView::printPageRows(const QDate &from, const QDate &to, int pageHeight) {
    QList<QList<int>> pages;
    if (!m_model || !from.isValid())
        return pages;
    // A page 833 high with the 30 high legend gives rows of 803 / 4 = 200 and a room of 800.
    // Taking the room as four times the rounded row lets four plain weeks fill it exactly; the
    // lower bound of 1 keeps tiny pages from giving empty rows.
    const int base = std::max(1, (pageHeight - (printLegend() ? 30 : 0)) / 4);
    const int room = 4 * base;
    const QDate first = printFirstDate(from);
    // An end that is invalid or lies before the first Monday shrinks the range to its first week,
    // which still gives one page.
    const QDate last = to.isValid() && to >= first ? to : first;
    // Size hints depend on the weeks the model shows, so the loop moves the start date and
    // measures row 0 each time. The date is put back before returning.
    const QDate shown = m_model->startDate();
    QStyleOptionViewItem option;
    option.initFrom(m_tableView);
    QAbstractItemDelegate *delegate = m_tableView->itemDelegate();
    int used = room;
    for (int week = 0;; ++week) {
        const QDate monday = first.addDays(qint64(7) * week);
        m_model->setStartDate(monday);
        int need = base;
        for (int day = 0; day < 7 && delegate; ++day)
            need = std::max(need, delegate->sizeHint(option, m_model->index(0, day)).height());
        // A week whose bars need more than the page is printed smaller on a page of its own.
        const int height = need;
        // With a room of 800, weeks of 200, 350 and 200 add up to 750; a fourth of 200 would make
        // 950 and opens the next page. A week higher than the room opens its own page and leaves
        // no space after it. The end of the range is tested just here, at a page break, which
        // comes after four weeks at the latest.
        if (pages.isEmpty() || pages.last().size() == 4 || used + height > room) {
            // Weeks after the range only fill up the last page.
            if (week > 0 && monday > last)
                break;
            pages.append(QList<int>());
            used = 0;
        }
        pages.last().append(height);
        used += height;
    }
    m_model->setStartDate(shown);
    return pages;
}

// Lays out the cells of the pages and records the legend; paintGridPage does the painting later.
// With no model, no valid range or an empty page the cache stays null.
void CCalendarView::createPrintCache(IProgress *progress) {
    // Releasing first restores the start date of an earlier printout, so the date saved below is
    // the user's and not that of a printed page.
    releasePrintCache();
    // Without a range of its own the printout covers the project.
    const QDate from = dateFrom().isValid() ? dateFrom() : defaultDateFrom();
    const QDate to = dateTo().isValid() ? dateTo() : defaultDateTo();
    if (!m_model || !from.isValid() || !to.isValid() || pageRect().isEmpty())
        return;
    const CPageScaling &scale = scaling();
    const QList<QList<int>> rows = printPageRows(from, to, scale.naturalPageCount(pageRect().height()));
    const int pages = int(rows.size());
    if (progress) {
        progress->setRange(std::max(0, pages - 1));
        progress->setValue(0);
    }
    m_printCache = std::make_unique<PrintCache>();
    m_printCache->savedStartDate = m_model->startDate();
    m_printCache->firstDate = printFirstDate(from);
    // Whole units per day: a width of 1000 gives 142, and the 6 left over stay blank at the right
    // edge.
    const int cellWidth = scale.naturalPageCount(pageRect().width()) / 7;
    QStyleOptionViewItem base;
    base.initFrom(m_tableView);
    QDate monday = m_printCache->firstDate;
    for (int page = 0; page < pages; ++page) {
        // Cancelling keeps the pages laid out so far; paintGridPage ignores page numbers beyond
        // them.
        if (progress && progress->wasCanceled())
            break;
        QList<PrintCache::Cell> cells;
        int top = 0;
        for (int week = 0; week < rows.at(page).size(); ++week) {
            const int rowHeight = rows.at(page).at(week);
            for (int day = 0; day < 7; ++day) {
                // The index holds just row and column, so the same 7 columns and first rows serve
                // each page. Which dates they mean depends on the model's start date, and that is
                // why pageStarts is kept beside the cells.
                PrintCache::Cell cell{base, m_model->index(week, day)};
                // QRect corners are inclusive, hence the - 1: at width 142 day 0 covers 0 to 141
                // and day 1 begins at 142, with no overlap.
                cell.option.rect = QRect(QPoint(day * cellWidth, top),
                                         QPoint(day * cellWidth + cellWidth - 1, top + rowHeight - 1));
                cells.append(cell);
            }
            top += rowHeight;
        }
        m_printCache->pages.append(cells);
        m_printCache->pageStarts.append(monday);
        // The next page starts after the weeks this one holds: three rows move it on by 21 days.
        monday = monday.addDays(qint64(7) * rows.at(page).size());
        if (progress)
            progress->step();
    }
    auto *delegate = qobject_cast<CCalendarDelegat *>(m_tableView->itemDelegate());
    if (!printLegend() || !delegate)
        return;
    // The cache is itself a QPicture, so the legend is recorded once and replayed on each page.
    QPainter painter(m_printCache.get());
    painter.setPen(QPen(Qt::black));
    // The page painter is scaled when the strip is replayed, so the width is divided by the factor
    // here: 1000 at a factor of 0.5 is recorded as 2000 and comes out as 1000 again.
    painter.drawRect(QRect(0, 0, int(pageRect().width() / scale.scaleFactor()), 30));
    const QFontMetrics metrics(painter.font());
    const int y = style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    int x = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const struct {
        const char *text;
        CCalendarDelegat::CCalendarRenderInfo *info;
    } entries[] = {{QT_TRANSLATE_NOOP("CCalendarView", "Milestone"), delegate->milestoneInfo()},
                   {QT_TRANSLATE_NOOP("CCalendarView", "Critical"), delegate->criticalInfo()},
                   {QT_TRANSLATE_NOOP("CCalendarView", "Normal"), delegate->normalInfo()}};
    for (const auto &entry : entries) {
        const QString text = QCoreApplication::translate("CCalendarView", entry.text);
        const int textWidth = metrics.horizontalAdvance(text);
        painter.setPen(QPen(Qt::black));
        painter.drawText(QRect(x, y, textWidth, metrics.height()), Qt::AlignLeft, text);
        painter.setPen(entry.info->makePen(false));
        painter.setBrush(entry.info->getBrush(metrics.height(), false));
        painter.drawRect(QRect(x + textWidth + 5, y, 20, metrics.height()));
        // Each entry takes its text, a gap of 5, a sample of 20 and a gap of 20: a text 60 wide at
        // x 10 has its sample at 75 and the next entry at 115.
        x += textWidth + 25 + 20;
    }
}

// Gives one column of equal pages, one for each page of weeks. On an invalid range or an empty
// page size both output arguments are left as they were.
void CCalendarView::computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scale, const QDate &rangeFrom,
                                         const QDate &rangeTo, QList<QSize> &pages, int &columns) {
    const QDate from = rangeFrom.isValid() ? rangeFrom : defaultDateFrom();
    const QDate to = rangeTo.isValid() ? rangeTo : defaultDateTo();
    if (!m_model || pageSize.isEmpty() || !from.isValid() || !to.isValid())
        return;
    columns = 1;
    const int count = int(printPageRows(from, to, scale.naturalPageCount(pageSize.height())).size());
    for (int page = 0; page < count; ++page)
        pages.append(QSize(scale.scaledPageCount(pageSize.width()), scale.scaledPageCount(pageSize.height())));
}

void CCalendarView::computePageGrid(const QSize &pageSize, const CPageScaling &scale, QList<QSize> &pages,
                                    int &columns) {
    computeDatedPageGrid(pageSize, scale, defaultDateFrom(), defaultDateTo(), pages, columns);
}

void CCalendarView::paintGridPage(int row, int column, QPainter *painter, const QRect &) {
    if (isPrintCacheEmpty() || !m_model)
        return;
    // Pages are counted along the rows: with one column, row 2 is page 2. The lower bound of 1
    // keeps a column count of 0 from sending each row to page 0.
    const int page = row * std::max(1, horizontalPageCount()) + column;
    if (page < 0 || page >= m_printCache->pages.size())
        return;
    // Must come before any painting, as the cached indexes read the weeks the model shows now. The
    // date stays moved until releasePrintCache.
    m_model->setStartDate(m_printCache->pageStarts.at(page));
    QAbstractItemDelegate *delegate = m_tableView->itemDelegate();
    auto *calendarDelegate = qobject_cast<CCalendarDelegat *>(delegate);
    double factor = scaling().scaleFactor();
    // A week taller than the page (more bars side by side than the page has room for) shrinks the
    // whole page so that every bar is on it.
    int rows = 0;
    for (const PrintCache::Cell &cell : m_printCache->pages.at(page))
        rows = std::max(rows, cell.option.rect.bottom() + 1);
    const int room = scaling().naturalPageCount(pageRect().height()) - (printLegend() ? 30 : 0);
    // Rows 1200 high in a room of 800 shrink the page to two thirds, in width as well as height.
    // The test of the room keeps a page lower than the legend from giving a zero or negative
    // factor.
    if (rows > room && room > 0)
        factor *= double(room) / rows;
    painter->save();
    painter->scale(factor, factor);
    int bottom = 0;
    // The cells first, then the bars' texts over them, so that a text may run on over the next days.
    if (calendarDelegate)
        calendarDelegate->setPaintPass(CCalendarDelegat::PaintWithoutLabels);
    for (const PrintCache::Cell &cell : m_printCache->pages.at(page)) {
        delegate->paint(painter, cell.option, cell.index);
        bottom = std::max(bottom, cell.option.rect.bottom());
    }
    if (calendarDelegate) {
        calendarDelegate->setPaintPass(CCalendarDelegat::PaintLabelsOnly);
        for (const PrintCache::Cell &cell : m_printCache->pages.at(page))
            delegate->paint(painter, cell.option, cell.index);
        // The grid on screen uses the same delegate, so the pass is set back; otherwise it would
        // go on painting labels alone.
        calendarDelegate->setPaintPass(CCalendarDelegat::PaintAll);
    }
    if (printLegend()) {
        // Lifts any clip still set from the cells, which would cut off a strip lying below them.
        // The strip is drawn under the same scaling, so it shrinks along with a page of tall
        // weeks.
        painter->setClipping(false);
        painter->drawPicture(0, bottom, *m_printCache);
    }
    painter->restore();
}

// Goes through the tasks in number order, skipping numbers without a task. Number 0, the project
// summary, is included when the show_summary_task setting is on; it counts as off when unset.
void CCalendarView::collectNotes(NotesList &notes) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    IConfig *config = m_document->GetConfig();
    const bool showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), 0).toBool();
    for (int number = 0; number <= project->GetLastTaskNumber(); ++number) {
        ITask *task = project->GetTaskByNumber(number);
        if (!task || (number == 0 && !showSummary))
            continue;
        notes.append({task->GetName(), task->GetNotes()});
    }
}

// Adds up the tallest day of each week, without the quarter-page minimum of printPageRows or the
// legend. The width is that of the grid on screen, and both sizes are rounded up after scaling.
QSize CCalendarView::contentSizeForRange(const QDate &from, const QDate &to) {
    if (!m_model || !from.isValid() || !to.isValid())
        return {};
    const double factor = scaling().scaleFactor();
    const QDate saved = m_model->startDate();
    int height = 0;
    QStyleOptionViewItem option;
    option.initFrom(m_tableView);
    // Started weeks count in full: 13 days between the dates give 2 weeks, 14 give 3. An end
    // before the start counts as 0 days and gives 1 week.
    const qint64 weeks = std::max<qint64>(0, from.daysTo(to)) / 7 + 1;
    for (qint64 week = 0; week < weeks; ++week) {
        m_model->setStartDate(from.addDays(week * 7));
        int tallest = 0;
        for (int day = 0; day < 7; ++day)
            tallest = std::max(tallest, m_tableView->itemDelegate()->sizeHint(option, m_model->index(0, day)).height());
        height += tallest;
    }
    m_model->setStartDate(saved);
    return QSize(int(std::ceil(m_tableView->viewport()->width() * factor)), int(std::ceil(height * factor)));
}
