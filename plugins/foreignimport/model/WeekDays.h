#pragma once

// The seven days of a calendar's week; owns them.

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/WeekDay.h"

namespace FPM {

class CCalendar;

class CWeekDays : public TItemList<CWeekDays, CWeekDay, CCalendar, true> {
public:
    // A new list holds the default week.
    CWeekDays() { Initialize(); }
    using TItemList::Add;
    // Appends the seven days 1 (Sunday) to 7 (Saturday): Monday to Friday working with a shift
    // count of 2 and their new shifts (08:00-12:00 and 13:00-17:00), Sunday and Saturday not working with shifts 1 and 2
    // emptied and a count of 0.
    void Initialize() {
        for (int i = 0; i < 7; ++i) {
            auto *day = new CWeekDay;
            day->SetDay(i + 1);
            if (day->GetDay() >= 2 && day->GetDay() <= 6) {
                day->SetWorking(true);
                day->SetShiftCount(2);
            } else {
                day->SetWorking(false);
                day->SetShift(1, 0, 0);
                day->SetShift(2, 0, 0);
                day->SetShiftCount(0);
            }
            TItemList::Add(day);
        }
    }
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
