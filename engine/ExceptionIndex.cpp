#include "engine/ExceptionIndex.h"

#include <algorithm>
#include <limits>
#include <utility>

void ExceptionIndex::rebuild(const std::vector<std::shared_ptr<ResolvedException>> &ranked)
{
    std::vector<std::pair<std::int32_t, std::uint32_t>> entries;  // (day, rank)
    std::size_t total = 0;
    for (const auto &e : ranked)
        total += e->dates.size();
    entries.reserve(total);
    for (std::uint32_t rank = 0; rank < ranked.size(); ++rank)
        for (std::int32_t day : ranked[rank]->dates)
            entries.emplace_back(day, rank);
    std::sort(entries.begin(), entries.end());

    m_days.clear();
    m_owner.clear();
    m_days.reserve(entries.size());
    m_owner.reserve(entries.size());
    for (const auto &[day, rank] : entries) {
        if (!m_days.empty() && m_days.back() == day)
            continue;  // a lower-ranked exception on a date already taken
        m_days.push_back(day);
        m_owner.push_back(ranked[rank].get());
    }
    m_days.shrink_to_fit();
    m_owner.shrink_to_fit();
}

const ResolvedException *ExceptionIndex::find(std::int64_t day) const
{
    if (m_days.empty() || day < m_days.front() || day > m_days.back())
        return nullptr;
    const auto it = std::lower_bound(m_days.begin(), m_days.end(), std::int32_t(day));
    return (it != m_days.end() && *it == day) ? m_owner[std::size_t(it - m_days.begin())] : nullptr;
}

std::int64_t ExceptionIndex::nextDateAfter(std::int64_t day) const
{
    if (m_days.empty() || day >= m_days.back())
        return std::numeric_limits<std::int64_t>::max();
    if (day < m_days.front())
        return m_days.front();
    return *std::upper_bound(m_days.begin(), m_days.end(), std::int32_t(day));
}

std::int64_t ExceptionIndex::previousDateBefore(std::int64_t day) const
{
    if (m_days.empty() || day <= m_days.front())
        return std::numeric_limits<std::int64_t>::min();
    if (day > m_days.back())
        return m_days.back();
    return *(std::lower_bound(m_days.begin(), m_days.end(), std::int32_t(day)) - 1);
}
