#pragma once

// An exception of a calendar: a range of dates with its own shifts, a number of occurrences and a
// recurrence pattern, and the days it generates for the dates it covers.
//
// Pattern types: 1 every N days, 2 yearly on a date, 3 yearly on a weekday position, 4 monthly on
// a day, 5 monthly on a weekday position, 6 weekly on given weekdays, 7 every N days as newer files
// store it. Weekdays are 1 (Sunday) to 7 (Saturday); positions 0 to 3 are first to fourth and 4 is
// the last. All dates are UTC midnights.

#include <string>

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/CustomDays.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/Shift.h"

namespace FPM {

class CCalendarExceptions;
class CWeekDay;

class CCalendarException : public TModelObject<CCalendarExceptions> {
public:
    CCalendarException() { adoptShifts(); }
    // Stores name, start, occurrences, the stored flag and byte, then the pattern as SetPattern
    // does (a type it does not know is kept as 0) and generates the days. `pattern` holds the
    // file's three pattern bytes.
    CCalendarException(const std::wstring &name, TTime start, short occurrences, bool storedFlag,
                       unsigned char storedByte, unsigned char type, const unsigned char *pattern);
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
    int GetOccurrences() const { return m_occurrences; }
    void SetOccurrences(int occurrences) { m_occurrences = occurrences; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    int GetShiftCount() const { return m_shiftCount; }
    void SetShiftCount(int count) { m_shiftCount = count; }
    // Shift 1 to 5; null for any other number.
    CShift *GetShift(int number) { return m_shifts.get(number); }
    const CShift *GetShift(int number) const { return m_shifts.get(number); }
    // Sets start and finish of shift 1 to 5 (other numbers are ignored); the count stays.
    void SetShift(int number, TTime start, TTime finish) { m_shifts.setTimes(number, start, finish); }
    CCustomDays *GetCustomDays() { return &m_customDays; }
    // A flag and a byte the file stores with the exception; the model only keeps them.
    bool GetStoredFlag() const { return m_storedFlag; }
    void SetStoredFlag(bool flag) { m_storedFlag = flag; }
    unsigned char GetStoredByte() const { return m_storedByte; }
    void SetStoredByte(unsigned char byte) { m_storedByte = byte; }

    // Stores the pattern from the file's bytes p[0] to p[2] and generates the days anew:
    //   1, 7: period p[0];  2: month p[0] + 1, day p[1];  3: month p[0] + 1, position p[1],
    //   weekday p[2] - 3;  4: day p[0], period p[1];  5: position p[0], weekday p[1] - 3,
    //   period p[2];  6: day mask p[0] (bit 0 Sunday), its flags in bytes 1 to 7, period p[1].
    // Another type is kept and stores no byte. A null `pattern` reads as zero bytes.
    void SetPattern(unsigned char type, const unsigned char *pattern);
    unsigned char GetPatternType() const { return m_type; }
    // The pattern's values; -1 (GetDaysOfWeek 255) for a type they do not apply to.
    int GetPeriod() const;
    int GetMonth() const;
    int GetMonthDay() const;
    int GetMonthPosition() const;
    int GetMonthItem() const;
    int GetDaysOfWeek() const { return m_type == 6 ? m_data[0] : 255; }

    // The exception's working periods on the date of `from`, clipped to [from, to].
    CPeriodList GetPeriodList(TTime from, TTime to) const {
        CPeriodList list;
        m_shifts.appendPeriods(m_shiftCount, from, to, list);
        return list;
    }

    // Takes over application, parent, start, finish, occurrences and the times of the five shifts
    // of another exception. Name, shift count, stored flag and byte, pattern and generated days
    // stay; the shifts keep pointing to this exception.
    void TakeOver(const CCalendarException &other);

private:
    void adoptShifts() {
        m_shifts.forEach([this](CShift &s) { s.SetParentCalException(this); });
    }
    void storePattern(unsigned char type, const unsigned char *pattern);
    // Deletes the generated days and generates them from the pattern.
    void Recalculate();
    // Adds the day of one occurrence (a day number) unless the date has one already.
    void addOccurrence(std::int64_t day);
    CWeekDay *CreateWeekDay(TTime date) const;

    TTime m_start = 0;
    TTime m_finish = 0;
    int m_occurrences = 0;
    std::wstring m_name;
    bool m_storedFlag = false;
    unsigned char m_storedByte = 0;
    unsigned char m_type = 0;
    unsigned char m_data[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int m_shiftCount = 0;
    CShiftSet m_shifts;
    CCustomDays m_customDays;
};

}  // namespace FPM
