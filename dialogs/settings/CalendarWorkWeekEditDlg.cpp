#include "dialogs/settings/CalendarWorkWeekEditDlg.h"

#include "dialogs/settings/WorkWeekTimeShiftsModel.h"
#include "widgets/EditingTableView.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QRadioButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString workWeekText(const char *text) { return QCoreApplication::translate("WorkingtimeEditDlg", text); }
}  // namespace

CCalendarWorkWeekEditDlg::CCalendarWorkWeekEditDlg(QWidget *parent, bool baseAvailable, WorkWeek *week,
                                                   std::shared_ptr<WorkWeek> owner)
    : CKvtModalDialog(parent), m_week(week), m_owner(std::move(owner)) {
    setObjectName(QStringLiteral("WorkingtimeEditDlg"));
    setWindowTitle(workWeekText("Change Time"));
    resize(371, 298);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(workWeekText("Set working time for this work week"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(group);
    auto *label = new QLabel(workWeekText("Select day(s):"), group);
    label->setObjectName(QStringLiteral("label"));
    m_days = new QListView(group);
    m_days->setObjectName(QStringLiteral("listView"));
    m_base = new QRadioButton(workWeekText("Use times from base calendar for this days."), group);
    m_base->setObjectName(QStringLiteral("radioButtonBase"));
    m_base->setChecked(true);
    m_nonWorking = new QRadioButton(workWeekText("Set days to nonworking time."), group);
    m_nonWorking->setObjectName(QStringLiteral("radioButtonNonWorking"));
    m_specific = new QRadioButton(workWeekText("Set day(s) to these specific working times:"), group);
    m_specific->setObjectName(QStringLiteral("radioButtonSpecific"));
    m_table = new CEditingTableView(group);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setEnabled(false);
    // A double click or F2 opens a cell as well.
    m_table->setEditTriggers(m_table->editTriggers() | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_days, 1, 0, 4, 1);
    grid->addWidget(m_base, 1, 1);
    grid->addWidget(m_nonWorking, 2, 1);
    grid->addWidget(m_specific, 3, 1);
    grid->addWidget(m_table, 4, 1);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttons);
    connect(m_specific, &QRadioButton::toggled, m_table, &QWidget::setEnabled);
    connect(m_nonWorking, &QRadioButton::toggled, this, &CCalendarWorkWeekEditDlg::SetToNonWorking);
    connect(m_base, &QRadioButton::toggled, this, &CCalendarWorkWeekEditDlg::SetToBase);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalendarWorkWeekEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalendarWorkWeekEditDlg::reject);

    // The seven days, Monday first, in the user's language; several may be selected.
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << QLocale().dayName(day, QLocale::LongFormat);
    m_days->setModel(new QStringListModel(names, this));
    m_days->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->setDefaultSectionSize(18);
    m_days->setCurrentIndex(m_days->model()->index(0, 0));
    m_shifts = new CWorkWeekTimeShiftsModel(this, m_week->dayCalendar(1), m_week, m_owner);
    m_table->setModel(m_shifts);
    SelectedDaysViewClecked(QModelIndex());
    m_table->setColumnWidth(0, 76);
    m_table->setColumnWidth(1, 76);
    connect(m_days, &QListView::clicked, this, &CCalendarWorkWeekEditDlg::SelectedDaysViewClecked);
    if (!baseAvailable)
        m_base->setEnabled(false);
}

void CCalendarWorkWeekEditDlg::SelectedDaysViewClecked(const QModelIndex &) {
    m_shifts->clearSelectedDays();
    emit m_shifts->layoutChanged();
    bool allBase = true;
    bool anyShift = false;
    const QModelIndexList rows = m_days->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows) {
        const int day = row.row() + 1;
        m_shifts->addSelectedDay(day);
        const DayCalendarPtr calendar = m_week->dayCalendar(day);
        if (calendar && calendar->useBase)
            continue;
        allBase = false;
        if (calendar && !calendar->shifts.isEmpty())
            anyShift = true;
    }
    if (allBase)
        m_base->setChecked(true);
    else if (!anyShift)
        m_nonWorking->setChecked(true);
    else
        m_specific->setChecked(true);
}

void CCalendarWorkWeekEditDlg::setSelectedDays(bool useBase) {
    for (int day : m_shifts->selectedDays()) {
        const DayCalendarPtr current = m_week->dayCalendar(day);
        DayCalendar copy = current ? *current : DayCalendar{};
        copy.useBase = useBase;
        copy.shifts.clear();
        m_week->setDayCalendar(day, copy);
    }
    emit m_shifts->layoutChanged();
}

void CCalendarWorkWeekEditDlg::SetToNonWorking(bool on) {
    if (on)
        setSelectedDays(false);
}

void CCalendarWorkWeekEditDlg::SetToBase(bool on) {
    if (on)
        setSelectedDays(true);
}

void CCalendarWorkWeekEditDlg::accept() {
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr current = m_week->dayCalendar(day);
        if (!current)
            continue;  // a slot never filled stays so
        DayCalendar copy = *current;
        copy.shifts.removeIf([](const TimeShift &shift) { return !shift.start.isValid() || !shift.finish.isValid(); });
        std::stable_sort(copy.shifts.begin(), copy.shifts.end(),
                         [](const TimeShift &a, const TimeShift &b) { return a.start < b.start; });
        m_week->setDayCalendar(day, copy);
    }
    CKvtModalDialog::accept();
}
