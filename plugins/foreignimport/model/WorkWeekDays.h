#pragma once

// The seven days of a work week; owns them.

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/WorkWeekDay.h"

namespace FPM {

class CWorkWeek;

class CWorkWeekDays : public TItemList<CWorkWeekDays, CWorkWeekDay, CWorkWeek, true> {
public:
    using TItemList::Add;
    // Takes over every day of the other list, in its order, setting parent and application; the
    // other list is left empty, so that only this one deletes them.
    void Add(CWorkWeekDays &other) {
        for (CWorkWeekDay *day : other.m_items)
            TItemList::Add(day);
        other.m_items.clear();
    }
    // The first day with that day number, or null.
    CWorkWeekDay *GetItem(int day) const {
        return findFirst([day](const CWorkWeekDay *d) { return d->GetDay() == day; });
    }
    void DeleteWeekDays() { deleteItems(); }
};

}  // namespace FPM
