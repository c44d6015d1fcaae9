#pragma once

// One working shift of a week day, work-week day or calendar exception, held by value by its day;
// it points back to whichever of the three holds it.

namespace FPM {

class CApplication;
class CWeekDay;
class CWorkWeekDay;
class CCalendarException;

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

private:
    CApplication *m_application = nullptr;
    CWeekDay *m_parentWeekDay = nullptr;
    CWorkWeekDay *m_parentWorkWeekDay = nullptr;
    CCalendarException *m_parentCalException = nullptr;
};

// The five shifts of a day, numbered 1 to 5.
class CShiftSet {
public:
    static constexpr int Count = 5;
    CShift *get(int number) { return number >= 1 && number <= Count ? &m_shifts[number - 1] : nullptr; }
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
