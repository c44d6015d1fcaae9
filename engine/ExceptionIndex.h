#pragma once
// ExceptionIndex: which exception of a calendar resolves each date, in one sorted table.
// Rebuilt whenever the calendar's exceptions change; a lookup is one binary search however many
// exceptions the calendar holds, and the neighbouring exception dates bound the runs of plain
// week days that the arithmetic jumps over.

#include "engine/ResolvedRecords.h"

#include <cstdint>
#include <vector>

class ExceptionIndex {
public:
    // `ranked` in ranking order; for every date the first exception containing it wins.
    void rebuild(const std::vector<std::shared_ptr<ResolvedException>> &ranked);

    // The exception that resolves the day, or null.
    const ResolvedException *find(std::int64_t day) const;
    // The nearest exception date after / before the day (INT64_MAX / INT64_MIN when none).
    std::int64_t nextDateAfter(std::int64_t day) const;
    std::int64_t previousDateBefore(std::int64_t day) const;
    bool empty() const { return m_days.empty(); }

private:
    std::vector<std::int32_t> m_days;                // ascending, distinct Julian days
    std::vector<const ResolvedException *> m_owner;  // the winning exception of each day
};
