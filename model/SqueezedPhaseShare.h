#pragma once
// Work done kept at its recorded dates after its calendar changed (a day off added inside it) lies
// squeezed: its time phases are laid out in less (or more) working time than they hold. Such a
// phase's length is spread evenly over the intervals it was laid out in, so that the part of it in
// a range is measured by those intervals, not by the calendar.

#include "engine/TimePhase.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

// The seconds of the phase's length that lie between from and to; none when the phase lies as its
// calendar says (its intervals hold exactly its length) or has not been laid out.
std::optional<std::int64_t> squeezedPhaseShare(const TimePhase &phase, const QDateTime &from, const QDateTime &to);
