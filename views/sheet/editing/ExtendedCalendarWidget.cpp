/*
 * A calendar that greys the days off of a project calendar and keeps the user from choosing them.
 * Painting finds the days off: paintCell asks the calendar about each date, sets a grey format and
 * remembers the cell's rectangle. The event filter then swallows mouse events inside remembered
 * rectangles and keys whose target date is a day off. Switching calendars, or a change to the
 * calendar's days, must go through forgetDaysOff so that the marks are built again by the next
 * painting.
 */
#include "views/sheet/editing/ExtendedCalendarWidget.h"

#include "engine/IDocument.h"
#include "model/ICalendar.h"
#include "model/IProject.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTextCharFormat>

namespace {
constexpr int MaxDayOffCells = 366;

// The first QTableView below the widget, each child searched before its own children.
QTableView *firstTableView(QObject *parent) {
    // Direct children are all tried before any descent, so a table nearer the widget wins over one
    // nested deeper.
    for (QObject *child : parent->children())
        if (auto *view = qobject_cast<QTableView *>(child))
            return view;
    for (QObject *child : parent->children())
        if (QTableView *view = firstTableView(child))
            return view;
    return nullptr;
}
}  // namespace

CExtendedCalendarWidget::CExtendedCalendarWidget(IDocument *document, const DBOID &calendarId, QWidget *parent)
    : QCalendarWidget(parent), m_project(projectOf(document)), m_calendarId(calendarId) {
    if (QTableView *view = firstTableView(this)) {
        // Key events arrive at the table itself and mouse events at its viewport, so the filter
        // has to sit on both.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }
    updateGeometry();
}

IProject *CExtendedCalendarWidget::projectOf(IDocument *document) {
    // A document without a schedule engine counts as having no project; calendar() is then null
    // and no day is marked or refused.
    return document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
}

ICalendar *CExtendedCalendarWidget::calendar() const {
    return m_project ? m_project->GetCalendar(m_calendarId) : nullptr;
}

bool CExtendedCalendarWidget::shows(IDocument *document, const DBOID &calendarId) const {
    return m_project == projectOf(document) && m_calendarId == calendarId;
}

void CExtendedCalendarWidget::setCalendar(IDocument *document, const DBOID &calendarId) {
    // An editor reloading with the same calendar keeps its marks. Changed days under the same id
    // also stop here, which is why CDateTimeEdit::onProjectModified calls forgetDaysOff itself.
    if (shows(document, calendarId))
        return;
    m_project = projectOf(document);
    m_calendarId = calendarId;
    forgetDaysOff();
}

void CExtendedCalendarWidget::forgetDaysOff() {
    if (m_dayOffCells.isEmpty())
        return;  // nothing was marked: no format was set either
    m_dayOffCells.clear();
    setDateTextFormat(QDate(), QTextCharFormat());  // a null date drops every date's format
    update();
}

void CExtendedCalendarWidget::paintCell(QPainter *painter, const QRect &rect, QDate date) const {
    if (!rect.isEmpty() && date.isValid()) {
        ICalendar *days = calendar();
        // A date already remembered is skipped: setting its format again would request another
        // repaint from within each paint.
        if (days && days->isDayOff(date) && !m_dayOffCells.contains(date)) {
            // One entry leaves before the new one enters, so the map never holds more than 366.
            if (m_dayOffCells.size() >= MaxDayOffCells)
                m_dayOffCells.erase(m_dayOffCells.begin());
            m_dayOffCells.insert(date, rect);
            QTextCharFormat format;
            format.setBackground(Qt::darkGray);
            format.setForeground(Qt::gray);
            const_cast<CExtendedCalendarWidget *>(this)->setDateTextFormat(date, format);
        }
    }
    QCalendarWidget::paintCell(painter, rect, date);
}

// Predicts the date a key would select, before the base class handles it. Other keys yield the
// selected date itself, so they are swallowed too while a day off is selected.
QDate CExtendedCalendarWidget::keyTarget(int key) const {
    const QDate selected = selectedDate();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (key) {
    case Qt::Key_Home:
        return QDate(selected.year(), selected.month(), 1);
    case Qt::Key_End:
        return QDate(selected.year(), selected.month(), selected.daysInMonth());
    case Qt::Key_Left:
        return selected.addDays(rtl ? 1 : -1);
    case Qt::Key_Right:
        return selected.addDays(rtl ? -1 : 1);
    case Qt::Key_Up:
        return selected.addDays(-7);
    case Qt::Key_Down:
        return selected.addDays(7);
    case Qt::Key_PageUp:
        // addMonths falls back to the month's last day: from 31 March the target is 28 or 29
        // February.
        return selected.addMonths(-1);
    case Qt::Key_PageDown:
        return selected.addMonths(1);
    default:
        return selected;
    }
}

bool CExtendedCalendarWidget::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (auto it = m_dayOffCells.cbegin(); it != m_dayOffCells.cend(); ++it) {
            if (it.value().contains(position)) {
                event->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        ICalendar *days = calendar();
        const QDate target = keyTarget(static_cast<QKeyEvent *>(event)->key());
        // With Friday the 6th selected and Saturday off, Right targets the 7th and is swallowed,
        // so the selection stays; Down targets the 13th and passes if that is a working day.
        if (days && target.isValid() && days->isDayOff(target)) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
