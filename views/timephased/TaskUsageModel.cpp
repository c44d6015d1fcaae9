/*
 * Lists each task followed by its assignments and maps sheet cells to the fields of either.
 * rebuildRows turns the project into m_rows and m_rowOfTask; the cell methods then look a row up
 * through taskOfRow or assignmentOfRow, and a row past the list is a blank one where typing can
 * add a task. Collapsing keeps the rows in the list and only hides them through ShowHideRow, so
 * row numbers stay the same. After project changes the list can be stale until it is rebuilt, and
 * display and header data stay empty meanwhile.
 */
#include "views/timephased/TaskUsageModel.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/EditorData.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/FieldKinds.h"
#include "fields/TaskFieldEditing.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/UsageConstants.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {


// The columns of the task usage sheet, in column order.
constexpr int kTaskUsageColumns[] = {
    0x0002, 0x0003, 0x0018, 0x0016, 0x0017, 0x1028, 0x102A, 0x1006, 0x0004, 0x100A,  // 1-10
    0x0013, 0x1011, 0x1012, 0x0006, 0x0005, 0x000A, 0x000B, 0x0009, 0x000D, 0x000E,  // 11-20
    0x000F, 0x1033, 0x1034, 0x100B, 0x100C, 0x100D, 0x100E, 0x101E, 0x101F, 0x1020,  // 21-30
    0x1021, 0x1022, 0x1023, 0x1024, 0x1025, 0x1015, 0x1017, 0x1018, 0x0012, 0x0011,  // 31-40
    0x000C, 0x001A, 0x0019, 0x001B, 0x0007, 0x100F, 0x1010, 0x0008};                 // 41-48

// The fields a blank row accepts: typing one of them adds a task.
bool isBlankRowField(int type) {
    switch (type) {
    case 0x0003: case 0x000D: case 0x000E: case 0x000F: case 0x0010: case 0x0011: case 0x0012: case 0x0013:
    case 0x0016: case 0x0017: case 0x0018: case 0x1002: case 0x1003: case 0x1004: case 0x1005: case 0x1006:
    case 0x1007: case 0x1008: case 0x1009: case 0x100A: case 0x1014: case 0x1018: case 0x1028: case 0x1029:
    case 0x102A:
        return true;
    default:
        return false;
    }
}

// One working day in seconds: "@hours_per_day" hours (default 8, at least 1).
qint64 workingDaySeconds(IDocument *document) {
    // Without a config the day is 8 hours, or 28800 seconds. A property that is not a number, or
    // is below 1, counts as one hour, so a new task never gets a zero or negative duration from
    // here.
    qlonglong hours = 8;
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        bool ok = false;
        hours = config->GetProperty(QStringLiteral("@hours_per_day"), 8).toLongLong(&ok);
        if (!ok || hours < 1)
            hours = 1;
    }
    return std::min<qint64>(hours * 3600, INT_MAX);
}

}  // namespace

CTaskUsageModel::CTaskUsageModel(QObject *parent, IDocument *document) : CBaseUsageModel(parent, document, false) {
    // The built-in columns are added only when the container has none, so columns it already holds
    // are neither replaced nor duplicated.
    if (columns().columnTypes().isEmpty())
        for (int type : kTaskUsageColumns)
            columns().appendColumnType(type);
}

void CTaskUsageModel::createDefaultTables(CTablesColumnContainerEx &container) {
    addUsageTables(container, {
        {QT_TRANSLATE_NOOP("", "Cost"), {0x100A, 0x0013, 0x0004, 0x1011, 0x1012, 0x0006, 0x0005}},
        {QT_TRANSLATE_NOOP("", "Entry"), {0x0018, 0x0016, 0x0017, 0x1028, 0x102A}},
        {QT_TRANSLATE_NOOP("", "Hyperlink"), {0x000D, 0x000E, 0x000F}},
        {QT_TRANSLATE_NOOP("", "Schedule"), {0x0016, 0x0017, 0x1020, 0x1021, 0x1024, 0x1025}},
        {QT_TRANSLATE_NOOP("", "Summary"), {0x0018, 0x0016, 0x0017, 0x1015, 0x0004, 0x000C}},
        {QT_TRANSLATE_NOOP("", "Tracking"), {0x1015, 0x0012, 0x0011, 0x0006, 0x0007}},
        {QT_TRANSLATE_NOOP("", "Usage"), {0x000C, 0x0018, 0x0016, 0x0017}},
        {QT_TRANSLATE_NOOP("", "Variance"), {0x0016, 0x0017, 0x100B, 0x100C, 0x100D, 0x100E}},
        {QT_TRANSLATE_NOOP("", "Work"), {0x000C, 0x0007, 0x0008, 0x1017, 0x0019, 0x001B, 0x001A, 0x100F, 0x1010}},
    }, QT_TRANSLATE_NOOP("", "Entry"));
}

void CTaskUsageModel::attachToProject() {
    IProject *p = project();
    if (!p)
        return;
    // The sum is formed in long long and capped, so a huge task number cannot overflow int. A last
    // number of 10 asks for 11 rows plus ExtraRows; a negative one counts as 0. Assignment rows
    // are not included, and rebuildRows asks for the rows they need.
    insertRows(0, int(std::min<long long>(std::max(p->GetLastTaskNumber(), 0) + 1LL + ExtraRows, INT_MAX)));
    rebuildRows();
    if (auto *engine = dynamic_cast<CScheduleEngine *>(document()->GetScheduleEngine()))
        connect(engine, &CScheduleEngine::onTaskExpandedCollapsed, this, &CTaskUsageModel::OnTaskExpandedCollapsed);
}

// A null result marks a row below the list; callers use it to tell blank rows from listed ones.
// The pointer is good only until m_rows is next rebuilt.
const TaskUsageRow *CTaskUsageModel::rowAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

// Returns -1 for a task that is not listed, so check the result before indexing m_rows.
int CTaskUsageModel::rowOfTask(const DBOID &taskId) const {
    const auto found = m_rowOfTask.find(taskId.value());
    return found == m_rowOfTask.end() ? -1 : found->second;
}

// The reference points into m_rows for a listed row, so copy the id if it has to outlive a
// rebuild.
const DBOID &CTaskUsageModel::rowObjectId(int row) const {
    const TaskUsageRow *r = rowAt(row);
    if (!r)
        return INVALID_DBOID;
    return r->isTaskRow ? r->objectId : r->assignmentId;
}

int CTaskUsageModel::rowKind(int row) const {
    const TaskUsageRow *r = rowAt(row);
    if (!r)
        return UsagePastEndRow;
    return r->isTaskRow ? UsageTaskRow : UsageAssignmentRow;
}

// Also null for an assignment row, which lets callers try taskOfRow first and assignmentOfRow
// next. Only ids are stored in the rows, so the object is looked up anew on each call and no
// pointer outlives an edit.
ITask *CTaskUsageModel::taskOfRow(int row) const {
    const TaskUsageRow *r = rowAt(row);
    IProject *p = project();
    return r && r->isTaskRow && p && isValid(r->objectId) ? kvt::usage::findTask(p, r->objectId) : nullptr;
}

IAssignment *CTaskUsageModel::assignmentOfRow(int row) const {
    const TaskUsageRow *r = rowAt(row);
    IProject *p = project();
    return r && !r->isTaskRow && p && isValid(r->assignmentId) ? kvt::usage::findAssignment(p, r->assignmentId) : nullptr;
}

// Each task row is directly followed by its assignment rows; hideAssignmentRows and userRoleData
// depend on this order. A task with two real assignments at row 5 takes rows 5 to 7, and the next
// task starts at row 8. The old length is noted before clearing, because rows hidden under the old
// list must be shown again.
void CTaskUsageModel::rebuildRows() {
    const int previousRows = int(m_rows.size());
    m_rows.clear();
    m_rowOfTask.clear();
    if (IProject *p = project()) {
        for (ITask *task : p->GetTasks()) {
            if (!task)
                continue;
            m_rowOfTask[task->GetID().value()] = int(m_rows.size());
            m_rows.push_back({1, task->GetID(), INVALID_DBOID, task->IsExpanded()});
            // The unassigned placeholder gets no row, so a task with only that assignment is
            // listed as a lone task row.
            for (IAssignment *assignment : task->GetAssignments())
                if (assignment && assignment->GetResourceID().value() != kvt::usage::UnassignedResourceId)
                    m_rows.push_back({0, assignment->GetResourceID(), assignment->GetID(), false});
        }
    }
    // Cleared before the signals below, so a listener that reads cells in response gets values
    // rather than blanks.
    m_rowsStale = false;
    ensureRowCount(int(m_rows.size()));
    applyRowVisibility(previousRows);
    emit layoutChanged();
}

void CTaskUsageModel::reapplyRowVisibility() {
    if (m_rowsStale)
        rebuildRows();
    else
        applyRowVisibility(int(m_rows.size()));
}

// Shows the rows first and then hides those below collapsed tasks; the other order would undo the
// hiding. Working from the full state each time means that expanding a parent keeps the rows of a
// still collapsed child hidden.
void CTaskUsageModel::applyRowVisibility(int previousRows) {
    // Covers the longer of the old and new lists, within the table. With 20 rows before, 12 now
    // and 30 in the table, rows 1 to 19 are shown, so rows 12 to 19 do not stay hidden as blank
    // rows. Row 0 is left as it is.
    const int last = std::min(std::max(int(m_rows.size()), previousRows), rowCount());
    for (int i = 1; i < last; ++i)
        emit ShowHideRow(i, false);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const TaskUsageRow &r = m_rows[std::size_t(row)];
        if (!r.isTaskRow || r.expanded)
            continue;
        // Were the summary row hidden and collapsed, its tasks would vanish with no visible row to
        // expand them from.
        if (m_summaryRowHidden && r.objectId.value() == kvt::usage::ProjectSummaryTaskId)
            continue;
        hideAssignmentRows(row);
        if (ITask *task = taskOfRow(row))
            hideDescendantRows(task, 0);
    }
}

void CTaskUsageModel::hideAssignmentRows(int taskRow) {
    // Stops at the next task row or at the end of the list, so it hides just this task's own
    // assignments.
    for (int r = taskRow + 1; r < int(m_rows.size()) && !m_rows[std::size_t(r)].isTaskRow; ++r)
        emit ShowHideRow(r, true);
}

void CTaskUsageModel::hideDescendantRows(const ITask *task, int depth) {
    // The outline is a tree; the depth bound only guards against a damaged one.
    if (!task || depth > 1000)
        return;
    // Hides the whole subtree, whatever the children's own expanded flags say. A child without a
    // row is skipped together with its descendants.
    for (const ITask *child : task->GetChildren()) {
        if (!child)
            continue;
        const int row = rowOfTask(child->GetID());
        if (row < 0)
            continue;
        hideAssignmentRows(row);
        hideDescendantRows(child, depth + 1);
        emit ShowHideRow(row, true);
    }
}

// Records the flag and works out the other rows' visibility again; it does not hide the summary
// row itself.
void CTaskUsageModel::setSummaryRowHidden(bool hidden) {
    if (m_summaryRowHidden == hidden)
        return;
    m_summaryRowHidden = hidden;
    applyRowVisibility(int(m_rows.size()));
}

// Brings the row's copy of the flag in line with the engine. The list itself does not change, so
// no rebuild is needed; a task that is not listed is ignored.
void CTaskUsageModel::OnTaskExpandedCollapsed(const DBOID &task, bool expanded) {
    const int row = rowOfTask(task);
    if (row < 0)
        return;
    m_rows[std::size_t(row)].expanded = expanded;
    applyRowVisibility(int(m_rows.size()));
}

QVariant CTaskUsageModel::verticalHeaderData(int section) const {
    // The stored ids may no longer fit the project while the rows are stale, so no number is shown
    // until the rebuild.
    if (m_rowsStale)
        return {};
    if (ITask *task = taskOfRow(section))
        return task->GetNumber();
    return {};
}

QVariant CTaskUsageModel::displayData(const QModelIndex &index) const {
    if (m_rowsStale || !isValidIndex(index))
        return {};
    const int type = columnType(index.column());
    if (ITask *task = taskOfRow(index.row())) {
        // Only date fields get the document's format; the others receive an invalid variant.
        const QVariant format = isDateField(type) ? QVariant(dateTimeFormat()) : QVariant();
        return getTaskFieldText(type, task, format);
    }
    if (IAssignment *assignment = assignmentOfRow(index.row()))
        return getAssignmentFieldText(assignment, type);
    return {};
}

QVariant CTaskUsageModel::editData(const QModelIndex &index) const {
    const int type = columnType(index.column());
    if (ITask *task = taskOfRow(index.row()))
        return getTaskFieldEditorData(index, type, task, const_cast<CTaskUsageModel *>(this));
    if (IAssignment *assignment = assignmentOfRow(index.row()))
        return getAssignmentFieldEditorData(type, assignment);
    // Tested last, so only a blank row gets editor data without a task. A listed row whose object
    // cannot be found gets none.
    if (!rowAt(index.row()))
        return getTaskFieldEditorData(index, type, nullptr, const_cast<CTaskUsageModel *>(this));
    return {};
}

QVariant CTaskUsageModel::toolTipData(const QModelIndex &index) const {
    if (ITask *task = taskOfRow(index.row()))
        return getTaskToolTip(columnType(index.column()), task, this);
    if (assignmentOfRow(index.row()))
        return getAssignmentToolTip();
    return {};
}

QVariant CTaskUsageModel::textAlignment(const QModelIndex &index) const {
    const QVariant base = CBaseTableModel::textAlignment(index);
    if (!base.isValid())
        return base;
    // Replaces just the vertical part: right and vertically centred, 0x82, becomes right and top,
    // 0x22.
    return int((base.toInt() & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop);
}

QVariant CTaskUsageModel::userRoleData(const QModelIndex &index, int role) const {
    if (role != OutlineRole || columnType(index.column()) != 0x0003 || !rowAt(index.row()))
        return {};
    int taskRow = index.row();
    // Walks up from an assignment row to its task. rebuildRows puts a task row first, so the
    // search ends at row 0 at the latest.
    while (taskRow >= 0 && !m_rows[std::size_t(taskRow)].isTaskRow)
        --taskRow;
    ITask *task = taskOfRow(taskRow);
    if (!task)
        return {};
    COutliningData outline = getOutliningData(task);
    const TaskUsageRow &row = m_rows[std::size_t(index.row())];
    if (row.isTaskRow) {
        // Assignment rows are not children in the task outline. Raising the child count to at
        // least 1 gives a task without subtasks something to collapse, and the row's own flag is
        // used because such a task's state may exist only in this model.
        const TaskUsageRow *next = rowAt(index.row() + 1);
        if (next && !next->isTaskRow) {
            outline.childCount = std::max(outline.childCount, 1);
            outline.expanded = row.expanded;
        }
    } else {
        // An assignment is shown one level below its task and has no children.
        outline = COutliningData{INVALID_DBOID, 0, outline.level + 1, row.expanded};
    }
    return QVariant::fromValue(outline);
}

void CTaskUsageModel::setUserRoleData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != OutlineRole || !holdsEditorData<COutliningData>(value))
        return;
    ITask *task = taskOfRow(index.row());
    if (!task)
        return;
    const bool expanded = value.value<COutliningData>().expanded;
    if (task->IsSummary()) {
        // The engine's undoable edit; it reports back through OnTaskExpandedCollapsed.
        if (task->IsExpanded() != expanded)
            setOutliningData(task, value);
        return;
    }
    // For a task without subtasks the state is kept in the row alone; the next rebuildRows takes
    // it from the task again.
    m_rows[std::size_t(index.row())].expanded = expanded;
    applyRowVisibility(int(m_rows.size()));
}

QVariant CTaskUsageModel::decorationData(const QModelIndex &index) const {
    if (columnType(index.column()) != 0x0002)
        return {};
    QPixmap pixmap;
    if (ITask *task = taskOfRow(index.row())) {
        // On an assignment row objectId holds the resource's id, so the indicators shown are those
        // of the resource.
        pixmap = CBaseTaskModelImpl::getIndicatorsPixmap(task);
    } else if (const TaskUsageRow *r = rowAt(index.row()); r && !r->isTaskRow && isValid(r->objectId)) {
        IProject *p = project();
        if (IResource *resource = p ? kvt::usage::findResource(p, r->objectId) : nullptr)
            pixmap = CBaseResourceModelImpl::getIndicatorsPixmap(resource);
    }
    return pixmap.isNull() ? QVariant() : QVariant::fromValue(pixmap);
}

bool CTaskUsageModel::isCellEditable(const QModelIndex &index) const {
    const int type = columnType(index.column());
    const TaskUsageRow *r = rowAt(index.row());
    // A blank row has no task to ask, so the field must be both editable and able to start a task.
    if (!r)
        return isEditableTaskField(type) && isBlankRowField(type);
    if (!r->isTaskRow)
        return type == 0x001B && assignmentOfRow(index.row()) != nullptr;
    ITask *task = taskOfRow(index.row());
    return task && isEditableTaskField(type) && canEditTaskField(type, task);
}

// Listed rows pass the value to their task or assignment, and an assignment row takes only 0x001B,
// matching isCellEditable. On a blank row makesRowFrom decides whether the value adds a task. The
// write is announced in each case, even when nothing was stored.
void CTaskUsageModel::writeCell(const QModelIndex &index, const QVariant &value) {
    const int type = columnType(index.column());
    if (const TaskUsageRow *r = rowAt(index.row())) {
        if (r->isTaskRow) {
            if (ITask *task = taskOfRow(index.row()))
                setTaskFieldData(type, task, value);
        } else if (type == 0x001B) {
            if (IAssignment *assignment = assignmentOfRow(index.row()))
                setAssignmentFieldData(value, assignment);
        }
    } else if (makesRowFrom(type, value, RowObject::Task)) {
        addTask(index, value);
    }
    announceCellWritten(index);
}

// The new task's number is one past the last, whichever blank row was typed in: with 10 as the
// last number, typing several rows further down still adds task 11.
void CTaskUsageModel::addTask(const QModelIndex &index, const QVariant &value) {
    IDocument *doc = document();
    IScheduleEngine *engine = doc ? doc->GetScheduleEngine() : nullptr;
    IProject *p = project();
    if (!engine || !p)
        return;
    const int type = columnType(index.column());
    const int number = p->GetLastTaskNumber() + 1;
    {
        // The guard groups the new task, its duration and the typed value into one undo step. Its
        // block ends before rebuildRows, so the rows are listed after the step is closed.
        CUndoStackMacroGuard macro(doc->GetUndoStack(), QCoreApplication::translate("CTaskUsageModel", "Add Task"));
        ITask *task = engine->addTask(number);
        // Looked up again by number: an edit may replace the model's objects.
        task = task ? doc->GetProject()->GetTaskByNumber(number) : nullptr;
        // The default duration of one working day is set before the typed value, so it cannot
        // overwrite what the user entered; for 0x0018 it is left out.
        if (task && type != 0x0018)
            task->SetDuration(Duration(workingDaySeconds(doc)), true);
        task = task ? doc->GetProject()->GetTaskByNumber(number) : nullptr;
        if (type != 0 && task) {
            CFieldDocumentAdapter fields(doc);
            setTaskFieldValue(type, task, &fields, value);
        }
    }
    // Runs even when no task was added, which brings the list in line with the project either way.
    rebuildRows();
}
