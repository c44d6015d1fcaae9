#pragma once

// The seven days of a week, as a calendar and a work week hold them; the list owns them.

#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

template <class Self, class Day, class Owner>
class TWeekDayList : public TItemList<Self, Day, Owner, true> {
    using Base = TItemList<Self, Day, Owner, true>;

public:
    using Base::Add;
    // Appends the seven days 1 (Sunday) to 7 (Saturday): Monday to Friday working with a shift
    // count of 2 and the shifts a new day has, Sunday and Saturday not working with shifts 1 and 2
    // emptied and a count of 0.
    void Initialize() {
        for (int i = 0; i < 7; ++i) {
            auto *day = new Day;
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
            Base::Add(day);
        }
    }
    // Takes over every day of the other list, in its order, setting parent and application; the
    // other list is left empty, so that only this one deletes them.
    void Add(Self &other) {
        for (Day *day : other.m_items)
            Base::Add(day);
        other.m_items.clear();
    }
    // The first day with that day number, or null.
    Day *GetItem(int day) const {
        return this->findFirst([day](const Day *d) { return d->GetDay() == day; });
    }
    void DeleteWeekDays() { this->deleteItems(); }
};

}  // namespace FPM
