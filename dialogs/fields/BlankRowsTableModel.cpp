#include "dialogs/fields/BlankRowsTableModel.h"

bool CBlankRowsTableModel::insertItemRows(int row, int count, const std::function<void()> &insert) {
    if (count < 1 || row < 0)
        return false;
    const int before = itemCount();
    if (row >= before) {
        // The new items take the place of blank rows: no row moves.
        insert();
        fitBlankRows();
        emit dataChanged(index(before, 0), index(itemCount() - 1, columnCount() - 1));
        return true;
    }
    beginInsertRows({}, row, row + count - 1);
    insert();
    m_rows += count;
    endInsertRows();
    fitBlankRows();
    return true;
}

bool CBlankRowsTableModel::removeItemRows(int row, int count, const std::function<void()> &remove) {
    if (row < 0 || row >= itemCount() || count < 1)
        return false;
    const int last = std::min(row + count, itemCount()) - 1;
    beginRemoveRows({}, row, last);
    remove();
    m_rows -= last - row + 1;
    endRemoveRows();
    fitBlankRows();
    return true;
}

void CBlankRowsTableModel::moveItemRow(int row, bool up, const std::function<void()> &swap) {
    beginMoveRows({}, row, row, {}, up ? row - 1 : row + 2);
    swap();
    endMoveRows();
}

void CBlankRowsTableModel::resetItems(const std::function<void()> &change) {
    beginResetModel();
    change();
    m_rows = std::max(itemCount(), MinimumRows);
    endResetModel();
}

void CBlankRowsTableModel::changeLayout(const std::function<void()> &change) {
    emit layoutAboutToBeChanged();
    change();
    emit layoutChanged();
}

void CBlankRowsTableModel::fitBlankRows() {
    const int wanted = std::max(itemCount(), MinimumRows);
    if (m_rows > wanted) {
        beginRemoveRows({}, wanted, m_rows - 1);
        m_rows = wanted;
        endRemoveRows();
    } else if (m_rows < wanted) {
        beginInsertRows({}, m_rows, wanted - 1);
        m_rows = wanted;
        endInsertRows();
    }
}
