#pragma once
// The text of a duration or lag in the Gantt tool tips: the number in the unit that suits its
// size, then the unit word.

#include "fields/DurationUnits.h"

inline QString ganttDurationText(Duration seconds) {
    const DurationType unit = durationTypeForValue(seconds);
    return formatDurationNumber(seconds, secondsPerUnit(unit)) + durationUnitSuffix(unit);
}
