#pragma once

// A calendar of a foreign project: its week, exceptions, work weeks and the days generated for
// single dates, with the working time they give. A new calendar has the default week (Monday to
// Friday 08:00-12:00 and 13:00-17:00).

#include <string>

#include "plugins/foreignimport/model/CalendarExceptions.h"
#include "plugins/foreignimport/model/CustomDays.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/WeekDays.h"
#include "plugins/foreignimport/model/WorkWeeks.h"

namespace FPM {

class CCalendars;

class CCalendar : public TModelObject<CCalendars> {
public:
    CCalendar() {
        m_weekDays.SetParent(this);
        m_exceptions.SetParent(this);
        m_workWeeks.SetParent(this);
    }
    ~CCalendar() override { m_customDays.Delete(); }
    // Stores the pointer and passes it to the week days, exceptions and work weeks.
    void SetApplication(CApplication *application) {
        m_application = application;
        m_weekDays.SetApplication(application);
        m_exceptions.SetApplication(application);
        m_workWeeks.SetApplication(application);
    }
    int GetUID() const { return m_UID; }
    void SetUID(int uid) { m_UID = uid; }
    int GetUIDBaseCalendar() const { return m_UIDBaseCalendar; }
    void SetUIDBaseCalendar(int uid) { m_UIDBaseCalendar = uid; }
    // The resource whose own calendar this is, or -1.
    int GetUIDResource() const { return m_UIDResource; }
    void SetUIDResource(int uid) { m_UIDResource = uid; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    // The calendar this one takes some of its week days from; not owned.
    CCalendar *GetBaseCalendar() const { return m_baseCalendar; }
    void SetBaseCalendar(CCalendar *calendar) { m_baseCalendar = calendar; }
    // Whether week day 1 (Sunday) to 7 (Saturday) takes its working time from the base calendar.
    bool GetBaseFlag(int day) const { return day >= 1 && day <= 7 && m_baseFlags[day - 1]; }
    void SetBaseFlag(int day, bool fromBase) {
        if (day >= 1 && day <= 7)
            m_baseFlags[day - 1] = fromBase;
    }
    CWeekDays *GetWeekDays() { return &m_weekDays; }
    CCalendarExceptions *GetCalendarExceptions() { return &m_exceptions; }
    CWorkWeeks *GetWorkWeeks() { return &m_workWeeks; }
    CCustomDays *GetCustomDays() { return &m_customDays; }

    // The working periods in [from, to], day by day in ascending order: the custom day of a date
    // when there is one (a day without shifts is a day off), otherwise the week day of its weekday
    // when it is working, or the base calendar's periods for a weekday that takes them from there
    // (none without a base calendar). Pieces are not merged across midnight.
    CPeriodList GetPeriodList(TTime from, TTime to) const;
    // Appends the same periods to a list.
    void AppendPeriods(TTime from, TTime to, CPeriodList &list) const;
    // The working seconds in [from, to]; 0 when either end is at or before 1970-01-01 00:00 or
    // in 2060 or later.
    TSpan CalculateIntersectTime(TTime from, TTime to) const;
    // Whether the calendar works around the clock: no custom days, and Saturday 2000-01-01 is one
    // period of 24 hours.
    bool IsFlat24hCalendar() const;

    // Deletes the week days, exceptions and work weeks; the custom days stay.
    void Delete();
    // Takes over another calendar's contents: after Delete, its unique id, name and base flags are
    // copied and its week days and exceptions move to this calendar, leaving its lists empty so
    // that it can be deleted afterwards. Base calendar, the other unique ids, work weeks and
    // custom days are not taken.
    void TakeOver(CCalendar &other);

private:
    void appendPeriods(TTime from, TTime to, CPeriodList &list, int depth) const;

    int m_UID = -1;
    int m_UIDBaseCalendar = -1;
    int m_UIDResource = -1;
    std::wstring m_name;
    CCalendar *m_baseCalendar = nullptr;
    bool m_baseFlags[7] = {false, false, false, false, false, false, false};
    CWeekDays m_weekDays;
    CCalendarExceptions m_exceptions;
    CWorkWeeks m_workWeeks;
    CCustomDays m_customDays;
};

}  // namespace FPM
