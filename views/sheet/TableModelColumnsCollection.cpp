/*
 * Keeps an ordered list of model column positions and finds them by column type through a type
 * list it only points to. Each call by type goes through positionOf first, so its answer depends
 * on what that list holds at that moment.
 */
#include "views/sheet/TableModelColumnsCollection.h"

#include <algorithm>
#include <stdexcept>

CTableModelColumnsCollection::CTableModelColumnsCollection(const QString &name,
                                                           const QList<int> *columnTypes)
    : m_name(name), m_columnTypes(columnTypes) {}

int CTableModelColumnsCollection::positionOf(e_ColumnType type) const {
    // Gives -1 for a missing list as well as for an unlisted type, so callers need only test the
    // sign.
    return m_columnTypes ? static_cast<int>(m_columnTypes->indexOf(type)) : -1;
}

bool CTableModelColumnsCollection::containsPosition(int position) const {
    return std::find(m_positions.begin(), m_positions.end(), position) != m_positions.end();
}

void CTableModelColumnsCollection::addColumn(e_ColumnType type) {
    const int position = positionOf(type);
    if (position < 0)
        throw std::invalid_argument("Column with given type is not resolved");
    if (containsPosition(position))
        throw std::invalid_argument("Column with given type is already present in collection");
    m_positions.push_back(position);
}

bool CTableModelColumnsCollection::containsColumn(e_ColumnType type) const {
    const int position = positionOf(type);
    return position >= 0 && containsPosition(position);
}

void CTableModelColumnsCollection::removeColumn(e_ColumnType type) {
    const int position = positionOf(type);
    if (position < 0)
        return;
    // The remaining positions are not renumbered, because they index the model's list: taking 3
    // out of {0, 3, 5} leaves {0, 5}.
    m_positions.erase(std::remove(m_positions.begin(), m_positions.end(), position),
                      m_positions.end());
}
