#pragma once

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/WorkWeek.h"

namespace FPM {

class CCalendar;

class CWorkWeeks : public TItemList<CWorkWeeks, CWorkWeek, CCalendar, true> {
public:
    // Deletes every work week and empties the list.
    void DeleteWorkWeeks() { deleteItems(); }
};

}  // namespace FPM
