/*
 * Answers an item-model style query for one cell by joining the template's settings with the
 * task's field text. The template says which field, label mode and font apply; the field layer,
 * reached through an adapter on the template's document, supplies the text or the edit value.
 */
#include "views/network/NetworkCellData.h"

#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskFieldText.h"
#include "views/network/INetworkTaskItemModelTemplate.h"

#include <QFont>
#include <QModelIndex>

QVariant networkCellData(const INetworkTaskItemModelTemplate *cells, ITask *task, int row, int column, int role,
                         QAbstractItemModel *model, const QModelIndex *index) {
    if (!cells || row < 0 || column < 0)
        return QVariant();
    const int field = cells->cellField(row, column);
    const QVariant &value = cells->cellValue(row, column);
    // Only a string counts as fixed text for a cell without a field; in a field cell the same
    // value goes along to taskFieldText instead.
    const bool literal = !value.isNull() && value.typeId() == QMetaType::QString;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (field == 0)
            return literal ? value : QVariant();
        CFieldDocumentAdapter fields(cells->document());
        const QString text =
            taskFieldText(e_ColumnType(field), task, &fields, cells->cellBlankNegative(row, column), &value, false);
        switch (cells->cellLabelMode(row, column)) {
        case 0:
            return text;
        case 2:
            // Mode 2 drops the whole cell when the text is empty, where mode 1 would still show
            // the title and a colon.
            if (text.isEmpty())
                return QVariant();
            [[fallthrough]];
        case 1:
            return cells->cellTitle(row, column, role == Qt::ToolTipRole) + QLatin1String(": ") + text;
        default:
            return QVariant();
        }
    }
    case Qt::EditRole: {
        if (field == 0 || !task)
            return QVariant();
        CFieldDocumentAdapter fields(cells->document());
        return taskFieldData(e_ColumnType(field), task, &fields, cells->cellBlankNegative(row, column), nullptr, model,
                             index ? *index : QModelIndex());
    }
    case Qt::FontRole:
        if (field != 0 || literal)
            return cells->cellFont(row, column);
        return QVariant();
    case Qt::TextAlignmentRole:
        return cells->cellAlignment(row, column);
    default:
        return QVariant();
    }
}
