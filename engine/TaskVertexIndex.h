#pragma once
// TaskVertexIndex: a graph's vertex of each task, by task identifier. A plan's identifiers are
// mostly small and close together (stored row numbers), so they index a flat table, and a look-up
// is one read instead of a hash probe; an identifier that does not fit (negative, or far beyond
// the number of tasks) goes to a hash beside it. Adding an identifier again replaces its vertex.

#include <QHash>

#include <cstddef>
#include <cstdint>
#include <vector>

class TaskVertexIndex {
public:
    static constexpr std::uint32_t None = UINT32_MAX;

    // Empties the index and readies it for about count tasks.
    void reset(std::size_t count);
    // Empties the index and gives its memory back.
    void clear();

    void insert(int id, std::uint32_t vertex) {
        if (id >= 0 && std::size_t(id) < m_flat.size())
            m_flat[std::size_t(id)] = vertex;
        else
            insertOutside(id, vertex);
    }

    // The vertex of the task with that identifier, or None.
    std::uint32_t find(int id) const {
        if (id >= 0 && std::size_t(id) < m_flat.size())
            return m_flat[std::size_t(id)];
        return m_others.isEmpty() ? None : m_others.value(id, None);
    }

private:
    // An identifier past the flat table: the table grows to take it when it is below the limit.
    void insertOutside(int id, std::uint32_t vertex);

    std::vector<std::uint32_t> m_flat;  // by identifier; None where no task has it
    std::size_t m_flatLimit = 1024;     // identifiers below it go to the flat table
    QHash<int, std::uint32_t> m_others; // the identifiers at or past the limit, and negative ones
};
