/*
 * Answers row and position lookups from two hashes, which each lookup first checks against the
 * header's counts.
 */
#include "views/sheet/table/RowPositionMap.h"

#include <QHeaderView>

void CRowPositionMap::update() {
    if (!m_header)
        return;
    const int sections = m_header->count();
    const int hidden = m_header->hiddenSectionCount();
    // Hiding one row and showing another leaves both counts equal; such a change needs
    // invalidate().
    if (sections == m_sections && hidden == m_hidden)
        return;
    m_positions.clear();
    m_rows.clear();
    m_positions.reserve(sections);
    m_rows.reserve(sections);
    int hiddenSeen = 0;
    for (int row = 0; row < sections; ++row) {
        if (m_header->isSectionHidden(row)) {
            m_positions.insert(row, -1);
            ++hiddenSeen;
            continue;
        }
        // With row 1 of four hidden, rows 0, 2 and 3 get positions 0, 1 and 2.
        m_positions.insert(row, row - hiddenSeen);
        m_rows.insert(row - hiddenSeen, row);
    }
    m_sections = sections;
    m_hidden = hidden;
}

int CRowPositionMap::positionOf(int logicalRow) {
    update();
    return m_positions.value(logicalRow, -1);
}

int CRowPositionMap::rowAt(int position) {
    update();
    return m_rows.value(position, -1);
}
