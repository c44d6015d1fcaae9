#pragma once
// The peak units of a resource: the highest total of assignment units it carries at any moment.
// Each working span counts from its start up to (not including) its finish, so spans that only
// touch never add up. A sweep over the sorted span ends: O(n log n) in the number of spans.

#include <QDateTime>

#include <vector>

class IResource;

struct UnitsSpan {
    QDateTime start;   // first moment of the span
    QDateTime finish;  // first moment after it
    double units;      // percent
};

// The peak of the spans' summed units; 0 without spans. Empty or reversed spans count nothing.
double peakOfSpans(std::vector<UnitsSpan> spans);

// The resource's peak units over its assignments: milestones and split gaps add nothing, units are
// taken at single precision, and a material resource's peak is divided by 100 (a quantity).
double resourcePeakUnits(const IResource &resource);
