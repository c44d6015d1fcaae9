#pragma once
// Duration (a span of working time in whole seconds, defined with the calendar records) and
// DurationType, the unit it is shown in. Both are distinct types: neither converts implicitly to
// or from an int, a DBOID or each other.

#include "model/CalendarTypes.h"
#include "model/DistinctType.h"

#include <cstdint>

// Display units of a duration, as stored in Duration_Display_Type: odd codes count working time,
// the following even code the same unit as elapsed time. 0 stands for no unit chosen.
enum class EDurationType : std::int32_t {
    None = 0,
    Second = 1,
    ElapsedSecond = 2,
    Minute = 3,
    ElapsedMinute = 4,
    Hour = 5,
    ElapsedHour = 6,
    Day = 7,
    ElapsedDay = 8,
    Week = 9,
    ElapsedWeek = 10,
    Month = 11,
    ElapsedMonth = 12,
    Year = 13,
    ElapsedYear = 14,
};

struct DurationTypeTag {};
using DurationType = CDistinctType<DurationTypeTag, EDurationType>;
