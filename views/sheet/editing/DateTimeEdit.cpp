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
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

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
    lineEdit()->installEventFilter(this);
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

bool CDateTimeEdit::clearedByKeys() const {
    if (m_cleared)
        return true;
    if (!m_keyed || !lineEdit())
        return false;
    const QString text = lineEdit()->text().trimmed();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return true;
    // What an empty date cell shows, typed over the date.
    for (const QString &none : {QStringLiteral("NA"), QStringLiteral("N/A"), specialValueText()})
        if (!none.isEmpty() && text.compare(none, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant CDateTimeEdit::editorData() const {
    // The delegate reads the value as the edit ends, on Return or as focus leaves. A box the keys
    // emptied, or "NA" typed into it, gives an empty text: the cell's date is cleared.
    if (clearedByKeys()) {
        m_typing.reset();
        return QString();
    }
    m_typing.finish(*const_cast<CDateTimeEdit *>(this));
    return dateTime();
}

void CDateTimeEdit::keyPressEvent(QKeyEvent *event) {
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return on a cleared box keeps it cleared: the date sections would put the old date back, and
    // the cell reads the value only after the key.
    if (ends && clearedByKeys()) {
        m_cleared = true;
        m_typing.reset();
        event->ignore();
        return;
    }
    if (!ends) {
        m_keyed = true;
        m_cleared = false;
    }
    m_typing.beforeKey(*this, *event);
    QDateTimeEdit::keyPressEvent(event);
    m_typing.afterKey(*this, *event);
}

void CDateTimeEdit::focusInEvent(QFocusEvent *event) {
    m_typing.reset();
    QDateTimeEdit::focusInEvent(event);
}

void CDateTimeEdit::focusOutEvent(QFocusEvent *event) {
    // A cleared box is read as it is: the text is no date to refuse.
    if (clearedByKeys()) {
        m_cleared = true;
        m_typing.reset();
    }
    m_typing.finish(*this);
    QDateTimeEdit::focusOutEvent(event);
}

void CDateTimeEdit::setEditorData(const QVariant &value) {
    m_typing.reset();
    m_keyed = false;
    m_cleared = false;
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
        watchPopup();
    }
}

bool CDateTimeEdit::showsNoDate() const {
    return !specialValueText().isEmpty() && dateTime() == minimumDateTime();
}

void CDateTimeEdit::watchPopup() {
    QCalendarWidget *popup = calendarWidget();
    if (!popup || m_watchedPopup == popup)
        return;
    m_watchedPopup = popup;
    popup->installEventFilter(this);
    // After the editor's own connections: the editor has taken the day, keeping its time of day.
    for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
        connect(popup, signal, this, &CDateTimeEdit::onPopupDatePicked);
    connect(popup, &QCalendarWidget::selectionChanged, this, &CDateTimeEdit::onPopupDatePicked);
}

bool CDateTimeEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click on a part of the date selects that part, so that digits typed replace it (in a
        // part merely clicked into they would be written beside its digits, and refused). A text
        // dragged over stays selected as it is.
        // Once the line has placed its cursor for the click (after this release).
        QTimer::singleShot(0, this, [this] {
            if (!lineEdit()->hasSelectedText() && !showsNoDate() && currentSection() != QDateTimeEdit::NoSection)
                setSelectedSection(currentSection());
        });
        return QDateTimeEdit::eventFilter(watched, event);
    }
    if (watched == m_watchedPopup && event->type() == QEvent::Show) {
        auto *popup = static_cast<QCalendarWidget *>(watched);
        m_pickingFromNoDate = showsNoDate();
        // The day the box shows, or the one a box without a date proposes; the editor has given the
        // pop-up its own value (the minimum date for no date), without telling anyone.
        QDate day = date();
        if (m_pickingFromNoDate) {
            const QDateTime proposal = m_noDateProposal.isValid()
                                           ? m_noDateProposal
                                           : QDateTime(QDate::currentDate(), QTime(), Qt::UTC);
            day = proposal.date();
            m_pickTime = proposal.time();
        }
        if (popup->selectedDate() != day) {
            const QSignalBlocker quiet(popup);
            popup->setSelectedDate(day);
        }
        popup->setCurrentPage(day.year(), day.month());
    } else if (watched == m_watchedPopup && event->type() == QEvent::Hide) {
        // A click on a day closes the pop-up as the editor takes the day: its time of day is set
        // here at the latest.
        onPopupDatePicked();
        m_pickingFromNoDate = false;
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void CDateTimeEdit::onPopupDatePicked() {
    if (!m_pickingFromNoDate || showsNoDate() || !m_watchedPopup)
        return;
    const QDate picked = date();
    QTime time = m_pickTime;
    if (!time.isValid()) {
        ICalendar *days = calendar();
        time = days ? days->startOfWorkTime(picked) : QTime();
        if (!time.isValid())
            time = QTime(0, 0);
    }
    if (this->time() != time)
        setDateTime(QDateTime(picked, time, Qt::UTC));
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
