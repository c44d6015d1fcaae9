#pragma once
// XmlNameOrder: the stable order of a run of siblings (or attributes) by name, as the sorted
// arrays keep them: xmlNameCompare, equal names in their order. A run already in order costs one
// comparison per item; a short one is sorted by insertion; a long one is grouped by name through
// a hash table first, so that many siblings of few names cost time linear in their count and only
// the distinct names are sorted. The scratch space is kept for the next run.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdk/XmlName.h"
#include "sdk/XmlNameCompare.h"

class KVT_SDK_LOCAL XmlNameOrder {
public:
    // Positions 0..n-1 in name order; name(i) gives the name of item i.
    template <class Name>
    const std::vector<unsigned> &sort(unsigned n, Name name) {
        m_order.resize(n);
        for (unsigned i = 0; i < n; ++i)
            m_order[i] = i;
        bool ordered = true;
        for (unsigned i = 1; i < n && ordered; ++i)
            ordered = xmlNameCompareInline(name(i - 1), name(i)) <= 0;
        if (ordered)
            return m_order;
        if (n <= kInsertionLimit) {
            for (unsigned i = 1; i < n; ++i) {
                const unsigned item = m_order[i];
                unsigned j = i;
                for (; j > 0 && xmlNameCompareInline(name(m_order[j - 1]), name(item)) > 0; --j)
                    m_order[j] = m_order[j - 1];
                m_order[j] = item;
            }
            return m_order;
        }
        group(n, name);
        return m_order;
    }

    // Hash of a name's bytes with "A"-"Z" folded, as xmlNameCompare sees them.
    static std::uint64_t foldedHash(const char *name);

private:
    static constexpr unsigned kInsertionLimit = 32;

    struct Group {
        std::uint64_t hash;
        const char *name;
        unsigned count;
    };

    // Fills m_order by grouping equal names, sorting the groups and placing the items group by
    // group in their order (a counting sort, so stable).
    template <class Name>
    void group(unsigned n, Name name) {
        m_groups.clear();
        m_slots.assign(64, 0);
        m_groupOf.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            const char *itemName = name(i);
            const std::uint64_t hash = foldedHash(itemName);
            const std::size_t mask = m_slots.size() - 1;
            std::size_t slot = std::size_t(hash) & mask;
            for (;;) {
                const std::uint32_t taken = m_slots[slot];
                if (taken == 0) {
                    m_slots[slot] = std::uint32_t(m_groups.size() + 1);
                    m_groupOf[i] = unsigned(m_groups.size());
                    m_groups.push_back({hash, itemName, 1});
                    if (2 * m_groups.size() > m_slots.size())
                        rehash();
                    break;
                }
                Group &group = m_groups[taken - 1];
                if (group.hash == hash && xmlNameCompareInline(group.name, itemName) == 0) {
                    m_groupOf[i] = taken - 1;
                    ++group.count;
                    break;
                }
                slot = (slot + 1) & mask;
            }
        }
        m_ranked.resize(m_groups.size());
        for (unsigned g = 0; g < m_ranked.size(); ++g)
            m_ranked[g] = g;
        std::sort(m_ranked.begin(), m_ranked.end(), [this](unsigned a, unsigned b) {
            return xmlNameCompareInline(m_groups[a].name, m_groups[b].name) < 0;
        });
        unsigned at = 0;
        for (const unsigned g : m_ranked) {
            const unsigned count = m_groups[g].count;
            m_groups[g].count = at;  // from here on: the next position of the group's items
            at += count;
        }
        for (unsigned i = 0; i < n; ++i)
            m_order[m_groups[m_groupOf[i]].count++] = i;
    }
    // Doubles the hash table.
    void rehash();

    std::vector<unsigned> m_order;
    std::vector<unsigned> m_groupOf;     // per item
    std::vector<Group> m_groups;         // distinct names, in order of first appearance
    std::vector<unsigned> m_ranked;      // groups sorted by name
    std::vector<std::uint32_t> m_slots;  // hash table of groups: group + 1, 0 = free
};
