#pragma once

// The unit of a foreign duration: a code whose low four bits select the unit and whose bit 0x20
// marks an estimate. Code 21 is an input-only code (tenths of a minute) that durations turn into
// hours.

#include <array>
#include <string>

namespace FPM {

// The text that follows a duration amount, indexed by unit code modulo 64 ("d", "ed", "w?", ...).
// Indexes 0, 15 to 31 and 48 to 63 hold the empty text, except 32 and 47 which hold "?".
extern const std::array<std::wstring, 64> UnitSuffixes;

class CTimeUnit {
public:
    // Stored codes may carry flags or come from a damaged file: any int is a value of the type.
    enum eTimeUnits : int {
        eNone = 0,
        ePercent = 1,
        eElapsedPercent = 2,
        eMinutes = 3,
        eElapsedMinutes = 4,
        eHours = 5,
        eElapsedHours = 6,
        eDays = 7,
        eElapsedDays = 8,
        eWeeks = 9,
        eElapsedWeeks = 10,
        eMonths = 11,
        eElapsedMonths = 12,
        eYears = 13,
        eElapsedYears = 14,
        eWorkHours = 15,
        eTenthsOfMinutes = 21,
    };
    static constexpr int UnitMask = 0xF;
    static constexpr int EstimateFlag = 0x20;

    CTimeUnit() = default;
    CTimeUnit(int code) : m_code(code) {}

    operator eTimeUnits() const { return static_cast<eTimeUnits>(m_code); }
    int code() const { return m_code; }
    // The low four bits: the unit without the estimate flag.
    int unitBits() const { return m_code & UnitMask; }
    bool isEstimated() const { return (m_code & EstimateFlag) != 0; }

    // The suffix text of the unit (a reference into UnitSuffixes).
    const std::wstring &asString() const;

    // The rate-format code of project XML for a plain unit code: 3 -> 1, 5 and -1 -> 2, 7 -> 3,
    // 9 -> 4, 11 -> 5, 13 -> 7, everything else -> -1000.
    static int GetMSPTimeUnit(eTimeUnits code);

private:
    int m_code = eHours;
};

}  // namespace FPM
