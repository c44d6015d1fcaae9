#include "views/sheet/editing/DateTimeEdit.h"

#include "engine/IDocument.h"
#include "engine/ScheduleEngine.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "storage/IConfig.h"
#include "ui/ApplicationStyle.h"
#include "views/sheet/editing/ExtendedCalendarWidget.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {
// The same wall-clock date and time with the UTC spec the model's dates carry.
QDateTime wallClock(const QDateTime &moment) {
    return moment.isValid() && moment.timeSpec() != Qt::UTC ? QDateTime(moment.date(), moment.time(), Qt::UTC) : moment;
}
}  // namespace

CDateTimeEdit::CDateTimeEdit(QWidget *parent) : QDateTimeEdit(parent) {
    setTimeSpec(Qt::UTC);
    setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
    setSpecialValueText(tr("N/A"));
}

ICalendar *CDateTimeEdit::calendar() const {
    IProject *project = CExtendedCalendarWidget::projectOf(m_document);
    return project && isValid(m_calendarId) ? project->GetCalendar(m_calendarId) : nullptr;
}

void CDateTimeEdit::showCalendarInPopup() {
    if (m_popup) {
        m_popup->setCalendar(m_document, m_calendarId);
        return;
    }
    // Qt takes a pop-up widget only with the pop-up on and date sections shown.
    if (!calendarPopup() || !(displayedSections() & QDateTimeEdit::DateSections_Mask))
        return;
    if (styleChangeInProgress && findChild<QCalendarWidget *>())
        return;
    auto *popup = new CExtendedCalendarWidget(m_document, m_calendarId, this);
    setCalendarWidget(popup);
    m_popup = popup;
}

QVariant CDateTimeEdit::editorData() const {
    // The delegate reads the value as the edit ends, on Return or as focus leaves.
    m_typing.finish(*const_cast<CDateTimeEdit *>(this));
    return dateTime();
}

void CDateTimeEdit::keyPressEvent(QKeyEvent *event) {
    m_typing.beforeKey(*this, *event);
    QDateTimeEdit::keyPressEvent(event);
    m_typing.afterKey(*this, *event);
}

void CDateTimeEdit::focusInEvent(QFocusEvent *event) {
    m_typing.reset();
    QDateTimeEdit::focusInEvent(event);
}

void CDateTimeEdit::focusOutEvent(QFocusEvent *event) {
    m_typing.finish(*this);
    QDateTimeEdit::focusOutEvent(event);
}

void CDateTimeEdit::setEditorData(const QVariant &value) {
    m_typing.reset();
    dropCell();
    QObject::disconnect(m_engineConnection);
    m_engineConnection = {};
    if (!holdsEditorData<CDateTimeEditData>(value)) {
        setDateTime(wallClock(value.toDateTime()));
    } else {
        const CDateTimeEditData data = value.value<CDateTimeEditData>();
        QDateTime shown = wallClock(data.dateTime);
        if (data.document && isValid(data.calendarId)) {
            if (auto *engine = dynamic_cast<CScheduleEngine *>(data.document->GetScheduleEngine()))
                m_engineConnection =
                    connect(engine, &CScheduleEngine::onProjectModified, this, &CDateTimeEdit::onProjectModified);
            m_document = data.document;
            m_calendarId = data.calendarId;
            showCalendarInPopup();
            if (ICalendar *days = calendar(); days && days->isDayOff(shown.date()))
                shown = days->nearestFutureWorktime(shown);
        }
        setDateTime(shown);
        // An empty setting is the default, as in the cells the editor opens on.
        if (IConfig *config = data.document ? data.document->GetConfig() : nullptr) {
            const QString format = config->GetProperty(QStringLiteral("date_time_format"), QString()).toString();
            setDisplayFormat(format.isEmpty() ? QStringLiteral("dd.MM.yyyy h:mm:ss") : format);
        }
        followCell(this, data.model, data.row, data.column, [this] { onModelDataChanged(); });
    }
    if (calendarPopup() && calendarWidget()) {
        calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendarWidget()->setGridVisible(true);
    }
}

void CDateTimeEdit::onProjectModified(const ChangedTablesMap &tables) {
    if (!tables.contains(QStringLiteral("Calendars")) && !tables.contains(QStringLiteral("Day_Calendars")) &&
        !tables.contains(QStringLiteral("Calendar_Exceptions")))
        return;
    if (ICalendar *days = calendar(); days && days->isDayOff(date()))
        setDateTime(days->nearestFutureWorktime(dateTime()));
    if (m_popup)
        m_popup->forgetDaysOff();
    update();
}

void CDateTimeEdit::onModelDataChanged() {
    applyCellLook(this);
    if (calendarWidget())
        calendarWidget()->setFont(QFont());
}
