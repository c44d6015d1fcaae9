#pragma once

// A calendar of a foreign project: its week, exceptions, work weeks and the days generated for
// single dates.

#include <string>

#include "plugins/foreignimport/model/CalendarExceptions.h"
#include "plugins/foreignimport/model/CustomDays.h"
#include "plugins/foreignimport/model/ModelObject.h"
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
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    CWeekDays *GetWeekDays() { return &m_weekDays; }
    CCalendarExceptions *GetExceptions() { return &m_exceptions; }
    CWorkWeeks *GetWorkWeeks() { return &m_workWeeks; }
    CCustomDays *GetCustomDays() { return &m_customDays; }

private:
    int m_UID = -1;
    std::wstring m_name;
    CWeekDays m_weekDays;
    CCalendarExceptions m_exceptions;
    CWorkWeeks m_workWeeks;
    CCustomDays m_customDays;
};

}  // namespace FPM
