#pragma once

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/WorkWeek.h"

namespace FPM {

class CCalendar;

class CWorkWeeks : public TItemList<CWorkWeeks, CWorkWeek, CCalendar, true> {};

}  // namespace FPM
