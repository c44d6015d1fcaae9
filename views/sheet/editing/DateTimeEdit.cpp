#include "views/sheet/editing/DateTimeEdit.h"

#include "engine/IDocument.h"
#include "engine/ScheduleEngine.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "storage/IConfig.h"
#include "views/sheet/editing/ExtendedCalendarWidget.h"

#include <QCalendarWidget>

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

void CDateTimeEdit::setEditorData(const QVariant &value) {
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
            auto *popup = new CExtendedCalendarWidget(data.document, data.calendarId, this);
            setCalendarWidget(popup);
            if (ICalendar *calendar = popup->calendar(); calendar && calendar->isDayOff(shown.date()))
                shown = calendar->nearestFutureWorktime(shown);
        }
        setDateTime(shown);
        IConfig *config = data.document ? data.document->GetConfig() : nullptr;
        const QString format =
            config ? config->GetProperty(QStringLiteral("date_time_format"), QStringLiteral("dd.MM.yyyy h:mm:ss")).toString()
                   : QString();
        if (!format.isEmpty())
            setDisplayFormat(format);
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
    if (auto *popup = dynamic_cast<CExtendedCalendarWidget *>(calendarWidget())) {
        if (ICalendar *calendar = popup->calendar(); calendar && calendar->isDayOff(date()))
            setDateTime(calendar->nearestFutureWorktime(dateTime()));
        popup->update();
    }
    update();
}

void CDateTimeEdit::onModelDataChanged() {
    applyCellLook(this);
    if (calendarWidget())
        calendarWidget()->setFont(QFont());
}
