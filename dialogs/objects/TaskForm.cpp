/*
 * Builds the task details form and moves one task's effort-driven flag and percent complete
 * between model and widgets, leaving the remaining fields to the base class, which reaches the
 * widgets through the accessors. The constructor creates two rows of fields, and addGrids later
 * places the grids below them. loadObject and applyObject both run the base step first and then
 * look the task up by number, doing nothing more without a project or configuration. The change
 * signals can be connected or disconnected as one set, so that filling the widgets need not count
 * as an edit.
 */
#include "dialogs/objects/TaskForm.h"

#include "dialogs/objects/FormFieldRow.h"
#include "engine/IDocument.h"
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
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString taskFormClassTr(const char *text) { return QCoreApplication::translate("CTaskFormClass", text); }

QLabel *taskFormLabelFor(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// Hands back the concrete widget type, so creation, naming and assignment to a typed member fit in
// one expression.
template <class T> T *taskFormNamed(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

CTaskForm::CTaskForm(QWidget *parent) : CBaseTaskFormWithExtUi(parent) {
    setObjectName(QStringLiteral("CTaskFormClass"));
    setWindowTitle(taskFormClassTr("CTaskForm"));
    resize(789, 73);
    // Kept as a member because addGrids appends to this layout after construction; the field grid
    // added below stays its first item.
    m_vertical = taskFormNamed(new QVBoxLayout(this), "verticalLayout");
    m_vertical->setSpacing(6);
    m_vertical->setContentsMargins(11, 11, 11, 11);
    auto *grid = taskFormNamed(new QGridLayout, "gridLayout");
    grid->setSpacing(6);
    m_vertical->addLayout(grid);

    m_name = taskFormNamed(new CKvtSpellCheckingLineEdit(this), "eName");
    QLabel *nameLabel = taskFormLabelFor(taskFormClassTr("Name: "), "lbName", m_name, this);
    m_duration = taskFormNamed(new CSpinBoxEditor(this), "sbDuration");
    m_duration->setMinimumWidth(64);
    m_duration->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_durationLabel = taskFormLabelFor(taskFormClassTr("Duration:"), "lbDuration", m_duration, this);
    m_effortDriven = taskFormNamed(new QCheckBox(taskFormClassTr("Effort driven"), this), "cbEffortDriven");
    m_previous = taskFormNamed(new QPushButton(taskFormClassTr("Previous"), this), "pbPrevious");
    // Auto-repeat lets a held button keep stepping through the tasks without repeated clicks.
    m_previous->setAutoRepeat(true);
    m_next = taskFormNamed(new QPushButton(taskFormClassTr("Next"), this), "pbNext");
    m_next->setAutoRepeat(true);
    m_start = taskFormNamed(new CDateTimeEdit(this), "deStart");
    m_start->setCalendarPopup(true);
    m_startLabel = taskFormLabelFor(taskFormClassTr("Start:"), "lbStart", m_start, this);
    m_finish = taskFormNamed(new CDateTimeEdit(this), "deFinish");
    m_finish->setCalendarPopup(true);
    m_finishLabel = taskFormLabelFor(taskFormClassTr("Finish:"), "lbFinish", m_finish, this);
    m_taskType = taskFormNamed(new CComboBoxEditor(this), "cbTaskType");
    m_typeLabel = taskFormLabelFor(taskFormClassTr("Task type:"), "lbTaskType", m_taskType, this);
    m_complete = taskFormNamed(new QSpinBox(this), "sbComplete");
    // With the default minimum of 0 in QSpinBox, this limits the entry to 0 to 100.
    m_complete->setMaximum(100);
    m_completeLabel = taskFormLabelFor(taskFormClassTr("% Complete:"), "lbComplete", m_complete, this);

    // Each row lays out on its own: both rows fit a form of about 800 pixels with their labels
    // and values whole.
    grid->addLayout(formFieldRow("nameRow",
                                 {nameLabel, m_name, m_durationLabel, m_duration, m_effortDriven, m_previous, m_next},
                                 m_name),
                    0, 0);
    grid->addLayout(formFieldRow("datesRow", {m_startLabel, m_start, m_finishLabel, m_finish, nullptr, m_typeLabel,
                                              m_taskType, nullptr, m_completeLabel, m_complete}),
                    1, 0);

    // The focus order differs from the visual order: after the name come start and finish, and
    // only then duration. Each pair places its second widget right after its first, so the pairs
    // must form a chain in this sequence; a new field has to be linked in at both of its
    // neighbours.
    for (auto [from, to] : std::initializer_list<std::pair<QWidget *, QWidget *>>{
             {m_name, m_start}, {m_start, m_finish}, {m_finish, m_duration}, {m_duration, m_complete},
             {m_complete, m_effortDriven}, {m_effortDriven, m_taskType}, {m_taskType, m_previous}, {m_previous, m_next}})
        setTabOrder(from, to);
}

const QUuid &CTaskForm::getViewClassId() {
    static const QUuid id = ViewId::TaskForm;
    return id;
}

const QString &CTaskForm::settingsKey() {
    static const QString key = QStringLiteral("TaskForm");
    return key;
}

QLineEdit *CTaskForm::nameEdit() { return m_name; }

// Stretch 1 gives the grids the spare height when the form grows, while the field rows, added
// without stretch, keep theirs.
void CTaskForm::addGrids(QWidget *splitter) { m_vertical->addWidget(splitter, 1); }

// The task type combo is read after the base load, so the base call has to stay first. A number
// without a task clears the check box and sets the percentage to 0.
void CTaskForm::loadObject(int number) {
    CBaseTaskFormWithExtUi::loadObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig())
        return;
    ITask *task = project->GetTaskByNumber(number);
    // Index 2 of the type combo shows the box as checked whatever the task's own flag says. A task
    // with the flag off therefore still appears checked at index 2, and updateEditability greys
    // the box out for that same index.
    m_effortDriven->setChecked(task ? task->IsEffortDriven() || m_taskType->currentIndex() == 2 : false);
    m_complete->setValue(task ? task->GetPercentComplete() : 0);
}

// Adds percent complete to what the base class applies. Summary tasks are skipped here, in line
// with updateEditability, which disables that field for them.
void CTaskForm::applyObject(int number) {
    CBaseTaskFormWithExtUi::applyObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig())
        return;
    ITask *task = project->GetTaskByNumber(number);
    if (task && !task->IsSummary())
        task->SetPercentComplete(m_complete->value());
}

// The generic lambda takes senders and signals of different types but ties them to one slot.
// Qt::UniqueConnection keeps a second call with true from connecting twice, which would run the
// slot twice per change and leave the pairing with the disconnect call unclear. Every signal
// connected here must go through this lambda so that both directions cover the same list.
void CTaskForm::changeSignals(bool on) {
    const auto change = [&](auto *sender, auto signal) {
        if (on)
            connect(sender, signal, this, &CBaseFormView::onUiStateIsChanged, Qt::UniqueConnection);
        else
            disconnect(sender, signal, this, &CBaseFormView::onUiStateIsChanged);
    };
    // textEdited fires only for typing by the user, unlike toggled, valueChanged and
    // dateTimeChanged, which also fire when code sets a new value. Those are the reason for
    // disconnecting before the widgets are filled.
    change(m_name, &QLineEdit::textEdited);
    change(m_duration, &CSpinBoxEditor::onTextChanged);
    change(m_effortDriven, &QCheckBox::toggled);
    change(m_start, &QDateTimeEdit::dateTimeChanged);
    change(m_finish, &QDateTimeEdit::dateTimeChanged);
    change(m_taskType, &QComboBox::currentIndexChanged);
    change(m_complete, &QSpinBox::valueChanged);
}

void CTaskForm::connectChangeSignals() {
    CBaseTaskFormWithExtUi::connectChangeSignals();
    changeSignals(true);
}

void CTaskForm::disconnectChangeSignals() {
    CBaseTaskFormWithExtUi::disconnectChangeSignals();
    changeSignals(false);
}

// A missing project or task counts as not being a summary, so only the lock then decides. The
// labels are switched along with their fields.
void CTaskForm::updateEditability(bool locked, int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    ITask *task = project ? project->GetTaskByNumber(number) : nullptr;
    const bool summary = task && task->IsSummary();
    m_name->setEnabled(!locked);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_durationLabel, m_duration, m_effortDriven, m_startLabel,
                                                             m_start, m_finishLabel, m_finish, m_completeLabel,
                                                             m_complete, m_typeLabel, m_taskType})
        widget->setEnabled(!locked && !summary);
    // Has to follow the loop, which would otherwise enable the check box again. At index 2
    // loadObject shows it as checked, and the user can't change it.
    if (m_taskType->currentIndex() == 2)
        m_effortDriven->setEnabled(false);
}
