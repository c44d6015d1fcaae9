/*
 * Collects a name and an optional base calendar to copy, then hands both to whoever is connected
 * to CreateCalendar. accept clears the refusal flag, emits the signal and then looks at the flag,
 * so the receiver's answer has to arrive during the emission. That needs a direct connection: with
 * a queued one the dialog would close before refuse could be called.
 */
#include "dialogs/settings/NewCalendarDialog.h"

#include "model/ICalendar.h"
#include "model/IProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString newCalendarText(const char *text) { return QCoreApplication::translate("NewCalendarDlg", text); }
}  // namespace

CNewCalendarDialog::CNewCalendarDialog(QWidget *parent, IProject *project) : CKvtModalDialog(parent), m_project(project) {
    setObjectName(QStringLiteral("NewCalendarDlg"));
    setWindowTitle(newCalendarText("Create new base calendar"));
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    auto *label = new QLabel(newCalendarText("Name:"), this);
    label->setObjectName(QStringLiteral("label"));
    m_name = new QLineEdit(QStringLiteral("New_Calendar"), this);
    m_name->setObjectName(QStringLiteral("lineEditCalendarName"));
    label->setBuddy(m_name);
    nameRow->addWidget(label);
    nameRow->addWidget(m_name);
    layout->addLayout(nameRow);

    m_newBase = new QRadioButton(newCalendarText("Create new base calendar"), this);
    m_newBase->setObjectName(QStringLiteral("radioButtonNewBase"));
    m_newBase->setChecked(true);
    layout->addWidget(m_newBase);
    auto *copyRow = new QHBoxLayout;
    m_copy = new QRadioButton(newCalendarText("Make a copy of"), this);
    m_copy->setObjectName(QStringLiteral("radioButtonMakeCopy"));
    m_copyOf = new QComboBox(this);
    m_copyOf->setObjectName(QStringLiteral("comboBoxCopyOfCalendar"));
    m_copyOf->setMinimumWidth(134);
    // Matches the initial choice of a new base calendar; the toggled connection below enables the
    // list once copying is chosen.
    m_copyOf->setEnabled(false);
    auto *label2 = new QLabel(newCalendarText("calendar"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    copyRow->addWidget(m_copy);
    copyRow->addWidget(m_copyOf);
    copyRow->addWidget(label2);
    copyRow->addStretch();
    layout->addLayout(copyRow);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewCalendarDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewCalendarDialog::reject);
    connect(m_copy, &QRadioButton::toggled, m_copyOf, &QComboBox::setEnabled);

    if (m_project) {
        const auto [first, last] = m_project->GetCalendars();
        // Null entries and calendars that are not base calendars are left out. The id travels as
        // item data, so accept identifies the calendar by id and not by the shown name.
        for (auto it = first; it != last; ++it)
            if (*it && (*it)->isBaseCalendar())
                m_copyOf->addItem((*it)->GetName(), QVariant((*it)->getID().value()));
    }
    adjustSize();
    setFixedSize(minimumSizeHint());
}

void CNewCalendarDialog::accept() {
    // Reset for each attempt, otherwise one refused name would keep the dialog open after a later
    // name was taken.
    m_refused = false;
    DBOID copyFrom;
    // The id stays null for a new base calendar, and also when copying is chosen but the list has
    // no current entry; the receiver then gets a request for default times.
    if (!m_newBase->isChecked() && m_copyOf->currentIndex() >= 0)
        copyFrom = DBOID(m_copyOf->currentData().toInt());
    emit CreateCalendar(m_name->text(), copyFrom);
    if (m_refused)
        return;  // the receiver showed why; another name may be tried
    CKvtModalDialog::accept();
}
