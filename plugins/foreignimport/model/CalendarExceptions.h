#pragma once

// The exceptions of a calendar; owns them.

#include <string>

#include "plugins/foreignimport/model/CalendarException.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CCalendar;

class CCalendarExceptions : public TItemList<CCalendarExceptions, CCalendarException, CCalendar, true> {
public:
    using TItemList::Add;
    // Takes over every exception of the other list, in its order, setting parent and application;
    // the other list is left empty, so that only this one deletes them.
    void Add(CCalendarExceptions &other) {
        for (CCalendarException *exception : other.m_items)
            TItemList::Add(exception);
        other.m_items.clear();
    }
    // The first exception whose start is at most and whose finish is at least the time.
    CCalendarException *GetItem(TTime t) const {
        return findFirst([t](const CCalendarException *e) { return e->GetStart() <= t && t <= e->GetFinish(); });
    }
    // The first exception with exactly that name.
    CCalendarException *GetItem(const std::wstring &name) const {
        return findFirst([&](const CCalendarException *e) { return e->GetName() == name; });
    }
    // Deletes every exception and empties the list.
    void DeleteExceptions() { deleteItems(); }
    // Kept for the readers; it has no effect.
    void FindAndDeleteIfExists(TTime) {}
};

}  // namespace FPM
