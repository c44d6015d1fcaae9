#pragma once

// One working shift of a week day, work-week day or calendar exception, held by value by its day;
// it points back to whichever of the three holds it. Start and finish are times of day stored on
// 1970-01-02 (08:00 is 115200, a shift ending at midnight ends at 172800); 0/0 is an empty shift.

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

class CApplication;
class CWeekDay;
class CWorkWeekDay;
class CCalendarException;
class CPeriodList;

class CShift {
public:
    CShift() = default;
    CShift(const CShift &) = delete;
    CShift &operator=(const CShift &) = delete;
    virtual ~CShift() = default;

    CApplication *GetApplication() const { return m_application; }
    void SetApplication(CApplication *application) { m_application = application; }
    CWeekDay *GetParentWeekDay() const { return m_parentWeekDay; }
    void SetParentWeekDay(CWeekDay *day) { m_parentWeekDay = day; }
    CWorkWeekDay *GetParentWorkWeekDay() const { return m_parentWorkWeekDay; }
    void SetParentWorkWeekDay(CWorkWeekDay *day) { m_parentWorkWeekDay = day; }
    CCalendarException *GetParentCalException() const { return m_parentCalException; }
    void SetParentCalException(CCalendarException *exception) { m_parentCalException = exception; }
    TTime GetStart() const { return m_start; }
    void SetStart(TTime t) { m_start = t; }
    TTime GetFinish() const { return m_finish; }
    void SetFinish(TTime t) { m_finish = t; }
    void SetTimes(TTime start, TTime finish) {
        m_start = start;
        m_finish = finish;
    }

    // A time of day as a shift stores it.
    static constexpr TTime TimeOfDay(int hour, int minute = 0) { return SecondsPerDay + hour * 3600 + minute * 60; }

private:
    CApplication *m_application = nullptr;
    CWeekDay *m_parentWeekDay = nullptr;
    CWorkWeekDay *m_parentWorkWeekDay = nullptr;
    CCalendarException *m_parentCalException = nullptr;
    TTime m_start = 0;
    TTime m_finish = 0;
};

// The five shifts of a day, numbered 1 to 5.
class CShiftSet {
public:
    static constexpr int Count = 5;
    CShift *get(int number) { return number >= 1 && number <= Count ? &m_shifts[number - 1] : nullptr; }
    const CShift *get(int number) const {
        return number >= 1 && number <= Count ? &m_shifts[number - 1] : nullptr;
    }
    // Sets start and finish of shift 1 to 5; other numbers are ignored.
    void setTimes(int number, TTime start, TTime finish) {
        if (CShift *shift = get(number))
            shift->SetTimes(start, finish);
    }
    // The working periods of the day of `from`, clipped to [from, to]: shifts 1 to count laid
    // onto that date (UTC), in shift order, empty pieces left out.
    void appendPeriods(int count, TTime from, TTime to, CPeriodList &list) const;
    void setApplication(CApplication *application) {
        for (CShift &shift : m_shifts)
            shift.SetApplication(application);
    }
    template <class Setter>
    void forEach(Setter setter) {
        for (CShift &shift : m_shifts)
            setter(shift);
    }

private:
    CShift m_shifts[Count];
};

}  // namespace FPM
