#pragma once
// The value formats of the project XML that the Vantor plug-in writes: numbers, texts, dates,
// times of day and durations, as the host's project XML reader reads them. Times are seconds
// since 1970-01-01 00:00:00 UTC and are always broken into UTC fields.

#include <string>

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {
class CDuration;
}

namespace mppxml {

// "%d" of a 32-bit value.
std::string formatInt(int value);
// "%u" of the low 32 bits.
std::string formatUnsigned(unsigned value);
// "1" or "0".
const char *formatBool(bool value);
// "0" for zero; otherwise the value to `decimals` places with trailing zeros after the point
// dropped (and the point when nothing is left after it). A value that is not finite is "0".
std::string formatNumber(double value, int decimals);
// "PT%dH%dM%dS" of a count of seconds.
std::string formatSeconds(int seconds);
// A duration as whole minutes (rounded) in the seconds format: 450 minutes are PT7H30M0S.
std::string formatWork(const FPM::CDuration &work);
// "yyyy-mm-ddThh:mm:ss" of the UTC fields.
std::string formatDateTime(FPM::TTime time);
// "hh:mm:ss" of the UTC time of day.
std::string formatTime(FPM::TTime time);

// A text as element content: UTF-8, with & < > " ' written as references and the characters XML
// cannot hold (control characters other than tab, line feed and carriage return, lone
// surrogates, U+FFFE, U+FFFF and code points beyond U+10FFFF) left out.
std::string escapeText(const std::wstring &text);
// UTF-8 of a wide text, unescaped, with characters that have no UTF-8 form left out.
std::string toUtf8(const std::wstring &text);

// A time from UTC fields (month 1-12); fields beyond their range carry over.
FPM::TTime makeTime(int year, int month, int day, int hour, int minute, int second);
// The time with some of its UTC fields replaced; a negative field keeps the time's own value.
FPM::TTime replaceTimeFields(FPM::TTime time, int year, int month, int day, int hour, int minute, int second);

}  // namespace mppxml
