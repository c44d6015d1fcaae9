#pragma once

// A memo of time-phased values keyed by their exact window (from, to). A stored value is never
// replaced or removed; the cache lives and dies with its owner.

#include <map>
#include <utility>

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

template <class T>
class CTimephasedCache {
public:
    CTimephasedCache() = default;
    virtual ~CTimephasedCache() = default;

    // When the window is present, copies its value to out and answers true; otherwise answers
    // false and leaves out as it was.
    bool Lookup(TTime from, TTime to, T &out) const {
        const auto found = m_values.find(Key(from, to));
        if (found == m_values.end())
            return false;
        out = found->second;
        return true;
    }
    // Stores the value unless the window is present already (the first value stays).
    void Insert(TTime from, TTime to, const T &value) { m_values.emplace(Key(from, to), value); }

private:
    using Key = std::pair<TTime, TTime>;
    std::map<Key, T> m_values;
};

}  // namespace FPM
