/*
 * Shows one resource in a form and writes the user's changes back to it. The constructor lays out
 * the widgets, initView adds what depends on the document, loadObject fills the fields from the
 * resource with a given number, and applyObject reads them back. updateEditability disables fields
 * that are locked or do not suit the resource type, and applyObject uses those same enabled states
 * to decide what it reads and writes. Edits reach the base class through onUiStateIsChanged, whose
 * connections are switched on and off as a group.
 */
#include "dialogs/objects/ResourceForm.h"

#include "commands/ResourceRateNow.h"
#include "dialogs/objects/ResourceFormView.h"
#include "engine/IDocument.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ResourceRate.h"
#include "storage/Currency.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

QString resourceFormTr(const char *text) { return QCoreApplication::translate("CResourceFormClass", text); }
QString baseResourceFormTr(const char *text) { return QCoreApplication::translate("CBaseResourceForm", text); }

// Returns the widget with its own type, so that creating, naming and assigning it fit into one
// expression.
template <class T> T *resourceFormNamed(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The buddy links the label to its field, so the field has to be created before its label.
QLabel *resourceFormLabel(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
    auto *label = resourceFormNamed(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// A rate or cost as typed; an empty field is 0. Anything else that is no finite number is refused.
double readAmount(const QString &typed, const QString &field) {
    // Blanks around the value are ignored, so a field with only spaces also counts as 0.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // The user's locale goes first: where the comma is the decimal sign, "12,5" is 12.5. Only text
    // the locale refuses is tried again in C notation.
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        throw std::logic_error((resourceFormTr("You have entered invalid ") + field).toStdString());
    return value;
}

}  // namespace

// Only builds widgets and fixed lists. Rate units and base calendars need a document and are
// filled in later by initView.
CResourceForm::CResourceForm(QWidget *parent) : CBaseResourceForm(parent) {
    setObjectName(QStringLiteral("CResourceFormClass"));
    setWindowTitle(resourceFormTr("CResourceForm"));
    resize(701, 122);
    m_vertical = resourceFormNamed(new QVBoxLayout(this), "verticalLayout");
    m_vertical->setSpacing(6);
    m_vertical->setContentsMargins(11, 11, 11, 11);
    auto *row = resourceFormNamed(new QHBoxLayout, "horizontalLayout");
    row->setSpacing(6);
    m_name = resourceFormNamed(new CKvtSpellCheckingLineEdit(this), "edName");
    m_nameLabel = resourceFormLabel(resourceFormTr("Name:"), "lbName", m_name, this);
    m_initials = resourceFormNamed(new CLineEditEditor(this), "edInitials");
    m_initials->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_initialsLabel = resourceFormLabel(resourceFormTr("Initials:"), "lbInitials", m_initials, this);
    m_maxUnits = resourceFormNamed(new CSpinBoxEditor(this), "sbMaxUnits");
    m_maxUnits->setMinimumWidth(48);
    // Raises the limit to the largest 32-bit signed integer, so the spin box itself does not cap
    // the units at a lower value.
    m_maxUnits->setMaximum(2147483647);
    m_maxUnitsLabel = resourceFormLabel(resourceFormTr("Max units:"), "lbMaxUnits", m_maxUnits, this);
    m_previous = resourceFormNamed(new QPushButton(resourceFormTr("Previous"), this), "pbPrevious");
    m_next = resourceFormNamed(new QPushButton(resourceFormTr("Next"), this), "pbNext");
    for (QWidget *widget : std::initializer_list<QWidget *>{m_nameLabel, m_name, m_initialsLabel, m_initials,
                                                             m_maxUnitsLabel, m_maxUnits, m_previous, m_next})
        row->addWidget(widget);
    m_vertical->addLayout(row);

    auto *grid = resourceFormNamed(new QGridLayout, "gridLayout");
    grid->setSpacing(6);
    m_vertical->addLayout(grid);
    auto *costs = resourceFormNamed(new QGroupBox(resourceFormTr("Costs"), this), "gbCosts");
    auto *costGrid = resourceFormNamed(new QGridLayout(costs), "gridLayout_2");
    costGrid->setSpacing(6);
    m_stdRate = resourceFormNamed(new CLineEditEditor(costs), "edStdRate");
    m_stdRateLabel = resourceFormLabel(resourceFormTr("Std Rate:"), "lbStdRate", m_stdRate, costs);
    m_perUse = resourceFormNamed(new CLineEditEditor(costs), "edPerUse");
    m_perUseLabel = resourceFormLabel(resourceFormTr("Per use:"), "lbPerUse", m_perUse, costs);
    m_ovtRate = resourceFormNamed(new CLineEditEditor(costs), "edOvtRate");
    m_ovtRateLabel = resourceFormLabel(resourceFormTr("Ovt rate:"), "lbOvtRate", m_ovtRate, costs);
    m_accrueAt = resourceFormNamed(new CComboBoxEditor(costs), "cbAccrueat");
    m_accrueLabel = resourceFormLabel(resourceFormTr("Accrue at:"), "lbAccrueat", m_accrueAt, costs);
    costGrid->addWidget(m_stdRateLabel, 0, 0);
    costGrid->addWidget(m_stdRate, 0, 1);
    costGrid->addWidget(m_perUseLabel, 0, 2);
    costGrid->addWidget(m_perUse, 0, 3);
    costGrid->addWidget(m_ovtRateLabel, 1, 0);
    costGrid->addWidget(m_ovtRate, 1, 1);
    costGrid->addWidget(m_accrueLabel, 1, 2);
    costGrid->addWidget(m_accrueAt, 1, 3);
    grid->addWidget(costs, 0, 0, 3, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 3, 1);
    m_baseCalendar = resourceFormNamed(new CComboBoxEditor(this), "cbBaseCalendar");
    m_calendarLabel = resourceFormLabel(resourceFormTr("Base Calendar:"), "lbBaseCalendar", m_baseCalendar, this);
    m_group = resourceFormNamed(new CLineEditEditor(this), "edGroup");
    m_groupLabel = resourceFormLabel(resourceFormTr("Group:"), "lbGroup", m_group, this);
    m_code = resourceFormNamed(new CLineEditEditor(this), "edCode");
    m_codeLabel = resourceFormLabel(resourceFormTr("Code:"), "lbCode", m_code, this);
    grid->addWidget(m_calendarLabel, 0, 2);
    grid->addWidget(m_baseCalendar, 0, 3);
    grid->addWidget(m_groupLabel, 1, 2);
    grid->addWidget(m_group, 1, 3);
    grid->addWidget(m_codeLabel, 2, 2);
    grid->addWidget(m_code, 2, 3);

    // The keyboard order is chained by hand because it differs from the order of creation: after
    // the units it goes to calendar, group and code, then back to the cost fields, and ends at the
    // two buttons.
    for (auto [from, to] : std::initializer_list<std::pair<QWidget *, QWidget *>>{
             {m_name, m_initials}, {m_initials, m_maxUnits}, {m_maxUnits, m_baseCalendar}, {m_baseCalendar, m_group},
             {m_group, m_code}, {m_code, m_stdRate}, {m_stdRate, m_ovtRate}, {m_ovtRate, m_perUse},
             {m_perUse, m_accrueAt}, {m_accrueAt, m_previous}, {m_previous, m_next}})
        setTabOrder(from, to);

    // The item data 1 to 3 are the integer values of EAccrueAtType: loadObject finds the entry by
    // them and applyObject casts them back, so the numbers must stay in step with that enum.
    m_accrueAt->clear();
    m_accrueAt->addItem(QCoreApplication::translate("", "Start"), 1);
    m_accrueAt->addItem(QCoreApplication::translate("", "End"), 2);
    m_accrueAt->addItem(QCoreApplication::translate("", "Prorated"), 3);
    // Adding the first item to an empty combo box selects it; this takes the selection away again,
    // so that no accrual looks chosen before a resource is loaded.
    m_accrueAt->setCurrentIndex(-1);
}

// The function-local static is created on the first call and lives on, so the returned reference
// stays valid.
const QUuid &CResourceForm::getViewClassId() {
    static const QUuid id = ViewId::ResourceForm;
    return id;
}

const QString &CResourceForm::settingsKey() {
    static const QString key = QStringLiteral("ResourceForm");
    return key;
}

QLineEdit *CResourceForm::nameEdit() { return m_name; }

// The stretch factor of 1 gives the grid the height that is left, while the rows of fields above
// it keep theirs.
std::shared_ptr<CBaseResourceFormsViewTasks> CResourceForm::createGridView() {
    auto grid = std::make_shared<CResourceFormView>(this);
    m_vertical->addWidget(grid.get(), 1);
    return grid;
}

// The base class goes first, and document() is tested only after it. Hourly labels are a starting
// value; loadObject replaces them with the period of the loaded resource.
void CResourceForm::initView(IMainFrame *frame, IDocument *doc) {
    CBaseResourceForm::initView(frame, doc);
    if (!document())
        return;
    setRateLabels(CResourceRate::PerHour);
    fillBaseCalendars();
}

// Called again for each loaded resource, because the period in the label belongs to that
// resource's current rate. Both labels use the same period.
void CResourceForm::setRateLabels(int period) {
    if (!document())
        return;
    const QString unit = GetCurrencySymbol(document()->GetConfig()) + RateUnitText(period);
    m_stdRateLabel->setText(baseResourceFormTr("Std Rate (%1):").arg(unit));
    m_ovtRateLabel->setText(baseResourceFormTr("Ovt Rate (%1):").arg(unit));
}

// Rebuilds the list of base calendars and keeps the selection by identifier, not by position,
// since calendars may have been added or removed in between.
void CResourceForm::fillBaseCalendars() {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    // clear and addItem change the current index and would otherwise report a user edit for each
    // step of the refill.
    disconnect(m_baseCalendar, &QComboBox::currentIndexChanged, this, &CBaseFormView::onUiStateIsChanged);
    // Identifier 0 stands for no selection, here and in the comparison at the end.
    const int remembered = m_baseCalendar->currentIndex() >= 0 ? m_baseCalendar->currentData().toInt() : 0;
    m_baseCalendar->clear();
    const auto [begin, end] = project->GetCalendars();
    for (auto it = begin; it != end; ++it) {
        ICalendar *calendar = *it;
        // Calendars that belong to a resource are not base calendars and are not offered.
        if (!calendar || !calendar->isBaseCalendar())
            continue;
        QString name = calendar->GetName();
        // A base calendar without a name is shown under the name of a resource that uses it; if
        // several do, the last one in the list wins. If none does, the entry stays blank.
        if (name.isEmpty())
            for (IResource *resource : project->GetResourcesList())
                if (resource && resource->GetCalendarID() == calendar->getID())
                    name = resource->GetName();
        m_baseCalendar->addItem(name, calendar->getID().value());
    }
    // findData returns -1 when the remembered calendar is gone, which leaves the combo box without
    // a selection.
    m_baseCalendar->setCurrentIndex(remembered ? m_baseCalendar->findData(remembered) : -1);
    // The unique connection keeps a later changeSignals(true) from adding a second one, which
    // would report each change twice.
    connect(m_baseCalendar, &QComboBox::currentIndexChanged, this, &CBaseFormView::onUiStateIsChanged,
            Qt::UniqueConnection);
    // The signal was off during the refill, so a lost selection has to be reported by hand. If
    // calendar 7 was chosen and has been deleted, remembered is 7 and now is 0, and the form
    // reports a change. The queued call runs from the event loop, after the current table update
    // has returned.
    const int now = m_baseCalendar->currentIndex() >= 0 ? m_baseCalendar->currentData().toInt() : 0;
    if (now != remembered)
        QMetaObject::invokeMethod(this, &CBaseFormView::onUiStateIsChanged, Qt::QueuedConnection);
}

// Changes to calendar days and exceptions also lead to a refill, not just changes to the calendar
// table itself.
void CResourceForm::onTablesChanged(const ChangedTablesMap &changes) {
    if (changes.contains(QStringLiteral("Calendars")) || changes.contains(QStringLiteral("Day_Calendars")) ||
        changes.contains(QStringLiteral("Calendar_Exceptions")))
        fillBaseCalendars();
}

void CResourceForm::loadObject(int number) {
    CBaseResourceForm::loadObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    IResource *resource = project->GetResourceByNumber(number);
    // A number without a resource, such as an empty row, shows an empty form, so that no values of
    // the previous resource remain.
    if (!resource) {
        for (QLineEdit *field : std::initializer_list<QLineEdit *>{m_name, m_stdRate, m_ovtRate, m_perUse, m_code,
                                                                    m_group, m_initials})
            field->clear();
        m_maxUnits->setValue(0);
        m_accrueAt->setCurrentIndex(-1);
        m_baseCalendar->setCurrentIndex(-1);
        return;
    }
    // Each type other than Material is treated as work here, so it gets an overtime rate, maximum
    // units and a base calendar.
    const bool work = resource->GetType() != EResourceType::Material;
    m_name->setText(resource->GetName());
    // The label's period and the rates below must describe the same rate, so the labels are set
    // anew for each resource.
    setRateLabels(resourceRatePeriodNow(*resource));
    m_stdRate->setText(QString::number(resource->GetStandardRate(), 'g', 6));
    m_ovtRate->setText(work ? QString::number(resource->GetOvertimeRate(), 'g', 6) : QString());
    m_perUse->setText(QString::number(resource->GetCostPerUse(), 'g', 6));
    m_code->setText(resource->GetCode());
    m_group->setText(resource->GetGroup());
    m_initials->setText(resource->GetInitials());
    if (work)
        m_maxUnits->setValue(QString::number(resource->GetMaxUnits(), 'g', 6) + resourceFormTr("%"));
    m_accrueAt->setCurrentIndex(m_accrueAt->findData(int(resource->GetAccrueAt())));
    // The combo box shows the base of the resource's own calendar, not that calendar itself. If
    // the resource has calendar 12, based on calendar 3, the entry with data 3 is selected.
    // Without an own calendar, or for a material, nothing is selected.
    int calendar = -1;
    if (work)
        if (ICalendar *own = project->GetCalendar(resource->GetCalendarID()))
            calendar = m_baseCalendar->findData(own->baseCalendarID().value());
    m_baseCalendar->setCurrentIndex(calendar);
}

void CResourceForm::applyObject(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    // updateEditability disables the name field only when the form is locked, so its state serves
    // here as the test for a locked form.
    if (!project || !m_name->isEnabled())
        return;
    // Everything typed is read before anything is written.
    double maxUnits = 0;
    // A disabled field is not parsed, so what it still shows for a material cannot cause an error.
    if (m_maxUnits->isEnabled()) {
        QVariant value;
        if (!CSpinBoxEditorData::parseNumber(m_maxUnits->text().trimmed(), value) || value.toDouble() < 0)
            throw std::logic_error((resourceFormTr("You have entered invalid ") + resourceFormTr("Max units")).toStdString());
        // Maximum units are stored as a whole number, with halves rounded up: 62.5 becomes 63 and
        // 62.4 becomes 62.
        maxUnits = std::round(value.toDouble());
    }
    const double overtime = m_ovtRate->isEnabled() ? readAmount(m_ovtRate->text(), resourceFormTr("Ovt rate")) : 0;
    const double standard = readAmount(m_stdRate->text(), resourceFormTr("Std Rate"));
    const double perUse = readAmount(m_perUse->text(), resourceFormTr("Per use"));

    // Asked for only after all the input has been parsed, so invalid text throws before the base
    // class is involved. A null result ends the call without a change.
    IResource *resource = resourceForApply(number);
    if (!resource)
        return;
    resource->SetName(m_name->text());
    if (m_maxUnits->isEnabled())
        resource->SetMaxUnits(maxUnits);
    if (m_ovtRate->isEnabled())
        resource->SetOvertimeRate(overtime);
    resource->SetStandardRate(standard);
    resource->SetCostPerUse(perUse);
    resource->SetCode(m_code->text());
    resource->SetGroup(m_group->text());
    resource->SetInitials(m_initials->text());
    IConfig *config = document()->GetConfig();
    // Three steps decide the accrual: the user's choice, else the configured default, else 3, the
    // "Prorated" entry. A configured value outside 1 to 3 is not written, and the resource keeps
    // its accrual.
    const int accrual = m_accrueAt->currentIndex() >= 0
                            ? m_accrueAt->currentData().toInt()
                            : (config ? config->GetProperty(QStringLiteral("@fixed_costs_accrual"), 3).toInt() : 3);
    if (accrual >= 1 && accrual <= 3)
        resource->SetAccrueAt(EAccrueAtType(accrual));
    // The chosen base is set on the resource's own calendar; the resource goes on using that
    // calendar. Nothing is written when the base is already the chosen one or the resource has no
    // calendar.
    if (m_baseCalendar->isEnabled() && m_baseCalendar->currentIndex() >= 0) {
        const DBOID chosen(m_baseCalendar->currentData().toInt());
        if (ICalendar *own = resource->GetCalendar(); own && isValid(chosen) && own->baseCalendarID() != chosen)
            own->setBaseCalendarID(chosen);
    }
}

// Connects or disconnects all fields through one list, so that both directions cover the same
// widgets. A new input field has to be added here, or its edits go unreported.
void CResourceForm::changeSignals(bool on) {
    const auto change = [&](auto *sender, auto signal) {
        if (on)
            connect(sender, signal, this, &CBaseFormView::onUiStateIsChanged, Qt::UniqueConnection);
        else
            disconnect(sender, signal, this, &CBaseFormView::onUiStateIsChanged);
    };
    // textEdited is emitted only for typing, so the setText calls in loadObject do not count as
    // edits. The currentIndexChanged signal of the combo boxes is also emitted when code changes
    // the index.
    for (QLineEdit *field : std::initializer_list<QLineEdit *>{m_name, m_stdRate, m_ovtRate, m_perUse, m_group, m_code,
                                                                m_initials})
        change(field, &QLineEdit::textEdited);
    change(m_maxUnits, &CSpinBoxEditor::onTextChanged);
    change(m_accrueAt, &QComboBox::currentIndexChanged);
    change(m_baseCalendar, &QComboBox::currentIndexChanged);
}

void CResourceForm::connectChangeSignals() {
    CBaseResourceForm::connectChangeSignals();
    changeSignals(true);
}

// Mirrors connectChangeSignals: the base class handles its own connections, then the fields of
// this form follow.
void CResourceForm::disconnectChangeSignals() {
    CBaseResourceForm::disconnectChangeSignals();
    changeSignals(false);
}

// The enabled states set here also steer applyObject, so enabling a field means that its content
// will be read and written. The name field is set even when there is no project.
void CResourceForm::updateEditability(bool locked, int number) {
    m_nameLabel->setEnabled(!locked);
    m_name->setEnabled(!locked);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    IResource *resource = project->GetResourceByNumber(number);
    // A number without a resource counts as work, so all fields are open for a row that has no
    // resource yet.
    const bool work = !resource || resource->GetType() != EResourceType::Material;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_maxUnitsLabel, m_maxUnits, m_ovtRateLabel, m_ovtRate})
        widget->setEnabled(!locked && work);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_initialsLabel, m_initials, m_stdRateLabel, m_stdRate,
                                                             m_perUseLabel, m_perUse, m_accrueLabel, m_accrueAt,
                                                             m_groupLabel, m_group, m_codeLabel, m_code})
        widget->setEnabled(!locked);
    // An empty calendar list offers nothing to choose, so the combo box stays disabled even on an
    // unlocked form.
    const bool calendar = !locked && work && m_baseCalendar->count() > 0;
    m_calendarLabel->setEnabled(calendar);
    m_baseCalendar->setEnabled(calendar);
}
