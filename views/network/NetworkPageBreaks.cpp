#include "views/network/NetworkPageBreaks.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {
constexpr double kPageBreakInfinity = std::numeric_limits<double>::infinity();
}  // namespace

std::vector<double> networkPageStarts(double length, double page, const std::vector<std::pair<double, double>> &spans) {
    std::vector<double> starts;
    if (length <= 0 || page <= 0)
        return starts;
    // The spans by their start, so that those cut by an edge are found near it.
    std::vector<std::pair<double, double>> sorted(spans);
    std::sort(sorted.begin(), sorted.end());
    double start = 0;
    starts.push_back(start);
    while (start + page < length) {
        double end = start + page;
        // Move the edge back to the start of the earliest box it cuts, again until none is cut.
        for (bool moved = true; moved;) {
            moved = false;
            const auto first = std::upper_bound(sorted.begin(), sorted.end(), std::make_pair(start, kPageBreakInfinity));
            const auto past = std::lower_bound(first, sorted.end(), std::make_pair(end, -kPageBreakInfinity));
            for (auto it = first; it != past; ++it) {
                if (it->first > start && it->second > end) {
                    end = it->first;
                    moved = true;
                    break;
                }
            }
        }
        starts.push_back(end);
        start = end;
    }
    return starts;
}

int networkPageAt(const std::vector<double> &starts, double position) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max(0, int(std::distance(starts.begin(), after)) - 1);
}
