#include "plugins/foreignimport/model/TimeUnit.h"

namespace FPM {

namespace {

std::array<std::wstring, 64> buildUnitSuffixes() {
    static const wchar_t *const plain[15] = {L"",  L"%", L"e%", L"m",  L"em",  L"h", L"eh", L"d",
                                             L"ed", L"w", L"ew", L"mo", L"emo", L"y", L"ey"};
    std::array<std::wstring, 64> table;
    for (int code = 1; code < 15; ++code) {
        table[code] = plain[code];
        table[code + 32] = std::wstring(plain[code]) + L"?";
    }
    table[32] = L"?";
    table[47] = L"?";
    return table;
}

}  // namespace

const std::array<std::wstring, 64> UnitSuffixes = buildUnitSuffixes();

const std::wstring &CTimeUnit::asString() const { return UnitSuffixes[m_code & 0x3F]; }

int CTimeUnit::GetMSPTimeUnit(eTimeUnits code) {
    switch (static_cast<int>(code)) {
    case 3: return 1;
    case 5:
    case -1: return 2;
    case 7: return 3;
    case 9: return 4;
    case 11: return 5;
    case 13: return 7;
    default: return -1000;
    }
}

}  // namespace FPM
