#pragma once

// A resource's availability entries, ordered by ascending time stamp; owns them.

#include <functional>

#include "plugins/foreignimport/model/Availability.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CResource;

class CAvailabilities : public TItemList<CAvailabilities, CAvailability, CResource, true> {
public:
    // The present time for GetAvailability; the system clock unless a test sets another.
    using Clock = std::function<TTime()>;
    static Clock SystemClock();

    void DeleteAvailabilities() { deleteItems(); }

    // The availability period current at the clock's time: from the previous entry's time stamp
    // (0 before the first entry) to the first time stamp after now, or from the last time stamp
    // on (to = 0) when none lies after now. Both 0 for an empty list.
    void GetAvailability(TTime &from, TTime &to, const Clock &clock = SystemClock()) const;
    // The time-weighted average availability over [start, finish] clipped to the entries' time
    // stamps, in percent rounded half up; false (percent untouched) for an empty list or an
    // interval that keeps no length after clipping.
    bool GetAvailabilityTP(TTime start, TTime finish, int &percent) const;
};

}  // namespace FPM
