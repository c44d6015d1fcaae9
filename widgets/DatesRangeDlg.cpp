/*
 * Builds a modal dialog in which two calendars and two date edits hold one range, with the start
 * kept before the end. The calendars carry the result. A click goes from calendar to edit, a
 * changed edit goes back to its calendar, and both routes also reach onFromDateChanged() or
 * onToDateChanged(), which push the other end away when the order breaks. The constructor connects
 * the signals before it fills in dates, so its own setDate() calls run through these slots.
 */
#include "widgets/DatesRangeDlg.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

QString rangeTr(const char *text) { return QCoreApplication::translate("dlgDatesRange", text); }

QCalendarWidget *rangeCalendar(QWidget *parent, const char *name) {
    auto *calendar = new QCalendarWidget(parent);
    calendar->setObjectName(QLatin1String(name));
    calendar->setGridVisible(true);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    QPalette palette = calendar->palette();
    // The highlight is set for the inactive and disabled groups too, so the selected day stays
    // white on blue when the window loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Highlight, QBrush(QColor(49, 106, 197)));
        palette.setBrush(group, QPalette::HighlightedText, QBrush(QColor(255, 255, 255)));
    }
    calendar->setPalette(palette);
    return calendar;
}

QDateEdit *rangeEdit(QWidget *parent, const char *name, QDate minimum, QDate maximum) {
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setDateRange(minimum, maximum);
    edit->setCalendarPopup(false);
    return edit;
}

QGroupBox *rangeGroup(QWidget *parent, const char *name, const char *title, const char *layout, QWidget *calendar,
                      QWidget *edit) {
    auto *group = new QGroupBox(rangeTr(title), parent);
    group->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(group);
    column->setObjectName(QLatin1String(layout));
    // The dialog was the first parent; from here the group owns both widgets and deletes them with
    // itself.
    calendar->setParent(group);
    edit->setParent(group);
    column->addWidget(calendar);
    column->addWidget(edit);
    return group;
}

}  // namespace

CDatesRangeDlg::CDatesRangeDlg(QWidget *parent, const QDate &start, const QDate &end) : CKvtModalDialog(parent) {
    setObjectName(QStringLiteral("dlgDatesRange"));
    setWindowTitle(rangeTr("Sets the tasks date range"));
    setWindowModality(Qt::WindowModal);
    resize(528, 252);
    m_fromCalendar = rangeCalendar(this, "clFrom");
    m_toCalendar = rangeCalendar(this, "clTo");
    m_fromEdit = rangeEdit(this, "deFrom", QDate(1770, 1, 1), QDate(7947, 12, 31));
    m_toEdit = rangeEdit(this, "deTo", QDate(1970, 1, 2), QDate(2048, 1, 1));
    auto *grid = new QGridLayout(this);
    grid->addWidget(rangeGroup(this, "gbFrom", QT_TRANSLATE_NOOP("dlgDatesRange", "Start at (or after):"),
                               "verticalLayout", m_fromCalendar, m_fromEdit), 0, 0);
    grid->addWidget(rangeGroup(this, "gbTo", QT_TRANSLATE_NOOP("dlgDatesRange", "Finish on (or before):"),
                               "verticalLayout_2", m_toCalendar, m_toEdit), 0, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(rangeTr("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    grid->addWidget(buttons, 1, 0, 1, 2);
    // Each call starts from the widget the one before ended with, which makes one chain: edits,
    // calendars, buttons.
    setTabOrder(m_fromEdit, m_toEdit);
    setTabOrder(m_toEdit, m_fromCalendar);
    setTabOrder(m_fromCalendar, m_toCalendar);
    setTabOrder(m_toCalendar, buttons);

    // The pairs follow each other.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_fromCalendar, &QCalendarWidget::clicked, m_fromEdit, &QDateEdit::setDate);
    connect(m_toCalendar, &QCalendarWidget::clicked, m_toEdit, &QDateEdit::setDate);
    connect(m_fromEdit, &QDateEdit::dateChanged, m_fromCalendar, &QCalendarWidget::setSelectedDate);
    connect(m_toEdit, &QDateEdit::dateChanged, m_toCalendar, &QCalendarWidget::setSelectedDate);
    // The ordering rule.
    connect(m_fromCalendar, &QCalendarWidget::activated, this, &CDatesRangeDlg::onFromDateChanged);
    connect(m_fromCalendar, &QCalendarWidget::clicked, this, &CDatesRangeDlg::onFromDateChanged);
    connect(m_fromEdit, &QDateEdit::dateChanged, this, &CDatesRangeDlg::onFromDateChanged);
    connect(m_toCalendar, &QCalendarWidget::activated, this, &CDatesRangeDlg::onToDateChanged);
    connect(m_toCalendar, &QCalendarWidget::clicked, this, &CDatesRangeDlg::onToDateChanged);
    connect(m_toEdit, &QDateEdit::dateChanged, this, &CDatesRangeDlg::onToDateChanged);

    // Valid dates in order passed in are preselected; otherwise both calendars keep today.
    if (start.isValid() && end.isValid() && start < end) {
        // setSelectedDate() emits neither clicked nor activated, so the edits do not follow here
        // and are filled below.
        m_toCalendar->setSelectedDate(end);
        m_fromCalendar->setSelectedDate(start);
    }
    // The edit's own start value may equal the calendar's date, which would not signal a change.
    m_fromEdit->setDate(m_fromCalendar->selectedDate());
    // Without preselected dates both calendars show today; with today 5 March, this call finds the
    // start not before the end and moves the end to 6 March.
    onFromDateChanged(m_fromCalendar->selectedDate());
    // The call above returns early when the dates are already in order, and the end edit would
    // then keep its own start value.
    m_toEdit->setDate(m_toCalendar->selectedDate());
    m_fromEdit->setFocus();
    adjustSize();
    setFixedSize(minimumSizeHint());
}

QDate CDatesRangeDlg::startDate() const { return m_fromCalendar->selectedDate(); }
QDate CDatesRangeDlg::endDate() const { return m_toCalendar->selectedDate(); }

// The test is strict: with the end on 10 March, a start on 9 March changes nothing, while one on
// 10 March moves the end to 11 March.
void CDatesRangeDlg::onFromDateChanged(const QDate &date) {
    if (date < m_toCalendar->selectedDate())
        return;
    const QDate next = date.addDays(1);
    m_toCalendar->setSelectedDate(next);
    // Within the edit's range, a changed date signals dateChanged and so calls onToDateChanged();
    // the start is before the new end by then, so that call returns and the two slots do not chase
    // each other.
    m_toEdit->setDate(next);
}

// The mirror case moves the start: with the start on 10 March, an end on 8 March gives a start on
// 7 March.
void CDatesRangeDlg::onToDateChanged(const QDate &date) {
    if (m_fromCalendar->selectedDate() < date)
        return;
    const QDate previous = date.addDays(-1);
    m_fromCalendar->setSelectedDate(previous);
    m_fromEdit->setDate(previous);
}
