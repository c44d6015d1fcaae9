#pragma once

// The seven days of a calendar's week; owns them.

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

class CCalendar;

class CWeekDays : public TItemList<CWeekDays, CWeekDay, CCalendar, true> {
public:
    using TItemList::Add;
    // Takes over every day of the other list, in its order, setting parent and application; the
    // other list is left empty, so that only this one deletes them.
    void Add(CWeekDays &other) {
        for (CWeekDay *day : other.m_items)
            TItemList::Add(day);
        other.m_items.clear();
    }
    // The first day with that day number, or null.
    CWeekDay *GetItem(int day) const {
        return findFirst([day](const CWeekDay *d) { return d->GetDay() == day; });
    }
    void DeleteWeekDays() { deleteItems(); }
};

}  // namespace FPM
