#include "dialogs/settings/CalendarWidget.h"

#include "dialogs/settings/CalendarClock.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "ui/ExceptionReport.h"

#include <QPainter>
#include <QPen>

CCalendarWidget::CCalendarWidget(QWidget *parent) : QCalendarWidget(parent) {}

CCalendarWidget::~CCalendarWidget() {
    disconnect(this, &QCalendarWidget::clicked, this, &CCalendarWidget::OnDateClicked);
}

void CCalendarWidget::setCalendar(IProject *project, const DBOID &calendarId) {
    m_project = project;
    m_calendarId = calendarId;
    connect(this, &QCalendarWidget::clicked, this, &CCalendarWidget::OnDateClicked, Qt::UniqueConnection);
}

void CCalendarWidget::OnDateClicked(QDate date) { m_marked = date; }

QBrush CCalendarWidget::levelBrush(const QDate &date) const {
    ICalendar *calendar = m_project ? m_project->GetCalendar(m_calendarId) : nullptr;
    if (!calendar)
        return QBrush(Qt::white);
    const auto [day, level, id] = calendar->dayCalendar(date);
    switch (level) {
    case RESOLVED_BY_COMBINATION:
        return QBrush(Qt::red);
    case RESOLVED_BY_EXCEPTION:
    case RESOLVED_BY_BASE_EXCEPTION:
        return QBrush(Qt::green);
    case RESOLVED_BY_WORK_WEEK:
    case RESOLVED_BY_BASE_WORK_WEEK:
        return QBrush(Qt::yellow);
    case RESOLVED_BY_STD_WEEK:
    case RESOLVED_BY_BASE_STD_WEEK:
        return QBrush(day && !day->shifts.isEmpty() ? Qt::white : Qt::gray);
    }
    return QBrush(Qt::white);
}

void CCalendarWidget::paintCell(QPainter *painter, const QRect &rect, QDate date) const {
    runReportingExceptions([&] {
        painter->save();
        QBrush brush = levelBrush(date);
        if (date.month() != monthShown() || date.year() != yearShown())
            brush = QBrush(Qt::gray, Qt::Dense4Pattern);
        painter->setBrush(brush);
        if (date == calendarToday()) {
            painter->setPen(QPen(QBrush(Qt::red), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->drawRect(rect);
            painter->setPen(QPen());
        } else if (date == m_marked) {
            painter->setBrush(QBrush(Qt::magenta));
            painter->drawRect(rect);
        } else {
            painter->drawRect(rect);
        }
        painter->drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(date.day()));
        painter->restore();
    });
}
