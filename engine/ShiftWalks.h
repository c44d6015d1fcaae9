#pragma once
// The walks over the shifts of one resolved day, in seconds of the day. Forward walks read a time
// t in [0, 86400) (start reading); backward walks read t in (0, 86400], where 86,400 is 24:00
// (end reading). A result of -1 means the day has no answer.

#include "engine/ResolvedDay.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace shiftwalk {

using Spans = std::vector<ShiftSpan>;

// The first working moment at or after t.
inline int firstAtOrAfter(const Spans &spans, int t)
{
    for (const ShiftSpan &s : spans) {
        if (t < s.start)
            return s.start;
        if (t < s.end)
            return t;
    }
    return -1;
}

// The last working moment at or before t.
inline int lastAtOrBefore(const Spans &spans, int t)
{
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (t > it->end)
            return it->end;
        if (t > it->start)
            return t;
    }
    return -1;
}

// Consumes up to `remaining` seconds of the day's shifts from t onwards; -1 when nothing follows t.
inline int consumeForward(const Spans &spans, int t, std::int64_t &remaining)
{
    t = firstAtOrAfter(spans, t);
    if (t < 0)
        return -1;
    for (const ShiftSpan &s : spans) {
        if (s.end <= t)
            continue;
        t = std::max(t, s.start);
        const std::int64_t used = std::min<std::int64_t>(remaining, s.end - t);
        remaining -= used;
        t += int(used);
        if (remaining == 0)
            break;
    }
    return t;
}

// Consumes up to `remaining` seconds of the day's shifts backwards from t; -1 when nothing
// precedes t.
inline int consumeBackward(const Spans &spans, int t, std::int64_t &remaining)
{
    t = lastAtOrBefore(spans, t);
    if (t < 0)
        return -1;
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (it->start >= t)
            continue;
        t = std::min(t, it->end);
        const std::int64_t used = std::min<std::int64_t>(remaining, t - it->start);
        remaining -= used;
        t -= int(used);
        if (remaining == 0)
            break;
    }
    return t;
}

// Consumes forwards only inside the shift that contains t; t unchanged when t is outside a shift.
inline int consumeInsideShiftForward(const Spans &spans, int t, std::int64_t &remaining)
{
    for (const ShiftSpan &s : spans) {
        if (s.end <= t)
            continue;
        if (t < s.start)
            return t;
        const std::int64_t used = std::min<std::int64_t>(remaining, s.end - t);
        remaining -= used;
        return t + int(used);
    }
    return t;
}

// Consumes backwards only inside the shift that contains t (end reading).
inline int consumeInsideShiftBackward(const Spans &spans, int t, std::int64_t &remaining)
{
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (it->start >= t)
            continue;
        if (t > it->end)
            return t;
        const std::int64_t used = std::min<std::int64_t>(remaining, t - it->start);
        remaining -= used;
        return t - int(used);
    }
    return t;
}

// Working seconds of the day between a (start reading) and b (end reading).
inline std::int64_t workBetween(const Spans &spans, int a, int b)
{
    std::int64_t sum = 0;
    for (const ShiftSpan &s : spans) {
        const int lo = std::max(s.start, a), hi = std::min(s.end, b);
        if (lo < hi)
            sum += hi - lo;
    }
    return sum;
}

} // namespace shiftwalk
