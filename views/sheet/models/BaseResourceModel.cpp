#include "views/sheet/models/BaseResourceModel.h"
#include "fields/ColumnTypes.h"

#include "engine/IDocument.h"
#include "fields/ResourceFieldAccess.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QCoreApplication>

namespace {


}  // namespace

CBaseResourceModel::CBaseResourceModel(QObject *parent, IDocument *document) : CBaseTableModel(parent, document) {}

IResource *CBaseResourceModel::resourceAtRow(int row) const {
    IDocument *doc = document();
    if (!doc || !doc->GetScheduleEngine() || row < 0)
        return nullptr;
    IProject *project = doc->GetProject();
    return project ? project->GetResourceByNumber(row + 1) : nullptr;
}

bool CBaseResourceModel::isResourceEditColumn(int type) {
    switch (type) {
    case 0x0003: case 0x000D: case 0x000E: case 0x000F: case 0x0010: case 0x0013: case 0x2001:
        return true;
    default:
        return type >= 0x2003 && type <= 0x200F;
    }
}

bool CBaseResourceModel::isCellEditable(const QModelIndex &index) const {
    const int type = columnType(index.column());
    return isResourceEditColumn(type) && canEditResourceField(type, resourceAtRow(index.row()));
}

QVariant CBaseResourceModel::displayData(const QModelIndex &index) const {
    return getResourceFieldText(resourceAtRow(index.row()), columnType(index.column()));
}

QVariant CBaseResourceModel::editData(const QModelIndex &index) const {
    return getResourceFieldEditorData(index, resourceAtRow(index.row()), columnType(index.column()),
                                      const_cast<CBaseResourceModel *>(this));
}

QVariant CBaseResourceModel::toolTipData(const QModelIndex &index) const {
    return getResourceToolTip(columnType(index.column()), this, resourceAtRow(index.row()));
}

QVariant CBaseResourceModel::fontData(const QModelIndex &index) const {
    QVariant font = CBaseTableModel::fontData(index);
    if (font.isValid() && columnType(index.column()) == ColumnType::Name && isPoolResource(resourceAtRow(index.row()))) {
        QFont bold = font.value<QFont>();
        bold.setBold(true);
        font = bold;
    }
    return font;
}

QVariant CBaseResourceModel::userRoleData(const QModelIndex &, int) const { return {}; }

QVariant CBaseResourceModel::decorationData(const QModelIndex &index) const {
    if (columnType(index.column()) != ColumnType::Indicators)
        return {};
    const QPixmap pixmap = getIndicatorsPixmap(resourceAtRow(index.row()));
    return pixmap.isNull() ? QVariant() : QVariant::fromValue(pixmap);
}

QString CBaseResourceModel::getColumnName(e_ColumnType type, bool longForm) const {
    if (type == ColumnType::Name)
        return QCoreApplication::translate("CBaseTableModel", "Resource Name");
    if (type == ColumnType::Accrue)
        return QCoreApplication::translate("CBaseTableModel", "Accrue At");
    return CBaseTableModel::getColumnName(type, longForm);
}
