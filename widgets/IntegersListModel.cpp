#include "widgets/IntegersListModel.h"

bool CIntegersListModel::appendInteger(int value) {
    const int row = rowCount();
    if (!insertRows(row, 1))
        return false;
    return setData(index(row, 0), QString::number(value), Qt::EditRole);
}

int CIntegersListModel::integerAt(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    return QStringListModel::data(index(row, 0), Qt::EditRole).toString().toInt(nullptr, 10);
}

QModelIndex CIntegersListModel::indexOfInteger(int value) const {
    for (int row = 0, rows = rowCount(); row < rows; ++row) {
        if (integerAt(row) == value)
            return index(row, 0);
    }
    return {};
}
