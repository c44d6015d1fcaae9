#pragma once
// Where the pages of a printed network diagram start along one direction. A page is at most one
// page long; it ends early, at the start of a box, when its edge would otherwise cut that box,
// unless the box is longer than a page (then the edge falls where it must).

#include <utility>
#include <vector>

// Starts (from 0) of the pages over a printed length; spans are the boxes' (start, end) along
// the same direction, in the same units. Empty for a length or page that is not positive.
std::vector<double> networkPageStarts(double length, double page, const std::vector<std::pair<double, double>> &spans);

// The page (index into starts) that holds the position; starts must be ascending and non-empty.
int networkPageAt(const std::vector<double> &starts, double position);
