/*
 * Presents a project as a flat list of rows for the resource usage sheet: an "Unassigned" group
 * with the tasks that have no resource, then the resources with their assignments beneath them.
 * rebuildRows derives the list from the project, and the other methods find out what a row stands
 * for through rowAt and the three lookups built on it. Rows store identifiers, not object
 * pointers, so the objects are looked up again for each access. Model rows beyond the list are
 * blank, and typing into one can add a resource. Collapsing a group leaves the list alone and only
 * signals which rows to hide.
 */
#include "views/timephased/ResourceUsageModel.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/EditorData.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/FieldKinds.h"
#include "fields/ResourceFieldAccess.h"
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


// The columns of the resource usage sheet, in column order.
constexpr int kResourceUsageColumns[] = {
    0x0003, 0x0004, 0x1011, 0x1012, 0x0006, 0x0005, 0x2001, 0x2005, 0x2006, 0x2007,  // 1-10
    0x2008, 0x2009, 0x2004, 0x200A, 0x200C, 0x200D, 0x200E, 0x200F, 0x0013, 0x2003,  // 11-20
    0x200B, 0x000D, 0x000E, 0x000F, 0x2010, 0x000C, 0x001A, 0x0019, 0x001B, 0x2002,  // 21-30
    0x0014, 0x0007, 0x100F, 0x1010, 0x0008, 0x000A, 0x000B, 0x0009, 0x0002};         // 31-39

// Fields that only a work resource has: typing one into a blank row makes a work resource.
bool isWorkOnlyField(int type) { return type == 0x2003 || type == 0x2005 || type == 0x200C || type == 0x200E; }

QString unassignedText() { return QCoreApplication::translate("CResourceUsageModel", "Unassigned"); }

}  // namespace

CResourceUsageModel::CResourceUsageModel(QObject *parent, IDocument *document)
    : CBaseUsageModel(parent, document, true) {
    // The built-in columns are added only when the container has none, so columns that are already
    // there are kept.
    if (columns().columnTypes().isEmpty())
        for (int type : kResourceUsageColumns)
            columns().appendColumnType(type);
}

void CResourceUsageModel::createDefaultTables(CTablesColumnContainerEx &container) {
    addUsageTables(container, {
        {QT_TRANSLATE_NOOP("", "Cost"), {0x0004, 0x1011, 0x1012, 0x0006, 0x0005}},
        {QT_TRANSLATE_NOOP("", "Entry"),
         {0x2001, 0x2005, 0x2004, 0x200A, 0x200C, 0x200D, 0x200E, 0x200F, 0x0013, 0x2003, 0x200B}},
        {QT_TRANSLATE_NOOP("", "Hyperlink"), {0x000D, 0x000E, 0x000F}},
        {QT_TRANSLATE_NOOP("", "Summary"), {0x200A, 0x200C, 0x2010, 0x200D, 0x200E, 0x0004, 0x000C}},
        {QT_TRANSLATE_NOOP("", "Usage"), {0x000C}},
        {QT_TRANSLATE_NOOP("", "Work"), {0x2002, 0x000C, 0x0007, 0x0008, 0x0019, 0x001B, 0x001A, 0x100F, 0x1010}},
    }, QT_TRANSLATE_NOOP("", "Usage"));
}

void CResourceUsageModel::attachToProject() {
    IProject *p = project();
    if (!p)
        return;
    // The sum is formed in long long and cut to INT_MAX, so a very high last number cannot
    // overflow int. A negative last number counts as 0.
    insertRows(0, int(std::min<long long>(std::max(p->GetLastTaskNumber(), 0) + 1LL + ExtraRows, INT_MAX)));
    rebuildRows();
}

// Null for a row outside the list, which callers take as the sign of a blank row. The pointer goes
// stale with the next rebuildRows.
const ResourceUsageRow *CResourceUsageModel::rowAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

const DBOID &CResourceUsageModel::rowObjectId(int row) const {
    const ResourceUsageRow *r = rowAt(row);
    if (!r)
        return INVALID_DBOID;
    // The identifier is invalid for the "Unassigned" row and also for the tasks beneath it,
    // although rowKind reports those as assignment rows. The reference points into the row list
    // and lasts until the next rebuild.
    return r->isAssignmentRow ? r->secondId : r->firstId;
}

int CResourceUsageModel::rowKind(int row) const {
    const ResourceUsageRow *r = rowAt(row);
    if (!r)
        return UsagePastEndRow;
    return r->isAssignmentRow ? UsageAssignmentRow : UsageResourceRow;
}

// This lookup and the two after it exclude one another, so at most one finds an object for a row.
// The "Unassigned" row matches none of them, as both its identifiers are invalid.
IResource *CResourceUsageModel::resourceOfRow(int row) const {
    const ResourceUsageRow *r = rowAt(row);
    IProject *p = project();
    return r && !r->isAssignmentRow && isValid(r->firstId) && p ? kvt::usage::findResource(p, r->firstId) : nullptr;
}

// A task without a resource is an assignment row whose firstId is the task and whose secondId is
// invalid.
ITask *CResourceUsageModel::unassignedTaskOfRow(int row) const {
    const ResourceUsageRow *r = rowAt(row);
    IProject *p = project();
    return r && r->isAssignmentRow && !isValid(r->secondId) && isValid(r->firstId) && p ? kvt::usage::findTask(p, r->firstId)
                                                                                         : nullptr;
}

IAssignment *CResourceUsageModel::assignmentOfRow(int row) const {
    const ResourceUsageRow *r = rowAt(row);
    IProject *p = project();
    return r && r->isAssignmentRow && isValid(r->secondId) && p ? kvt::usage::findAssignment(p, r->secondId) : nullptr;
}

// Builds the list anew with all groups expanded. Children directly follow their group row;
// childRowCount and showHideChildren rely on that and stop at the next group row.
void CResourceUsageModel::rebuildRows() {
    m_rows.clear();
    m_headerNumbers.clear();
    // The "Unassigned" row comes first and is there even without a project or unassigned tasks.
    // Its invalid firstId is what tells it from a resource row.
    m_rows.push_back({0, INVALID_DBOID, true, INVALID_DBOID});
    if (IProject *p = project()) {
        for (ITask *task : p->GetTasks()) {
            if (!task || task->GetID().value() == kvt::usage::ProjectSummaryTaskId)
                continue;
            const QList<IAssignment *> &assignments = task->GetAssignments();
            // One assignment to a real resource is enough to keep a task out of the first group. A
            // task without assignments, or with only assignments to the unassigned resource, is
            // listed there.
            const bool assigned = std::any_of(assignments.begin(), assignments.end(), [](const IAssignment *a) {
                return a && a->GetResourceID().value() != kvt::usage::UnassignedResourceId;
            });
            if (!assigned)
                m_rows.push_back({1, task->GetID(), true, INVALID_DBOID});
        }
        for (IResource *resource : p->GetResourcesList()) {
            if (!resource || resource->GetID().value() == kvt::usage::UnassignedResourceId)
                continue;
            m_rows.push_back({0, resource->GetID(), true, INVALID_DBOID});
            // The row keeps the task's identifier as well as the assignment's, so decorationData
            // can reach the task directly.
            for (IAssignment *assignment : resource->GetAssignments())
                if (assignment && assignment->GetResourceID().value() != kvt::usage::UnassignedResourceId)
                    m_rows.push_back({1, assignment->GetTaskID(), true, assignment->GetID()});
        }
    }
    m_headerNumbers.assign(m_rows.size(), 0);
    int number = 0;
    // Only resource rows are counted; 0 stands for no number. For "Unassigned", a task, a
    // resource, its assignment and a second resource the numbers are 0, 0, 1, 0, 2.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].isAssignmentRow && isValid(m_rows[i].firstId))
            m_headerNumbers[i] = ++number;
    ensureRowCount(int(m_rows.size()));
    emit layoutChanged();
}

void CResourceUsageModel::resetRows() {
    // The rebuild marks the groups as expanded, so rows hidden under collapsed groups must be
    // shown first, while the old list still tells which they are. Otherwise they would stay hidden
    // under a group that counts as open.
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (!m_rows[std::size_t(row)].isAssignmentRow && !m_rows[std::size_t(row)].expanded)
            showHideChildren(row, false);
    rebuildRows();
}

int CResourceUsageModel::childRowCount(int row) const {
    int count = 0;
    for (int r = row + 1; r < int(m_rows.size()) && m_rows[std::size_t(r)].isAssignmentRow; ++r)
        ++count;
    return count;
}

void CResourceUsageModel::showHideChildren(int row, bool hidden) {
    // Rows are named by their current index, so this must run before the list changes.
    for (int r = row + 1; r < int(m_rows.size()) && m_rows[std::size_t(r)].isAssignmentRow; ++r)
        emit ShowHideRow(r, hidden);
}

QVariant CResourceUsageModel::verticalHeaderData(int section) const {
    if (section < 0 || section >= int(m_headerNumbers.size()) || m_headerNumbers[std::size_t(section)] == 0)
        return {};
    return m_headerNumbers[std::size_t(section)];
}

// Blank rows show nothing. A row whose object is no longer found in the project falls through to
// an empty value as well.
QVariant CResourceUsageModel::displayData(const QModelIndex &index) const {
    if (!isValidIndex(index))
        return {};
    const ResourceUsageRow *r = rowAt(index.row());
    if (!r)
        return {};
    const int type = columnType(index.column());
    if (ITask *task = unassignedTaskOfRow(index.row())) {
        // Only date fields get the model's date format; other fields pass an invalid variant.
        const QVariant format = isDateField(type) ? QVariant(dateTimeFormat()) : QVariant();
        return getTaskFieldText(type, task, format);
    }
    if (IAssignment *assignment = assignmentOfRow(index.row()))
        return getAssignmentFieldText(assignment, type);
    if (!r->isAssignmentRow && !isValid(r->firstId))
        return type == 0x0003 ? QVariant(unassignedText()) : QVariant();
    if (IResource *resource = resourceOfRow(index.row()))
        return getResourceFieldText(resource, type);
    return {};
}

QVariant CResourceUsageModel::editData(const QModelIndex &index) const {
    const int type = columnType(index.column());
    // The editor helpers take a non-const model, while this method is const.
    auto *self = const_cast<CResourceUsageModel *>(this);
    if (ITask *task = unassignedTaskOfRow(index.row()))
        return getTaskFieldEditorData(index, type, task, self);
    if (IAssignment *assignment = assignmentOfRow(index.row()))
        return getAssignmentFieldEditorData(type, assignment);
    if (IResource *resource = resourceOfRow(index.row()))
        return getResourceFieldEditorData(index, resource, type, self);
    // A blank row offers the editor of a resource field without a resource, so that a new one can
    // be typed in. The "Unassigned" row is in the list and gets no editor.
    if (!rowAt(index.row()))
        return getResourceFieldEditorData(index, nullptr, type, self);
    return {};
}

QVariant CResourceUsageModel::toolTipData(const QModelIndex &index) const {
    const ResourceUsageRow *r = rowAt(index.row());
    if (!r)
        return {};
    if (assignmentOfRow(index.row()))
        return getAssignmentToolTip();
    if (IResource *resource = resourceOfRow(index.row()))
        return getResourceToolTip(columnType(index.column()), this, resource);
    // Group row and unassigned task share one text. Assignments and resources have returned by
    // now, so a row that gets past this test has an object that was not found.
    if (!isValid(r->firstId) || unassignedTaskOfRow(index.row()))
        return unassignedText();
    return {};
}

QVariant CResourceUsageModel::textAlignment(const QModelIndex &index) const {
    const QVariant base = CBaseTableModel::textAlignment(index);
    if (!base.isValid())
        return base;
    // Replaces the vertical part of the alignment and keeps the horizontal one, so text stays at
    // the top of rows that are several bands tall. Right and vertically centred, 0x82, becomes
    // right and top, 0x22.
    return int((base.toInt() & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop);
}

QVariant CResourceUsageModel::userRoleData(const QModelIndex &index, int role) const {
    const ResourceUsageRow *r = rowAt(index.row());
    if (role != OutlineRole || columnType(index.column()) != 0x0003 || !r)
        return {};
    IConfig *config = document() ? document()->GetConfig() : nullptr;
    const bool showSummary = config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
    // Groups are on level 1 and their children on level 2. With show_summary_task set both move up
    // by one, to 0 and 1; without a configuration it counts as not set.
    const int level = showSummary ? 0 : 1;
    if (r->isAssignmentRow)
        return QVariant::fromValue(COutliningData{INVALID_DBOID, 0, level + 1, true});
    return QVariant::fromValue(COutliningData{INVALID_DBOID, childRowCount(index.row()), level, r->expanded});
}

void CResourceUsageModel::setUserRoleData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != OutlineRole || !holdsEditorData<COutliningData>(value))
        return;
    const ResourceUsageRow *r = rowAt(index.row());
    // Only group rows can be expanded or collapsed. The "Unassigned" row is one of them.
    if (!r || r->isAssignmentRow)
        return;
    const bool expanded = value.value<COutliningData>().expanded;
    // The state is stored before the signals go out, so a receiver that asks for the outline data
    // gets the new state.
    m_rows[std::size_t(index.row())].expanded = expanded;
    showHideChildren(index.row(), !expanded);
}

QVariant CResourceUsageModel::decorationData(const QModelIndex &index) const {
    if (columnType(index.column()) != 0x0002)
        return {};
    QPixmap pixmap;
    const ResourceUsageRow *r = rowAt(index.row());
    IProject *p = project();
    // Assignment rows show the indicators of their task. This covers the unassigned tasks too,
    // since firstId is the task in both cases.
    if (r && r->isAssignmentRow && p) {
        if (ITask *task = isValid(r->firstId) ? kvt::usage::findTask(p, r->firstId) : nullptr)
            pixmap = CBaseTaskModelImpl::getIndicatorsPixmap(task);
    } else if (IResource *resource = resourceOfRow(index.row())) {
        pixmap = CBaseResourceModelImpl::getIndicatorsPixmap(resource);
    }
    return pixmap.isNull() ? QVariant() : QVariant::fromValue(pixmap);
}

bool CResourceUsageModel::isCellEditable(const QModelIndex &index) const {
    const int type = columnType(index.column());
    const ResourceUsageRow *r = rowAt(index.row());
    // In a blank row the field is judged without a resource, as none exists until writeCell adds
    // one.
    if (!r)
        return isEditableResourceField(type) && canEditResourceField(type, nullptr);
    // The "Unassigned" row is a heading with no object behind it.
    if (!isValid(r->firstId))
        return false;
    // An unassigned task can be edited like a task, but a real assignment offers the single field
    // 0x001B, the only one that writeCell passes on for it.
    if (r->isAssignmentRow) {
        if (!isValid(r->secondId))
            return unassignedTaskOfRow(index.row()) && isEditableTaskField(type);
        return type == 0x001B && isEditableTaskField(type) && assignmentOfRow(index.row());
    }
    IResource *resource = resourceOfRow(index.row());
    return resource && isEditableResourceField(type) && canEditResourceField(type, resource);
}

// Sends the value to the object behind the row. In a blank row, makesRowFrom decides whether the
// value is enough to add a resource.
void CResourceUsageModel::writeCell(const QModelIndex &index, const QVariant &value) {
    const int type = columnType(index.column());
    if (const ResourceUsageRow *r = rowAt(index.row())) {
        if (IResource *resource = resourceOfRow(index.row()))
            setResourceFieldData(value, type, resource);
        else if (ITask *task = unassignedTaskOfRow(index.row()))
            setTaskFieldData(type, task, value);
        else if (r->isAssignmentRow && type == 0x001B)
            if (IAssignment *assignment = assignmentOfRow(index.row()))
                setAssignmentFieldData(value, assignment);
    } else if (makesRowFrom(type, value, RowObject::Resource)) {
        addResource(index, value);
    }
    // Reached on every path, also when no object took the value.
    announceCellWritten(index);
}

void CResourceUsageModel::addResource(const QModelIndex &index, const QVariant &value) {
    IDocument *doc = document();
    IScheduleEngine *engine = doc ? doc->GetScheduleEngine() : nullptr;
    IProject *p = project();
    if (!engine || !p)
        return;
    const int type = columnType(index.column());
    // The row's position + 1, or the next number above it that no resource has.
    int number = index.row() + 1;
    // In row index 4, with numbers 5 and 6 taken, the new resource gets 7.
    while (number < INT_MAX && p->GetResourceByNumber(number))
        ++number;
    // Adding the resource, changing its type and writing the typed value are grouped into one undo
    // step. The guard lives to the end of the method and so covers all three.
    CUndoStackMacroGuard macro(doc->GetUndoStack(), QCoreApplication::translate("CResourceUsageModel", "Add Resource"));
    engine->addResource(number);
    IResource *resource = doc->GetProject()->GetResourceByNumber(number);
    // The type is changed before the value is written, since the field belongs to work resources
    // only. The resource is then fetched again by number instead of relying on the earlier
    // pointer.
    if (resource && isWorkOnlyField(type) && resource->GetType() != EResourceType::Work) {
        resource->SetType(EResourceType::Work);
        resource = doc->GetProject()->GetResourceByNumber(number);
    }
    if (type != 0 && resource) {
        CFieldDocumentAdapter fields(doc);
        setResourceFieldValue(type, resource, &fields, value);
    }
}
