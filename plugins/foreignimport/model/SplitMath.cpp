#include "plugins/foreignimport/model/SplitMath.h"

#include <algorithm>

namespace FPM::splits {

bool HasSplits(const std::vector<CAssignInterval> &intervals) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [](const CAssignInterval &i) { return i.GetValue() == 0.0; });
}

CPeriodList PeriodsFromIntervals(const CPeriodList &working, TTime t0,
                                 const std::vector<CAssignInterval> &intervals) {
    CPeriodList out;
    if (intervals.empty())
        return out;
    TTime cur = t0;
    bool lastSplit = false;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const bool split = intervals[i].GetValue() == 0.0;
        lastSplit = split;
        if (!split)
            continue;
        if (i == 0) {
            cur = working.IncrementTime(t0, intervals[0].GetToTime(), true);
            continue;
        }
        const TTime end = working.IncrementTime(t0, intervals[i - 1].GetToTime(), true);
        if (cur <= end)
            out += CPeriod(cur, end, 0);
        cur = working.IncrementTime(t0, intervals[i].GetToTime(), false);
    }
    if (!lastSplit) {
        const TTime end = working.IncrementTime(t0, intervals.back().GetToTime(), true);
        if (cur <= end)
            out += CPeriod(cur, end, 0);
    }
    return out;
}

void AddInterval(CPeriodList &list, const CPeriod &period) {
    auto &v = list.GetVector();
    std::size_t first = 0;
    while (first < v.size() && v[first].GetFinish() <= period.GetStart())
        ++first;
    TTime start = period.GetStart();
    if (first < v.size() && v[first].GetStart() <= period.GetStart())
        start = v[first].GetStart();
    TTime finish = period.GetFinish();
    std::size_t last = first;
    while (last < v.size() && v[last].GetStart() < period.GetFinish()) {
        finish = std::max(finish, v[last].GetFinish());
        ++last;
    }
    const auto at = v.erase(v.begin() + static_cast<std::ptrdiff_t>(first),
                            v.begin() + static_cast<std::ptrdiff_t>(last));
    v.insert(at, CPeriod(start, finish, 0));
}

void ProcessSplitInterval(TTime start, TTime finish, TSplitList &list) {
    if (start > finish)
        return;
    if (list.empty()) {
        list.emplace_back(start, finish);
        return;
    }
    const bool allBefore = std::all_of(list.begin(), list.end(),
                                       [start](const auto &pair) { return pair.first < start; });
    if (allBefore && list.back().first == list.back().second)
        list.pop_back();
    TTime lo = start;
    TTime hi = finish;
    TSplitList kept;
    kept.reserve(list.size() + 1);
    for (const auto &pair : list) {
        if (pair.first <= finish && start <= pair.second) {
            lo = std::min(lo, pair.first);
            hi = std::max(hi, pair.second);
        } else {
            kept.push_back(pair);
        }
    }
    const auto at = std::upper_bound(kept.begin(), kept.end(), lo,
                                     [](TTime t, const auto &pair) { return t < pair.first; });
    kept.insert(at, {lo, hi});
    list = std::move(kept);
}

}  // namespace FPM::splits
