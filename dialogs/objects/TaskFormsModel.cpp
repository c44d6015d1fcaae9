/*
 * Presents one task's assignments, predecessors and successors as the rows of a single sheet model
 * and writes cell edits back to the project. The column type, not the active table, decides which
 * list a cell reads; the active table sets the editing rule. Rows are resolved through
 * resourceOfRow and linkOfRow, and blank rows after the data serve for adding entries. Edits enter
 * through writeCell and removals through removeRowsInMode; both paths change the task and then
 * call announceWrite, so that the engine and the views learn of it. The model keeps a plain
 * pointer to the task, set by setTask.
 */
#include "dialogs/objects/TaskFormsModel.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DataTableModel.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "fields/ResourceNamesText.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "ui/MessageBox.h"
#include "views/sheet/TablesColumnContainerEx.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int FormsUnassignedResourceId = 1;
constexpr int FormsProjectSummaryTaskId = 1;

QString taskFormsTr(const char *text) { return QCoreApplication::translate("CBaseTaskFormsModel", text); }

// Predecessor and successor columns form two parallel runs of four types. displayData relies on
// the distance of 4 between them, so the runs must stay aligned.
bool isFormsPredecessorColumn(int type) { return type >= 4139 && type <= 4142; }
bool isFormsSuccessorColumn(int type) { return type >= 4143 && type <= 4146; }

// A null resource counts as the placeholder too, so callers may use the pointer freely once this
// returns false.
bool isUnassignedResource(const IResource *resource) {
    return !resource || resource->GetID().value() == FormsUnassignedResourceId;
}

// "Name[50]" entries of a resource-name cell: the trimmed name and the units (0 when none).
struct FormsResourceEntry {
    QString name;
    int units = 0;
};

// Splits at semicolons and takes the first whole number inside the brackets. "Ann[50%]; Bob" gives
// Ann with 50 and Bob with 0, where 0 stands for no units given. Text after the digits is ignored,
// and a part that starts with a bracket or has only blanks for a name is skipped. A number too
// large for int also ends up as 0.
QList<FormsResourceEntry> formsResourceEntries(const QString &text) {
    static const QRegularExpression entryPattern(QStringLiteral("^([^\\[\\]]+)(\\[\\s*(\\d+)[^\\]]*\\])?"));
    QList<FormsResourceEntry> entries;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entryPattern.match(part);
        if (!match.hasMatch())
            continue;
        FormsResourceEntry entry;
        entry.name = match.captured(1).trimmed();
        if (entry.name.isEmpty())
            continue;
        bool ok = false;
        const int units = match.captured(3).toInt(&ok);
        entry.units = ok ? std::max(units, 0) : 0;
        entries << entry;
    }
    return entries;
}

// A list already in text order (column 0 text, column 1 value), so the editor need not sort it:
// a sorting editor is slow on the whole task list of a large plan.
QVariant textOrderedList(std::vector<std::pair<QString, int>> items, int current, QAbstractItemModel *model,
                         const QModelIndex &index, bool editable, const QString &pattern) {
    // Orders by text even for task numbers, so "10" comes before "2". The stable sort keeps tasks
    // of the same name in the order of the task list.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(table);
    if (items.empty()) {
        rows->resetSize(0, 2);
    } else {
        rows->resetSize(int(items.size()), 2);
        for (int row = 0; row < int(items.size()); ++row) {
            rows->setCellValue(row, 0, items[row].first);
            rows->setCellValue(row, 1, items[row].second);
        }
    }
    CComboBoxEditorData data(model, index, editable, false, pattern, table);
    // The current entry is looked up by the value in column 1 rather than by text, because two
    // tasks may share a name.
    data.setCurrentValue(current, 1);
    data.sortOrder = -1;
    return QVariant::fromValue(data);
}

QString taskFormsDurationText(Duration value, EDurationType unit, bool negative) {
    return CBaseDurationParser(value, DurationType(unit), negative).toString();
}

}  // namespace

CBaseTaskFormsModel::CBaseTaskFormsModel(QObject *parent, IDocument *document) : CBaseTableModel(parent, document) {
    // Registers the union of the columns that createDefaultTables spreads over its tables. A
    // column added to a table there belongs in this list as well.
    if (columns().columnTypes().isEmpty()) {
        for (int type : {4139, 4140, 4141, 4142, 4143, 4144, 4145, 4146, 12292, 3, 12289, 12, 12290})
            columns().appendColumnType(type);
    }
}

QString CBaseTaskFormsModel::requestDemandText(int code) {
    switch (code) {
    case 1:
        return QCoreApplication::translate("CRequestDemandHelper", "Request");
    case 2:
        return QCoreApplication::translate("CRequestDemandHelper", "Demand");
    default:
        return {};
    }
}

// The resource name gets a heading of its own, and the request/demand column uses the short form
// even when the long one is asked for.
QString CBaseTaskFormsModel::getColumnName(e_ColumnType type, bool longForm) const {
    if (type == ResourceNameColumn)
        return taskFormsTr("Resource Name");
    if (type == RequestDemandColumn)
        return CBaseTableModel::getColumnName(type, false);
    return CBaseTableModel::getColumnName(type, longForm);
}

// The table names are keys, not display text: activeTableMode here and the view's mode and double
// click checks compare them literally, so they must stay untranslated and unchanged. "Resource
// Schedule" has no mode of its own and is handled as a resources table.
void CBaseTaskFormsModel::createDefaultTables(CTablesColumnContainerEx &container) {
    struct Table {
        const char *name;
        std::vector<int> columns;
    };
    static const Table tables[] = {
        {"Predecessors", {4139, 4140, 4141, 4142}},
        {"Successors", {4143, 4144, 4145, 4146}},
        {"Resources", {12292, 3, 12289, 12290}},
        {"Resource Schedule", {12292, 3, 12289, 12, 12290}},
    };
    for (const Table &table : tables) {
        CTableModelColumnsCollection *collection = container.addTable(QString::fromLatin1(table.name));
        for (int type : table.columns)
            collection->addColumn(type);
    }
    container.setActiveTable(QStringLiteral("Resources"));
}

// Sizes the sheet by the highest task number before a task is set. Without a project only the
// extra rows are added, and a negative last number counts as 0.
void CBaseTaskFormsModel::attachToProject() {
    IProject *project = document() ? document()->GetProject() : nullptr;
    insertRows(0, (project ? std::max(project->GetLastTaskNumber(), 0) : 0) + ExtraRows);
}

void CBaseTaskFormsModel::setActiveTable(const QString &name) { columns().setActiveTable(name); }

// Accepts null, which leaves the cells blank and not editable. The pointer is not owned, so it has
// to be replaced or cleared before the task goes away.
void CBaseTaskFormsModel::setTask(ITask *task) {
    m_task = task;
    reload();
}

// Takes the longest of the three lists, so that the rows suffice whichever table is active. With 2
// assignments, 5 predecessors and 1 successor the result is 5.
int CBaseTaskFormsModel::dataRowCount() const {
    if (!m_task)
        return 0;
    return int(std::max({m_task->GetAssignments().size(), m_task->GetPredecessors().size(),
                         m_task->GetSuccessors().size()}));
}

// The reset makes attached views read the cells again; after that, missing rows are appended. With
// 5 data rows the sheet has at least 5 + ExtraRows rows. Surplus rows from a longer task are not
// removed here; they show as blank because the row lookups return null beyond the lists.
void CBaseTaskFormsModel::reload() {
    beginResetModel();
    endResetModel();
    const int wanted = dataRowCount() + ExtraRows;
    if (rowCount() < wanted)
        insertRows(rowCount(), wanted - rowCount());
}

// Maps a sheet row to a resource and hides the placeholder that may stand first in the assignment
// list. With the placeholder, Ann and Bob assigned, row 0 gives Ann and row 1 gives Bob; without
// it the rows match the list directly. Null means a blank row, and a placeholder found at a later
// position also gives null.
IResource *CBaseTaskFormsModel::resourceOfRow(int row) const {
    if (!m_task || row < 0)
        return nullptr;
    const QList<IAssignment *> &assignments = m_task->GetAssignments();
    if (!assignments.isEmpty() && assignments.first() && isUnassignedResource(assignments.first()->GetResource()))
        ++row;
    if (row >= assignments.size() || !assignments.at(row))
        return nullptr;
    IResource *resource = assignments.at(row)->GetResource();
    return isUnassignedResource(resource) ? nullptr : resource;
}

// Fetches the assignment by resource ID, which avoids repeating the placeholder shift of
// resourceOfRow. A non-null result implies that the resource was found too, so callers may use the
// out parameter without testing it.
IAssignment *CBaseTaskFormsModel::assignmentOfRow(int row, IResource **resource) const {
    IResource *shown = resourceOfRow(row);
    if (resource)
        *resource = shown;
    return shown ? m_task->GetAssignment(shown->GetID()) : nullptr;
}

// Links have no placeholder, so the row is the list index. The pointer refers to the task's own
// link, so code that changes the link works on a copy.
const TaskLink *CBaseTaskFormsModel::linkOfRow(int row, bool successors) const {
    if (!m_task || row < 0)
        return nullptr;
    const QList<TaskLink *> &links = successors ? m_task->GetSuccessors() : m_task->GetPredecessors();
    return row < links.size() ? links.at(row) : nullptr;
}

// --- display and edit data ------------------------------------------------------------------------

QVariant CBaseTaskFormsModel::displayData(const QModelIndex &index) const {
    if (!m_task || !index.isValid())
        return {};
    const int type = columnType(index.column());
    const int row = index.row();
    if (isFormsPredecessorColumn(type) || isFormsSuccessorColumn(type)) {
        const bool successors = isFormsSuccessorColumn(type);
        const TaskLink *link = linkOfRow(row, successors);
        IProject *project = document() ? document()->GetProject() : nullptr;
        if (!link || !project)
            return {};
        ITask *other = project->GetTask(successors ? link->SuccessorID : link->PredecessorID);
        // Moves the successor types onto their predecessor counterparts, for example 4144 to 4140,
        // so that one switch serves both. Which end of the link is shown was settled when other
        // was looked up.
        switch (successors ? type - 4 : type) {
        case PredecessorIdColumn:
            return other ? QVariant(other->GetNumber()) : QVariant();
        case PredecessorNameColumn:
            return other ? QVariant(other->GetName()) : QVariant();
        case PredecessorTypeColumn:
            return linkTypeName(unsigned(link->LinkType));
        case PredecessorLagColumn:
            // Lags may be negative, meaning an overlap, so the sign is allowed here, unlike for
            // work below.
            return taskFormsDurationText(Duration(link->Lag), EDurationType::None, true);
        default:
            return {};
        }
    }
    IResource *resource = nullptr;
    IAssignment *assignment = assignmentOfRow(row, &resource);
    if (!assignment)
        return {};
    const bool work = resource->GetType() == EResourceType::Work;
    const bool material = resource->GetType() == EResourceType::Material;
    switch (type) {
    case ResourceNumberColumn:
        return resource->GetNumber();
    case ResourceNameColumn:
        return resource->GetName();
    case UnitsColumn:
        // Units are stored in hundredths of a whole. A stored 50 reads "50 %" for a work resource,
        // while 250 reads "2.5" for a material. Other resource types show nothing. writeUnits does
        // the reverse scaling.
        if (work)
            return QString::number(assignment->GetUnits(), 'g', 6) + QStringLiteral(" %");
        if (material)
            return QString::number(assignment->GetUnits() / 100, 'g', 6);
        return {};
    case WorkColumn:
        if (work)
            return taskFormsDurationText(assignment->GetWork(), EDurationType::Hour, false);
        // A resource that isn't of the work type has no hours to show, so its quantity appears
        // instead, scaled as in the units column.
        return QString::number(assignment->GetUnits() / 100, 'g', 6);
    case RequestDemandColumn:
        return requestDemandText(int(assignment->GetRequestDemand()));
    default:
        return {};
    }
}

QVariant CBaseTaskFormsModel::editData(const QModelIndex &index) const {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!m_task || !project || !index.isValid())
        return {};
    // The editor data takes a non-const model pointer, while this method is const; the cast only
    // supplies that pointer.
    auto *self = const_cast<CBaseTaskFormsModel *>(this);
    const int type = columnType(index.column());
    const int row = index.row();
    switch (type) {
    case ResourceNameColumn: {
        IResource *own = resourceOfRow(row);
        QMap<int, QString> items;
        for (IResource *resource : project->GetResourcesList()) {
            if (isUnassignedResource(resource))
                continue;
            // Leaves out resources the task already has, apart from the one in this row, which has
            // to stay in the list to be shown as the current choice.
            if (resource != own && m_task->IsResourceAssigned(resource->GetID()))
                continue;
            items.insert(resource->GetID().value(), resource->GetName());
        }
        // On a blank row the current value is the placeholder's ID, which the loop above never
        // adds, so it matches no entry.
        return makeCellComboBoxEditorData(items, own ? own->GetID().value() : FormsUnassignedResourceId, self, index, true,
                                          true, 0, QString());
    }
    case PredecessorIdColumn:
    case PredecessorNameColumn:
    case SuccessorIdColumn:
    case SuccessorNameColumn: {
        const bool successors = isFormsSuccessorColumn(type);
        const bool numbers = type == PredecessorIdColumn || type == SuccessorIdColumn;
        std::vector<std::pair<QString, int>> items;
        items.reserve(size_t(project->GetTasksList().size()));
        for (ITask *task : project->GetTasksList()) {
            // Neither the task itself nor the project summary can be linked. chosenLinkTask
            // repeats this check, because a typed number bypasses the list.
            if (!task || task == m_task || task->GetID().value() == FormsProjectSummaryTaskId)
                continue;
            QString text = QString::number(task->GetNumber());
            if (!numbers)
                text = task->GetName().isEmpty() ? taskFormsTr("task #%1").arg(task->GetNumber()) : task->GetName();
            items.emplace_back(text, task->GetID().value());
        }
        const TaskLink *link = linkOfRow(row, successors);
        // A blank row uses 0 as the current value; chosenLinkTask likewise accepts only IDs above
        // 0 as a choice.
        const int current = link ? (successors ? link->SuccessorID : link->PredecessorID).value() : 0;
        // Several digits: task numbers go past 9.
        return textOrderedList(std::move(items), current, self, index, numbers,
                               numbers ? QStringLiteral("[0-9]+") : QString());
    }
    case PredecessorTypeColumn:
    case SuccessorTypeColumn: {
        const TaskLink *link = linkOfRow(row, type == SuccessorTypeColumn);
        if (!link)
            return {};
        QMap<int, QString> items;
        // The four link types are offered by name with their codes 1 to 4 as values, the same
        // range that writeLinkType accepts.
        for (int linkType = 1; linkType <= 4; ++linkType)
            items.insert(linkType, linkTypeName(unsigned(linkType)));
        return makeCellComboBoxEditorData(items, link->LinkType, self, index, false, false, 1, QString());
    }
    case PredecessorLagColumn:
    case SuccessorLagColumn: {
        if (!linkOfRow(row, type == SuccessorLagColumn))
            return {};
        // The editor starts from the displayed text, so cell and editor agree on unit and sign.
        return QVariant::fromValue(CSpinBoxEditorData(self, index, displayData(index).toString()));
    }
    case UnitsColumn: {
        IResource *resource = resourceOfRow(row);
        if (!resource)
            return {};
        const QString text = displayData(index).toString();
        if (resource->GetType() == EResourceType::Work)
            return makeLineEditEditorData(self, index, text, true);
        return QVariant::fromValue(CSpinBoxEditorData(self, index, text));
    }
    case RequestDemandColumn: {
        IAssignment *assignment = assignmentOfRow(row);
        if (!assignment)
            return {};
        QMap<int, QString> items{{0, QString()}, {1, requestDemandText(1)}, {2, requestDemandText(2)}};
        return makeCellComboBoxEditorData(items, int(assignment->GetRequestDemand()), nullptr, QModelIndex(), false,
                                          false, 0, QString());
    }
    default:
        return {};
    }
}

// --- editability ----------------------------------------------------------------------------------

int CBaseTaskFormsModel::activeTableMode() const {
    const QString table = columns().activeTableName();
    if (table == QLatin1String("Successors"))
        return SuccessorsMode;
    if (table == QLatin1String("Predecessors"))
        return PredecessorsMode;
    return ResourcesMode;
}

// Progress limits what may be edited. Resources are locked once either percentage reaches 100,
// predecessors as soon as either is above 0, and successors are not limited. At 40 percent
// complete, for example, resources can still be changed but predecessors can't.
bool CBaseTaskFormsModel::taskRule() const {
    if (!m_task)
        return false;
    // What the grid shows decides, not the kind of the last removal.
    const int mode = activeTableMode();
    if (mode == ResourcesMode)
        return m_task->GetPercentComplete() != 100 && m_task->GetPercentWorkComplete() != 100;
    if (mode == PredecessorsMode)
        return m_task->GetPercentComplete() <= 0 && m_task->GetPercentWorkComplete() <= 0;
    return true;
}

bool CBaseTaskFormsModel::isCellEditable(const QModelIndex &index) const {
    if (!m_task || !index.isValid())
        return false;
    const int type = columnType(index.column());
    switch (type) {
    case PredecessorIdColumn:
    case PredecessorNameColumn:
    case SuccessorIdColumn:
    case SuccessorNameColumn: {
        IProject *project = document() ? document()->GetProject() : nullptr;
        // The choice list leaves out this task and the project summary, so a third task is needed
        // before there is anything to link to.
        return project && project->GetTasksList().size() > 2 && taskRule();
    }
    case ResourceNameColumn:
        return taskRule();
    case PredecessorTypeColumn:
    case PredecessorLagColumn:
        // The type and lag belong to an existing link, so blank rows refuse them. The ID and name
        // columns accept blank rows, since that is how a link is added.
        return linkOfRow(index.row(), false) && taskRule();
    case SuccessorTypeColumn:
    case SuccessorLagColumn:
        return linkOfRow(index.row(), true) && taskRule();
    case UnitsColumn:
    case RequestDemandColumn:
        // Units and request/demand need an assignment, so the resource has to be entered in the
        // row first.
        return resourceOfRow(index.row()) && taskRule();
    default:
        return false;
    }
}

// --- writes ---------------------------------------------------------------------------------------

void CBaseTaskFormsModel::announceWrite() {
    // The engine holds its change report while a macro (the dialog's transaction) is open; asking
    // for it now lets the views and the dialog hear of the edit at once.
    if (IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr)
        engine->markProjectModified(true);
    relayout();
}

// Sends the value to the writer for its column; predecessor and successor columns share writers
// that take a flag for the direction. An invalid value is dropped here, before it could be read as
// empty text and clear the resource.
void CBaseTaskFormsModel::writeCell(const QModelIndex &index, const QVariant &value) {
    if (!m_task || !index.isValid() || index.row() < 0 || index.column() < 0 || !value.isValid())
        return;
    const int type = columnType(index.column());
    const int row = index.row();
    switch (type) {
    case ResourceNameColumn:
        writeResourceName(row, value);
        break;
    case PredecessorIdColumn:
    case PredecessorNameColumn:
        writeLinkTask(row, value, false);
        break;
    case SuccessorIdColumn:
    case SuccessorNameColumn:
        writeLinkTask(row, value, true);
        break;
    case PredecessorTypeColumn:
    case SuccessorTypeColumn:
        writeLinkType(row, value, type == SuccessorTypeColumn);
        break;
    case PredecessorLagColumn:
    case SuccessorLagColumn:
        writeLag(row, value, type == SuccessorLagColumn);
        break;
    case UnitsColumn:
        writeUnits(row, value);
        break;
    case RequestDemandColumn:
        writeRequestDemand(row, value);
        break;
    default:
        break;
    }
}

// Replaces the resource of a row with those named in the text, several at once if separated by
// semicolons. Empty text leaves nothing to assign, so clearing the cell unassigns the old
// resource. A name not found in the project creates a new resource when there is an engine.
void CBaseTaskFormsModel::writeResourceName(int row, const QVariant &value) {
    IResource *old = resourceOfRow(row);
    QString text;
    if (value.canConvert<CComboBoxEditorData>() && value.userType() == qMetaTypeId<CComboBoxEditorData>()) {
        const auto data = value.value<CComboBoxEditorData>();
        // Column 0 holds the text, which also carries any units in brackets. A combo value without
        // a current entry leaves the text empty.
        if (data.currentIndex >= 0)
            text = data.currentValue(0).toString();
    } else if (value.canConvert<QString>()) {
        text = value.toString();
    }
    IProject *project = document()->GetProject();
    IScheduleEngine *engine = document()->GetScheduleEngine();
    {
        // Groups the removal and the assignments under one entry on the undo stack. The braces end
        // the guard before announceWrite runs.
        CUndoStackMacroGuard macro(document()->GetUndoStack(), taskFormsTr("Assign Resource(s)"));
        if (old)
            m_task->UnassignResource(old->GetID());
        for (const FormsResourceEntry &entry : formsResourceEntries(text)) {
            IResource *resource = project ? project->FindResourceByName(entry.name) : nullptr;
            if (resource) {
                double units = entry.units ? entry.units : 100;
                // A material quantity is stored times 100: "Cement[3]" stores 300 and a bare
                // "Cement" 100, shown as 1. For a work resource "Ann[50]" stores 50, and a bare
                // name 100.
                if (resource->GetType() == EResourceType::Material)
                    units = entry.units ? entry.units * 100.0 : 100;
                // A resource that is already assigned, perhaps named twice in the text, gets the
                // new units instead of a second assignment.
                if (IAssignment *assignment = m_task->GetAssignment(resource->GetID()))
                    assignment->SetUnits(units);
                else
                    m_task->AssignResource(resource->GetID(), QString(), units);
            } else if (engine) {
                IResource *added = engine->addResource(-1);
                if (!added)
                    continue;
                added->SetName(entry.name);
                m_task->AssignResource(added->GetID(), QString(), entry.units ? entry.units : 100);
            }
        }
    }
    announceWrite();
}

// Turns the editor's value into a task that may be linked, or null. The ID in column 1 is tried
// first, then the text as a task number: a typed "12" without a usable ID finds task 12. This task
// and the project summary are refused whichever way they were found.
ITask *CBaseTaskFormsModel::chosenLinkTask(const QVariant &value) const {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || value.userType() != qMetaTypeId<CComboBoxEditorData>())
        return nullptr;
    const auto data = value.value<CComboBoxEditorData>();
    if (data.currentIndex < 0)
        return nullptr;
    ITask *chosen = nullptr;
    bool ok = false;
    const int id = data.currentValue(1).toInt(&ok);
    if (ok && id > 0)
        chosen = project->GetTask(DBOID(id));
    if (!chosen) {
        // A typed task number that is not in the list: the task of that number, if any.
        const int number = data.currentValue(0).toString().trimmed().toInt(&ok);
        chosen = ok ? project->GetTaskByNumber(number) : nullptr;
    }
    if (!chosen || chosen == m_task || chosen->GetID().value() == FormsProjectSummaryTaskId)
        return nullptr;
    return chosen;
}

// On a row with a link it exchanges the task at the far end; on a blank row it adds a new link.
void CBaseTaskFormsModel::writeLinkTask(int row, const QVariant &value, bool successors) {
    ITask *chosen = chosenLinkTask(value);
    if (!chosen)
        return;
    const DBOID other = chosen->GetID();
    const TaskLink *link = linkOfRow(row, successors);
    {
        CUndoStackMacroGuard macro(document()->GetUndoStack(),
                                   successors ? taskFormsTr("Edit Task Successors") : taskFormsTr("Edit Task Predecessors"));
        if (link) {
            // The copy is taken before the old link is removed and carries its type and lag over
            // to the new one, so only the other task changes.
            TaskLink replaced(*link);
            if ((successors ? replaced.SuccessorID : replaced.PredecessorID) == other)
                return;
            if (successors) {
                replaced.SuccessorID = other;
                m_task->RemoveSuccessor(link->SuccessorID);
                m_task->AddSuccessors({replaced});
            } else {
                replaced.PredecessorID = other;
                m_task->RemovePredecessor(link->PredecessorID);
                m_task->AddPredecessors({replaced});
            }
        } else {
            // The predecessor comes first in the constructor. When adding a successor this task is
            // therefore the first argument, otherwise the second.
            TaskLink added = successors ? TaskLink(m_task->GetID(), other) : TaskLink(other, m_task->GetID());
            added.LinkType = TaskLink::FinishToStart;
            added.Lag = 0;
            if (successors)
                m_task->AddSuccessors({added});
            else
                m_task->AddPredecessors({added});
        }
    }
    announceWrite();
}

// Accepts only codes 1 to 4 that differ from the current type, so confirming the editor without a
// change writes nothing and announces nothing.
void CBaseTaskFormsModel::writeLinkType(int row, const QVariant &value, bool successors) {
    const TaskLink *link = linkOfRow(row, successors);
    if (!link || value.userType() != qMetaTypeId<CComboBoxEditorData>())
        return;
    const auto data = value.value<CComboBoxEditorData>();
    bool ok = false;
    const int linkType = data.currentValue(1).toInt(&ok);
    if (!ok || linkType < 1 || linkType > 4 || linkType == link->LinkType)
        return;
    TaskLink edited(*link);
    edited.LinkType = linkType;
    ITask *other = document()->GetProject()->GetTask(successors ? link->SuccessorID : link->PredecessorID);
    if (!other)
        return;
    // The edit goes through the task at the other end of the link, not through m_task. The edited
    // copy names both ends, which identifies the link.
    other->EditLink(edited);
    announceWrite();
}

void CBaseTaskFormsModel::writeLag(int row, const QVariant &value, bool successors) {
    const TaskLink *link = linkOfRow(row, successors);
    if (!link)
        return;
    // The parser is told to accept negative values, so a lead can be entered, and is given days as
    // its unit. Text it can't read brings a warning and leaves the link as it was.
    const CBaseDurationParser parser(value.toString(), true, DurationType(EDurationType::Day));
    if (!parser.isValid()) {
        showWarningMessage(taskFormsTr("You have entered invalid lag data"));
        return;
    }
    const auto lag = parser.getValue().value();
    if (lag == link->Lag)
        return;
    TaskLink edited(*link);
    edited.Lag = std::int32_t(lag);
    ITask *other = document()->GetProject()->GetTask(successors ? link->SuccessorID : link->PredecessorID);
    if (!other)
        return;
    other->EditLink(edited);
    announceWrite();
}

// Negative, infinite and unreadable numbers are refused with a warning, and the old value stays.
void CBaseTaskFormsModel::writeUnits(int row, const QVariant &value) {
    IResource *resource = nullptr;
    IAssignment *assignment = assignmentOfRow(row, &resource);
    if (!assignment)
        return;
    QVariant number;
    const bool read = CSpinBoxEditorData::parseNumber(value.toString().trimmed(), number);
    const double units = read ? number.toDouble() : 0;
    if (!read || !std::isfinite(units) || units < 0) {
        showWarningMessage(taskFormsTr("You have entered invalid ") + getColumnName(UnitsColumn, true));
        return;
    }
    // Undoes the scaling of displayData: 2.5 typed for a material is stored as 250, while 50 for a
    // work resource stays 50. The comparison below uses the stored scale, so retyping the shown
    // value makes no undo entry.
    const double stored = resource->GetType() == EResourceType::Material ? units * 100 : units;
    if (stored == assignment->GetUnits())
        return;
    {
        CUndoStackMacroGuard macro(document()->GetUndoStack(), taskFormsTr("Assign Resource(s)"));
        assignment->SetUnits(stored);
    }
    announceWrite();
}

void CBaseTaskFormsModel::writeRequestDemand(int row, const QVariant &value) {
    IAssignment *assignment = assignmentOfRow(row);
    if (!assignment || value.userType() != qMetaTypeId<CComboBoxEditorData>())
        return;
    const auto data = value.value<CComboBoxEditorData>();
    bool ok = false;
    const int code = data.currentValue(1).toInt(&ok);
    // Code 0 is the blank entry and clears the setting; 1 and 2 are the entries named by
    // requestDemandText. An unchanged code ends here without a write.
    if (data.currentIndex < 0 || !ok || code < 0 || code > 2 || code == int(assignment->GetRequestDemand()))
        return;
    assignment->SetRequestDemand(ERequestDemandType(code));
    announceWrite();
}

// --- removal --------------------------------------------------------------------------------------

bool CBaseTaskFormsModel::removeRowsInMode(int row, int count, int mode) {
    m_mode = mode;
    const bool removed = removeRows(row, count, QModelIndex());
    if (removed)
        announceWrite();
    return removed;
}

// Removes links or assignments from the task, depending on m_mode. A range holding only blank rows
// returns true without touching the undo stack; only a missing task gives false.
bool CBaseTaskFormsModel::removeRowsImpl(int row, int count) {
    if (!m_task)
        return false;
    if (m_mode == PredecessorsMode || m_mode == SuccessorsMode) {
        const bool successors = m_mode == SuccessorsMode;
        // The IDs are gathered before anything is removed, because each removal may shorten the
        // list that links refers to and shift later rows. Rows past the end of the list are blank
        // and are left out.
        std::vector<DBOID> others;
        const QList<TaskLink *> &links = successors ? m_task->GetSuccessors() : m_task->GetPredecessors();
        for (int r = row; r < row + count && r < links.size(); ++r)
            if (links.at(r))
                others.push_back(successors ? links.at(r)->SuccessorID : links.at(r)->PredecessorID);
        if (others.empty())
            return true;
        CUndoStackMacroGuard macro(document()->GetUndoStack(),
                                   successors ? taskFormsTr("Edit Task Successors") : taskFormsTr("Edit Task Predecessors"));
        for (const DBOID &other : others) {
            if (successors)
                m_task->RemoveSuccessor(other);
            else
                m_task->RemovePredecessor(other);
        }
        return true;
    }
    const QList<IAssignment *> &assignments = m_task->GetAssignments();
    // With only the placeholder assigned there is no resource on display, hence nothing to
    // unassign.
    if (!assignments.isEmpty() && assignments.first() && isUnassignedResource(assignments.first()->GetResource()) &&
        assignments.size() == 1)
        return true;
    std::vector<DBOID> resources;
    // Goes through resourceOfRow, so the placeholder shift matches what the grid shows. Collecting
    // first matters here too: unassigning Ann at row 0 would move Bob up from row 1, and the loop
    // would miss him.
    for (int r = row; r < row + count; ++r)
        if (IResource *resource = resourceOfRow(r))
            resources.push_back(resource->GetID());
    if (resources.empty())
        return true;
    CUndoStackMacroGuard macro(document()->GetUndoStack(), taskFormsTr("Unassign Resource(s)"));
    for (const DBOID &resource : resources)
        m_task->UnassignResource(resource);
    return true;
}
