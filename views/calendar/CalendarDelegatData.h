#pragma once
// CCalendarDelegatData: what the calendar model hands out for a day cell: the day, whether it is
// the selected day, and the tasks listed on it with their stacking level and selected flag, in
// the order the model listed them. Carried in a QVariant by value.

#include "model/DBOID.h"

#include <QDateTime>
#include <QMetaType>

#include <vector>

struct CCalendarDelegatData {
    struct Entry {
        DBOID taskId;
        int level = 0;
        bool selected = false;
    };

    QDateTime date;        // null by default
    int selectedDay = 0;   // 1 for the selected day
    std::vector<Entry> entries;
};

Q_DECLARE_METATYPE(CCalendarDelegatData)
