#pragma once

// A day of a work week (day 1 Sunday to 7 Saturday) with its five shifts, all empty when new.

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Shift.h"

namespace FPM {

class CWeekDay;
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
    bool GetWorking() const { return m_working; }
    void SetWorking(bool working) { m_working = working; }
    int GetShiftCount() const { return m_shiftCount; }
    void SetShiftCount(int count) { m_shiftCount = count; }
    // Shift 1 to 5; null for any other number.
    CShift *GetShift(int number) { return m_shifts.get(number); }
    const CShift *GetShift(int number) const { return m_shifts.get(number); }
    // Sets start and finish of shift 1 to 5 (other numbers are ignored) and raises the count to
    // the shift's number when it is lower.
    void SetShift(int number, TTime start, TTime finish) {
        if (number < 1 || number > CShiftSet::Count)
            return;
        m_shifts.setTimes(number, start, finish);
        if (m_shiftCount < number)
            m_shiftCount = number;
    }

    // A new week day, owned by the caller, that describes this day on the given date: working
    // when the day has shifts, its day number the date's weekday, and this day's shifts.
    CWeekDay *CreateWeekDay(TTime date) const;

private:
    CShiftSet m_shifts;
    int m_shiftCount = 0;
    int m_day = 0;
    bool m_working = false;
};

}  // namespace FPM
