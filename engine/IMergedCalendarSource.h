#pragma once
// IMergedCalendarSource: hands out the calendar on which an assignment works when its task's and
// its resource's calendars differ (their intersection). The engine owns one source for the whole
// project (CMergedCalendarCache) and implements this interface by forwarding to it; an assignment
// finds it by casting its engine pointer to this interface.
//
// The returned calendar belongs to the source. It stays valid until the source is cleared, which
// the engine does whenever calendars change; callers use it within one computation and never keep
// it across edits.

#include "model/DBOID.h"
#include "storage/IBase.h"

class ICalendar;

class IMergedCalendarSource : public virtual IBase {
public:
    // The intersection of the two calendars, members in this order; null when either identifier
    // names no calendar of the project.
    virtual ICalendar *mergedCalendar(const DBOID &taskCalendar, const DBOID &resourceCalendar) = 0;
};

Q_DECLARE_INTERFACE(IMergedCalendarSource, "KVT.IMergedCalendarSource/1.0")
