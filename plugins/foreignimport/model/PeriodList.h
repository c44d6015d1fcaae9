#pragma once

// Working time as an ordered list of periods: a calendar's shifts laid onto dates, an assignment's
// working time, the stretches in which a task is worked. Most operations expect the periods sorted
// by start, not overlapping and each with start <= finish; the list does not enforce it, and the
// appending operators place periods at the end as they come (nothing is sorted or merged).

#include <cstddef>
#include <vector>

#include "plugins/foreignimport/model/Period.h"

namespace FPM {

class CPeriodList {
public:
    using Vector = std::vector<CPeriod>;

    CPeriodList() = default;
    // One period from start to finish.
    CPeriodList(TTime start, TTime finish) { m_periods.emplace_back(start, finish, 0); }
    // One period of the given length from start.
    static CPeriodList FromLength(TTime start, TSpan length) { return CPeriodList(start, start + length); }

    int GetCount() const { return static_cast<int>(m_periods.size()); }
    bool IsEmpty() const { return m_periods.empty(); }
    const CPeriod &GetAt(int index) const { return m_periods[static_cast<std::size_t>(index)]; }
    Vector &GetVector() { return m_periods; }
    const Vector &GetVector() const { return m_periods; }

    // Total length in seconds.
    TSpan GetLength() const;
    // Seconds of the list inside [from, to].
    TSpan GetLength(TTime from, TTime to) const;
    // Seconds of the list inside [from, from + span].
    TSpan GetLengthFrom(TTime from, TSpan span) const { return GetLength(from, from + span); }
    // Whether there is working time between from and to: the first period that does not lie
    // wholly at or before `from` decides.
    bool PeriodsExist(TTime from, TTime to) const;

    // The time reached after `span` seconds of working time from t. A period that contains t is
    // skipped whole. With `inclusive` an amount that exactly fills a period ends at its finish;
    // without, it ends at the start of the next period (or at the last finish when there is none).
    // Beyond the last period the answer is the last finish; an empty list answers t.
    TTime IncrementTime(TTime t, TSpan span, bool inclusive) const;
    // The mirror image of IncrementTime, going back from t.
    TTime DecrementTime(TTime t, TSpan span, bool inclusive) const;

    // Appends at the end.
    CPeriodList &operator+=(const CPeriod &period);
    CPeriodList &operator+=(const CPeriodList &other);
    // Removes a period from a sorted, disjoint list. A period removed from inside a longer one
    // leaves a leading piece before it, even an empty one when both start together.
    CPeriodList &operator-=(const CPeriod &period);
    // Removes each period of the other list in its order.
    CPeriodList &operator-=(const CPeriodList &other);
    // Every piece of the list that overlaps the period by a positive length, in list order.
    CPeriodList operator*(const CPeriod &period) const;
    // Intersection: for each period of the other list in order, the pieces of this list inside it.
    CPeriodList &operator*=(const CPeriodList &other);
    // Symmetric difference: the time covered by exactly one of the two lists, sorted and without
    // empty pieces.
    CPeriodList &operator/=(const CPeriodList &other);

    CPeriodList operator+(const CPeriodList &other) const { return CPeriodList(*this) += other; }
    CPeriodList operator-(const CPeriodList &other) const { return CPeriodList(*this) -= other; }
    CPeriodList operator*(const CPeriodList &other) const { return CPeriodList(*this) *= other; }
    CPeriodList operator/(const CPeriodList &other) const { return CPeriodList(*this) /= other; }

    friend bool operator==(const CPeriodList &, const CPeriodList &) = default;

private:
    // Appends the pieces of this list inside the period to `out`.
    void intersectInto(const CPeriod &period, Vector &out) const;

    Vector m_periods;
};

}  // namespace FPM
