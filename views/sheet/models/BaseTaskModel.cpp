#include "views/sheet/models/BaseTaskModel.h"

#include "engine/IDocument.h"
#include "fields/FieldKinds.h"
#include "fields/TaskFieldEditing.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QCoreApplication>

CBaseTaskModel::CBaseTaskModel(QObject *parent, IDocument *document) : CBaseTableModel(parent, document) {}

ITask *CBaseTaskModel::taskAtRow(int row) const {
    IDocument *doc = document();
    if (!doc || !doc->GetScheduleEngine())
        return nullptr;
    IProject *project = doc->GetProject();
    return project ? project->GetTaskByNumber(row) : nullptr;
}

bool CBaseTaskModel::isCellEditable(const QModelIndex &index) const {
    const int type = columnType(index.column());
    return isEditableTaskField(type) && canEditTaskField(type, taskAtRow(index.row()));
}

QVariant CBaseTaskModel::verticalHeaderData(int section) const {
    if (ITask *task = taskAtRow(section))
        return task->GetNumber();
    IDocument *doc = document();
    IProject *project = doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
    if (project && section <= project->GetLastTaskNumber())
        return section;
    return {};
}

QVariant CBaseTaskModel::displayData(const QModelIndex &index) const {
    if (!isValidIndex(index))
        return {};
    const int type = columnType(index.column());
    const QVariant format = isDateField(type) ? QVariant(dateTimeFormat()) : QVariant();
    return getTaskFieldText(type, taskAtRow(index.row()), format);
}

QVariant CBaseTaskModel::editData(const QModelIndex &index) const {
    return getTaskFieldEditorData(index, columnType(index.column()), taskAtRow(index.row()),
                                  const_cast<CBaseTaskModel *>(this));
}

QVariant CBaseTaskModel::toolTipData(const QModelIndex &index) const {
    return getTaskToolTip(columnType(index.column()), taskAtRow(index.row()), this);
}

QVariant CBaseTaskModel::fontData(const QModelIndex &index) const {
    QVariant font = CBaseTableModel::fontData(index);
    if (m_boldParentTasks && font.isValid()) {
        ITask *task = taskAtRow(index.row());
        if (task && task->IsSummary()) {
            QFont bold = font.value<QFont>();
            bold.setBold(true);
            font = bold;
        }
    }
    return font;
}

QVariant CBaseTaskModel::userRoleData(const QModelIndex &index, int role) const {
    if (role != OutlineRole || columnType(index.column()) != 0x0003)
        return {};
    ITask *task = taskAtRow(index.row());
    if (!task)
        return {};
    return QVariant::fromValue(getOutliningData(task));
}

QVariant CBaseTaskModel::decorationData(const QModelIndex &index) const {
    if (columnType(index.column()) != 0x0002)
        return {};
    const QPixmap pixmap = getIndicatorsPixmap(taskAtRow(index.row()));
    return pixmap.isNull() ? QVariant() : QVariant::fromValue(pixmap);
}

QString CBaseTaskModel::getColumnName(e_ColumnType type, bool longForm) const {
    if (type == 0x0003)
        return QCoreApplication::translate("CBaseTableModel", "Task Name");
    return CBaseTableModel::getColumnName(type, longForm);
}
