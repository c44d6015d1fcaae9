/*
 * Presents a task as table cells by asking a box template which field belongs at each row and
 * column. Reads go straight through to the shared cell data function. Writes take a detour:
 * setData captures identifiers and values, and applyCellEdit carries them out later from the event
 * loop. The model owns neither the task nor the template, and without a template it has no rows or
 * columns.
 */
#include "views/network/NetworkTaskItemModel.h"

#include "engine/IDocument.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/DelayedCall.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/network/INetworkTaskItemModelTemplate.h"
#include "views/network/NetworkCellData.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace {
// Writes the value into the field of the task with the identifier, when the document and the
// task still exist; a refusal is shown as a warning.
void applyCellEdit(const QPointer<QObject> &guard, IDocument *document, DBOID taskId, int field,
                   const QVariant &value) {
    // The raw document pointer is used only after the guard has shown that the object still
    // exists; QPointer turns null when its object is destroyed.
    if (!guard || !document)
        return;
    IProject *project = document->GetProject();
    ITask *task = nullptr;
    try {
        task = project ? project->GetTask(taskId) : nullptr;
    } catch (const std::exception &) {
        return;  // the task was deleted before the edit ran
    }
    if (!task)
        return;
    // A refusal can arrive as a thrown QString, which is not a std::exception and so needs its own
    // handler. Both are caught here because this runs from the event loop, where no caller could
    // deal with them.
    try {
        CFieldDocumentAdapter fields(document);
        setTaskFieldValue(e_ColumnType(field), task, &fields, value);
    } catch (const QString &message) {
        showWarningMessage(message);
    } catch (const std::exception &error) {
        showWarningMessage(QString::fromLocal8Bit(error.what()));
    }
}
}  // namespace

CNetworkTaskItemModel::CNetworkTaskItemModel(ITask *task, QObject *parent) : QAbstractItemModel(parent), task(task) {}

// Puts the template back on its default titles, so the template must still be alive at this point.
CNetworkTaskItemModel::~CNetworkTaskItemModel() {
    if (itemTemplate)
        itemTemplate->setColumnTitles(nullptr);
}

void CNetworkTaskItemModel::setItemTemplate(INetworkTaskItemModelTemplate *newTemplate) {
    emit layoutAboutToBeChanged();
    itemTemplate = newTemplate;
    emit layoutChanged();
}

QModelIndex CNetworkTaskItemModel::index(int row, int column, const QModelIndex &) const {
    return createIndex(row, column);
}

QModelIndex CNetworkTaskItemModel::parent(const QModelIndex &) const { return QModelIndex(); }

// A valid parent has no children, which is what keeps the table flat.
int CNetworkTaskItemModel::rowCount(const QModelIndex &parent) const {
    return itemTemplate && !parent.isValid() ? itemTemplate->rowCount() : 0;
}

int CNetworkTaskItemModel::columnCount(const QModelIndex &parent) const {
    return itemTemplate && !parent.isValid() ? itemTemplate->columnCount() : 0;
}

bool CNetworkTaskItemModel::validIndex(const QModelIndex &index) const {
    return index.row() >= 0 && index.column() >= 0 && index.model();
}

QVariant CNetworkTaskItemModel::data(const QModelIndex &index, int role) const {
    if (!itemTemplate || !validIndex(index))
        return QVariant();
    return networkCellData(itemTemplate, task, index.row(), index.column(), role,
                           const_cast<CNetworkTaskItemModel *>(this), &index);
}

// The editable flag is set or cleared explicitly, whatever the base class returned. The cell must
// map to an editable field that this particular task also allows to be edited.
Qt::ItemFlags CNetworkTaskItemModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    bool editable = false;
    if (task && itemTemplate && validIndex(index) && !isUpdatesLocked()) {
        const auto field = e_ColumnType(itemTemplate->cellField(index.row(), index.column()));
        editable = isEditableTaskField(field) && canEditTaskField(field, task);
    }
    return editable ? result | Qt::ItemIsEditable : result & ~Qt::ItemIsEditable;
}

bool CNetworkTaskItemModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !itemTemplate || !task || !validIndex(index))
        return false;
    IDocument *document = itemTemplate->document();
    const QPointer<QObject> guard = dynamic_cast<QObject *>(document);
    const DBOID taskId = task->GetID();
    const int field = itemTemplate->cellField(index.row(), index.column());
    // The lambda holds copies and not the model, so the edit can still run after the model is
    // gone. True therefore means the edit was queued; a later refusal shows up only as a warning.
    postDelayedCall([guard, document, taskId, field, value] { applyCellEdit(guard, document, taskId, field, value); });
    return true;
}
