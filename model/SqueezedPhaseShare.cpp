/*
 * Finds the part of an actual-work phase inside a date range by scaling its length with the share
 * of its laid-out intervals there.
 */
#include "model/SqueezedPhaseShare.h"

#include <QPair>

#include <algorithm>

std::optional<std::int64_t> squeezedPhaseShare(const TimePhase &phase, const QDateTime &from, const QDateTime &to) {
    const std::int64_t length = phase.duration.value();
    if (length <= 0 || phase.timeType != ETimePhaseType::ActualWork)
        return std::nullopt;
    std::int64_t laid = 0;
    std::int64_t inside = 0;
    for (const QPair<QDateTime, QDateTime> &interval : phase.intervals) {
        laid += std::max<std::int64_t>(interval.first.secsTo(interval.second), 0);
        const QDateTime a = std::max(from, interval.first);
        const QDateTime b = std::min(to, interval.second);
        if (a < b)
            inside += a.secsTo(b);
    }
    if (laid <= 0 || laid == length)
        return std::nullopt;
    // Multiplying first keeps integer precision: 28800 held, 14400 laid, 3600 inside gives 7200.
    return length * inside / laid;
}
