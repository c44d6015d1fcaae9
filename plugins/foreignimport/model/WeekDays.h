#pragma once

// The seven days of a calendar's week; owns them. A new day has the shifts 08:00-12:00 and
// 13:00-17:00.

#include "plugins/foreignimport/model/WeekDay.h"
#include "plugins/foreignimport/model/WeekDayList.h"

namespace FPM {

class CCalendar;

class CWeekDays : public TWeekDayList<CWeekDays, CWeekDay, CCalendar> {
public:
    // A new list holds the default week.
    CWeekDays() { Initialize(); }
};

}  // namespace FPM
