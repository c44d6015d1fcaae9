#pragma once

// The seven days of a work week; owns them. A new day has empty shifts.

#include "plugins/foreignimport/model/WeekDayList.h"
#include "plugins/foreignimport/model/WorkWeekDay.h"

namespace FPM {

class CWorkWeek;

class CWorkWeekDays : public TWeekDayList<CWorkWeekDays, CWorkWeekDay, CWorkWeek> {};

}  // namespace FPM
