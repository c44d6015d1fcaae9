#pragma once

// A day of a calendar's week (day 1 Sunday to 7 Saturday) with its five shifts; also the day that
// work weeks and exceptions generate for a single date. A new day has the shifts 08:00-12:00 and
// 13:00-17:00 (count 2); its day number and working flag are the caller's to set.

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/Shift.h"

namespace FPM {

class CWeekDays;

class CWeekDay : public TModelObject<CWeekDays> {
public:
    CWeekDay() {
        m_shifts.forEach([this](CShift &s) { s.SetParentWeekDay(this); });
        m_shifts.setTimes(1, CShift::TimeOfDay(8), CShift::TimeOfDay(12));
        m_shifts.setTimes(2, CShift::TimeOfDay(13), CShift::TimeOfDay(17));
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
    // Sets start and finish of shift 1 to 5 (other numbers are ignored); the count stays.
    void SetShift(int number, TTime start, TTime finish) { m_shifts.setTimes(number, start, finish); }

    // The working periods of the date of `from` (its shifts 1 to count), clipped to [from, to].
    // Only that date is used: callers ask once per day.
    CPeriodList GetPeriodList(TTime from, TTime to) const {
        CPeriodList list;
        m_shifts.appendPeriods(m_shiftCount, from, to, list);
        return list;
    }
    // Appends the same periods to a list.
    void AppendPeriods(TTime from, TTime to, CPeriodList &list) const {
        m_shifts.appendPeriods(m_shiftCount, from, to, list);
    }

private:
    CShiftSet m_shifts;
    int m_shiftCount = 2;
    int m_day = 0;
    bool m_working = false;
};

}  // namespace FPM
