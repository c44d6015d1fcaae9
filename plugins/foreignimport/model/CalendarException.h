#pragma once

// An exception of a calendar: a range of dates with its own shifts, and the days generated for
// the dates it covers.

#include <string>

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/CustomDays.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Shift.h"

namespace FPM {

class CCalendarExceptions;

class CCalendarException : public TModelObject<CCalendarExceptions> {
public:
    CCalendarException() {
        m_shifts.forEach([this](CShift &s) { s.SetParentCalException(this); });
    }
    ~CCalendarException() override { m_customDays.Delete(); }
    // Stores the pointer and passes it to the five shifts.
    void SetApplication(CApplication *application) {
        m_application = application;
        m_shifts.setApplication(application);
    }
    TTime GetStart() const { return m_start; }
    void SetStart(TTime t) { m_start = t; }
    TTime GetFinish() const { return m_finish; }
    void SetFinish(TTime t) { m_finish = t; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    // Shift 1 to 5; null for any other number.
    CShift *GetShift(int number) { return m_shifts.get(number); }
    CCustomDays *GetCustomDays() { return &m_customDays; }

private:
    TTime m_start = 0;
    TTime m_finish = 0;
    std::wstring m_name;
    CShiftSet m_shifts;
    CCustomDays m_customDays;
};

}  // namespace FPM
