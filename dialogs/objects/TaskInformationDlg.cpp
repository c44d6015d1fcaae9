/*
 * Shows one task in a modal form with tabs and writes the edited values back on OK. The
 * constructor builds the widgets; initDialog then opens an undo transaction, adds the task if its
 * number has none yet, loads the fields and connects the handlers. While the dialog is open, the
 * handlers keep duration, start, finish and constraint date in step and set "changed" flags.
 * accept checks the input, applyFields writes it under those flags, and the transaction is
 * committed; otherwise the destructor ends it. m_loading marks changes made by the dialog itself,
 * m_applying the time of the write.
 */
#include "dialogs/objects/TaskInformationDlg.h"

#include "commands/UndoStackTransaction.h"
#include "dialogs/objects/ConstraintDateRule.h"
#include "dialogs/objects/DateEditLoad.h"
#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskFormsModel.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/RecordedProgress.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ShownConstraint.h"
#include "fields/TaskFieldEditing.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "ui/ExceptionReport.h"
#include "ui/HyperlinkOpener.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/SignalsUnBlock.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>

#include <exception>
#include <optional>
#include <utility>

namespace {

const char *const TaskInfoButtonBoxStyle = "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }";
const char *const TaskInfoDateTimeFormat = "ddd dd.MM.yyyy hh:mm:ss";
constexpr int TaskInfoConstraintTypeField = 4098;
constexpr int TaskInfoConstraintDateField = 4099;
constexpr int TaskInfoAccrueAtField = 19;
// Compared with the stored number of the task type; for this type the "Effort driven" box is
// greyed, when loading as well as after a new choice.
constexpr int TaskInfoFixedWorkType = 5;

// Holder of the hook shared by all instances of the dialog, empty until setApplyProbe fills it.
// applyFields calls it after its last setter and inside the transaction's run, so an exception
// thrown by the hook takes the same way as a refusal by a setter.
CTaskInformationDlg::ApplyProbe &taskApplyProbe() {
    static CTaskInformationDlg::ApplyProbe probe;
    return probe;
}

// The two helpers differ in their translation context: this one for messages and texts set at run
// time, the next for the texts of the form. Qt looks a text up by its context, so moving a string
// from one helper to the other loses its translation.
QString taskInfoTr(const char *text) { return QCoreApplication::translate("CTaskInformationDlg", text); }
QString taskFormTr(const char *text) { return QCoreApplication::translate("CTaskInformationDlgClass", text); }

QLabel *taskFormLabel(const QString &text, const char *name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Gives the widget back under its own type, so that creating, naming and storing it in a typed
// member fit in one expression.
template <class T> T *taskNamed(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Gives null when there is no main frame, no MDI area in it or no active sub-window, so callers
// have to test the result.
QMdiSubWindow *taskInfoDocumentWindow() {
    QWidget *frame = mainFrameWidget();
    auto *area = frame ? frame->findChild<QMdiArea *>() : nullptr;
    return area ? area->activeSubWindow() : nullptr;
}

// A duration text as the dialog reads it: days by default, nothing negative.
CBaseDurationParser readTaskDuration(const QString &text) {
    return CBaseDurationParser(text, false, DurationType(EDurationType::Day));
}

}  // namespace

void CTaskInformationDlg::setApplyProbe(ApplyProbe probe) { taskApplyProbe() = std::move(probe); }

// The dialog keeps the task's number, not a pointer; each use looks the task up again through
// task(), because a reschedule or a grid edit may change the project while the dialog is open.
CTaskInformationDlg::CTaskInformationDlg(QWidget *parent, IDocument *document, int taskNumber)
    : CKvtModalDialog(parent), m_document(document), m_number(taskNumber) {
    // The modified mark has to be read before initDialog, which may add a task and thereby change
    // the document. Just a window that was already modified is remembered, so the destructor has
    // nothing to restore for the others.
    if (QMdiSubWindow *window = taskInfoDocumentWindow(); window && window->isWindowModified()) {
        m_windowWasModified = true;
        m_documentWindow = window;
    }
    buildForm();
    initDialog();
}

CTaskInformationDlg::~CTaskInformationDlg() {
    // The grids go first: their models must not read tasks that the rollback removes.
    delete m_predecessorsView;
    delete m_resourcesView;
    // This runs after Cancel and after OK alike: a transaction that accept has committed is still
    // held here and is ended too. The modified mark is restored after that, since taking changes
    // back may alter it; the mark is set here but not cleared.
    if (m_transaction)
        m_transaction->end();
    m_transaction.reset();
    if (m_windowWasModified && m_documentWindow)
        m_documentWindow->setWindowModified(true);
}

// Gives null without a document, without a project or when the number has no task. Callers must
// test it each time, also when an earlier call in the same dialog succeeded.
ITask *CTaskInformationDlg::task() const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    return project ? project->GetTaskByNumber(m_number) : nullptr;
}

// The task's own calendar comes first, then the project's. A null task therefore gives the project
// calendar, and the result can still be null, for which the callers skip their date calculation.
ICalendar *CTaskInformationDlg::calendarOf(ITask *shown) const {
    ICalendar *calendar = shown ? shown->GetCalendar() : nullptr;
    if (!calendar && m_document && m_document->GetProject())
        calendar = m_document->GetProject()->GetProjectCalendar();
    return calendar;
}

// --- the form ------------------------------------------------------------------------------------

void CTaskInformationDlg::buildForm() {
    // Creates widgets and layouts and reads nothing from the task, so the form is complete even
    // when initDialog stops early and leaves it read-only. Apart from the button box nothing is
    // connected here; the field handlers are connected once the fields are loaded.
    setObjectName(QStringLiteral("CTaskInformationDlgClass"));
    setWindowTitle(taskFormTr("Task Information"));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    resize(608, 333);
    setMinimumSize(450, 200);
    auto *grid = new QGridLayout(this);

    auto *top = new QHBoxLayout;
    QLabel *nameLabel = taskFormLabel(taskFormTr("Name:"), "taskNameLabel", this);
    m_taskNameEditor = taskNamed(new CLineEditEditor(this), "taskNameEditor");
    nameLabel->setBuddy(m_taskNameEditor);
    m_durationLabel = taskFormLabel(taskFormTr("Duration:"), "durationLabel", this);
    m_durationEditor = taskNamed(new CSpinBoxEditor(this), "durationEditor");
    m_durationEditor->setRange(0, 99999);
    m_durationLabel->setBuddy(m_durationEditor);
    m_estimated = taskNamed(new QCheckBox(taskFormTr("Estimated"), this), "estimated");
    top->addWidget(nameLabel);
    top->addWidget(m_taskNameEditor);
    top->addWidget(m_durationLabel);
    top->addWidget(m_durationEditor);
    top->addWidget(m_estimated);
    grid->addLayout(top, 0, 0);

    m_tabWidget = taskNamed(new QTabWidget(this), "tabWidget");
    // Pages are later selected by index (GeneralPage, AdvancedPage), so the order of the addTab
    // calls below counts: General 0, Predecessors 1, Resources 2, Advanced 3, Notes 4. A page
    // inserted between them shifts those that follow.
    grid->addWidget(m_tabWidget, 1, 0);
    auto *buttonBox = taskNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    buttonBox->setStyleSheet(QString::fromLatin1(TaskInfoButtonBoxStyle));
    // Kept so that setReadOnly can grey OK; Cancel is left usable there, as the way out of a
    // read-only dialog.
    m_okButton = buttonBox->button(QDialogButtonBox::Ok);
    grid->addWidget(buttonBox, 2, 0);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CTaskInformationDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CTaskInformationDlg::reject);

    // General
    auto *general = taskNamed(new QWidget, "generalTab");
    auto *generalGrid = taskNamed(new QGridLayout(general), "gridLayout");
    m_startDateLabel = taskFormLabel(taskFormTr("Start:"), "startDateLabel", general);
    m_startDateEditor = taskNamed(new CDateTimeEdit(general), "startDateEditor");
    m_finishDateLabel = taskFormLabel(taskFormTr("Finish:"), "finishDateLabel", general);
    m_finishDateEditor = taskNamed(new CDateTimeEdit(general), "finishDateEditor");
    m_finishDateEditor->setMinimumWidth(150);
    for (CDateTimeEdit *editor : {m_startDateEditor, m_finishDateEditor}) {
        editor->setCalendarPopup(true);
        editor->setDisplayFormat(QString::fromLatin1(TaskInfoDateTimeFormat));
    }
    m_startDateLabel->setBuddy(m_startDateEditor);
    m_finishDateLabel->setBuddy(m_finishDateEditor);
    m_completeLabel = taskFormLabel(taskFormTr("Percent complete:"), "completeLabel", general);
    m_percentEditor = taskNamed(new QSpinBox(general), "spinBox");
    // A QSpinBox ends at 99 by default, so without this a finished task would load as 99%. The
    // lower end stays at the default of 0.
    m_percentEditor->setMaximum(100);
    m_percentEditor->setSuffix(QStringLiteral("%"));
    m_completeLabel->setBuddy(m_percentEditor);
    QLabel *priorityLabel = taskFormLabel(taskFormTr("Priority:"), "priorityLabel", general);
    m_priorityEditor = taskNamed(new QSpinBox(general), "priorityEditor");
    // Raises the default upper end of 99; otherwise a priority of 500 would be cut to 99 on
    // loading, and OK, which writes the priority without a changed flag, would store the 99.
    m_priorityEditor->setMaximum(1000);
    priorityLabel->setBuddy(m_priorityEditor);
    m_rollUpToSummary = taskNamed(new QCheckBox(taskFormTr("Roll up Gantt bar to summary"), general), "rollUpToSummary");
    m_milestone = taskNamed(new QCheckBox(taskFormTr("Mark task as milestone"), general), "milestone");
    generalGrid->addWidget(m_startDateLabel, 0, 0);
    generalGrid->addWidget(m_startDateEditor, 0, 1);
    generalGrid->addWidget(m_finishDateLabel, 0, 2);
    generalGrid->addWidget(m_finishDateEditor, 0, 3);
    generalGrid->addWidget(m_completeLabel, 1, 0);
    generalGrid->addWidget(m_percentEditor, 1, 1);
    generalGrid->addWidget(priorityLabel, 1, 2);
    generalGrid->addWidget(m_priorityEditor, 1, 3);
    generalGrid->addWidget(m_rollUpToSummary, 2, 0, 1, 4);
    generalGrid->addWidget(m_milestone, 3, 0, 1, 4);
    generalGrid->setRowStretch(4, 1);
    m_tabWidget->addTab(general, taskFormTr("General"));

    // Both grid pages stay empty here, as their models need a task; createGrid fills them from
    // initDialog. Disabling the page in setReadOnly also disables the grid inside it.
    m_predecessorsTab = taskNamed(new QWidget, "predecessorsTab");
    m_tabWidget->addTab(m_predecessorsTab, taskFormTr("Predecessors"));
    m_resourcesTab = taskNamed(new QWidget, "resourcesTab");
    m_tabWidget->addTab(m_resourcesTab, taskFormTr("Resources"));

    // Advanced
    auto *advanced = taskNamed(new QWidget, "advancedTab");
    auto *advancedGrid = taskNamed(new QGridLayout(advanced), "gridLayout_3");
    m_constraintTypeLabel = taskFormLabel(taskFormTr("Constraint type:"), "lbConstrType", advanced);
    m_constraintEditor = taskNamed(new CComboBoxEditor(advanced), "cbConstraint");
    m_constraintTypeLabel->setBuddy(m_constraintEditor);
    m_constraintDateLabel = taskFormLabel(taskFormTr("Constraint da&te:"), "lbConstrDate", advanced);
    m_constraintDateEditor = taskNamed(new CDateTimeEdit(advanced), "deConstrDate");
    m_constraintDateEditor->setCalendarPopup(true);
    m_constraintDateLabel->setBuddy(m_constraintDateEditor);
    auto *line = taskNamed(new QFrame(advanced), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_taskTypeLabel = taskFormLabel(taskFormTr("Task type:"), "lbTaskType", advanced);
    m_taskTypeEditor = taskNamed(new CComboBoxEditor(advanced), "cbTaskType");
    m_taskTypeLabel->setBuddy(m_taskTypeEditor);
    m_effortDriven = taskNamed(new QCheckBox(taskFormTr("Effort driven"), advanced), "chxEffortDriven");
    QLabel *calendarLabel = taskFormLabel(taskFormTr("C&alendar:"), "lbTaskCalendar", advanced);
    m_calendarEditor = taskNamed(new CComboBoxEditor(advanced), "cbTaskCalendar");
    calendarLabel->setBuddy(m_calendarEditor);
    m_ignoreResourceCalendar =
        taskNamed(new QCheckBox(taskFormTr("Scheduling &ignores resource calendars"), advanced), "chxIgnoreResCalendar");
    QLabel *accrueLabel = taskFormLabel(taskFormTr("Accr&ue at:"), "lbTaskCalendar_2", advanced);
    m_accrueAtEditor = taskNamed(new CComboBoxEditor(advanced), "cbAccrueAt");
    accrueLabel->setBuddy(m_accrueAtEditor);
    auto *line2 = taskNamed(new QFrame(advanced), "line_2");
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    QLabel *hyperlinkLabel = taskFormLabel(taskFormTr("&Hyperlink:"), "lbHyperLink", advanced);
    m_hyperlinkEditor = taskNamed(new CKvtSpellCheckingLineEdit(advanced), "edHyperLink");
    QLabel *addressLabel = taskFormLabel(taskFormTr("A&ddress:"), "lbHyperLinkAddr", advanced);
    m_addressEditor = taskNamed(new QLineEdit(advanced), "edHyperLinkAddr");
    QLabel *subAddressLabel = taskFormLabel(taskFormTr("Su&bAddress:"), "lbHyperLinkSubAddr", advanced);
    m_subAddressEditor = taskNamed(new QLineEdit(advanced), "edHyperLinkSubAddr");
    hyperlinkLabel->setBuddy(m_hyperlinkEditor);
    addressLabel->setBuddy(m_addressEditor);
    subAddressLabel->setBuddy(m_subAddressEditor);
    auto visitButton = [&](const char *name) {
        auto *button = taskNamed(new QToolButton(advanced), name);
        button->setText(QStringLiteral("..."));
        button->setIcon(QIcon(QStringLiteral(":/GUI/Icons/hyperlink.png")));
        return button;
    };
    m_visitHyperlink = visitButton("btnVisitHyperlink");
    m_visitAddress = visitButton("btnVisitAddress");
    m_visitSubAddress = visitButton("btnVisitSubAddress");
    advancedGrid->addWidget(m_constraintTypeLabel, 0, 0);
    advancedGrid->addWidget(m_constraintEditor, 0, 1);
    advancedGrid->addWidget(m_constraintDateLabel, 0, 2);
    advancedGrid->addWidget(m_constraintDateEditor, 0, 3);
    advancedGrid->addWidget(line, 1, 0, 1, 4);
    advancedGrid->addWidget(m_taskTypeLabel, 2, 0);
    advancedGrid->addWidget(m_taskTypeEditor, 2, 1);
    advancedGrid->addWidget(m_effortDriven, 2, 2, 1, 2);
    advancedGrid->addWidget(calendarLabel, 3, 0);
    advancedGrid->addWidget(m_calendarEditor, 3, 1);
    advancedGrid->addWidget(m_ignoreResourceCalendar, 3, 2, 1, 2);
    advancedGrid->addWidget(accrueLabel, 4, 0);
    advancedGrid->addWidget(m_accrueAtEditor, 4, 1);
    advancedGrid->addWidget(line2, 6, 0, 1, 4);
    advancedGrid->addWidget(hyperlinkLabel, 8, 0);
    advancedGrid->addWidget(m_hyperlinkEditor, 8, 1, 1, 2);
    advancedGrid->addWidget(m_visitHyperlink, 8, 3);
    advancedGrid->addWidget(addressLabel, 9, 0);
    advancedGrid->addWidget(m_addressEditor, 9, 1, 1, 2);
    advancedGrid->addWidget(m_visitAddress, 9, 3);
    advancedGrid->addWidget(subAddressLabel, 10, 0);
    advancedGrid->addWidget(m_subAddressEditor, 10, 1, 1, 2);
    advancedGrid->addWidget(m_visitSubAddress, 10, 3);
    advancedGrid->setRowStretch(11, 1);
    m_tabWidget->addTab(advanced, taskFormTr("Advanced"));

    // Notes
    auto *notes = taskNamed(new QWidget, "notesTab");
    auto *notesGrid = taskNamed(new QGridLayout(notes), "gridLayout1");
    m_notesEditor = taskNamed(new CKvtSpellCheckingTextEdit(notes), "notesEditor");
    notesGrid->addWidget(m_notesEditor, 0, 0);
    m_tabWidget->addTab(notes, taskFormTr("Notes"));
}

// Builds view, model and layout for one page. The page is the view's parent and the view the
// model's, so deleting the view in the destructor takes the model with it, before the transaction
// ends.
CBaseTaskFormView *CTaskInformationDlg::createGrid(QWidget *page, bool predecessors, ITask *shown) {
    CBaseTaskFormView *view = predecessors ? static_cast<CBaseTaskFormView *>(new CBaseTaskFormsViewPredecessors(page))
                                           : new CBaseTaskFormsViewResources(page);
    view->setObjectName(predecessors ? QStringLiteral("predecessorsGrid") : QStringLiteral("resourcesGrid"));
    auto *model = new CBaseTaskFormsModel(view, m_document);
    model->setViewName(QStringLiteral("Empty"));
    model->initCustomColumns();
    view->setModel(model);
    // Mode and active table must name the same kind of row: the table decides what the cells show,
    // the mode what a row removal removes. With "Predecessors" shown and mode 0, a removal would
    // go for resources. Both are set before setTask, which resets the model and builds its rows.
    model->setMode(predecessors ? CBaseTaskFormsModel::PredecessorsMode : CBaseTaskFormsModel::ResourcesMode);
    model->setActiveTable(predecessors ? QStringLiteral("Predecessors") : QStringLiteral("Resources"));
    model->setTask(shown);
    QWidget *frame = mainFrameWidget();
    view->initView(frame ? qobject_cast<IMainFrame *>(frame) : nullptr, m_document);
    view->setHeaderMenuFlags(0);
    view->fitColumnsToTitles();
    if (predecessors) {
        auto *layout = new QHBoxLayout(page);
        layout->addWidget(view);
    } else {
        auto *layout = new QGridLayout(page);
        layout->addWidget(view, 0, 0);
    }
    return view;
}

// --- opening -------------------------------------------------------------------------------------

void CTaskInformationDlg::initDialog() {
    // Has three outcomes. An existing task opens an "Edit Task" transaction; a free number from 1
    // up gets a new task inside an "Add Task" transaction, so that Cancel can take the task away
    // again; anything else leaves an empty read-only form.
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/TaskInformation.PNG")));
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *shown = task();
    if (shown) {
        m_transaction = std::make_unique<CUndoStackTransaction>(m_document->GetUndoStack(), taskInfoTr("Edit Task"));
    } else {
        // With updates locked, without a project or with a number below 1 no task can be added.
        // The dialog stays open but disabled and has no transaction; accept returns at once
        // because m_readOnly is set.
        if (isUpdatesLocked() || !project || m_number < 1) {
            setReadOnly();
            return;
        }
        m_transaction = std::make_unique<CUndoStackTransaction>(m_document->GetUndoStack(), taskInfoTr("Add Task"));
        IScheduleEngine *engine = m_document->GetScheduleEngine();
        try {
            // The task is added inside the transaction, so the addition belongs to the same undo
            // macro as the edits that follow. An exception leaves shown null, which sends control
            // into the closing branch below.
            if (engine)
                m_transaction->run([&] { shown = engine->addTask(m_number); });
        } catch (const std::exception &error) {
            showWarningMessage(QString::fromUtf8(error.what()));
            shown = nullptr;
        } catch (...) {
            shown = nullptr;
        }
        if (!shown) {
            // Warns just for the lacking engine; the text of a standard exception has already been
            // shown in the handler above.
            if (!engine)
                showWarningMessage(taskInfoTr("Task doesn't exist."));
            setReadOnly();
            // This still runs inside the constructor, before the dialog is executed, so a direct
            // reject would have nothing to close and the dialog would open afterwards. Queued, the
            // call is delivered once the event loop runs and closes the dialog then.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        // The new task is read back from the schedule.
        engine->markProjectModified(true);
        shown = task();
        if (!shown) {
            setReadOnly();
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    // Stays set until the fields are loaded. Though the field signals are not connected yet, the
    // handlers called directly below test it: for a milestone, onSetMileStone would otherwise put
    // 0 into the duration and mark it as changed by the user.
    m_loading = true;
    m_taskNameEditor->setEditorData(shown->GetName());
    m_percentEditor->setValue(shown->GetPercentComplete());
    m_priorityEditor->setValue(shown->GetPriority());
    loadSchedule(shown);
    m_estimated->setChecked(shown->IsEstimated());
    m_milestone->setChecked(shown->IsMilestone());
    m_rollUpToSummary->setChecked(shown->IsRollup());
    const bool summary = shown->IsSummary();
    if (summary)
        m_rollUpToSummary->setText(taskInfoTr("Show rolled up Gantt bars"));

    m_resourcesView = createGrid(m_resourcesTab, false, shown);
    m_predecessorsView = createGrid(m_predecessorsTab, true, shown);

    CFieldDocumentAdapter fields(m_document);
    m_constraintEditor->setEditorData(
        taskFieldData(TaskInfoConstraintTypeField, shown, &fields, false, nullptr, nullptr, {}).value<CComboBoxEditorData>());
    m_constraintEditor->setEnabled(!summary);
    m_constraintTypeLabel->setEnabled(!summary);
    // The date can be edited just for a task that is no summary and has no predecessors in its
    // hierarchy. With predecessors the links determine the start, so the field is greyed and
    // showWhyTheDateIsGreyed puts the reason into its tooltip.
    const bool constraintDate = !summary && !shown->HasPredecessorsInHierarchy();
    m_constraintDateEditor->setEnabled(constraintDate);
    m_constraintDateLabel->setEnabled(constraintDate);
    m_constraintDateEditor->setEditorData(
        taskFieldData(TaskInfoConstraintDateField, shown, &fields, false, nullptr, nullptr, {}));
    // No constraint date: the date edit's minimum, which it shows as "N/A".
    if (!shown->GetConstraintDate().isValid())
        m_constraintDateEditor->setDateTime(m_constraintDateEditor->minimumDateTime());
    // The date showConstraintDateToBeStored starts from as long as the user has typed none in this
    // field. It must be set before that call, two lines on.
    m_loadedConstraintDate = shown->GetConstraintDate();
    showWhyTheDateIsGreyed();
    showConstraintDateToBeStored();

    m_taskTypeEditor->setEnabled(!summary);
    m_taskTypeLabel->setEnabled(!summary);
    m_taskTypeEditor->setEditorData(makeTaskTypeEditorData(shown->GetTaskType()).value<CComboBoxEditorData>());
    m_effortDriven->setChecked(shown->IsEffortDriven());
    m_effortDriven->setEnabled(!summary && toStored(shown->GetTaskType()) != TaskInfoFixedWorkType);

    m_accrueAtEditor->setEditorData(
        taskFieldData(TaskInfoAccrueAtField, shown, &fields, false, nullptr, nullptr, {}).value<CComboBoxEditorData>());
    // The baselines for OK: constraint type and accrual are written when the index then differs
    // from these. They must be read after setEditorData has filled the boxes; taken earlier, they
    // would describe empty boxes and make untouched fields look changed.
    m_loadedConstraint = m_constraintEditor->currentIndex();
    m_loadedAccrueAt = m_accrueAtEditor->currentIndex();

    m_hyperlinkEditor->setText(shown->GetHyperlink());
    m_addressEditor->setText(shown->GetHyperlinkAddress());
    m_subAddressEditor->setText(shown->GetHyperlinkSubAddress());
    m_visitHyperlink->setEnabled(!m_hyperlinkEditor->text().isEmpty());
    m_visitAddress->setEnabled(!m_addressEditor->text().isEmpty());
    m_visitSubAddress->setEnabled(!m_subAddressEditor->text().isEmpty());

    m_calendarEditor->setEditorData(makeCalendarEditorData(project, shown->GetCalendarID()).value<CComboBoxEditorData>());
    m_ignoreResourceCalendar->setChecked(shown->IsIgnoreResourceCalendar());
    // Called directly because the box is not connected yet. It sets the initial state of "ignores
    // resource calendars", which is offered just for a task with a calendar of its own.
    onCalendarTypeChanged();

    m_notesEditor->setPlainText(shown->GetNotes());
    // Called for its enabling and greying alone: m_loading is still set, so the loaded duration is
    // left as it is.
    onSetMileStone(m_milestone->isChecked() ? Qt::Checked : Qt::Unchecked);
    m_loading = false;

    // The connections come after loading so that filling the fields does not count as editing.
    // From here on a handler that changes another field sets m_loading itself for as long as
    // needed.
    connect(m_estimated, &QCheckBox::toggled, this,
            [this](bool on) { onEstimatedStateChanged(on ? Qt::Checked : Qt::Unchecked); });
    connect(m_durationEditor, &CSpinBoxEditor::onTextChanged, this, &CTaskInformationDlg::onDurationTextChanged);
    connect(m_startDateEditor, &QDateTimeEdit::dateTimeChanged, this, &CTaskInformationDlg::onStartDateChanged);
    connect(m_finishDateEditor, &QDateTimeEdit::dateTimeChanged, this, &CTaskInformationDlg::onFinishDateChanged);
    connect(m_constraintDateEditor, &QDateTimeEdit::dateTimeChanged, this,
            &CTaskInformationDlg::onConstraintDateChanged);
    connect(m_percentEditor, &QSpinBox::valueChanged, this, &CTaskInformationDlg::onPercentCompletedEdited);
    // Leaving the field or pressing Enter counts as an edit as well, so a percentage confirmed
    // without a change of value is also written by OK.
    connect(m_percentEditor, &QSpinBox::editingFinished, this, &CTaskInformationDlg::onPercentCompletedEdited);
    connect(m_milestone, &QCheckBox::toggled, this,
            [this](bool on) { onSetMileStone(on ? Qt::Checked : Qt::Unchecked); });
    connect(m_constraintEditor, &QComboBox::currentIndexChanged, this, &CTaskInformationDlg::showWhyTheDateIsGreyed);
    connect(m_constraintEditor, &QComboBox::currentIndexChanged, this, &CTaskInformationDlg::showConstraintDateToBeStored);
    connect(m_taskTypeEditor, &QComboBox::currentIndexChanged, this, &CTaskInformationDlg::onTaskTypeChanged);
    connect(m_calendarEditor, &QComboBox::currentIndexChanged, this, &CTaskInformationDlg::onCalendarTypeChanged);
    for (QLineEdit *field : {m_hyperlinkEditor, m_addressEditor, m_subAddressEditor})
        connect(field, &QLineEdit::textChanged, this, &CTaskInformationDlg::onHyperLinkFieldChanged);
    for (QToolButton *button : {m_visitHyperlink, m_visitAddress, m_visitSubAddress})
        connect(button, &QToolButton::clicked, this, &CTaskInformationDlg::onHyperLinkVisitedClicked);
    // The engine is reached through an interface that is no QObject, hence the cast and the
    // connection by text. The compiler does not check the two signatures; a renamed signal, slot
    // or argument type shows up just as a failed connect at run time.
    if (QObject *engine = dynamic_cast<QObject *>(m_document->GetScheduleEngine()))
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this, SLOT(OnProjectModified(ChangedTablesMap)));

    // Must follow onSetMileStone above, which enables some of these widgets for a task that is no
    // milestone. When called again later, that method keeps a summary's duration and finish greyed
    // by itself.
    if (summary) {
        for (QWidget *widget : std::initializer_list<QWidget *>{m_durationEditor, m_startDateEditor, m_finishDateEditor,
                                                                 m_estimated, m_milestone})
            widget->setEnabled(false);
    }
    // Once work has been done, by either percentage, the start can no longer be edited here;
    // finish and duration are not affected by this rule.
    if (shown->GetPercentComplete() > 0 || shown->GetPercentWorkComplete() > 0)
        m_startDateEditor->setEnabled(false);
    // Has to come after the other enabling steps, or they would switch fields on again. Here a
    // transaction is already open; since accept refuses a read-only dialog, the destructor ends it
    // without a commit.
    if (isUpdatesLocked())
        setReadOnly();
    m_tabWidget->setCurrentIndex(GeneralPage);
}

// Called while the form is being loaded and again from OnProjectModified. It puts back the former
// value of m_loading instead of false, because the first caller goes on loading after it.
void CTaskInformationDlg::loadSchedule(ITask *shown) {
    const bool wasLoading = m_loading;
    m_loading = true;
    m_durationEditor->setValue(CBaseDurationParser(shown, false).toString());
    // Read back from the editor, not taken from the parser, so that durationEdited compares two
    // texts in the editor's own form; a difference in formatting alone would otherwise pass for an
    // edit.
    m_loadedDuration = m_durationEditor->text();
    const DBOID calendar = calendarOf(shown) ? calendarOf(shown)->getID() : INVALID_DBOID;
    loadDateEditor(m_startDateEditor, m_document, calendar, shown->GetStart());
    loadDateEditor(m_finishDateEditor, m_document, calendar, shown->GetFinish());
    m_loading = wasLoading;
}

void CTaskInformationDlg::setReadOnly() {
    // The flag does more than the greying: accept returns on it, OnProjectModified ignores the
    // engine, and the milestone, calendar and hyperlink handlers test it so that they do not
    // enable a field again.
    m_readOnly = true;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_okButton, m_durationEditor, m_taskNameEditor, m_percentEditor, m_priorityEditor, m_startDateEditor,
             m_finishDateEditor, m_estimated, m_milestone, m_rollUpToSummary, m_resourcesTab, m_predecessorsTab,
             m_constraintEditor, m_constraintTypeLabel, m_constraintDateEditor, m_constraintDateLabel, m_taskTypeEditor,
             m_taskTypeLabel, m_effortDriven, m_accrueAtEditor, m_hyperlinkEditor, m_addressEditor, m_subAddressEditor,
             m_visitHyperlink, m_visitAddress, m_visitSubAddress, m_calendarEditor, m_ignoreResourceCalendar,
             m_notesEditor})
        widget->setEnabled(false);
}

// --- live updates --------------------------------------------------------------------------------

bool CTaskInformationDlg::rejectWithoutTask() {
    // Guard for handlers that are about to use the task. True means the task is gone, the user has
    // been told and the dialog is closing, so the caller must return without touching it.
    if (task())
        return false;
    showWarningMessage(QStringLiteral("Task doesn't exist."));
    reject();
    return true;
}

void CTaskInformationDlg::onEstimatedStateChanged(int state) {
    if (m_loading)
        return;
    // The tick is part of the duration's text, so the text is parsed, given the new mark and
    // written back. m_loading stays off, so the change counts as a typed duration. The chain ends
    // there: the duration handler sets the box to the state it already has, which emits no further
    // signal. An unreadable text is left for the user to finish.
    CBaseDurationParser parser = readTaskDuration(m_durationEditor->text());
    if (!parser.isValid())
        return;
    parser.setEstimated(state == Qt::Checked);
    m_durationEditor->setValue(parser.toString());
}

void CTaskInformationDlg::onDurationTextChanged(const QString &text) {
    if (m_loading)
        return;
    if (rejectWithoutTask())
        return;
    const CBaseDurationParser parser = readTaskDuration(text);
    // Set while the other fields follow the duration; without it the new finish would run
    // onFinishDateChanged, which would work out a duration from it and overwrite the text being
    // typed.
    m_loading = true;
    if (parser.isValid()) {
        m_estimated->setChecked(parser.isEstimated());
        if (ICalendar *calendar = calendarOf(task()))
            m_finishDateEditor->setDateTime(
                calendar->addWorkTimeSpan(m_startDateEditor->dateTime(), parser.getValue(), false));
    } else {
        m_estimated->setChecked(false);
    }
    m_loading = false;
    // Set for unreadable text too. accept then finds an edited duration that does not parse and
    // refuses it, instead of closing with the entry ignored.
    m_durationChanged = true;
}

void CTaskInformationDlg::onStartDateChanged(const QDateTime &dateTime) {
    if (m_loading)
        return;
    if (rejectWithoutTask())
        return;
    ITask *shown = task();
    // Compared with the task, not with the last value shown: going a day forward and back again
    // clears the mark, and OK writes no start.
    if (dateTime == shown->GetStart()) {
        m_startChanged = false;
        return;
    }
    m_startChanged = true;
    // The finish is shown as OK would leave it. It is set under m_loading so that m_finishChanged
    // stays off; otherwise OK would also write a duration measured from the two date fields.
    const QDateTime finish = finishForStart(shown, dateTime);
    if (finish.isValid()) {
        m_loading = true;
        m_finishDateEditor->setDateTime(finish);
        m_loading = false;
    }
    showConstraintDateToBeStored();
}

QDateTime CTaskInformationDlg::constraintDateShown() const {
    // Read as a cell reads its editor: a date still being typed is taken, a box emptied by the keys
    // (or "NA" typed) holds none.
    const QDateTime shown = m_constraintDateEditor->editorData().toDateTime();
    // The editor's minimum stands for "no date", as initDialog and showConstraintDateToBeStored
    // put it there. It is turned into an invalid QDateTime here so that callers have one test for
    // a lacking date.
    return !shown.isValid() || shown == m_constraintDateEditor->minimumDateTime() ? QDateTime() : shown;
}

void CTaskInformationDlg::showConstraintDateToBeStored() {
    if (m_constraintDateChanged)
        return;  // the date typed there is the one stored
    // Shows the date OK would leave in the task. It begins with the task's own date, replaces it
    // by one derived from a typed start where that applies, and finally converts it for the chosen
    // constraint type.
    QDateTime date = m_loadedConstraintDate;
    ITask *shown = task();
    ICalendar *calendar = shown ? calendarOf(shown) : nullptr;
    if (m_startChanged && calendar && !shown->IsSummary() && !shown->HasPredecessorsInHierarchy()) {
        // OK stores a typed start as the task's constraint date, at the first working minute from
        // it (a task with predecessors keeps the start its links give it).
        const QDateTime typed = m_startDateEditor->dateTime();
        // Rebuilding the time from hour and minute drops the seconds: 08:00:30 becomes 08:00:00. A
        // start outside working time moves forward, so on a Monday-to-Friday calendar Saturday
        // 10:00 becomes the first working minute of Monday.
        date = calendar->nearestFutureWorktime(
            QDateTime(typed.date(), QTime(typed.time().hour(), typed.time().minute()), typed.timeSpec()));
    }
    // The date of a finish constraint reads as the task's Finish does; OK keeps the date stored
    // (the same moment of work) unless another is typed.
    bool ok = false;
    // The second column of the chosen entry holds the stored number of the type. If it is not a
    // number, ok stays false and the date is shown without conversion.
    const int key = m_constraintEditor->editorData().currentValue(1).toInt(&ok);
    if (ok && shown && !shown->IsSummary()) {
        const ETaskConstraintType type = fromStored<ETaskConstraintType>(key);
        date = shownConstraintDate(type, date, calendar);
        // Without a date the pop-up proposes the task's own start (its finish for a finish type).
        m_constraintDateEditor->setNoDateProposal(isFinishConstraint(type) ? shown->GetFinish() : shown->GetStart());
    }
    // Marks the change as the dialog's own; otherwise onConstraintDateChanged would take it for a
    // typed date, this method would stop updating the field, and OK would store the shown date.
    // The former value is restored because the method is also called during loading.
    const bool loading = std::exchange(m_loading, true);
    m_constraintDateEditor->setDateTime(date.isValid() ? date : m_constraintDateEditor->minimumDateTime());
    m_loading = loading;
}

// Gives the reason why OK must not store the constraint, or an empty text if it may. If neither
// type nor date was touched, nothing is checked, so a constraint the task already had does not
// block changes to other fields.
QString CTaskInformationDlg::constraintRefusal() const {
    ITask *shown = task();
    if (!shown || shown->IsSummary() ||
        (m_constraintEditor->currentIndex() == m_loadedConstraint && !m_constraintDateChanged))
        return {};
    // A task with predecessors (some may have been typed on the Predecessors page meanwhile)
    // keeps the constraint date it has: none typed is stored for it.
    const bool linked = shown->HasPredecessorsInHierarchy();
    // Typing the date the task already has is accepted, since storing it changes nothing; a
    // different one is refused for a task with predecessors.
    if (linked && m_constraintDateChanged && constraintDateShown() != shown->GetConstraintDate())
        return linkedConstraintDateReason();
    const CComboBoxEditorData chosen = m_constraintEditor->editorData();
    bool ok = false;
    const int key = chosen.currentValue(1).toInt(&ok);
    // The date that will be there after OK: with predecessors the task's own, otherwise the one in
    // the field. If a type that holds a date is chosen while the field is at its minimum, this is
    // invalid and the refusal below is returned; a type without a date passes.
    const QDateTime stored = linked ? shown->GetConstraintDate() : constraintDateShown();
    if (!ok || !constraintHoldsDate(fromStored<ETaskConstraintType>(key)) || stored.isValid())
        return {};
    return constraintWithoutDateRefusal(m_constraintEditor->currentText(), !linked);
}

void CTaskInformationDlg::showWhyTheDateIsGreyed() {
    ITask *shown = task();
    if (!shown || shown->IsSummary() || !shown->HasPredecessorsInHierarchy())
        return;
    // Greyed for a task with predecessors: the field says why, and what the date it keeps does.
    bool ok = false;
    // Uses the type chosen in the box, not the one stored, so the tooltip changes with the
    // selection before OK. The "held" wording needs both a type that holds against links and a
    // date in the task.
    const int key = m_constraintEditor->editorData().currentValue(1).toInt(&ok);
    const bool held = ok && constraintHoldsAgainstLinks(fromStored<ETaskConstraintType>(key)) &&
                      shown->GetConstraintDate().isValid();
    const QString why = held ? linkedHeldDateReason(m_constraintEditor->currentText()) : linkedConstraintDateReason();
    m_constraintDateEditor->setToolTip(why);
    m_constraintDateLabel->setToolTip(why);
}

// Works out the finish for a typed start from the first source that applies: the task's finish if
// it has predecessors, a typed duration, the assignments, then the task's own length. An invalid
// result means there is no calendar, and the caller leaves the finish field alone.
QDateTime CTaskInformationDlg::finishForStart(ITask *shown, const QDateTime &typed) const {
    ICalendar *calendar = calendarOf(shown);
    if (!calendar)
        return {};
    // A start that follows predecessors is not changed by OK: the task keeps its finish.
    if (shown->HasPredecessorsInHierarchy())
        return shown->GetFinish();
    // A duration typed first is the task's working time from the new start.
    if (durationEdited()) {
        const CBaseDurationParser typedDuration = readTaskDuration(m_durationEditor->text());
        // An unreadable duration falls through, so the finish still follows the start while the
        // text is incomplete.
        if (typedDuration.isValid())
            return calendar->addWorkTimeSpan(typed, typedDuration.getValue(), false);
    }
    // OK moves the task to the first working minute from the start: each assignment keeps its
    // working time from the task's start and its span (gaps in its work included), on the calendar
    // it is worked on, and the task ends with the last of them.
    const QDateTime time(typed.date(), QTime(typed.time().hour(), typed.time().minute()), typed.timeSpec());
    const QDateTime start = calendar->nearestFutureWorktime(time);
    QDateTime finish;
    for (IAssignment *assignment : shown->GetAssignments()) {
        const ICalendar *worked = assignment ? assignment->GetCalendar() : nullptr;
        if (!worked || !assignment->GetStart().isValid() || !assignment->GetFinish().isValid())
            continue;
        // Example with 8-hour days, Monday to Friday: the task starts Monday 08:00, the assignment
        // runs Tuesday and Wednesday, so lead is 8 and span 16 hours. With a new start on Thursday
        // 08:00 the lead uses up Thursday. If it lands on that day's close, nearestFutureWorktime
        // moves it to Friday morning, and 16 hours from there end at Monday's close.
        const Duration lead = worked->workTimeBetween(shown->GetStart(), assignment->GetStart());
        const Duration span = worked->workTimeBetween(assignment->GetStart(), assignment->GetFinish());
        const QDateTime from = worked->addWorkTimeSpan(start, lead, false);
        const QDateTime end = worked->addWorkTimeSpan(worked->nearestFutureWorktime(from), span, false);
        if (!finish.isValid() || finish < end)
            finish = end;
    }
    // Invalid if no assignment had a calendar and both dates; the task's own working time from
    // start to finish, on its calendar, is then laid out from the new start.
    if (finish.isValid())
        return finish;
    return calendar->addWorkTimeSpan(start, calendar->workTimeBetween(shown->GetStart(), shown->GetFinish()), false);
}

void CTaskInformationDlg::onFinishDateChanged(const QDateTime &dateTime) {
    if (m_loading)
        return;
    if (rejectWithoutTask())
        return;
    ITask *shown = task();
    // A finish equal to the task's does not set the mark, so a date merely confirmed does not lead
    // to a new duration on OK.
    if (dateTime == shown->GetFinish())
        return;
    m_finishChanged = true;
    const QDateTime start = m_startDateEditor->dateTime();
    // A finish before the start is raised to the start. m_loading keeps this correction from
    // calling the handler again.
    if (dateTime < start) {
        m_loading = true;
        m_finishDateEditor->setDateTime(start);
        m_loading = false;
        return;
    }
    ICalendar *calendar = calendarOf(shown);
    if (!calendar)
        return;
    const Duration between = calendar->workTimeBetween(start, dateTime);
    const CBaseDurationParser typed = readTaskDuration(m_durationEditor->text());
    // The text is rewritten just when the working time really differs. Moving the finish from
    // Saturday to Sunday on a Monday-to-Friday calendar adds no work, so "5d" stays as typed; an
    // unreadable text is left alone too.
    if (typed.isValid() && typed.getValue() != between) {
        m_loading = true;
        m_durationEditor->setValue(CBaseDurationParser(between, DurationType(EDurationType::None), false).toString());
        m_loading = false;
        // Must come after m_loading is cleared: ticking the box runs onSetMileStone, which acts on
        // the duration just for a change that is not part of loading.
        if (between.value() == 0)
            m_milestone->setChecked(true);
    }
}

void CTaskInformationDlg::onConstraintDateChanged(const QDateTime &) {
    // Once set, the field belongs to the user: showConstraintDateToBeStored leaves it alone and
    // applyFields stores it, until OnProjectModified clears the mark.
    if (!m_loading)
        m_constraintDateChanged = true;
}

void CTaskInformationDlg::onPercentCompletedEdited() {
    if (!m_loading)
        m_percentEdited = true;
}

void CTaskInformationDlg::onSetMileStone(int state) {
    const bool milestone = state == Qt::Checked;
    if (milestone && !m_loading) {
        // m_loading is off here, so the duration handler can move the finish to the start. The
        // mark is set separately because a duration that already reads 0 gives no change of text.
        // Clearing the tick later does not bring the former duration back.
        m_durationEditor->setValue(0);
        m_durationChanged = true;
    }
    const bool summary = task() && task()->IsSummary();
    for (QWidget *widget : std::initializer_list<QWidget *>{m_durationEditor, m_durationLabel, m_completeLabel,
                                                             m_percentEditor, m_finishDateLabel, m_finishDateEditor}) {
        // Without this, clearing the milestone tick would enable the duration and finish of a
        // summary, which initDialog has greyed.
        const bool stayDisabled = summary && (widget == m_durationEditor || widget == m_finishDateEditor);
        widget->setEnabled(!milestone && !stayDisabled && !m_readOnly);
    }
}

void CTaskInformationDlg::onTaskTypeChanged() {
    ITask *shown = task();
    if (!shown || m_readOnly)
        return;
    const int chosen = m_taskTypeEditor->editorData().currentValue(1).toInt();
    m_effortDriven->setEnabled(!shown->IsSummary() && chosen != TaskInfoFixedWorkType);
}

void CTaskInformationDlg::onCalendarTypeChanged() {
    const CComboBoxEditorData data = m_calendarEditor->editorData();
    // An entry carrying the invalid ID counts as no calendar, just like an empty selection. The
    // option is then greyed and its tick removed.
    const bool chosen = data.currentIndex >= 0 && data.currentValue(1).toInt() != INVALID_DBOID.value();
    m_ignoreResourceCalendar->setEnabled(chosen && !m_readOnly);
    if (!chosen)
        m_ignoreResourceCalendar->setChecked(false);
}

void CTaskInformationDlg::onHyperLinkFieldChanged() {
    // Works just as a slot: sender() tells which of the three fields changed, and a direct call
    // gives null, finds no button and does nothing.
    auto *field = qobject_cast<QLineEdit *>(sender());
    QToolButton *button = field == m_hyperlinkEditor ? m_visitHyperlink
                          : field == m_addressEditor ? m_visitAddress
                          : field == m_subAddressEditor ? m_visitSubAddress
                                                        : nullptr;
    if (button && !m_readOnly)
        button->setEnabled(!field->text().isEmpty());
}

void CTaskInformationDlg::onHyperLinkVisitedClicked() {
    auto *button = qobject_cast<QToolButton *>(sender());
    QLineEdit *field = button == m_visitHyperlink  ? m_hyperlinkEditor
                       : button == m_visitAddress  ? m_addressEditor
                       : button == m_visitSubAddress ? m_subAddressEditor
                                                     : nullptr;
    if (!field || field->text().isEmpty())
        return;
    // Tells a refusal by the user from a target that could not be opened; just the latter goes on
    // to the fallback below.
    bool declined = false;
    if (openHyperlink(field->text(), {}, &declined) || declined)
        return;  // a declined file is not followed by the other field's target
    // Hyperlink and address stand in for each other; the sub-address has no substitute, so nothing
    // more is tried for it.
    QLineEdit *fallback = button == m_visitHyperlink ? m_addressEditor
                          : button == m_visitAddress ? m_hyperlinkEditor
                                                     : nullptr;
    if (fallback && !fallback->text().isEmpty())
        openHyperlink(fallback->text());
}

void CTaskInformationDlg::OnProjectModified(const ChangedTablesMap &) {
    // applyFields recalculates between its writes, and the engine may report that back here.
    // Reloading at that point would replace typed values not yet written and clear marks still to
    // be tested, such as m_finishChanged after the start has been written.
    if (m_applying || m_readOnly)
        return;
    ITask *shown = task();
    if (!shown) {
        reject();
        return;
    }
    // The engine's new schedule replaces typed but unsaved duration, start, finish and constraint
    // date, and their marks are cleared so that OK does not write stale values. Name, notes,
    // priority, percentage and the other fields keep what the user entered.
    loadSchedule(shown);
    m_startChanged = false;
    m_constraintDateChanged = false;
    m_finishChanged = false;
    m_durationChanged = false;
    // The constraint date field shows the task's date again, as OK would keep it.
    m_loadedConstraintDate = shown->GetConstraintDate();
    showConstraintDateToBeStored();
}

// --- OK ------------------------------------------------------------------------------------------

bool CTaskInformationDlg::durationEdited() const {
    // The comparison of texts is needed besides the mark: onFinishDateChanged rewrites the
    // duration under m_loading, so the mark stays off although the text is new.
    return m_durationChanged || m_durationEditor->text() != m_loadedDuration;
}

// Writes the form into the task; accept runs it inside the transaction when there is one. The
// order counts: duration first, then start, finish and percentage with a recalculation before
// each, then constraint, type and calendar, and the milestone mark last. An exception from a
// setter leaves the remaining fields unwritten and is handled in accept.
void CTaskInformationDlg::applyFields(ITask *shown) {
    IScheduleEngine *engine = m_document->GetScheduleEngine();
    const bool summary = shown->IsSummary();
    if (!summary && durationEdited())
        readTaskDuration(m_durationEditor->text()).applyTo(shown);
    shown->SetName(m_taskNameEditor->editorData().toString());
    shown->SetPriority(m_priorityEditor->value());
    shown->SetNotes(m_notesEditor->toPlainText());
    shown->SetRollup(m_rollUpToSummary->isChecked());
    shown->SetHyperlink(m_hyperlinkEditor->text());
    shown->SetHyperlinkAddress(m_addressEditor->text());
    shown->SetHyperlinkSubAddress(m_subAddressEditor->text());
    shown->SetEstimated(m_estimated->isChecked());
    if (m_startChanged) {
        // Schedules the duration written above before the start is set, so that SetStart works on
        // current dates.
        engine->recalculate();
        shown->SetStart(m_startDateEditor->dateTime());
    }
    // Comes after the typed duration and so has the last word. The two agree if the duration was
    // typed after the finish: typing "2d" moves the finish field, and measuring between the two
    // fields gives 2 days again.
    if (m_finishChanged && !summary) {
        engine->recalculate();
        if (ICalendar *calendar = calendarOf(shown))
            shown->SetDuration(calendar->workTimeBetween(m_startDateEditor->dateTime(), m_finishDateEditor->dateTime()),
                               true);
    }
    // Left out for a milestone, whose percentage field onSetMileStone has greyed. The
    // recalculation after it brings the schedule up to date before the constraint is written.
    if (m_percentEdited && !m_milestone->isChecked()) {
        engine->recalculate();
        shown->SetPercentComplete(m_percentEditor->value());
        engine->recalculate();
    }
    CFieldDocumentAdapter fields(m_document);
    if (!summary) {
        // The date and the type are written together, before the schedule is worked out again: a
        // pass between them would see a constraint without its date, or a date of another type.
        if (m_constraintDateChanged)
            shown->SetConstraintDate(constraintDateShown());
        // Written just if another entry was chosen and that entry has a key. accept has already
        // made sure, through constraintRefusal, that a changed type which needs a date has one.
        if (m_constraintEditor->currentIndex() != m_loadedConstraint)
            if (const std::optional<int> key = comboKeyOf(QVariant::fromValue(m_constraintEditor->editorData())))
                shown->SetConstraintType(fromStored<ETaskConstraintType>(*key));
        applyTaskTypeChoice(m_effortDriven->isChecked(), m_taskTypeEditor->editorData(), shown);
    }
    const CComboBoxEditorData calendar = m_calendarEditor->editorData();
    // Other working time for the task: the work done stays where it was, its dates written down first.
    const bool ignoreChanged = m_ignoreResourceCalendar->isEnabled() &&
                               m_ignoreResourceCalendar->isChecked() != shown->IsIgnoreResourceCalendar();
    const bool calendarChanged = calendar.currentIndex >= 0 && shown->GetCalendar() &&
                                 DBOID(calendar.currentValue(1).toInt()) != shown->GetCalendarID();
    // Both comparisons are made before any of these setters runs, since afterwards form and task
    // would agree. The dates have to be recorded before the first setter, while the schedule still
    // follows the old working time.
    if (ignoreChanged || calendarChanged)
        recordActualDates(m_document->GetProject());
    if (m_ignoreResourceCalendar->isEnabled())
        shown->SetIgnoreResourceCalendar(m_ignoreResourceCalendar->isChecked());
    if (calendar.currentIndex >= 0 && shown->GetCalendar())
        shown->SetCalendarID(DBOID(calendar.currentValue(1).toInt()));
    // Goes through the general field setter, under the same field number the box was loaded with,
    // and just if another entry was chosen.
    if (m_accrueAtEditor->currentIndex() != m_loadedAccrueAt)
        setTaskFieldValue(TaskInfoAccrueAtField, shown, &fields, QVariant::fromValue(m_accrueAtEditor->editorData()));
    shown->SetMilestone(m_milestone->isChecked());
    if (taskApplyProbe())
        taskApplyProbe()(shown);
}

void CTaskInformationDlg::accept() {
    if (m_readOnly)
        return;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    CSignalsUnBlock unblock(dynamic_cast<QObject *>(engine));
    ITask *shown = task();
    if (!shown || !engine) {
        showWarningMessage(QStringLiteral("Task doesn't exist."));
        reject();
        return;
    }
    // A grid cell edit still waiting for the event loop is written first.
    for (CBaseTaskFormView *grid : {m_predecessorsView, m_resourcesView})
        if (CBaseTaskFormsModel *model = grid ? grid->formsModel() : nullptr)
            runReportingExceptions([model] { model->flushDeferredEdits(); });
    // Looked up again because writing the pending grid edits may have changed the project, so the
    // earlier pointer may no longer be valid. The flush also has to come before the checks below:
    // constraintRefusal asks whether the task has predecessors, and one may just have been typed.
    shown = task();
    if (!shown) {
        showWarningMessage(QStringLiteral("Task doesn't exist."));
        reject();
        return;
    }
    // Everything typed is read before anything is written.
    if (!shown->IsSummary() && durationEdited() && !readTaskDuration(m_durationEditor->text()).isValid()) {
        // An untouched duration and that of a summary are not checked, as applyFields does not
        // write them. The dialog stays open with the text selected, ready to be typed over.
        showWarningMessage(taskInfoTr("You have entered invalid duration data"));
        m_durationEditor->selectAll();
        m_durationEditor->setFocus();
        return;
    }
    // A constraint that needs a date is not stored without one.
    if (const QString missing = constraintRefusal(); !missing.isEmpty()) {
        showWarningMessage(missing);
        // The page is switched first so that the field is visible when it gets the focus. For a
        // task with predecessors the date is greyed, so the focus goes to the constraint type
        // instead.
        m_tabWidget->setCurrentIndex(AdvancedPage);
        (m_constraintDateEditor->isEnabled() ? static_cast<QWidget *>(m_constraintDateEditor) : m_constraintEditor)
            ->setFocus();
        return;
    }
    QString refusal;
    m_applying = true;
    try {
        if (m_transaction)
            m_transaction->run([&] { applyFields(shown); });
        else
            applyFields(shown);
    } catch (const std::exception &error) {
        refusal = QString::fromUtf8(error.what());
        // An empty text would be taken for success below and the transaction committed after a
        // failure, so an exception without a message gets a general one.
        if (refusal.isEmpty())
            refusal = taskInfoTr("The task could not be changed.");
    } catch (...) {
        refusal = taskInfoTr("The task could not be changed.");
    }
    // Reached after success and failure alike, since both kinds of exception are caught above.
    // Left set, it would make the dialog ignore engine changes during the next attempt.
    m_applying = false;
    if (!refusal.isEmpty()) {
        // That OK's writes are taken back; the dialog keeps the user's values and the grid edits.
        showWarningMessage(refusal);
        // The transaction stays open and uncommitted, so the user can correct the entry and press
        // OK again, or cancel and have the destructor end it.
        return;
    }
    // Closing the transaction's macro hands the engine its changes; it reschedules what they reach.
    if (m_transaction)
        m_transaction->commit();
    else
        engine->markProjectModified(true);
    // Calls the base class by name because this method overrides the slot; it closes the dialog
    // with the Accepted result. The returns above skip it, so after a failed check or refusal the
    // dialog is not reported as accepted.
    QDialog::accept();
}
