#include "dialogs/objects/TaskDetailsForm.h"

#include "dialogs/objects/FormFieldRow.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "fields/ShownConstraint.h"
#include "fields/TaskFieldEditor.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString detailsFormTr(const char *text) { return QCoreApplication::translate("CTaskDetailsFormClass", text); }

QLabel *detailsLabel(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

template <class T> T *detailsNamed(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

const QDate EmptyConstraintDate(1752, 9, 14);

}  // namespace

CTaskDetailsForm::CTaskDetailsForm(QWidget *parent) : CBaseTaskFormWithExtUi(parent) {
    setObjectName(QStringLiteral("CTaskDetailsFormClass"));
    setWindowTitle(detailsFormTr("CTaskDetailsForm"));
    resize(779, 126);
    auto *vertical = detailsNamed(new QVBoxLayout(this), "verticalLayout");
    auto *grid = detailsNamed(new QGridLayout, "gridLayout_2");
    vertical->addLayout(grid);

    m_name = detailsNamed(new CKvtSpellCheckingLineEdit(this), "eName");
    m_nameLabel = detailsLabel(detailsFormTr("Name: "), "lbName", m_name, this);
    m_duration = detailsNamed(new CSpinBoxEditor(this), "sbDuration");
    m_duration->setMinimumWidth(64);
    m_durationLabel = detailsLabel(detailsFormTr("Duration:"), "lbDuration", m_duration, this);
    m_effortDriven = detailsNamed(new QCheckBox(detailsFormTr("Effort driven"), this), "cbEffortDriven");
    m_previous = detailsNamed(new QPushButton(detailsFormTr("Previous"), this), "pbPrevious");
    m_previous->setAutoRepeat(true);
    m_next = detailsNamed(new QPushButton(detailsFormTr("Next"), this), "pbNext");
    m_next->setAutoRepeat(true);
    m_start = detailsNamed(new CDateTimeEdit(this), "deStart");
    m_start->setCalendarPopup(true);
    m_startLabel = detailsLabel(detailsFormTr("Start:"), "lbStart", m_start, this);
    m_finish = detailsNamed(new CDateTimeEdit(this), "deFinish");
    m_finish->setCalendarPopup(true);
    m_finishLabel = detailsLabel(detailsFormTr("Finish:"), "lbFinish", m_finish, this);
    m_taskType = detailsNamed(new CComboBoxEditor(this), "cbTaskType");
    m_typeLabel = detailsLabel(detailsFormTr("Task type:"), "lbTaskType", m_taskType, this);
    m_priority = detailsNamed(new QSpinBox(this), "sbPriority");
    m_priority->setRange(1, 1000);
    m_priorityLabel = detailsLabel(detailsFormTr("Priority:"), "lbPriority", m_priority, this);
    m_complete = detailsNamed(new QSpinBox(this), "sbComplete");
    m_complete->setMaximum(100);
    m_completeLabel = detailsLabel(detailsFormTr("% Complete:"), "lbComplete", m_complete, this);
    m_constraint = detailsNamed(new QGroupBox(detailsFormTr("Constraint"), this), "gbConstraint");
    auto *constraintRow = detailsNamed(new QHBoxLayout(m_constraint), "horizontalLayout_3");
    m_constraintType = detailsNamed(new CComboBoxEditor(m_constraint), "cbConstraint");
    m_constraintTypeLabel = detailsLabel(detailsFormTr("Type:"), "lbConstrType", m_constraintType, m_constraint);
    m_constraintDate = detailsNamed(new CDateTimeEdit(m_constraint), "deDate");
    m_constraintDate->setCalendarPopup(true);
    m_constraintDateLabel = detailsLabel(detailsFormTr("Date:"), "lbConstrDate", m_constraintDate, m_constraint);
    constraintRow->addWidget(m_constraintTypeLabel);
    constraintRow->addWidget(m_constraintType);
    constraintRow->addWidget(m_constraintDateLabel);
    constraintRow->addWidget(m_constraintDate);

    // Each row lays out on its own; priority and percent complete stand beside the constraint, so
    // that every row fits a form of about 800 pixels with its labels and values whole.
    grid->addLayout(formFieldRow("nameRow",
                                 {m_nameLabel, m_name, m_durationLabel, m_duration, m_effortDriven, m_previous, m_next},
                                 m_name),
                    0, 0);
    grid->addLayout(formFieldRow("datesRow", {m_startLabel, m_start, m_finishLabel, m_finish, nullptr, m_typeLabel,
                                              m_taskType}),
                    1, 0);
    grid->addLayout(formFieldRow("constraintRow",
                                 {m_constraint, nullptr, m_priorityLabel, m_priority, m_completeLabel, m_complete}),
                    2, 0);

    for (auto [from, to] : std::initializer_list<std::pair<QWidget *, QWidget *>>{
             {m_name, m_start}, {m_start, m_finish}, {m_finish, m_duration}, {m_duration, m_complete},
             {m_complete, m_taskType}, {m_taskType, m_priority}, {m_priority, m_effortDriven},
             {m_effortDriven, m_constraintType}, {m_constraintType, m_constraintDate}, {m_constraintDate, m_previous},
             {m_previous, m_next}})
        setTabOrder(from, to);

    clearConstraintDate();
    IDataTablePtr items = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(items);
    static const char *const names[] = {"As Late As Possible",    "As Soon As Possible",  "Start No Earlier Than",
                                        "Start No Later Than",    "Finish No Earlier Than", "Finish No Later Than",
                                        "Must Start On",          "Must Finish On"};
    rows->resetSize(8, 1);
    for (int row = 0; row < 8; ++row)
        rows->setCellValue(row, 0, QCoreApplication::translate("CTaskDetailsForm", names[row]));
    m_constraintType->setEditorData(CComboBoxEditorData(false, QString(), items));
    m_constraintType->setCurrentIndex(-1);
}

const QUuid &CTaskDetailsForm::getViewClassId() {
    static const QUuid id = ViewId::TaskDetailsForm;
    return id;
}

const QString &CTaskDetailsForm::settingsKey() {
    static const QString key = QStringLiteral("TaskDetailsForm");
    return key;
}

QLineEdit *CTaskDetailsForm::nameEdit() { return m_name; }

void CTaskDetailsForm::addGrids(QWidget *splitter) {
    static_cast<QVBoxLayout *>(layout())->addWidget(splitter, 1);
}

void CTaskDetailsForm::OnConstranteTypeChanged(TaskConstraintType type) {
    m_constraintType->setCurrentIndex(int(type.value()) - 1);
}

void CTaskDetailsForm::clearConstraintDate() {
    // The date edit shows its special text "N/A" at its minimum, the empty constraint date.
    m_constraintDate->setDateTime(m_constraintDate->minimumDateTime());
}

void CTaskDetailsForm::loadObject(int number) {
    CBaseTaskFormWithExtUi::loadObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig())
        return;
    ITask *task = project->GetTaskByNumber(number);
    if (!task) {
        m_effortDriven->setChecked(false);
        m_complete->setValue(0);
        // A task made here is scheduled as soon as possible, as every new task.
        m_constraintType->setCurrentIndex(toStored(ETaskConstraintType::AsSoonAsPossible) - 1);
        clearConstraintDate();
        m_priority->setValue(0);
    } else {
        m_effortDriven->setChecked(task->IsEffortDriven() || m_taskType->currentIndex() == 2);
        m_complete->setValue(task->GetPercentComplete());
        m_constraintType->setCurrentIndex(toStored(shownConstraintType(*task)) - 1);
        // A task whose hierarchy has predecessors has no constraint date of its own to show.
        clearConstraintDate();
        // A finish constraint's date reads as the task's Finish does.
        if (!task->HasPredecessorsInHierarchy() && task->GetConstraintDate().isValid())
            m_constraintDate->setDateTime(
                shownConstraintDate(task->GetConstraintType(), task->GetConstraintDate(), task->GetCalendar()));
        m_priority->setValue(task->GetPriority());
    }
    m_loadedConstraint = m_constraintType->currentIndex();
    m_loadedConstraintDate = m_constraintDate->dateTime();
}

void CTaskDetailsForm::applyObject(int number) {
    CBaseTaskFormWithExtUi::applyObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig())
        return;
    ITask *task = project->GetTaskByNumber(number);
    if (!task)
        return;
    if (!task->IsSummary()) {
        // Only what the user changed is written: a task shown "As Soon As Possible" because its
        // constraint has no date keeps its stored constraint.
        bool changed = false;
        if (m_constraintType->currentIndex() >= 0 && m_constraintType->currentIndex() != m_loadedConstraint) {
            const auto type = fromStored<ETaskConstraintType>(m_constraintType->currentIndex() + 1);
            changed = type != task->GetConstraintType();
            task->SetConstraintType(type);
        }
        if (m_constraintDate->date() != EmptyConstraintDate && m_constraintDate->isEnabled() &&
            m_constraintDate->dateTime() != m_loadedConstraintDate) {
            const QDateTime date = m_constraintDate->editorData().toDateTime();
            changed = changed || date != task->GetConstraintDate();
            task->SetConstraintDate(date);
        }
        // A fresh schedule before the progress is written, when something it depends on changed.
        if (changed || m_complete->value() != task->GetPercentComplete())
            if (IScheduleEngine *engine = document()->GetScheduleEngine())
                engine->recalculate();
        task->SetPercentComplete(m_complete->value());
    }
    task->SetPriority(m_priority->value());
}

void CTaskDetailsForm::changeSignals(bool on) {
    const auto change = [&](auto *sender, auto signal) {
        if (on)
            connect(sender, signal, this, &CBaseFormView::onUiStateIsChanged, Qt::UniqueConnection);
        else
            disconnect(sender, signal, this, &CBaseFormView::onUiStateIsChanged);
    };
    change(m_name, &QLineEdit::textEdited);
    change(m_duration, &CSpinBoxEditor::onTextChanged);
    change(m_effortDriven, &QCheckBox::toggled);
    change(m_start, &QDateTimeEdit::dateTimeChanged);
    change(m_finish, &QDateTimeEdit::dateTimeChanged);
    change(m_taskType, &QComboBox::currentIndexChanged);
    change(m_complete, &QSpinBox::valueChanged);
    change(m_constraintType, &QComboBox::currentIndexChanged);
    change(m_constraintDate, &QDateTimeEdit::dateTimeChanged);
    change(m_priority, &QSpinBox::valueChanged);
    if (on) {
        if (fieldEditor())
            connect(fieldEditor(), &CTaskFieldEditor::ConstraintTypeIsChanged, this,
                    &CTaskDetailsForm::OnConstranteTypeChanged, Qt::UniqueConnection);
        connect(m_start, &QDateTimeEdit::dateTimeChanged, m_constraintDate, &QDateTimeEdit::setDateTime,
                Qt::UniqueConnection);
    } else {
        if (fieldEditor())
            disconnect(fieldEditor(), &CTaskFieldEditor::ConstraintTypeIsChanged, this,
                       &CTaskDetailsForm::OnConstranteTypeChanged);
        disconnect(m_start, &QDateTimeEdit::dateTimeChanged, m_constraintDate, &QDateTimeEdit::setDateTime);
    }
}

void CTaskDetailsForm::connectChangeSignals() {
    CBaseTaskFormWithExtUi::connectChangeSignals();
    changeSignals(true);
}

void CTaskDetailsForm::disconnectChangeSignals() {
    CBaseTaskFormWithExtUi::disconnectChangeSignals();
    changeSignals(false);
}

void CTaskDetailsForm::updateEditability(bool locked, int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    ITask *task = project ? project->GetTaskByNumber(number) : nullptr;
    const bool summary = task && task->IsSummary();
    for (QWidget *widget : std::initializer_list<QWidget *>{m_nameLabel, m_name, m_priorityLabel, m_priority})
        widget->setEnabled(!locked);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_durationLabel, m_duration, m_effortDriven, m_startLabel, m_start, m_finishLabel, m_finish,
             m_completeLabel, m_complete, m_constraint, m_constraintType, m_constraintDateLabel, m_typeLabel, m_taskType})
        widget->setEnabled(!locked && !summary);
    m_constraintDate->setEnabled(!locked && !summary && !(task && task->HasPredecessorsInHierarchy()));
    if (m_taskType->currentIndex() == 2)
        m_effortDriven->setEnabled(false);
}
