#pragma once

// A day of a work week (day 1 Sunday to 7 Saturday) with its five shifts.

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Shift.h"

namespace FPM {

class CWorkWeekDays;

class CWorkWeekDay : public TModelObject<CWorkWeekDays> {
public:
    CWorkWeekDay() {
        m_shifts.forEach([this](CShift &s) { s.SetParentWorkWeekDay(this); });
    }
    // Stores the pointer and passes it to the five shifts.
    void SetApplication(CApplication *application) {
        m_application = application;
        m_shifts.setApplication(application);
    }
    int GetDay() const { return m_day; }
    void SetDay(int day) { m_day = day; }
    // Shift 1 to 5; null for any other number.
    CShift *GetShift(int number) { return m_shifts.get(number); }

private:
    CShiftSet m_shifts;
    int m_day = 0;
};

}  // namespace FPM
