/*
 * Maps the rows of a resource form's grid to the assignments of one resource, by position, and
 * passes cell edits on to the assigned tasks. taskAtRow() is the single point where a row becomes
 * a task; headers, editability, writes and removal all depend on it and treat its null as an empty
 * row. setResource() and reload() refresh the grid whenever the resource or its assignments may
 * have changed.
 */
#include "dialogs/objects/ResourceFormsTasksModel.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/TaskFieldEditing.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "views/sheet/TablesColumnContainerEx.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

CBaseResourceFormsModelTasks::CBaseResourceFormsModelTasks(QObject *parent, IDocument *document)
    : CBaseTaskModel(parent, document) {
    if (columns().columnTypes().isEmpty()) {
        // These types are the union of the three default tables' columns, each listed once; they
        // serve only when the container came without columns.
        for (int type : {2, 3, 12, 22, 23, 4138, 4, 4113, 6, 5, 4117, 4119, 4111, 7, 8})
            columns().appendColumnType(type);
    }
}

void CBaseResourceFormsModelTasks::createDefaultTables(CTablesColumnContainerEx &container) {
    struct Table {
        const char *name;
        std::vector<int> columns;
    };
    static const Table tables[] = {
        {"Schedule", {2, 3, 12, 22, 23}},
        {"Cost", {2, 3, 4138, 4, 4113, 6, 5}},
        {"Work", {2, 3, 4138, 12, 4117, 4119, 4111, 7, 8}},
    };
    for (const Table &table : tables) {
        CTableModelColumnsCollection *collection = container.addTable(QString::fromLatin1(table.name));
        for (int type : table.columns)
            collection->addColumn(type);
    }
    container.setActiveTable(QStringLiteral("Schedule"));
}

void CBaseResourceFormsModelTasks::attachToProject() {
    IProject *project = document() ? document()->GetProject() : nullptr;
    // With a last task number of 40 this makes 140 rows; without a project, or with a negative
    // number, it makes 100.
    insertRows(0, (project ? std::max(project->GetLastTaskNumber(), 0) : 0) + ExtraRows);
}

void CBaseResourceFormsModelTasks::setActiveTable(const QString &name) { columns().setActiveTable(name); }

void CBaseResourceFormsModelTasks::setResource(IResource *resource) {
    m_resource = resource;
    reload();
}

void CBaseResourceFormsModelTasks::reload() {
    beginResetModel();
    endResetModel();
    const int wanted = (m_resource ? int(m_resource->GetAssignments().size()) : 0) + ExtraRows;
    // Rows are only added here: for 3 assignments, 100 rows grow to 103, while 140 rows stay as
    // they are.
    if (rowCount() < wanted)
        insertRows(rowCount(), wanted - rowCount());
}

ITask *CBaseResourceFormsModelTasks::taskAtRow(int row) const {
    if (!m_resource || row < 0)
        return nullptr;
    const QList<IAssignment *> &assignments = m_resource->GetAssignments();
    if (row >= assignments.size() || !assignments.at(row))
        return nullptr;
    return assignments.at(row)->GetTask();
}

QVariant CBaseResourceFormsModelTasks::verticalHeaderData(int section) const {
    if (ITask *task = taskAtRow(section))
        return task->GetNumber();
    return {};
}

bool CBaseResourceFormsModelTasks::isCellEditable(const QModelIndex &index) const {
    IDocument *doc = document();
    if (!doc || doc->IsResourcePool())
        return false;
    ITask *task = taskAtRow(index.row());
    return task && canEditTaskField(columnType(index.column()), task);
}

void CBaseResourceFormsModelTasks::writeCell(const QModelIndex &index, const QVariant &value) {
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return;
    if (ITask *task = taskAtRow(index.row()))
        setTaskFieldData(columnType(index.column()), task, value);
}

bool CBaseResourceFormsModelTasks::removeRowsImpl(int row, int count) {
    if (!m_resource)
        return false;
    // The tasks are collected before the first one is unassigned, because each unassignment
    // shortens the assignment list and would shift the rows still to be read.
    std::vector<ITask *> tasks;
    for (int r = row; r < row + count; ++r)
        if (ITask *task = taskAtRow(r))
            tasks.push_back(task);
    // Leaving before the macro opens keeps an empty step off the undo stack; removing spare rows
    // still counts as a success.
    if (tasks.empty())
        return true;
    const DBOID resource = m_resource->GetID();
    CUndoStackMacroGuard macro(document()->GetUndoStack(),
                               QCoreApplication::translate("CBaseResourceFormsModelTasks", "Unassign Resource(s)"));
    for (ITask *task : tasks)
        task->UnassignResource(resource);
    return true;
}
