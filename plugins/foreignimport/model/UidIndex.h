#pragma once

// A lookup index over a collection's items by an integer key that answers like a linear search
// from the front: the first item with the key. Built on the first lookup, extended by appends,
// rebuilt after anything else changes (a removal, or an item's key).

#include <unordered_map>
#include <vector>

namespace FPM {

template <class Key, class Item>
class TUidIndex {
public:
    template <class KeyOf>
    Item *find(const std::vector<Item *> &items, Key key, KeyOf keyOf) const {
        if (!m_valid) {
            m_map.clear();
            m_map.reserve(items.size());
            for (Item *item : items)
                m_map.emplace(keyOf(item), item);
            m_valid = true;
        }
        const auto found = m_map.find(key);
        return found == m_map.end() ? nullptr : found->second;
    }
    void appended(Key key, Item *item) {
        if (m_valid)
            m_map.emplace(key, item);
    }
    void invalidate() { m_valid = false; }

private:
    mutable std::unordered_map<Key, Item *> m_map;
    mutable bool m_valid = false;
};

}  // namespace FPM
