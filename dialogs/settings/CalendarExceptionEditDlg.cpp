/*
 * Builds the form for one calendar exception in code, fills it from the exception and writes the
 * controls back into the same object on OK. The constructor fixes the order: buildForm makes the
 * widgets with their defaults, the kind buttons are connected, load shows the stored values, and
 * only then are the two date boxes watched for edits. The radio buttons pick the visible page,
 * enable the matching controls and decide in accept which fields of the exception are written. The
 * working times take another way, through the table model, which gets the same exception.
 */
#include "dialogs/settings/CalendarExceptionEditDlg.h"

#include "dialogs/settings/CalendarTableValue.h"
#include "dialogs/settings/ExceptionTimeShiftsModel.h"
#include "ui/MessageBox.h"
#include "widgets/TypedDateEdit.h"
#include "widgets/EditingTableView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString exceptionText(const char *text) { return QCoreApplication::translate("CalendarExceptionEditDialog", text); }

template <typename W>
W *exceptionNamed(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const char *text) {
    return exceptionNamed(new QLabel(exceptionText(text), parent), name);
}

// The range also bounds later setValue calls: in a box from 1 to 99 a stored period of 0 shows as
// 1 and one of 120 as 99.
QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum) {
    auto *box = exceptionNamed(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    return box;
}

QComboBox *comboBox(QWidget *parent, const char *name, std::initializer_list<const char *> items) {
    auto *box = exceptionNamed(new QComboBox(parent), name);
    for (const char *item : items)
        box->addItem(exceptionText(item));
    return box;
}

// The order is part of the data: positionOf takes the index as the stored position, so First is 0
// and Last is 4. An entry moved here would change the meaning of stored exceptions.
QComboBox *positions(QWidget *parent, const char *name) {
    return comboBox(parent, name, {"First", "Second", "Third", "Fourth", "Last"});
}

// The index plus one is the stored weekday, Monday 1 to Sunday 7, so the entries must keep this
// order.
QComboBox *weekdays(QWidget *parent, const char *name) {
    return comboBox(parent, name, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
}

// Sets a combo box to an index when the index is one of its items.
void setIndexIfInRange(QComboBox *box, int index) {
    // Without the test an index of -1, which a stored weekday or month of 0 gives after the
    // subtraction in load, would clear the box; with it the earlier choice stays.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// 0 .. 4 from a position box; 0 for anything else.
int positionOf(const QComboBox *box) {
    const int index = box->currentIndex();
    return index >= 0 && index <= 4 ? index : 0;
}

// 1 .. 7 from a weekday box; 0 for anything else.
int weekdayOf(const QComboBox *box) {
    const int index = box->currentIndex();
    return index >= 0 && index <= 6 ? index + 1 : 0;
}

}  // namespace

CCalendarExceptionEditDlg::CCalendarExceptionEditDlg(QWidget *parent, CalendarException *exception,
                                                     std::shared_ptr<CalendarException> owner)
    : CKvtModalDialog(parent), m_exception(exception), m_owner(std::move(owner)) {
    setWindowModality(Qt::WindowModal);
    buildForm();

    // Preparing: the two exclusive pairs of the monthly and yearly pages, the shift table, the
    // pages that follow the kind.
    auto *monthGroup = new QButtonGroup(this);
    monthGroup->addButton(m_monthDayChoice);
    monthGroup->addButton(m_monthTheChoice);
    auto *yearGroup = new QButtonGroup(this);
    yearGroup->addButton(m_yearOnChoice);
    yearGroup->addButton(m_yearTheChoice);
    m_table->verticalHeader()->setDefaultSectionSize(18);
    // The model gets the exception that load and accept use, with the shared owner alongside;
    // accept itself copies no shifts out of the table.
    m_shifts = new CExceptionTimeShiftsModel(this, m_exception->dayCalendar(), m_exception, m_owner);
    m_table->setModel(m_shifts);
    m_table->setColumnWidth(0, 76);
    m_table->setColumnWidth(1, 76);
    // Connected before load, so a stored weekly, monthly or yearly pattern also turns to its page
    // when load checks its button.
    connect(m_daily, &QRadioButton::toggled, this, &CCalendarExceptionEditDlg::DailyTabShow);
    connect(m_weekly, &QRadioButton::toggled, this, &CCalendarExceptionEditDlg::WeeklyTabShow);
    connect(m_monthly, &QRadioButton::toggled, this, &CCalendarExceptionEditDlg::MonthlyTabShow);
    connect(m_yearly, &QRadioButton::toggled, this, &CCalendarExceptionEditDlg::YearlyTabShow);
    load();
    // Connected after load, so that the dates shown at opening do not count as edits. The end
    // moves along only if the caller asked for it, the user has not changed the end yet and End by
    // is chosen.
    connect(m_start, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!m_finishFollows || m_finishEdited || !m_endBy->isChecked())
            return;
        // setDate emits dateChanged before it returns. The flag is up during that call, so the
        // handler of m_end below does not take the copied date for a user's edit, which would end
        // the following after one step.
        m_endFollowing = true;
        m_end->setDate(date);
        m_endFollowing = false;
    });
    // Example: with the start moved from 5 to 8 March the end goes to 8 too; once the user sets
    // the end to 10, a start of 12 leaves the box at 10, and accept stores 12 as the finish.
    connect(m_end, &QDateEdit::dateChanged, this, [this] {
        if (!m_endFollowing)
            m_finishEdited = true;
    });
}

// The defaults are set before the connections at the end are made, so no handler reacts to them;
// controls that do not fit a default are therefore disabled by hand. The changes load makes later
// do go through that wiring.
void CCalendarExceptionEditDlg::buildForm() {
    setObjectName(QStringLiteral("CalendarExceptionEditDialog"));
    setWindowTitle(exceptionText("Change working time"));
    resize(639, 499);
    auto *layout = new QVBoxLayout(this);

    // Working times.
    auto *working = exceptionNamed(new QGroupBox(exceptionText("Set working times for these exceptions"), this), "groupBoxWorkingTime");
    working->setMaximumHeight(180);
    auto *workingLayout = new QHBoxLayout(working);
    auto *choices = new QVBoxLayout;
    m_nonworking = exceptionNamed(new QRadioButton(exceptionText("Nonworking"), working), "radioButtonNonworking");
    m_nonworking->setChecked(true);
    m_workingTimes = exceptionNamed(new QRadioButton(exceptionText("Working times"), working), "radioButtonWorkingTimes");
    choices->addWidget(m_nonworking);
    choices->addWidget(m_workingTimes);
    choices->addStretch();
    m_table = exceptionNamed(new CEditingTableView(working), "tableView");
    m_table->setEnabled(false);
    // A double click or F2 opens a cell as well.
    m_table->setEditTriggers(m_table->editTriggers() | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->setMaximumSize(200, 100);
    workingLayout->addLayout(choices);
    workingLayout->addWidget(m_table);
    workingLayout->addStretch();
    layout->addWidget(working);

    // Recurrence pattern: the kind on the left, its page on the right.
    auto *recurrence = exceptionNamed(new QGroupBox(exceptionText("Recurrence pattern"), this), "groupBoxRecurrence");
    recurrence->setMaximumHeight(150);
    auto *recurrenceLayout = new QHBoxLayout(recurrence);
    auto *kinds = new QVBoxLayout;
    m_daily = exceptionNamed(new QRadioButton(exceptionText("Daily"), recurrence), "radioButtonDaily");
    m_daily->setChecked(true);
    m_weekly = exceptionNamed(new QRadioButton(exceptionText("Weekly"), recurrence), "radioButtonWeekly");
    m_monthly = exceptionNamed(new QRadioButton(exceptionText("Monthly"), recurrence), "radioButtonMonthly");
    m_yearly = exceptionNamed(new QRadioButton(exceptionText("Yearly"), recurrence), "radioButtonYearly");
    // The four buttons share one parent, which is what makes Qt uncheck the others when one is
    // checked; no button group is set for them.
    for (QRadioButton *kind : {m_daily, m_weekly, m_monthly, m_yearly})
        kinds->addWidget(kind);
    auto *line = exceptionNamed(new QFrame(recurrence), "line");
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_pages = exceptionNamed(new QStackedWidget(recurrence), "stackedWidget");
    recurrenceLayout->addLayout(kinds);
    recurrenceLayout->addWidget(line);
    recurrenceLayout->addWidget(m_pages, 1);

    // The pages are added in the order daily, weekly, monthly, yearly; the slots at the end use
    // these positions as the numbers 0 to 3.
    auto *daily = exceptionNamed(new QWidget(m_pages), "daily");
    auto *dailyLayout = new QHBoxLayout(daily);
    m_dayRecurrence = spinBox(daily, "spinBoxDayRecurrence", 1, 99);
    dailyLayout->addWidget(label(daily, "label_15", "Every"));
    dailyLayout->addWidget(m_dayRecurrence);
    dailyLayout->addWidget(label(daily, "label_16", "days"));
    dailyLayout->addStretch();
    m_pages->addWidget(daily);

    auto *weekly = exceptionNamed(new QWidget(m_pages), "weekly");
    auto *weeklyLayout = new QGridLayout(weekly);
    m_weekRecurrence = spinBox(weekly, "spinBoxWeekRecurrence", 1, 99);
    auto *everyRow = new QHBoxLayout;
    everyRow->addWidget(label(weekly, "label_17", "Recur every"));
    everyRow->addWidget(m_weekRecurrence);
    everyRow->addWidget(label(weekly, "label_18", "week(s) on:"));
    everyRow->addStretch();
    weeklyLayout->addLayout(everyRow, 0, 0, 1, 4);
    // Row d belongs to day d of the week, counted from Monday as 0, and d is also the bit of that
    // day in daysOfWeek.
    static const char *const dayNames[7][2] = {
        {"checkBoxMonday", "Monday"},     {"checkBoxTuesday", "Tuesday"},   {"checkBoxWednesDay", "Wednesday"},
        {"checkBoxThursday", "Thursday"}, {"checkBoxFriday", "Friday"},     {"checkBoxSaterday", "Saterday"},
        {"checkBoxSunday", "Sunday"}};
    for (int d = 0; d < 7; ++d) {
        auto *box = exceptionNamed(new QCheckBox(exceptionText(dayNames[d][1]), weekly), dayNames[d][0]);
        m_weekDays[std::size_t(d)] = box;
        // Four boxes to a row under the Recur every line: Thursday, d = 3, lands in row 1, column
        // 3, and Friday, d = 4, in row 2, column 0.
        weeklyLayout->addWidget(box, 1 + d / 4, d % 4);
    }
    m_weekDays[0]->setChecked(true);
    m_pages->addWidget(weekly);

    auto *monthly = exceptionNamed(new QWidget(m_pages), "monthly");
    auto *monthlyLayout = new QGridLayout(monthly);
    m_monthDayChoice = exceptionNamed(new QRadioButton(exceptionText("Day"), monthly), "radioButtonDay");
    m_monthDayChoice->setChecked(true);
    m_monthDay = spinBox(monthly, "spinBoxDay", 1, 31);
    m_monthPeriod = spinBox(monthly, "spinBoxMonth", 1, 12);
    monthlyLayout->addWidget(m_monthDayChoice, 0, 0);
    monthlyLayout->addWidget(m_monthDay, 0, 1);
    monthlyLayout->addWidget(label(monthly, "label_19", "of every"), 0, 2);
    monthlyLayout->addWidget(m_monthPeriod, 0, 3);
    monthlyLayout->addWidget(label(monthly, "label_20", "month(s)"), 0, 4);
    m_monthTheChoice = exceptionNamed(new QRadioButton(exceptionText("The"), monthly), "radioButtonThe");
    m_monthPosition = positions(monthly, "comboBoxDayPosition");
    m_monthWeekday = weekdays(monthly, "comboBoxDayWeek");
    m_monthPeriod2 = spinBox(monthly, "spinBoxMonth_2", 1, 12);
    m_monthPosition->setEnabled(false);
    m_monthWeekday->setEnabled(false);
    m_monthPeriod2->setEnabled(false);
    monthlyLayout->addWidget(m_monthTheChoice, 1, 0);
    monthlyLayout->addWidget(m_monthPosition, 1, 1);
    monthlyLayout->addWidget(m_monthWeekday, 1, 2);
    monthlyLayout->addWidget(label(monthly, "label_21", "of every"), 1, 3);
    monthlyLayout->addWidget(m_monthPeriod2, 1, 4);
    monthlyLayout->addWidget(label(monthly, "label_22", "months"), 1, 5);
    monthlyLayout->setColumnStretch(6, 1);
    m_pages->addWidget(monthly);

    auto *yearly = exceptionNamed(new QWidget(m_pages), "yearly");
    auto *yearlyLayout = new QGridLayout(yearly);
    m_yearOnChoice = exceptionNamed(new QRadioButton(exceptionText("On"), yearly), "radioButtonOn");
    m_yearOnChoice->setChecked(true);
    // The format hides the year, and accept takes only day and month from the box. 2000 being a
    // leap year, 29.02 can be chosen even when load has put no date here.
    m_yearOn = exceptionNamed(new QDateEdit(QDate(2000, 1, 1), yearly), "dateEditOn");
    m_yearOn->setDisplayFormat(QStringLiteral("dd.MM"));
    yearlyLayout->addWidget(m_yearOnChoice, 0, 0);
    yearlyLayout->addWidget(m_yearOn, 0, 1);
    m_yearTheChoice = exceptionNamed(new QRadioButton(exceptionText("The"), yearly), "radioButtonThe_2");
    m_yearPosition = positions(yearly, "comboBoxDayPosition_2");
    m_yearWeekday = weekdays(yearly, "comboBoxDayWeek_2");
    m_yearMonth = comboBox(yearly, "comboBoxMonth",
                           {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                            "October", "November", "December"});
    m_yearPosition->setEnabled(false);
    m_yearWeekday->setEnabled(false);
    m_yearMonth->setEnabled(false);
    yearlyLayout->addWidget(m_yearTheChoice, 1, 0);
    yearlyLayout->addWidget(m_yearPosition, 1, 1);
    yearlyLayout->addWidget(m_yearWeekday, 1, 2);
    yearlyLayout->addWidget(label(yearly, "label_23", "of"), 1, 3);
    yearlyLayout->addWidget(m_yearMonth, 1, 4);
    yearlyLayout->setColumnStretch(5, 1);
    m_pages->addWidget(yearly);
    m_pages->setCurrentIndex(0);
    layout->addWidget(recurrence);

    // Range of recurrence.
    auto *range = exceptionNamed(new QGroupBox(exceptionText("Range of recurrence"), this), "groupBoxRecurrenceRange");
    auto *rangeLayout = new QGridLayout(range);
    m_start = exceptionNamed(new CTypedDateEdit(range), "dateEditStartDate");
    m_start->setCalendarPopup(true);
    m_endAfter = exceptionNamed(new QRadioButton(exceptionText("End after:"), range), "radioButtonEnd_After");
    m_occurrences = spinBox(range, "spinBoxOccurrences", 0, 99);
    m_occurrences->setEnabled(false);
    m_endBy = exceptionNamed(new QRadioButton(exceptionText("End by:"), range), "radioButtonEnd_By");
    m_endBy->setChecked(true);
    m_end = exceptionNamed(new CTypedDateEdit(range), "dateEditEndDate");
    m_end->setCalendarPopup(true);
    rangeLayout->addWidget(label(range, "label_5", "Start"), 0, 0);
    rangeLayout->addWidget(m_start, 0, 1);
    rangeLayout->addWidget(m_endAfter, 0, 2);
    rangeLayout->addWidget(m_occurrences, 0, 3);
    rangeLayout->addWidget(label(range, "label_4", " occurrences"), 0, 4);
    rangeLayout->addWidget(m_endBy, 1, 2);
    rangeLayout->addWidget(m_end, 1, 3, 1, 2);
    rangeLayout->setColumnStretch(5, 1);
    layout->addWidget(range);
    layout->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttons);

    // The form's own wiring.
    connect(m_workingTimes, &QRadioButton::toggled, m_table, &QWidget::setEnabled);
    // Watching one button of each pair is enough: the two exclude each other, so choosing the
    // other one arrives here as toggled(false).
    connect(m_endAfter, &QRadioButton::toggled, this, [this](bool on) {
        m_occurrences->setEnabled(on);
        m_end->setEnabled(!on);
    });
    connect(m_monthTheChoice, &QRadioButton::toggled, this, [this](bool on) {
        m_monthDay->setEnabled(!on);
        m_monthPeriod->setEnabled(!on);
        m_monthPosition->setEnabled(on);
        m_monthWeekday->setEnabled(on);
        m_monthPeriod2->setEnabled(on);
    });
    connect(m_yearTheChoice, &QRadioButton::toggled, this, [this](bool on) {
        m_yearPosition->setEnabled(on);
        m_yearWeekday->setEnabled(on);
        m_yearMonth->setEnabled(on);
        m_yearOn->setEnabled(!on);
    });
    for (QCheckBox *box : m_weekDays)
        connect(box, &QCheckBox::toggled, this, &CCalendarExceptionEditDlg::onWeekDayChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalendarExceptionEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalendarExceptionEditDlg::reject);
}

// Expects the untouched defaults of buildForm and the wiring of the kind buttons. It only calls
// setters, and the connected handlers turn the page and enable the fields that belong to the
// checked choice.
void CCalendarExceptionEditDlg::load() {
    const CalendarException &e = *m_exception;
    // An exception without a day calendar and one with an empty list of shifts both show as
    // Nonworking.
    const bool working = e.dayCalendar() && !e.dayCalendar()->shifts.isEmpty();
    (working ? m_workingTimes : m_nonworking)->setChecked(true);
    m_start->setDate(e.start);
    // A valid finish date means End by, an invalid one End after with a count; accept writes the
    // same two forms. In the second case the end box gets the start date, as a starting point if
    // the user turns to End by.
    if (e.finish.isValid()) {
        m_endBy->setChecked(true);
        m_end->setDate(e.finish);
    } else {
        m_endAfter->setChecked(true);
        m_occurrences->setValue(e.occurrences);
        m_end->setDate(e.start);
    }
    switch (e.type) {
    // Daily and EveryNDays share a page. Daily shows as every 1 day, and accept turns a 1 back
    // into Daily, so an EveryNDays with period 1 is stored as Daily after OK.
    case CalendarException::Daily:
        m_daily->setChecked(true);
        m_dayRecurrence->setValue(1);
        break;
    case CalendarException::EveryNDays:
        m_daily->setChecked(true);
        m_dayRecurrence->setValue(e.period);
        break;
    case CalendarException::Weekly:
        m_weekly->setChecked(true);
        m_weekRecurrence->setValue(e.period);
        // The stored days first, then the others cleared: never a moment with none checked.
        for (int d = 0; d < 7; ++d)
            if (e.daysOfWeek & (1 << d))
                m_weekDays[std::size_t(d)]->setChecked(true);
        // Clearing the last checked box would call up the message of onWeekDayChanged and check
        // Monday. Example: a mask of 20 has bits 2 and 4, so Wednesday and Friday are checked
        // above before the default Monday is cleared here.
        for (int d = 0; d < 7; ++d)
            if (!(e.daysOfWeek & (1 << d)))
                m_weekDays[std::size_t(d)]->setChecked(false);
        break;
    case CalendarException::MonthlyOnDay:
        m_monthly->setChecked(true);
        m_monthDayChoice->setChecked(true);
        m_monthPeriod->setValue(e.period);
        m_monthDay->setValue(e.monthDay);
        break;
    case CalendarException::MonthlyOnWeekday:
        m_monthly->setChecked(true);
        m_monthTheChoice->setChecked(true);
        setIndexIfInRange(m_monthPosition, e.monthPosition);
        // The stored weekday counts from 1 and the box from 0: 3 selects index 2, Wednesday.
        setIndexIfInRange(m_monthWeekday, e.monthItem - 1);
        m_monthPeriod2->setValue(e.period);
        break;
    case CalendarException::YearlyOnDay: {
        m_yearly->setChecked(true);
        m_yearOnChoice->setChecked(true);
        // A leap year, so that 29 February can be shown.
        const QDate shown(2008, e.monthMonth, e.monthDay);
        // A stored day the month lacks, such as 31 for April, makes an invalid date; the box then
        // keeps its 1 January.
        if (shown.isValid())
            m_yearOn->setDate(shown);
        break;
    }
    case CalendarException::YearlyOnWeekday:
        m_yearly->setChecked(true);
        m_yearTheChoice->setChecked(true);
        setIndexIfInRange(m_yearPosition, e.monthPosition);
        setIndexIfInRange(m_yearWeekday, e.monthItem - 1);
        setIndexIfInRange(m_yearMonth, e.monthMonth - 1);
        break;
    default:
        break;
    }
}

// The question has to come before the first write to e: it compares the controls with the stored
// start, finish and type, which the code after it overwrites.
void CCalendarExceptionEditDlg::accept() {
    CalendarException &e = *m_exception;
    // Reading the dates ends a date typed whole into either of them.
    const QDate start = m_start->property("date").toDate();
    const QDate end = m_end->property("date").toDate();
    // Dates changed so that every date of more than a year would follow the exception are asked
    // about first (a recurring pattern spans years by its nature).
    const bool everyDate = m_daily->isChecked() && m_dayRecurrence->value() == 1;
    // An end before the start counts as the start, here and in the stored value: start 10 May with
    // end 3 May gives a finish of 10 May, a single day.
    const QDate finish = std::max(end, start);
    // True also when the dates stay but the exception did not cover every date before, for
    // instance a Weekly one turned into Daily. Reopening a long daily exception and pressing OK
    // without a change gives false, so the question is not repeated.
    const bool datesChanged = start != e.start || finish != e.finish ||
                              !(e.type == CalendarException::Daily ||
                                (e.type == CalendarException::EveryNDays && e.period <= 1));
    if (!m_endAfter->isChecked() && everyDate && datesChanged) {
        const QString question = longExceptionQuestion(e.name, start, finish);
        // An empty text means there is nothing to ask. No is the default button, and any answer
        // but Yes returns to the end date.
        if (!question.isEmpty() &&
            showQuestionMessage(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            m_end->setFocus();
            return;
        }
    }
    e.start = m_start->date();
    // Replaces the day calendar by a default one, so shifts entered earlier do not survive the
    // choice of Nonworking. With Working times nothing is stored at this point.
    if (m_nonworking->isChecked())
        e.setDayCalendar(DayCalendar{});
    if (m_endAfter->isChecked()) {
        // The invalid date is the mark by which load recognises End after. Under End by the old
        // number of occurrences stays in the exception, where load passes over it while the finish
        // is valid.
        e.finish = QDate();
        e.occurrences = m_occurrences->value();
    } else {
        e.finish = std::max(m_end->date(), m_start->date());
    }
    if (m_daily->isChecked()) {
        if (m_dayRecurrence->value() == 1) {
            e.type = CalendarException::Daily;
        } else {
            e.type = CalendarException::EveryNDays;
            e.period = m_dayRecurrence->value();
        }
    } else if (m_weekly->isChecked()) {
        e.type = CalendarException::Weekly;
        e.period = m_weekRecurrence->value();
        // Builds the mask that load reads: Tuesday and Thursday give 2 and 8, together 10.
        int days = 0;
        for (int d = 0; d < 7; ++d)
            if (m_weekDays[std::size_t(d)]->isChecked())
                days |= 1 << d;
        e.daysOfWeek = days;
    } else if (m_monthly->isChecked()) {
        if (m_monthDayChoice->isChecked()) {
            e.type = CalendarException::MonthlyOnDay;
            e.monthDay = m_monthDay->value();
            e.period = m_monthPeriod->value();
            // This pattern ignores the month; a month kept from an earlier yearly pattern would
            // make the calendar refuse days its own month lacks (30 for February).
            e.monthMonth = 1;
        } else {
            e.type = CalendarException::MonthlyOnWeekday;
            e.monthPosition = positionOf(m_monthPosition);
            e.monthItem = weekdayOf(m_monthWeekday);
            e.period = m_monthPeriod2->value();
        }
    } else if (m_yearly->isChecked()) {
        if (m_yearOnChoice->isChecked()) {
            e.type = CalendarException::YearlyOnDay;
            e.monthMonth = m_yearOn->date().month();
            e.monthDay = m_yearOn->date().day();
        } else {
            e.type = CalendarException::YearlyOnWeekday;
            e.monthPosition = positionOf(m_yearPosition);
            e.monthItem = weekdayOf(m_yearWeekday);
            e.monthMonth = m_yearMonth->currentIndex() + 1;
        }
    }
    CKvtModalDialog::accept();
}

// These ignore the argument and run for both buttons of a change. Qt sends toggled(false) from the
// old button before toggled(true) from the new one, so the last call sets the right page: from
// Daily to Weekly, page 0 is set and then page 1.
void CCalendarExceptionEditDlg::DailyTabShow(bool) { m_pages->setCurrentIndex(0); }
void CCalendarExceptionEditDlg::WeeklyTabShow(bool) { m_pages->setCurrentIndex(1); }
void CCalendarExceptionEditDlg::MonthlyTabShow(bool) { m_pages->setCurrentIndex(2); }
void CCalendarExceptionEditDlg::YearlyTabShow(bool) { m_pages->setCurrentIndex(3); }

// Runs on every change of a day box and returns at the first checked one. With none left it shows
// the message and checks Monday, which emits toggled and enters this method again; that inner call
// finds Monday checked and ends.
void CCalendarExceptionEditDlg::onWeekDayChanged() {
    for (QCheckBox *box : m_weekDays)
        if (box->isChecked())
            return;
    showInformationMessage(exceptionText("You must check at least one day of week in this type exception"));
    m_weekDays[0]->setChecked(true);
}
