#pragma once
// What a reload of changed calendar rows needs: the stored values of one Calendars row, and which
// calendar each work week, exception and day row read so far belongs to, so that a removed row
// still leads to its calendar.

#include "model/DBOID.h"

#include <QString>

#include <unordered_map>

struct CalendarRow {
    DBOID id, base;
    QString name;
};

struct CCalendarRowOwners {
    // row identifier -> Calendars.ID; rows of removed calendars may stay (identifiers are never
    // given out again), they only make a later reload read a calendar that is gone.
    std::unordered_map<int, int> weeks, exceptions, days;

    void clear() {
        weeks.clear();
        exceptions.clear();
        days.clear();
    }
};
