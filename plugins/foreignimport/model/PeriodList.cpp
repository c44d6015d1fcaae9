#include "plugins/foreignimport/model/PeriodList.h"

#include <algorithm>
#include <utility>

namespace FPM {

TSpan CPeriodList::GetLength() const {
    TSpan total = 0;
    for (const CPeriod &p : m_periods)
        total += p.GetFinish() - p.GetStart();
    return total;
}

TSpan CPeriodList::GetLength(TTime from, TTime to) const {
    TSpan total = 0;
    for (const CPeriod &p : m_periods) {
        const TTime lo = std::max(from, p.GetStart());
        const TTime hi = std::min(to, p.GetFinish());
        if (hi > lo)
            total += hi - lo;
    }
    return total;
}

bool CPeriodList::PeriodsExist(TTime from, TTime to) const {
    std::size_t i = 0;
    while (i < m_periods.size() && m_periods[i].GetStart() < from && m_periods[i].GetFinish() <= from)
        ++i;
    if (i == m_periods.size())
        return false;
    const CPeriod &p = m_periods[i];
    return !(to <= p.GetStart() && to < p.GetFinish());
}

TTime CPeriodList::IncrementTime(TTime t, TSpan span, bool inclusive) const {
    std::size_t i = 0;
    while (i < m_periods.size() && t > m_periods[i].GetStart())
        ++i;
    for (; i < m_periods.size(); ++i) {
        const CPeriod &p = m_periods[i];
        const TSpan length = p.GetFinish() - p.GetStart();
        if (length > span || (inclusive && length == span))
            return p.GetStart() + span;
        t = p.GetFinish();
        span -= length;
        if (length < 0)
            return t;
    }
    return t;
}

TTime CPeriodList::DecrementTime(TTime t, TSpan span, bool inclusive) const {
    std::size_t i = m_periods.size();
    while (i > 0 && m_periods[i - 1].GetFinish() > t)
        --i;
    for (; i > 0; --i) {
        const CPeriod &p = m_periods[i - 1];
        const TSpan length = p.GetFinish() - p.GetStart();
        if (length > span || (inclusive && length == span))
            return p.GetFinish() - span;
        t = p.GetStart();
        span -= length;
        if (length < 0)
            return t;
    }
    return t;
}

CPeriodList &CPeriodList::operator+=(const CPeriod &period) {
    m_periods.push_back(period);
    return *this;
}

CPeriodList &CPeriodList::operator+=(const CPeriodList &other) {
    if (&other == this) {
        const Vector copy = m_periods;
        m_periods.insert(m_periods.end(), copy.begin(), copy.end());
    } else {
        m_periods.insert(m_periods.end(), other.m_periods.begin(), other.m_periods.end());
    }
    return *this;
}

CPeriodList &CPeriodList::operator-=(const CPeriod &period) {
    const TTime cutStart = period.GetStart();
    const TTime cutFinish = period.GetFinish();
    std::size_t i = 0;
    // The periods that start at or before the cut: one may hold it whole, one may be cut short.
    while (i < m_periods.size() && m_periods[i].GetStart() <= cutStart) {
        CPeriod &p = m_periods[i];
        if (cutStart <= p.GetFinish() && cutFinish < p.GetFinish()) {
            const CPeriod leading(p.GetStart(), cutStart, 0);
            p.SetStart(cutFinish);
            m_periods.insert(m_periods.begin() + static_cast<std::ptrdiff_t>(i), leading);
            return *this;
        }
        if (cutStart <= p.GetFinish()) {
            p.SetFinish(cutStart);
            ++i;
            break;
        }
        ++i;
    }
    // The periods after it: those inside the cut go, the first that reaches beyond it is cut.
    const std::size_t first = i;
    while (i < m_periods.size() && m_periods[i].GetStart() <= cutFinish) {
        if (cutFinish < m_periods[i].GetFinish()) {
            m_periods[i].SetStart(cutFinish);
            break;
        }
        ++i;
    }
    m_periods.erase(m_periods.begin() + static_cast<std::ptrdiff_t>(first),
                    m_periods.begin() + static_cast<std::ptrdiff_t>(i));
    return *this;
}

CPeriodList &CPeriodList::operator-=(const CPeriodList &other) {
    const Vector cuts = other.m_periods;
    for (const CPeriod &cut : cuts)
        *this -= CPeriod(cut.GetStart(), cut.GetFinish(), 0);
    return *this;
}

void CPeriodList::intersectInto(const CPeriod &period, Vector &out) const {
    // The first period that ends after the given one starts; the finishes of a sorted, disjoint
    // list rise with the starts.
    auto it = std::partition_point(m_periods.begin(), m_periods.end(),
                                   [&](const CPeriod &p) { return p.GetFinish() <= period.GetStart(); });
    for (; it != m_periods.end() && it->GetStart() < period.GetFinish(); ++it) {
        const TTime start = std::max(it->GetStart(), period.GetStart());
        const TTime finish = std::min(it->GetFinish(), period.GetFinish());
        if (start < finish)
            out.emplace_back(start, finish, 0);
    }
}

CPeriodList CPeriodList::operator*(const CPeriod &period) const {
    CPeriodList result;
    intersectInto(period, result.m_periods);
    return result;
}

CPeriodList &CPeriodList::operator*=(const CPeriodList &other) {
    Vector result;
    for (const CPeriod &period : other.m_periods)
        intersectInto(period, result);
    m_periods = std::move(result);
    return *this;
}

CPeriodList &CPeriodList::operator/=(const CPeriodList &other) {
    // Sweep over the boundaries of both lists, counting how many periods of each cover the time.
    struct Edge {
        TTime at;
        int list;
        int step;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * (m_periods.size() + other.m_periods.size()));
    for (int list = 0; list < 2; ++list) {
        for (const CPeriod &p : list == 0 ? m_periods : other.m_periods) {
            if (p.GetStart() < p.GetFinish()) {
                edges.push_back({p.GetStart(), list, 1});
                edges.push_back({p.GetFinish(), list, -1});
            }
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });
    Vector result;
    int cover[2] = {0, 0};
    TTime openedAt = 0;
    bool open = false;
    for (std::size_t i = 0; i < edges.size();) {
        const TTime at = edges[i].at;
        for (; i < edges.size() && edges[i].at == at; ++i)
            cover[edges[i].list] += edges[i].step;
        const bool inside = (cover[0] > 0) != (cover[1] > 0);
        if (inside && !open) {
            openedAt = at;
            open = true;
        } else if (!inside && open) {
            result.emplace_back(openedAt, at, 0);
            open = false;
        }
    }
    m_periods = std::move(result);
    return *this;
}

}  // namespace FPM
