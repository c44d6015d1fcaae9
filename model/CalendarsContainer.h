#pragma once
// Every stored calendar of the project, by identifier. Only stored calendars are held and
// destroyed here; merged and summary calendars belong to whoever created them.

#include "model/ICalendar.h"
#include "model/ObjectsContainer.h"

class CCalendarsContainer final : public CObjectsWithIdContainer<ICalendar> {
public:
    CCalendarsContainer() = default;
    ~CCalendarsContainer() override { clear(); }

    // Refuses any calendar that is not a stored one.
    bool add(ICalendar *calendar) override {
        return calendar && calendar->isStoredCalendar() && CObjectsWithIdContainer::add(calendar);
    }

protected:
    void DestroyObject(ICalendar *calendar) override {
        if (calendar && calendar->isStoredCalendar())
            delete calendar;
    }
};
