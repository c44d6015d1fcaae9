/*
 * Presents a map of levelling exceptions as a three-column table, where a row number is a position
 * in the map's iteration order. data and itemClicked both reach an entry through entry, which does
 * the bounds check, and a toggled mark goes straight into the map passed to the constructor. That
 * map must outlive the model, and a null one gives an empty table.
 */
#include "dialogs/settings/LevelingExceptionModel.h"

#include "dialogs/settings/ConflictModel.h"

#include <iterator>

CLevelingExceptionModel::CLevelingExceptionModel(LevelingExceptionMap *exceptions, QObject *parent)
    : QAbstractTableModel(parent), m_exceptions(exceptions) {}

int CLevelingExceptionModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !m_exceptions ? 0 : int(m_exceptions->size());
}

int CLevelingExceptionModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

LevelingException *CLevelingExceptionModel::entry(int row) const {
    if (!m_exceptions || row < 0 || row >= int(m_exceptions->size()))
        return nullptr;
    // Counts from the start of the map on each call, so a row number means the same entry only
    // while no entries are added or removed.
    return &std::next(m_exceptions->begin(), row)->second;
}

DBOID CLevelingExceptionModel::resourceOf(int row) const {
    // entry serves as the range check here; without it std::next could step past the end of the
    // map.
    if (!entry(row))
        return INVALID_DBOID;
    return std::next(m_exceptions->begin(), row)->first;
}

QVariant CLevelingExceptionModel::data(const QModelIndex &index, int role) const {
    const LevelingException *exception = index.isValid() ? entry(index.row()) : nullptr;
    if (!exception)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return exception->Name;
        case 1: return CConflictModel::dateText(exception->From);
        case 2: return CConflictModel::dateText(exception->To);
        default: return QVariant();
        }
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
        return exception->Flag ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

QVariant CLevelingExceptionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0: return tr("Resource");
    case 1: return tr("From");
    case 2: return tr("To");
    default: return QVariant();
    }
}

Qt::ItemFlags CLevelingExceptionModel::flags(const QModelIndex &index) const {
    // Left without ItemIsUserCheckable, so the view does not handle the check box itself and a
    // click on it is toggled once, by itemClicked, like a click elsewhere in the row.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void CLevelingExceptionModel::itemClicked(const QModelIndex &index) {
    LevelingException *exception = index.isValid() ? entry(index.row()) : nullptr;
    if (!exception)
        return;
    exception->Flag = !exception->Flag;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
}
