/*
 * Hashes names and regrows the table for the grouping of long runs.
 */
#include "sdk/XmlNameOrder.h"

std::uint64_t XmlNameOrder::foldedHash(const char *name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char *p = name; p && !xmlIsNameTerminator(*p); ++p) {
        const char c = (*p >= 'A' && *p <= 'Z') ? char(*p - 'A' + 'a') : *p;
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

void XmlNameOrder::rehash() {
    m_slots.assign(2 * m_slots.size(), 0);
    // The size starts at 64 and doubles, so it stays a power of two and this mask works.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        std::size_t slot = std::size_t(m_groups[g].hash) & mask;
        // Groups have distinct names, so the first free slot will do without comparing any.
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::uint32_t(g + 1);
    }
}
