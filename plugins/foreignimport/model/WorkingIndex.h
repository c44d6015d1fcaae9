#pragma once

// Fast answers about a period list that is sorted by start with disjoint periods: running sums
// of the period lengths turn lengths, stepping and existence tests into binary searches. A list
// that is not sorted that way is answered by the list's own linear operations.

#include <vector>

#include "plugins/foreignimport/model/PeriodList.h"

namespace FPM {

class CWorkingIndex {
public:
    // (Re)builds the index when the list differs from the one it was built for in its size or
    // its first or last period; cheap otherwise.
    void Refresh(const CPeriodList &list);

    // As CPeriodList::GetLength(from, to), PeriodsExist(from, to) and
    // IncrementTime(t, span, false) of the list last refreshed.
    TSpan GetLength(TTime from, TTime to) const;
    bool PeriodsExist(TTime from, TTime to) const;
    TTime IncrementTime(TTime t, TSpan span) const;

private:
    const CPeriodList *m_list = nullptr;
    std::size_t m_size = 0;
    CPeriod m_front, m_back;
    bool m_sorted = false;
    std::vector<TSpan> m_sums;  // m_sums[i]: total length of the periods before i
};

}  // namespace FPM
