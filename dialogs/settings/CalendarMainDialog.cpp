/*
 * Shows the working time of one calendar, named by m_calendarId, and edits its exceptions, work
 * weeks and base calendar. Clicking a day or changing the calendar leads to DateSelected, which
 * explains the day and selects the record behind it. The record editors work on a copy; after
 * their OK the copy goes to the calendar inside edit(), and CalendarChanged() then refreshes the
 * month view, the day's text and the tables. All steps share one undo transaction, opened in the
 * constructor: accept commits it, and a dialog destroyed without that takes the changes back.
 */
#include "dialogs/settings/CalendarMainDialog.h"

#include "commands/UndoStackTransaction.h"
#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/CalendarExceptionEditDlg.h"
#include "dialogs/settings/CalendarWidget.h"
#include "dialogs/settings/CalendarWorkWeekEditDlg.h"
#include "dialogs/settings/ExceptionsModel.h"
#include "dialogs/settings/LegendWidget.h"
#include "dialogs/settings/NewCalendarDialog.h"
#include "dialogs/settings/SettingsDialogRunner.h"
#include "dialogs/settings/TableView.h"
#include "dialogs/settings/WorkWeeksModel.h"
#include "engine/IDocument.h"
#include "engine/RecordedProgress.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/PlanOpeningDay.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString calendarDialogText(const char *text) { return QCoreApplication::translate("calendarDialog", text); }

template <typename W>
W *calendarNamed(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The placeholder resource "Unassigned" has this calendar; it is never listed.
const DBOID PlaceholderCalendar(2);

// Shows a refusal of the calendar after an editor's OK: its text, or "Unknown error".
void showRefusal(std::exception_ptr error) {
    // An exception_ptr gives no access to its object, so it is thrown again and sorted by the
    // handlers. Besides standard exceptions, texts thrown as QString or as plain character
    // pointers are shown; anything else gets the general message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showWarningMessage(QString::fromUtf8(e.what()));
    } catch (const QString &text) {
        showWarningMessage(text);
    } catch (const char *text) {
        showWarningMessage(QString::fromUtf8(text));
    } catch (...) {
        showUnknownErrorMessage();
    }
}

// Needs the model set on the table first, since column widths set on a header without columns have
// no effect.
void setUpTable(CTableView *table) {
    table->verticalHeader()->setSectionsMovable(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setColumnWidth(0, 262);
    table->setColumnWidth(1, 105);
    table->setColumnWidth(2, 105);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace

CCalendarMainDialog::CCalendarMainDialog(IDocument *document, QWidget *parent, bool allowBaseChange,
                                         const DBOID &resourceCalendar)
    : CKvtModalDialog(parent), m_document(document), m_project(document ? document->GetProject() : nullptr) {
    // The order below matters: the boxes are filled before BaseCalendarChanged is connected, so
    // filling them changes no calendar, and the models are set on the tables before the first
    // DateSelected, which selects rows in them.
    buildForm();
    m_transaction = std::make_unique<CUndoStackTransaction>(document ? document->GetUndoStack() : nullptr,
                                                            calendarDialogText("Edit Calendar"));
    // A valid resource calendar means page 0, with this one calendar fixed; otherwise page 1
    // offers the calendars of the project.
    if (isValid(resourceCalendar)) {
        m_calendarId = resourceCalendar;
        m_stack->setCurrentIndex(0);
        m_calendarName->setText(calendarDisplayName(m_calendarId));
        addBaseCalendars(m_baseCalendar);
        if (ICalendar *cal = calendar())
            selectData(m_baseCalendar, cal->baseCalendarID());
    } else {
        m_stack->setCurrentIndex(1);
        // Filled before the calendar list: the first item added there becomes current and calls
        // CalendarChanged(int), which already looks for the base calendar in this box.
        addBaseCalendars(m_baseCalendar2);
        if (m_project) {
            const auto [first, last] = m_project->GetCalendars();
            for (auto it = first; it != last; ++it) {
                if (!*it || (*it)->getID() == PlaceholderCalendar)
                    continue;
                const QString name = calendarDisplayName((*it)->getID());
                // A calendar with neither a name nor a resource using it gives an empty text and
                // is not offered.
                if (!name.isEmpty())
                    m_calendars->addItem(name, QVariant((*it)->getID().value()));
            }
        }
    }
    // In resource mode CalendarChanged(int) has not run, so the month view gets its calendar here;
    // in project mode this repeats the calendar of the first list item.
    m_month->setCalendar(m_project, m_calendarId);
    m_exceptions = new CExceptionsModel(this);
    m_exceptions->setCalendar(m_project, m_calendarId);
    m_workWeeks = new CWorkWeeksModel(this);
    m_workWeeks->setCalendar(m_project, m_calendarId);
    // The models are handed recordDatesOnce as the step before an edit, so a change typed into a
    // table cell also comes after the dates of work done have been written.
    m_exceptions->setBeforeEdit([this] { recordDatesOnce(); });
    m_workWeeks->setBeforeEdit([this] { recordDatesOnce(); });
    m_exceptionTable->setModel(m_exceptions);
    m_workWeekTable->setModel(m_workWeeks);
    setUpTable(m_exceptionTable);
    setUpTable(m_workWeekTable);
    const QDate opening = planOpeningDay(m_project, calendarToday());
    m_month->setSelectedDate(opening);
    // Called by hand, because setSelectedDate does not emit clicked.
    DateSelected(opening);

    // A cell edit can change how a day resolves, so it refreshes the whole view. qOverload picks
    // the form without an argument, as CalendarChanged(int) belongs to the calendar list.
    connect(m_exceptions, &QAbstractItemModel::dataChanged, this, qOverload<>(&CCalendarMainDialog::CalendarChanged));
    connect(m_workWeeks, &QAbstractItemModel::dataChanged, this, qOverload<>(&CCalendarMainDialog::CalendarChanged));
    connect(m_month, &QCalendarWidget::clicked, this, &CCalendarMainDialog::DateSelected);
    // A new exception typed into the table starts on the day the user picked in the month view.
    connect(m_month, &QCalendarWidget::selectionChanged, m_exceptions,
            [this] { m_exceptions->setNewRecordDate(m_month->selectedDate()); });
    connect(m_exceptionTable, &QAbstractItemView::doubleClicked, this, &CCalendarMainDialog::ExceptionDblClicked);
    connect(m_workWeekTable, &QAbstractItemView::doubleClicked, this, &CCalendarMainDialog::WorkWeekDblClicked);
    connect(m_exceptionTable, &QAbstractItemView::clicked, this, &CCalendarMainDialog::OnTableClicked);
    connect(m_workWeekTable, &QAbstractItemView::clicked, this, &CCalendarMainDialog::OnTableClicked);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CCalendarMainDialog::OnTableClicked);
    connect(m_baseCalendar, &QComboBox::currentIndexChanged, this, &CCalendarMainDialog::BaseCalendarChanged);
    connect(m_baseCalendar2, &QComboBox::currentIndexChanged, this, &CCalendarMainDialog::BaseCalendarChanged);
    connect(m_details, &QPushButton::clicked, this, &CCalendarMainDialog::OnDetailsClicked);
    connect(m_delete, &QPushButton::clicked, this, &CCalendarMainDialog::OnDeleteClicked);
    if (!allowBaseChange) {
        m_baseCalendar->setEnabled(false);
        m_baseCalendar2->setEnabled(false);
    }
}

// Cancel and closing the window end here as well: neither commits, so the transaction is still
// open when the dialog is destroyed.
CCalendarMainDialog::~CCalendarMainDialog() {
    // Not committed: the transaction takes back everything done in the dialog.
    m_transaction.reset();
}

// Only builds and lays out the widgets; filling them is left to the constructor. Two positions are
// relied on elsewhere: page 1 of m_stack is the project's calendar list, which BaseCalendarChanged
// tests, and tab 0 holds the exceptions, which exceptionsTabShown tests.
void CCalendarMainDialog::buildForm() {
    setObjectName(QStringLiteral("calendarDialog"));
    setWindowTitle(calendarDialogText("Change Working Time"));
    setFixedSize(644, 572);
    auto *layout = new QVBoxLayout(this);

    m_stack = calendarNamed(new QStackedWidget(this), "stackedWidget");
    auto *page = calendarNamed(new QWidget(m_stack), "page");
    auto *pageLayout = new QGridLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_calendarName = calendarNamed(new QLabel(calendarDialogText("Calendar nAme"), page), "labelCalendarName");
    m_baseCalendar = calendarNamed(new QComboBox(page), "comboBoxBaseCalendar");
    pageLayout->addWidget(calendarNamed(new QLabel(calendarDialogText("Resource calendar for"), page), "label_7"), 0, 0);
    pageLayout->addWidget(m_calendarName, 0, 1, 1, 2);
    pageLayout->addWidget(calendarNamed(new QLabel(calendarDialogText("Base calendar:"), page), "label_6"), 1, 0);
    pageLayout->addWidget(m_baseCalendar, 1, 1);
    pageLayout->setColumnStretch(2, 1);
    m_stack->addWidget(page);
    auto *page2 = calendarNamed(new QWidget(m_stack), "page_2");
    auto *page2Layout = new QGridLayout(page2);
    page2Layout->setContentsMargins(0, 0, 0, 0);
    m_calendars = calendarNamed(new QComboBox(page2), "comboBoxCalendar");
    m_calendars->setMinimumWidth(200);
    m_createNew = calendarNamed(new QPushButton(calendarDialogText("Create New Calendar"), page2), "pushButtonCreateNewCalendar");
    m_baseLabel2 = calendarNamed(new QLabel(calendarDialogText("Base calendar:"), page2), "label_2");
    m_baseCalendar2 = calendarNamed(new QComboBox(page2), "comboBoxBaseCalendar2");
    page2Layout->addWidget(calendarNamed(new QLabel(calendarDialogText("Calendar:"), page2), "label"), 0, 0);
    page2Layout->addWidget(m_calendars, 0, 1);
    page2Layout->addWidget(m_createNew, 0, 2);
    page2Layout->addWidget(m_baseLabel2, 1, 0);
    page2Layout->addWidget(m_baseCalendar2, 1, 1);
    page2Layout->setColumnStretch(3, 1);
    m_stack->addWidget(page2);
    m_stack->setCurrentIndex(0);
    layout->addWidget(m_stack);

    // The month view with its key on the left, the clicked date's times on the right.
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *hint = calendarNamed(new QLabel(calendarDialogText("Click on day to see its working times"), this), "label_4");
    hint->setAlignment(Qt::AlignCenter);
    m_month = calendarNamed(new CCalendarWidget(this), "calendarWidget");
    m_month->setGridVisible(true);
    m_month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_month->setFixedHeight(230);
    auto *legend = calendarNamed(new CLegendWidget(this), "widget");
    legend->setMinimumSize(150, 64);
    left->addWidget(hint);
    left->addWidget(m_month);
    middle->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(calendarNamed(new QLabel(calendarDialogText("Working times for"), this), "labelWorkingTimes"));
    m_date = calendarNamed(new QLabel(QStringLiteral("..."), this), "labelDate");
    dateRow->addWidget(m_date, 1);
    right->addLayout(dateRow);
    m_workingTime = calendarNamed(new QTextEdit(this), "textWorkingTime");
    m_workingTime->setReadOnly(true);
    m_workingTime->setMaximumHeight(80);
    right->addWidget(m_workingTime);
    right->addWidget(calendarNamed(new QLabel(calendarDialogText("Based on:"), this), "label_5"));
    m_basedOn = calendarNamed(new QTextEdit(this), "textBasedOn");
    m_basedOn->setReadOnly(true);
    m_basedOn->setMaximumHeight(60);
    right->addWidget(m_basedOn);
    right->addWidget(legend);
    middle->addLayout(right, 2);
    layout->addLayout(middle);

    m_tabs = calendarNamed(new QTabWidget(this), "tabWidget");
    auto *exceptionsTab = calendarNamed(new QWidget(m_tabs), "exceptionsTab");
    auto *exceptionsLayout = new QVBoxLayout(exceptionsTab);
    m_exceptionTable = calendarNamed(new CTableView(exceptionsTab), "tableExceptions");
    exceptionsLayout->addWidget(m_exceptionTable);
    auto *workWeekTab = calendarNamed(new QWidget(m_tabs), "workWeekTab");
    auto *workWeekLayout = new QVBoxLayout(workWeekTab);
    m_workWeekTable = calendarNamed(new CTableView(workWeekTab), "tableWorkWeeks");
    workWeekLayout->addWidget(m_workWeekTable);
    for (CTableView *table : {m_exceptionTable, m_workWeekTable})
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabs->addTab(exceptionsTab, calendarDialogText("Exceptions"));
    m_tabs->addTab(workWeekTab, calendarDialogText("Work Weeks"));
    m_tabs->setCurrentWidget(workWeekTab);
    layout->addWidget(m_tabs, 1);

    auto *bottom = new QHBoxLayout;
    m_details = calendarNamed(new QPushButton(calendarDialogText("Details"), this), "pushButtonDetails");
    m_details->setEnabled(false);
    m_delete = calendarNamed(new QPushButton(calendarDialogText("Delete"), this), "pushButtonDelete");
    m_delete->setEnabled(false);
    auto *buttons = calendarNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                          "buttonBox");
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    bottom->addWidget(m_details);
    bottom->addWidget(m_delete);
    bottom->addStretch();
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // Connected already here, unlike the base calendar boxes, so the first item the constructor
    // adds to the list selects that calendar.
    connect(m_calendars, &QComboBox::currentIndexChanged, this, qOverload<int>(&CCalendarMainDialog::CalendarChanged));
    connect(m_createNew, &QPushButton::clicked, this, &CCalendarMainDialog::on_pushButtonCreateNewCalendar_clicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalendarMainDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalendarMainDialog::reject);
}

// Looks the calendar up by id on each call instead of keeping a pointer, so a changed m_calendarId
// takes effect at once. Null without a project.
ICalendar *CCalendarMainDialog::calendar() const {
    return m_project ? m_project->GetCalendar(m_calendarId) : nullptr;
}

void CCalendarMainDialog::recordDatesOnce() {
    // Work done keeps its dates through what is changed here. They are written down with the
    // first edit, not on opening: a dialog closed without one leaves the undo history as it was.
    if (m_datesRecorded)
        return;
    m_datesRecorded = true;
    recordActualDates(m_project);
}

// Runs one change as a step of the transaction, with the dates of work done written first if this
// is the first change. Exceptions pass on to the caller, which shows them.
void CCalendarMainDialog::edit(const std::function<void()> &step) {
    const auto recorded = [&] {
        // Tells whether this call is the one that writes the dates. Example: the first OK is
        // refused by setException, so the dates go with the step and the flag falls, and the next
        // edit writes them again. After an earlier successful edit the flag stays up, as those
        // dates are kept.
        const bool first = !m_datesRecorded;
        try {
            recordDatesOnce();
            step();
        } catch (...) {
            // The failed step is taken back with the dates written before it.
            if (first)
                m_datesRecorded = false;
            throw;
        }
    };
    if (m_transaction)
        m_transaction->run(recorded);
    else
        recorded();
}

void CCalendarMainDialog::addBaseCalendars(QComboBox *box) {
    if (!m_project)
        return;
    const auto [first, last] = m_project->GetCalendars();
    for (auto it = first; it != last; ++it)
        if (*it && (*it)->isBaseCalendar())
            box->addItem(calendarDisplayName((*it)->getID()), QVariant((*it)->getID().value()));
}

// findData gives -1 for an id that is not listed, and the box then keeps its choice.
void CCalendarMainDialog::selectData(QComboBox *box, const DBOID &id) {
    const int index = box->findData(QVariant(id.value()));
    if (index >= 0)
        box->setCurrentIndex(index);
}

bool CCalendarMainDialog::exceptionsTabShown() const { return m_tabs->currentIndex() == 0; }

// A calendar without its own name is called after a resource that uses it: for resource number 7
// named Developer the result is Developer (calendar for resource 7). Without such a resource it is
// empty, which the constructor uses to leave the calendar out of the list.
QString CCalendarMainDialog::calendarDisplayName(const DBOID &calendarId) const {
    ICalendar *cal = m_project ? m_project->GetCalendar(calendarId) : nullptr;
    if (!cal)
        return QString();
    if (!cal->GetName().isEmpty())
        return cal->GetName();
    const IResource *user = nullptr;
    for (const IResource *resource : m_project->GetResourcesList())
        if (resource && resource->GetCalendarID() == calendarId)
            user = resource;  // the last one wins
    if (!user)
        return QString();
    return user->GetName() + calendarDialogText(" (calendar for resource %1)").arg(user->GetNumber());
}

CalendarExceptionPtr CCalendarMainDialog::currentException() const {
    ICalendar *cal = calendar();
    if (!cal || !m_exceptions)
        return {};
    // Goes from row to id to record, as the table model gives ids and the calendar holds the
    // records. A row without a valid id gives an empty pointer, which keeps Details and Delete
    // disabled.
    const DBOID id = m_exceptions->idAt(m_exceptionTable->currentIndex().row());
    if (!isValid(id))
        return {};
    for (const CalendarExceptionPtr &exception : cal->exceptions())
        if (exception && exception->id == id)
            return exception;
    return {};
}

WorkWeekPtr CCalendarMainDialog::currentWorkWeek() const {
    ICalendar *cal = calendar();
    if (!cal || !m_workWeeks)
        return {};
    const DBOID id = m_workWeeks->idAt(m_workWeekTable->currentIndex().row());
    if (!isValid(id))
        return {};
    // The default week sits in the table with the others but is kept apart from workWeeks() in the
    // calendar, so it is compared first.
    if (WorkWeekPtr standard = cal->stdWeek(); standard && standard->id == id)
        return standard;
    for (const WorkWeekPtr &week : cal->workWeeks())
        if (week && week->id == id)
            return week;
    return {};
}

// --- the calendar shown and the refresh ------------------------------------------------------

void CCalendarMainDialog::CalendarChanged(int index) {
    runReportingExceptions([&] {
        if (index < 0)
            return;
        const DBOID id(m_calendars->itemData(index).toInt());
        if (isValid(m_calendarId) && id == m_calendarId)
            return;
        // Must be set before selectData below: its signal leads to BaseCalendarChanged, which
        // compares the picked id with the base of calendar() and drops it as equal. With the old
        // id still in place, the old calendar would get a new base.
        m_calendarId = id;
        ICalendar *cal = calendar();
        if (!cal || cal->isBaseCalendar()) {
            m_baseCalendar2->setEnabled(false);
            m_baseCalendar2->setVisible(false);
            m_baseLabel2->setVisible(false);
        } else {
            m_baseCalendar2->setEnabled(true);
            m_baseCalendar2->setVisible(true);
            m_baseLabel2->setVisible(true);
            selectData(m_baseCalendar2, cal->baseCalendarID());
        }
        m_month->setCalendar(m_project, m_calendarId);
        // Null while the constructor fills the calendar list, which happens before the models are
        // made; it sets their calendar itself later.
        if (m_exceptions)
            m_exceptions->setCalendar(m_project, m_calendarId);
        if (m_workWeeks)
            m_workWeeks->setCalendar(m_project, m_calendarId);
        CalendarChanged();
    });
}

void CCalendarMainDialog::BaseCalendarChanged(int index) {
    runReportingExceptions([&] {
        QComboBox *picker = m_stack->currentIndex() == 1 ? m_baseCalendar2 : m_baseCalendar;
        ICalendar *cal = calendar();
        if (!cal || index < 0 || cal->isBaseCalendar())
            return;
        const DBOID id(picker->itemData(index).toInt());
        if (id == cal->baseCalendarID())
            return;  // the echo of showing the calendar's own base
        edit([&] { cal->setBaseCalendarID(id); });
        CalendarChanged();
    });
}

// Runs after each change to the calendar. DateSelected is repeated for the day last shown, since
// its times and the record behind them may have changed; at the first call from the constructor no
// day is stored yet.
void CCalendarMainDialog::CalendarChanged() {
    runReportingExceptions([&] {
        m_month->refreshCells();
        if (m_lastDate.isValid())
            DateSelected(m_lastDate);
        if (m_exceptions)
            m_exceptions->refreshRows();
        if (m_workWeeks)
            m_workWeeks->refreshRows();
    });
}

void CCalendarMainDialog::DateSelected(QDate date) {
    runReportingExceptions([&] {
        ICalendar *cal = calendar();
        if (!cal || !date.isValid())
            return;
        const auto [day, level, recordId] = cal->dayCalendar(date);
        m_date->setText(date.toString(Qt::TextDate));

        QString times;
        if (day) {
            for (const TimeShift &shift : day->shifts)
                times += QLatin1String("<B>") + shift.start.toString(Qt::TextDate) + QLatin1String("</B>") +
                         calendarDialogText(" to ") + QLatin1String("<B>") + shift.finish.toString(Qt::TextDate) +
                         QLatin1String("</B><br>");
        }
        if (times.isEmpty())
            times = QLatin1String("<B>") + calendarDialogText("Nonworking day") + QLatin1String("</B><br>");
        m_workingTime->setHtml(times);

        // Stays null for a base calendar or when the lookup finds none; the branches for the base
        // levels test it before use.
        ICalendar *base = cal->isBaseCalendar() ? nullptr : m_project->GetCalendar(cal->baseCalendarID());
        // Names are free text and land in HTML, so a less-than sign has to be escaped, or part of
        // a name could vanish as a tag.
        const auto bold = [](const QString &text) {
            return QLatin1String("<B>") + text.toHtmlEscaped() + QLatin1String("</B>");
        };
        QString source;
        switch (level) {
        case RESOLVED_BY_COMBINATION:
            source = calendarDialogText("Logical error :)");
            break;
        case RESOLVED_BY_EXCEPTION:
        case RESOLVED_BY_BASE_EXCEPTION: {
            ICalendar *owner = level == RESOLVED_BY_EXCEPTION ? cal : base;
            if (!owner)
                break;
            for (const CalendarExceptionPtr &exception : owner->exceptions()) {
                if (!exception || exception->id != recordId)
                    continue;
                source = calendarDialogText("Exception ") + bold(exception->name);
                // Only the shown calendar's records have rows in the tables; a record of the base
                // calendar is just named.
                if (owner == cal)
                    m_exceptionTable->selectRow(m_exceptions ? m_exceptions->rowOf(*exception) : -1);
                break;
            }
            break;
        }
        case RESOLVED_BY_WORK_WEEK:
        case RESOLVED_BY_BASE_WORK_WEEK: {
            ICalendar *owner = level == RESOLVED_BY_WORK_WEEK ? cal : base;
            if (!owner)
                break;
            for (const WorkWeekPtr &week : owner->workWeeks()) {
                if (!week || week->id != recordId)
                    continue;
                source = calendarDialogText("Work week ") + bold(week->name);
                if (owner == cal)
                    m_workWeekTable->selectRow(m_workWeeks ? m_workWeeks->rowOf(*week) : -1);
                break;
            }
            break;
        }
        case RESOLVED_BY_STD_WEEK:
        case RESOLVED_BY_BASE_STD_WEEK:
            source = calendarDialogText("Default work week");
            break;
        }
        // The second line names the calendar the rule came from. For a day decided by the base
        // calendar's default week the text reads Default work week, then Of base calendar with
        // that calendar's name.
        if (level == RESOLVED_BY_BASE_EXCEPTION || level == RESOLVED_BY_BASE_WORK_WEEK ||
            level == RESOLVED_BY_BASE_STD_WEEK)
            source += QLatin1String("<BR>") + calendarDialogText("Of base calendar ") +
                      bold(base ? calendarDisplayName(base->getID()) : QString());
        else
            source += QLatin1String("<BR>") + calendarDialogText("Of calendar ") + bold(calendarDisplayName(m_calendarId));
        m_basedOn->setHtml(source);
        // Kept last, so a failure above leaves the earlier day as the one CalendarChanged()
        // repeats.
        m_lastDate = date;
    });
}

// --- the tables ----------------------------------------------------------------------------

void CCalendarMainDialog::OnTableClicked() {
    // The lookups return an empty pointer for a row without a record, so both buttons follow from
    // whether the shown table has a record under its current row.
    const bool record = exceptionsTabShown() ? bool(currentException()) : bool(currentWorkWeek());
    m_details->setEnabled(record);
    m_delete->setEnabled(record);
}

void CCalendarMainDialog::OnDetailsClicked() {
    if (exceptionsTabShown())
        ExceptionDblClicked();
    else
        WorkWeekDblClicked();
}

void CCalendarMainDialog::OnDeleteClicked() {
    if (exceptionsTabShown())
        ExceptionDelete();
    else
        WorkWeekDelete();
}

void CCalendarMainDialog::ExceptionDblClicked() {
    try {
        const CalendarExceptionPtr current = currentException();
        if (!current)
            return;
        // The editor writes into a copy, so Cancel needs no cleaning up and the calendar sees only
        // the finished record. The copy is passed twice, as the pointer to edit and as the owner
        // that keeps it alive.
        auto copy = std::make_shared<CalendarException>(*current);
        CCalendarExceptionEditDlg editor(this, copy.get(), copy);
        editor.setResumeTimerOnClose(false);
        editor.setFinishFollowsStart(m_exceptions->finishFollowsStart(current->id));
        if (runSettingsDialog(editor) != QDialog::Accepted)
            return;
        ICalendar *cal = calendar();
        edit([&] { cal->setException(*copy); });
        // Reached only after the calendar has taken the copy: a refused step throws past this
        // line, and the finish goes on following the start.
        if (editor.finishEdited())
            m_exceptions->stopFollowing(current->id);
        CalendarChanged();
    } catch (...) {
        showRefusal(std::current_exception());
    }
}

void CCalendarMainDialog::WorkWeekDblClicked() {
    try {
        const WorkWeekPtr current = currentWorkWeek();
        ICalendar *cal = calendar();
        if (!current || !cal)
            return;
        // Decided before the copy is edited, because the default week is stored through setStdWeek
        // and the others through setWorkWeek.
        const bool standard = cal->stdWeek() && current->id == cal->stdWeek()->id;
        auto copy = std::make_shared<WorkWeek>(*current);
        CCalendarWorkWeekEditDlg editor(this, !cal->isBaseCalendar(), copy.get(), copy);
        editor.setResumeTimerOnClose(false);
        if (runSettingsDialog(editor) != QDialog::Accepted)
            return;
        edit([&] { standard ? cal->setStdWeek(*copy) : cal->setWorkWeek(*copy); });
        CalendarChanged();
    } catch (...) {
        showRefusal(std::current_exception());
    }
}

void CCalendarMainDialog::ExceptionDelete() {
    runReportingExceptions([&] {
        const CalendarExceptionPtr current = currentException();
        ICalendar *cal = calendar();
        if (!current || !cal)
            return;
        edit([&] { cal->removeException(current->id); });
        CalendarChanged();
        // After the removal the current row may hold another record or none, so the buttons are
        // set anew.
        OnTableClicked();
    });
}

void CCalendarMainDialog::WorkWeekDelete() {
    runReportingExceptions([&] {
        const WorkWeekPtr current = currentWorkWeek();
        ICalendar *cal = calendar();
        if (!current || !cal)
            return;
        // The default week is a row of the same table but cannot be removed; the test comes before
        // edit() so that a refused Delete writes no dates either.
        if (cal->stdWeek() && current->id == cal->stdWeek()->id) {
            showWarningMessage(calendarDialogText("You can't delete default work week"));
            return;
        }
        edit([&] { cal->removeWorkWeek(current->id); });
        CalendarChanged();
        OnTableClicked();
    });
}

// --- new calendars ----------------------------------------------------------------------------

void CCalendarMainDialog::on_pushButtonCreateNewCalendar_clicked() {
    runReportingExceptions([&] {
        // The calendar is made in OnCreateCalendar while this dialog is still open, so a refused
        // entry can be corrected there. The result of runSettingsDialog is therefore not looked
        // at.
        CNewCalendarDialog dialog(this, m_project);
        dialog.setResumeTimerOnClose(false);
        connect(&dialog, &CNewCalendarDialog::CreateCalendar, this, &CCalendarMainDialog::OnCreateCalendar);
        runSettingsDialog(dialog);
        disconnect(&dialog, &CNewCalendarDialog::CreateCalendar, this, &CCalendarMainDialog::OnCreateCalendar);
    });
}

// Adds the calendar and its contents in a single edit(), so a failure halfway, such as an unknown
// source, takes the half-filled calendar back too.
void CCalendarMainDialog::OnCreateCalendar(QString name, DBOID copyFrom) {
    // No exception may leave a signal's receiver: a refusal is shown here and keeps the
    // new-calendar dialog open.
    auto *asking = qobject_cast<CNewCalendarDialog *>(sender());
    try {
        if (!m_project)
            return;
        DBOID created;
        edit([&] {
            ICalendar *calendar = m_project->AddCalendar(name, DBOID());
            if (!isValid(copyFrom)) {
                // A new base calendar works 09:00-13:00 and 14:00-18:00 on all seven days.
                DayCalendar day;
                day.useBase = false;
                day.shifts = {TimeShift(QTime(9, 0), QTime(13, 0)), TimeShift(QTime(14, 0), QTime(18, 0))};
                WorkWeek week;
                for (int d = 1; d <= 7; ++d)
                    week.setDayCalendar(d, day);
                week.start = calendarToday();
                week.finish = calendarToday();
                calendar->setStdWeek(week);
            } else {
                ICalendar *source = m_project->GetCalendar(copyFrom);
                if (!source)
                    throw std::logic_error("Invalid calendar ID!");
                if (WorkWeekPtr standard = source->stdWeek()) {
                    // Each record is copied and loses its id, so that it does not enter the new
                    // calendar under the id of the source's record. Exceptions and work weeks
                    // below are treated alike. The default week also drops its dates.
                    WorkWeek week = *standard;
                    week.id = DBOID();
                    week.start = QDate();
                    week.finish = QDate();
                    calendar->setStdWeek(week);
                }
                for (const CalendarExceptionPtr &exception : source->exceptions()) {
                    CalendarException copy = *exception;
                    copy.id = DBOID();
                    calendar->addException(copy);
                }
                for (const WorkWeekPtr &week : source->workWeeks()) {
                    WorkWeek copy = *week;
                    copy.id = DBOID();
                    calendar->addWorkWeek(copy);
                }
            }
            created = calendar->getID();
        });
        ICalendar *calendar = m_project->GetCalendar(created);
        if (!calendar)
            return;
        // Adding to a list that already has items keeps its choice, so the dialog goes on showing
        // the same calendar; the new one is only offered for picking.
        m_baseCalendar2->addItem(calendar->GetName(), QVariant(created.value()));
        m_calendars->addItem(calendar->GetName(), QVariant(created.value()));
    } catch (...) {
        // Null when the slot is not called from the new-calendar dialog's signal; then only the
        // report is shown. The dialog learns of the refusal before the message opens.
        if (asking)
            asking->refuse();
        reportException(std::current_exception());
    }
}

// --- closing ---------------------------------------------------------------------------------

void CCalendarMainDialog::accept() {
    // Closes the macro and keeps it as one entry (its trace marks the end).
    if (m_transaction && !m_transaction->isEnded())
        m_transaction->commit();
    // Follows the commit, so the destructor finds no open transaction and takes nothing back.
    CKvtModalDialog::accept();
}

// Without a valid resource calendar it opens for the whole project, and that mode alone allows the
// base calendar to be changed. The dialog lives on the stack, so leaving this function destroys it
// and settles the transaction: changes not committed by accept are gone before the caller goes on.
void runChangeWorkingTime(QWidget *parent, IDocument *document, const DBOID &resourceCalendar) {
    if (!document)
        return;
    const bool projectMode = !isValid(resourceCalendar);
    CCalendarMainDialog dialog(document, parent, projectMode, resourceCalendar);
    runSettingsDialog(dialog);
}
