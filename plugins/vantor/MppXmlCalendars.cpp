// The converter's calendars: week days, exceptions with their recurrence, work weeks and the
// working times of their days.

#include <algorithm>

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/CalendarException.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/WeekDay.h"
#include "plugins/foreignimport/model/WorkWeek.h"
#include "plugins/foreignimport/model/WorkWeekDay.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "plugins/vantor/MppXmlFormat.h"
#include "sdk/XmlNode.h"

// Runs after the project header and reads m_project, which convertApplication sets first. The
// Calendars element is already in the tree when this is called, so a project with no calendars
// leaves it there without children.
void MppXmlConverter::writeCalendars(CXmlNode *calendars) {
    FPM::CCalendars *list = m_project->GetCalendars();
    if (list->GetCount() < 1)
        return;
    // The count covers both passes below. Their conditions are exact opposites, so the number of
    // Calendar elements written equals this amount.
    calendars->child("Amount")->setText(static_cast<int>(list->GetCount()));
    // Derived calendars (resource calendars) first, then the base calendars; each calendar once,
    // since the host refuses a file that repeats a calendar's UID.
    for (FPM::CCalendar *calendar : list->GetVector())
        if (calendar->GetUIDBaseCalendar() > 0)
            writeCalendar(calendars, *calendar);
    // A base UID of zero or below means there is no base, so 0 and -1 both land in this pass.
    for (FPM::CCalendar *calendar : list->GetVector())
        if (calendar->GetUIDBaseCalendar() <= 0)
            writeCalendar(calendars, *calendar);
}

// Writes the identity of one calendar first, then its days. Exceptions and work weeks are written
// for both sorts of calendar, week days for base calendars alone.
void MppXmlConverter::writeCalendar(CXmlNode *calendars, FPM::CCalendar &calendar) {
    CXmlNode *element = calendars->addChild("Calendar");
    element->child("UID")->setText(calendar.GetUID());
    if (!calendar.GetName().empty())
        element->child("Name")->setText(mppxml::escapeText(calendar.GetName()).c_str());
    // The same test splits the passes in writeCalendars and must stay in step with it; otherwise
    // the order of the elements and this flag would disagree.
    const bool base = calendar.GetUIDBaseCalendar() <= 0;
    element->child("IsBaseCalendar")->setText(mppxml::formatBool(base));
    // The stored value goes out as it is, so a base calendar carries its 0 or negative number here
    // next to an IsBaseCalendar of 1.
    element->child("BaseCalendarUID")->setText(calendar.GetUIDBaseCalendar());
    if (base)
        writeWeekDays(element, calendar);
    writeExceptions(element, calendar);
    writeWorkWeeks(element, calendar);
}

// Adds the WeekDays element even when the calendar has no days, unlike the exceptions and work
// weeks, whose element appears with the first entry.
void MppXmlConverter::writeWeekDays(CXmlNode *calendarElement, FPM::CCalendar &calendar) {
    CXmlNode *weekDays = calendarElement->addChild("WeekDays");
    for (FPM::CWeekDay *day : calendar.GetWeekDays()->GetVector()) {
        CXmlNode *element = weekDays->addChild("WeekDay");
        element->child("DayType")->setText(day->GetDay());
        element->child("DayWorking")->setText(mppxml::formatBool(day->GetWorking()));
        // The day's type selects the overload. The times depend on the shift count alone, not on
        // the working flag written just above.
        writeWorkingTimes(element, *day);
    }
}

void MppXmlConverter::writeExceptions(CXmlNode *calendarElement, FPM::CCalendar &calendar) {
    FPM::CCalendarExceptions *list = calendar.GetCalendarExceptions();
    if (list->GetCount() < 1)
        return;
    CXmlNode *exceptions = calendarElement->addChild("Exceptions");
    for (FPM::CCalendarException *exception : list->GetVector())
        writeException(exceptions, *exception);
}

// Writes the fields common to every exception, then those its recurrence type needs, then its
// working times. The type is settled before the switch, so the written Type and the chosen fields
// agree.
void MppXmlConverter::writeException(CXmlNode *exceptions, FPM::CCalendarException &exception) {
    CXmlNode *element = exceptions->addChild("Exception");
    element->child("Name")->setText(mppxml::escapeText(exception.GetName()).c_str());
    element->child("EnteredByOccurrences")->setText(mppxml::formatBool(exception.GetStoredFlag()));
    element->child("Occurrences")->setText(exception.GetOccurrences());
    // A pattern the model does not know (type 0) is written as a daily one.
    const int type = exception.GetPatternType() == 0 ? 1 : exception.GetPatternType();
    element->child("Type")->setText(type);
    // The span is widened to whole days: -1 keeps the date's own year, month and day, while the
    // time of day is replaced. A finish on 5 March at 08:00 is written as 5 March 23:59:00, and
    // the start goes back to 00:00:00.
    writeTimePeriod(element, mppxml::replaceTimeFields(exception.GetStart(), -1, -1, -1, 0, 0, 0),
                    mppxml::replaceTimeFields(exception.GetFinish(), -1, -1, -1, 23, 59, 0));
    // Each case writes the fields its type is described by. Type 1, including a replaced 0, has no
    // case and so gets no recurrence field beyond Occurrences; a type above 6 does the same.
    switch (type) {
    case 2:
        element->child("Month")->setText(exception.GetMonth());
        element->child("MonthDay")->setText(exception.GetMonthDay());
        break;
    case 3:
        element->child("Month")->setText(exception.GetMonth());
        element->child("MonthPosition")->setText(exception.GetMonthPosition());
        // The model's item number lies three above the written one: 3 becomes 0 and 10 becomes 7.
        // Type 5 below uses the same shift, so the two must change together.
        element->child("MonthItem")->setText(exception.GetMonthItem() - 3);
        break;
    case 4:
        element->child("Period")->setText(exception.GetPeriod());
        element->child("MonthDay")->setText(exception.GetMonthDay());
        break;
    case 5:
        element->child("Period")->setText(exception.GetPeriod());
        element->child("MonthPosition")->setText(exception.GetMonthPosition());
        element->child("MonthItem")->setText(exception.GetMonthItem() - 3);
        break;
    case 6:
        element->child("Period")->setText(exception.GetPeriod());
        element->child("DaysOfWeek")->setText(exception.GetDaysOfWeek());
        break;
    default:
        break;
    }
    // The flag is derived from the shifts: an exception with none is a day off. It matches
    // writeShifts, which adds WorkingTimes under the same condition, a count of at least one.
    element->child("DayWorking")->setText(mppxml::formatBool(exception.GetShiftCount() > 0));
    writeWorkingTimes(element, exception);
}

// Each work week carries its own period, an optional name and its days. The days go through the
// same shift writer as the calendar's week days.
void MppXmlConverter::writeWorkWeeks(CXmlNode *calendarElement, FPM::CCalendar &calendar) {
    FPM::CWorkWeeks *list = calendar.GetWorkWeeks();
    if (list->GetCount() < 1)
        return;
    CXmlNode *workWeeks = calendarElement->addChild("WorkWeeks");
    for (FPM::CWorkWeek *week : list->GetVector()) {
        CXmlNode *element = workWeeks->addChild("WorkWeek");
        // As with exceptions, the period runs from 00:00:00 on the first day to 23:59:00 on the
        // last, whatever times the model's dates hold.
        writeTimePeriod(element, mppxml::replaceTimeFields(week->GetStart(), -1, -1, -1, 0, 0, 0),
                        mppxml::replaceTimeFields(week->GetFinish(), -1, -1, -1, 23, 59, 0));
        if (!week->GetName().empty())
            element->child("Name")->setText(mppxml::escapeText(week->GetName()).c_str());
        FPM::CWorkWeekDays *days = week->GetWorkWeekDays();
        // Days are indexed from 0 here, while the shifts inside a day are numbered from 1.
        for (int i = 0; i < days->GetCount(); ++i) {
            FPM::CWorkWeekDay *day = days->GetAt(i);
            CXmlNode *dayElement = element->addChild("WeekDay");
            dayElement->child("DayType")->setText(day->GetDay());
            dayElement->child("DayWorking")->setText(mppxml::formatBool(day->GetWorking()));
            writeWorkingTimes(dayElement, *day);
        }
    }
}

// Takes the bounds as given; callers widen them to whole days beforehand.
void MppXmlConverter::writeTimePeriod(CXmlNode *parent, FPM::TTime start, FPM::TTime finish) {
    CXmlNode *period = parent->addChild("TimePeriod");
    period->child("FromDate")->setText(mppxml::formatDateTime(start).c_str());
    period->child("ToDate")->setText(mppxml::formatDateTime(finish).c_str());
}

// One body for the three day types, which need only offer GetShiftCount and GetShift. The template
// is defined in this source file, so it can be used here alone; the overloads below are its
// callers.
template <class Day>
void MppXmlConverter::writeShifts(CXmlNode *day, Day &source) {
    // A day holds five shifts: a larger count names shifts that do not exist.
    const int count = std::min(source.GetShiftCount(), 5);
    // The test follows the clamp, so a count of 7 writes five times, while zero or a negative
    // count adds no WorkingTimes element.
    if (count < 1)
        return;
    CXmlNode *times = day->addChild("WorkingTimes");
    // Shifts are numbered from 1, so the loop includes its upper bound: a count of 2 reads shifts
    // 1 and 2.
    for (int i = 1; i <= count; ++i) {
        const FPM::CShift *shift = source.GetShift(i);
        CXmlNode *time = times->addChild("WorkingTime");
        // Only the time of day is written and any date in the shift's value is dropped, so a shift
        // that ends at midnight has a ToTime of 00:00:00.
        time->child("FromTime")->setText(mppxml::formatTime(shift->GetStart()).c_str());
        time->child("ToTime")->setText(mppxml::formatTime(shift->GetFinish()).c_str());
    }
}

// These plain overloads give the writers above one name for every day type. A further day type
// needs an overload here and its declaration in the class.
void MppXmlConverter::writeWorkingTimes(CXmlNode *day, FPM::CWeekDay &source) { writeShifts(day, source); }

void MppXmlConverter::writeWorkingTimes(CXmlNode *day, FPM::CCalendarException &source) { writeShifts(day, source); }

void MppXmlConverter::writeWorkingTimes(CXmlNode *day, FPM::CWorkWeekDay &source) { writeShifts(day, source); }
