#pragma once
// The peak units of a resource: the highest total of assignment units it carries at any moment.
// Each working span counts from its start up to (not including) its finish, so spans that only
// touch never add up. A sweep over the sorted span ends: O(n log n) in the number of spans.

#include <QDateTime>

#include <vector>

class IResource;

// Collects working spans and answers the peak of their summed units.
class CUnitsProfile {
public:
    void reserve(std::size_t spans) { m_steps.reserve(2 * spans); }
    // Empty, reversed or undated spans count nothing.
    void add(const QDateTime &start, const QDateTime &finish, double units);
    // 0 without spans. Sorts the collected steps.
    double peak();

private:
    struct Step {
        qint64 at;      // milliseconds of the wall-clock moment (all model dates share the UTC spec)
        double change;  // +units at a start, -units at a finish
    };
    std::vector<Step> m_steps;
};

// The resource's peak units over its assignments: milestones and split gaps add nothing, units are
// taken at single precision, and a material resource's peak is divided by 100 (a quantity).
double resourcePeakUnits(const IResource &resource);
