/*
 * Sizes the flat table and decides which identifiers it takes; for 100 tasks those from 0 to 1423.
 */
#include "engine/TaskVertexIndex.h"

#include <algorithm>

void TaskVertexIndex::reset(std::size_t count) {
    m_flat.clear();
    m_flatLimit = 4 * count + 1024;
    m_flat.reserve(std::min(count + 64, m_flatLimit));
    m_others.clear();
}

void TaskVertexIndex::clear() {
    // Assigning a new vector releases the storage, which clear() would keep.
    m_flat = std::vector<std::uint32_t>();
    m_others = QHash<int, std::uint32_t>();
    m_flatLimit = 1024;
}

void TaskVertexIndex::insertOutside(int id, std::uint32_t vertex) {
    // The table never outgrows the limit, so it cannot come to hide an identifier held in the
    // hash.
    if (id < 0 || std::size_t(id) >= m_flatLimit) {
        m_others.insert(id, vertex);
        return;
    }
    // Doubling keeps identifiers that come in ascending order on the fast way.
    m_flat.resize(std::min(std::max(std::size_t(id) + 1, 2 * m_flat.size()), m_flatLimit), None);
    m_flat[std::size_t(id)] = vertex;
}
