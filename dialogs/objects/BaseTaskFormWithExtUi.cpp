/*
 * Drives the extra fields of a task form through one cycle: initView builds the field editor and
 * the type list, loadObject fills the widgets from a task or from defaults, and applyObject writes
 * them back. While the change signals are connected, an edit of start, finish or duration goes to
 * the CTaskFieldEditor, whose own signals carry the dependent values back into the widgets. The
 * type row and the effort-driven box together stand for one stored task type from 1 to 5. Without
 * the field editor, which needs a document at initView, applyObject does nothing and loadObject
 * does only the base class's load.
 */
#include "dialogs/objects/BaseTaskFormWithExtUi.h"

#include "dialogs/objects/DateEditLoad.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DataTableModel.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskFieldEditor.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MainFrame.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "views/sheet/task/TaskCreation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <stdexcept>

namespace {

constexpr int TaskFormDurationField = 24;

QString extUiTr(const char *text) { return QCoreApplication::translate("CBaseTaskFormWithExtUi", text); }

// Stored types 1 and 2 share row 0, 5 has row 2, and 3, 4 and any other value fall to row 1. The
// row drops the effort-driven half of the pair, which applyObject takes from the check box, so the
// two mappings must change together.
int typeIndexOf(ETaskType type) {
    const int stored = toStored(type);
    if (stored == 1 || stored == 2)
        return 0;
    return stored == 5 ? 2 : 1;
}

}  // namespace

CBaseTaskFormWithExtUi::CBaseTaskFormWithExtUi(QWidget *parent) : CBaseTaskForm(parent) {}

// Defaulted here, where CFieldDocumentAdapter is a complete type, because the header only
// forward-declares it and unique_ptr needs the full type to delete it.
CBaseTaskFormWithExtUi::~CBaseTaskFormWithExtUi() = default;

void CBaseTaskFormWithExtUi::initView(IMainFrame *frame, IDocument *doc) {
    // A repeated call keeps the first editor and adapter; a call without a document leaves the
    // editor null, which the other methods check for.
    if (!m_fieldEditor && doc) {
        m_fields = std::make_unique<CFieldDocumentAdapter>(doc);
        m_fieldEditor = new CTaskFieldEditor(m_fields.get(), this);
        IDataTablePtr items = CDataTableModel::create();
        CDataTableModel *rows = CDataTableModel::of(items);
        // The row order is a contract: typeIndexOf, the switch in applyObject and the tests for
        // index 2 all rely on these positions.
        rows->resetSize(3, 1);
        rows->setCellValue(0, 0, extUiTr("Fixed Duration"));
        rows->setCellValue(1, 0, extUiTr("Fixed Units"));
        rows->setCellValue(2, 0, extUiTr("Fixed Work"));
        taskTypeCombo()->setEditorData(CComboBoxEditorData(false, QString(), items));
    }
    CBaseTaskForm::initView(frame, doc);
}

void CBaseTaskFormWithExtUi::loadObject(int number) {
    CBaseTaskForm::loadObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig() || !m_fieldEditor)
        return;
    ITask *task = project->GetTaskByNumber(number);
    // Selecting the row below must not count as a user's change, so the slot is off until the type
    // fields are filled.
    disconnect(taskTypeCombo(), &QComboBox::currentIndexChanged, this, &CBaseTaskFormWithExtUi::onTaskTypeChanged);
    m_fieldEditor->setTask(task);
    // A number without a task is shown as stored type 3, which is row 1.
    const int index = typeIndexOf(task ? task->GetTaskType() : fromStored<ETaskType>(3));
    taskTypeCombo()->setCurrentIndex(index);
    // Fixed Work is always effort driven: the box is ticked and locked, while the other two rows
    // leave it open to the user.
    if (index == 2)
        effortDrivenCheck()->setChecked(true);
    effortDrivenCheck()->setEnabled(index != 2);
    connect(taskTypeCombo(), &QComboBox::currentIndexChanged, this, &CBaseTaskFormWithExtUi::onTaskTypeChanged,
            Qt::UniqueConnection);
    if (task && task->IsSummary())
        taskTypeCombo()->setEnabled(false);

    // Filling the duration must not reach the field editor as typing, which would move the finish.
    // The earlier blocking state is restored afterwards rather than simply cleared.
    const bool blocked = durationEdit()->blockSignals(true);
    if (task)
        durationEdit()->setEditorData(
            taskFieldData(TaskFormDurationField, task, m_fields.get(), false, nullptr, nullptr, {}));
    else
        durationEdit()->setValue(m_fieldEditor->durationText());
    durationEdit()->blockSignals(blocked);
    // Read back from the widget, so that applyObject later compares two texts formatted by the
    // same editor.
    m_loadedDuration = durationEdit()->text();

    ICalendar *calendar = task ? task->GetCalendar() : nullptr;
    if (!calendar)
        calendar = project->GetProjectCalendar();
    const DBOID calendarId = calendar ? calendar->getID() : INVALID_DBOID;
    const QDateTime start = task ? task->GetStart() : m_fieldEditor->start();
    QDateTime finish = task ? task->GetFinish() : QDateTime();
    // With no task there is no stored finish, so it is worked out as the start plus the default
    // duration in the calendar's working time. An unreadable default counts as zero; without a
    // calendar the finish stays an invalid date.
    if (!task && calendar) {
        const CBaseDurationParser oneDay(m_fieldEditor->durationText(), false, DurationType(EDurationType::Day));
        finish = calendar->addWorkTimeSpan(start, oneDay.isValid() ? oneDay.getValue() : Duration(0), false);
    }
    loadDateEditor(startEdit(), document(), calendarId, start);
    loadDateEditor(finishEdit(), document(), calendarId, finish);
}

void CBaseTaskFormWithExtUi::onTaskTypeChanged(int index) {
    if (index == 2) {
        // The form's change connections are off while the box is ticked by code; the single report
        // comes from onUiStateIsChanged at the end.
        disconnectChangeSignals();
        effortDrivenCheck()->setChecked(true);
        connectChangeSignals();
    }
    effortDrivenCheck()->setEnabled(index != 2);
    onUiStateIsChanged();
}

void CBaseTaskFormWithExtUi::connectChangeSignals() {
    CBaseTaskForm::connectChangeSignals();
    if (!m_fieldEditor)
        return;
    m_fieldEditor->blockSignals(false);
    // Unique connections let this run repeatedly without one edit being handled twice.
    const auto unique = Qt::UniqueConnection;
    connect(startEdit(), &QDateTimeEdit::dateTimeChanged, m_fieldEditor, &CTaskFieldEditor::StartDateChanged, unique);
    connect(m_fieldEditor, &CTaskFieldEditor::StartDateIsChanged, startEdit(), &QDateTimeEdit::setDateTime, unique);
    connect(finishEdit(), &QDateTimeEdit::dateTimeChanged, m_fieldEditor, &CTaskFieldEditor::FinishDateChanged, unique);
    connect(m_fieldEditor, &CTaskFieldEditor::FinishDateIsChanged, finishEdit(), &QDateTimeEdit::setDateTime, unique);
    connect(durationEdit(), &CSpinBoxEditor::onTextChanged, m_fieldEditor, &CTaskFieldEditor::DurationChanged, unique);
    connect(m_fieldEditor, &CTaskFieldEditor::DurationIsChanged, durationEdit(),
            qOverload<const QString &>(&CSpinBoxEditor::setValue), unique);
}

void CBaseTaskFormWithExtUi::disconnectChangeSignals() {
    CBaseTaskForm::disconnectChangeSignals();
    if (!m_fieldEditor)
        return;
    // Blocking silences every signal of the field editor, not just the three disconnected below;
    // connectChangeSignals lifts it again.
    m_fieldEditor->blockSignals(true);
    disconnect(startEdit(), &QDateTimeEdit::dateTimeChanged, m_fieldEditor, &CTaskFieldEditor::StartDateChanged);
    disconnect(m_fieldEditor, &CTaskFieldEditor::StartDateIsChanged, startEdit(), &QDateTimeEdit::setDateTime);
    disconnect(finishEdit(), &QDateTimeEdit::dateTimeChanged, m_fieldEditor, &CTaskFieldEditor::FinishDateChanged);
    disconnect(m_fieldEditor, &CTaskFieldEditor::FinishDateIsChanged, finishEdit(), &QDateTimeEdit::setDateTime);
    disconnect(durationEdit(), &CSpinBoxEditor::onTextChanged, m_fieldEditor, &CTaskFieldEditor::DurationChanged);
    disconnect(m_fieldEditor, &CTaskFieldEditor::DurationIsChanged, durationEdit(),
               qOverload<const QString &>(&CSpinBoxEditor::setValue));
}

void CBaseTaskFormWithExtUi::applyObject(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr;
    if (!project || !engine || !m_fieldEditor)
        return;
    ITask *task = project->GetTaskByNumber(number);
    const CBaseDurationParser typed(durationEdit()->text(), false, DurationType(EDurationType::Day));
    // Thrown before anything is written. A summary task is let through with an unreadable
    // duration, but a number without a task is not, since the new task needs the value.
    if (!typed.isValid() && !(task && task->IsSummary()))
        throw std::logic_error(extUiTr("You have entered invalid duration data").toStdString());
    if (task) {
        // Only a changed duration or start needs the writes and a fresh schedule.
        if (m_fieldEditor->isStartChanged() || durationEdit()->text() != m_loadedDuration) {
            // A typed finish gets here too, because the field editor turns it into a new duration
            // text.
            m_fieldEditor->applyTo(task);
            engine->recalculate();
        }
    } else {
        task = createTaskWithStart(m_fieldEditor->start(), document(), typed.getValue(), typed.getUnit(), number);
        if (!task)
            return;
    }
    task->SetName(nameEdit()->text());
    if (!task->IsSummary()) {
        const bool effort = effortDrivenCheck()->isChecked();
        // Reverses typeIndexOf with the box added: row 0 gives 1, or 2 when ticked; row 1 gives 3,
        // or 4 when ticked; row 2 gives 5 either way. With no row selected the type is 3.
        int type = 3;
        switch (taskTypeCombo()->currentIndex()) {
        case 0:
            type = effort ? 2 : 1;
            break;
        case 1:
            type = effort ? 4 : 3;
            break;
        case 2:
            type = 5;
            break;
        default:
            break;
        }
        task->SetTaskType(fromStored<ETaskType>(type));
    }
}
