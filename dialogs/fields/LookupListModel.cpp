#include "dialogs/fields/LookupListModel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>

CLookupListModel::CLookupListModel(const CustomFieldLookupTable &table, QObject *parent)
    : CBlankRowsTableModel(parent), m_table(table) {
    initRows();
}

int CLookupListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

Qt::ItemFlags CLookupListModel::flags(const QModelIndex &index) const {
    if (!index.isValid() || index.column() > 1)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant CLookupListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() > 1)
        return {};
    const int row = index.row();
    const bool isEntry = row < entryCount();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (!isEntry)
            return QString();
        return index.column() == 0 ? m_table.entryValue(row) : m_table.entryDescription(row);
    case Qt::FontRole:
        if (isEntry && (row == m_table.defaultIndex || m_table.entryValue(row).isEmpty())) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (isEntry && row == m_table.defaultIndex)
            return QBrush(Qt::blue);
        if (isEntry && m_table.entryValue(row).isEmpty())
            return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

bool CLookupListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() > 1)
        return false;
    const int row = index.row();
    if (row >= entryCount()) {
        const int count = row - entryCount() + 1;
        insertItemRows(entryCount(), count, [&] { m_table.insertEntries(entryCount(), count); });
    }
    const bool done = index.column() == 0 ? m_table.setEntryValue(row, value.toString())
                                          : m_table.setEntryDescription(row, value.toString());
    // The row may have become an entry: its number and the sort buttons follow.
    emit dataChanged(this->index(row, 0), this->index(row, 1));
    emit headerDataChanged(Qt::Vertical, 0, row);
    return done;
}

QVariant CLookupListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section == 0)
            return QCoreApplication::translate("QAbstractTableModel", "Value");
        if (section == 1)
            return QCoreApplication::translate("QAbstractTableModel", "Description");
        return {};
    }
    return section < entryCount() ? QVariant(section + 1) : QVariant(QString());
}

bool CLookupListModel::insertRows(int row, int count, const QModelIndex &parent) {
    return !parent.isValid() && insertItemRows(row, count, [&] { m_table.insertEntries(row, count); });
}

bool CLookupListModel::removeRows(int row, int count, const QModelIndex &parent) {
    return !parent.isValid() && removeItemRows(row, count, [&] { m_table.removeEntries(row, count); });
}

bool CLookupListModel::moveRowUp(int row) {
    if (row <= 0 || row >= entryCount())
        return false;
    moveItemRow(row, true, [&] { m_table.moveEntryUp(row); });
    return true;
}

bool CLookupListModel::moveRowDown(int row) {
    if (row < 0 || row >= entryCount() - 1)
        return false;
    moveItemRow(row, false, [&] { m_table.moveEntryDown(row); });
    return true;
}

void CLookupListModel::sortEntries(int order) {
    resetItems([&] { m_table.sortEntries(order); });
}

bool CLookupListModel::setDefaultRow(int row) {
    if (row < 0 || row >= entryCount() || row == m_table.defaultIndex)
        return false;
    changeLayout([&] { m_table.defaultIndex = row; });
    return true;
}

void CLookupListModel::clearDefault() {
    if (m_table.defaultIndex != -1)
        changeLayout([&] { m_table.defaultIndex = -1; });
}
