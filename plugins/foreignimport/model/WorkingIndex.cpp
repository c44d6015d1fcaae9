#include "plugins/foreignimport/model/WorkingIndex.h"

#include <algorithm>

namespace FPM {

void CWorkingIndex::Refresh(const CPeriodList &list) {
    const auto &v = list.GetVector();
    if (m_list == &list && m_size == v.size() && (v.empty() || (v.front() == m_front && v.back() == m_back)))
        return;
    m_list = &list;
    m_size = v.size();
    if (!v.empty()) {
        m_front = v.front();
        m_back = v.back();
    }
    m_sorted = true;
    m_sums.assign(v.size() + 1, 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].GetFinish() < v[i].GetStart() || (i > 0 && v[i].GetStart() < v[i - 1].GetFinish()))
            m_sorted = false;
        m_sums[i + 1] = m_sums[i] + v[i].GetLength();
    }
}

TSpan CWorkingIndex::GetLength(TTime from, TTime to) const {
    if (!m_sorted)
        return m_list->GetLength(from, to);
    if (to <= from)
        return 0;
    const auto &v = m_list->GetVector();
    // Periods wholly inside (from, to) count whole; the two at the ends are clipped.
    const auto first = std::partition_point(v.begin(), v.end(), [from](const CPeriod &p) { return p.GetFinish() <= from; });
    const auto last = std::partition_point(first, v.end(), [to](const CPeriod &p) { return p.GetStart() < to; });
    if (first == last)
        return 0;
    const std::size_t i = static_cast<std::size_t>(first - v.begin());
    const std::size_t j = static_cast<std::size_t>(last - v.begin());
    TSpan total = m_sums[j] - m_sums[i];
    if (first->GetStart() < from)
        total -= from - first->GetStart();
    if (v[j - 1].GetFinish() > to)
        total -= v[j - 1].GetFinish() - to;
    return total;
}

bool CWorkingIndex::PeriodsExist(TTime from, TTime to) const {
    if (!m_sorted)
        return m_list->PeriodsExist(from, to);
    const auto &v = m_list->GetVector();
    const auto it = std::partition_point(v.begin(), v.end(),
                                         [from](const CPeriod &p) { return p.GetStart() < from && p.GetFinish() <= from; });
    if (it == v.end())
        return false;
    return !(to <= it->GetStart() && to < it->GetFinish());
}

TTime CWorkingIndex::IncrementTime(TTime t, TSpan span) const {
    if (!m_sorted)
        return m_list->IncrementTime(t, span, false);
    const auto &v = m_list->GetVector();
    const auto firstIt = std::partition_point(v.begin(), v.end(), [t](const CPeriod &p) { return t > p.GetStart(); });
    const std::size_t first = static_cast<std::size_t>(firstIt - v.begin());
    if (first == v.size())
        return t;
    // The first period j at or after `first` whose running length from `first` exceeds the span.
    const TSpan base = m_sums[first];
    const auto after = std::upper_bound(m_sums.begin() + static_cast<std::ptrdiff_t>(first) + 1, m_sums.end(),
                                        base + span);
    if (after == m_sums.end())
        return v.back().GetFinish();
    const std::size_t j = static_cast<std::size_t>(after - m_sums.begin()) - 1;
    return v[j].GetStart() + (span - (m_sums[j] - base));
}

}  // namespace FPM
