#pragma once
// The Calendar view of a session's document, opened as a user does: the view tool box's Calendar
// button.

#include "tests/app/PlanSession.h"

class CCalendarView;

namespace kvt::test {

// The calendar laid out and ready for the mouse; null when it did not come up.
CCalendarView *openCalendar(PlanSession &session);

}  // namespace kvt::test
