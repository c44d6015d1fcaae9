#include "plugins/foreignimport/model/IntervalWalk.h"

#include <algorithm>

namespace FPM {

namespace {

// Calls visit(interval, len, span) for every interval that shares working time with the window.
template <class Visit>
void walk(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set, TTime from,
          TTime to, Visit visit) {
    TTime seg = anchor;
    TSpan previousTo = 0;
    double previousAmount = 0.0;
    for (const CAssignInterval &interval : set) {
        const TTime end = working.IncrementTime(anchor, interval.GetToTime());
        const TSpan span = interval.GetToTime() - previousTo;
        const TTime lo = seg > from ? seg : from;
        const TTime hi = end < to ? end : to;
        const double amount = interval.GetWorkAmmount()->getDuration();
        if (lo < hi && span > 0) {
            const TSpan len = working.GetLength(lo, hi);
            if (len > 0)
                visit(interval, amount - previousAmount, len, span);
        }
        seg = end;
        previousAmount = amount;
        previousTo = interval.GetToTime();
    }
}

}  // namespace

CIntervalWalk WalkIntervals(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set,
                            double k, TTime from, TTime to) {
    CIntervalWalk result;
    walk(working, anchor, set, from, to, [&](const CAssignInterval &, double growth, TSpan len, TSpan span) {
        result.sum += growth * k * static_cast<double>(len) / static_cast<double>(span);
        result.touched = true;
    });
    return result;
}

bool PeakOfIntervals(const CWorkingIndex &working, TTime anchor, const std::vector<CAssignInterval> &set,
                     double divisor, TTime from, TTime to, double &out) {
    bool found = false;
    double peak = 0.0;
    walk(working, anchor, set, from, to, [&](const CAssignInterval &interval, double, TSpan, TSpan) {
        peak = std::max(peak, interval.GetValue() / divisor);
        found = true;
    });
    if (found)
        out = peak;
    return found;
}

bool ShareOf(const CWorkingIndex &working, double total, TTime a, TTime b, TTime lo, TTime hi, double &out) {
    const TSpan whole = working.GetLength(a, b);
    const TSpan part = working.GetLength(lo, hi);
    if (whole <= 0)
        return false;
    out = total * static_cast<double>(part) / static_cast<double>(whole);
    return true;
}

}  // namespace FPM
