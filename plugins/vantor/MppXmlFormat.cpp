/*
 * Turns numbers, times, durations and wide text into the strings the project XML holds. Numbers
 * and times are printed into buffers, and times are first split into civil fields. Both text
 * functions share one walk over code points, which joins UTF-16 pairs, and one UTF-8 encoder; they
 * differ in which characters they let through and in whether markup characters are escaped. The
 * encoder does no checking, so each text function filters before calling it. No state is kept
 * between calls.
 */
#include "plugins/vantor/MppXmlFormat.h"

#include <cmath>
#include <cstdio>

#include "plugins/foreignimport/model/Duration.h"

namespace mppxml {

namespace {

// Whether XML 1.0 can hold the code point as a character.
bool xmlCharacter(std::uint32_t c) {
    // Of the control characters below a space, only tab, line feed and carriage return are
    // allowed.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Picks the length by the size of the code point and spreads its bits, six to each trailing byte.
// U+20AC takes three bytes, E2 82 AC. Surrogates and values above 10FFFF are not caught here, so
// the caller must drop them first.
void appendUtf8(std::string &out, std::uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Calls emit with each code point of the wide text; a UTF-16 pair (where wchar_t is 16 bits
// wide) becomes one code point, a lone surrogate stays as it is for the caller to judge.
template <class Emit>
void forEachCodePoint(const std::wstring &text, Emit emit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        // Where wchar_t is wider, one element already holds a whole code point and the joining is
        // not compiled in.
        if constexpr (sizeof(wchar_t) == 2) {
            // The bound check leaves a high half at the very end of the text unpaired instead of
            // reading past it.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const std::uint32_t low = static_cast<std::uint16_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half gives ten bits above the base 10000: D83D and DE00 make F400 + 200
                    // + 10000 = 1F600. The index then skips the low half, which would otherwise be
                    // emitted again by itself.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        emit(c);
    }
}

}  // namespace

std::string formatInt(int value) { return std::to_string(value); }

std::string formatUnsigned(unsigned value) { return std::to_string(value); }

const char *formatBool(bool value) { return value ? "1" : "0"; }

std::string formatNumber(double value, int decimals) {
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    if (decimals < 0)
        decimals = 0;
    // The first call only measures, so the text gets exactly the length it needs, however large
    // the value; the second call prints into it.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    // Zeros are trimmed only behind a decimal point, so 100 with no decimals stays 100. With three
    // decimals, 2.500 becomes 2.5 and 3.000 loses its point too and becomes 3.
    if (decimals > 0 && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A small negative value rounds to "-0", which is zero.
    if (text == "-0")
        return "0";
    return text;
}

// Hours are not carried into days: 90000 seconds give PT25H0M0S.
std::string formatSeconds(int seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "PT%dH%dM%dS", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

std::string formatWork(const FPM::CDuration &work) {
    const double minutes = work.getMinutes();
    // Whole minutes, counted in 64 bits: a long duration does not wrap around.
    const long long m = std::isfinite(minutes) && std::fabs(minutes) < 9e15 ? std::llround(minutes) : 0;
    char text[80];
    // Seconds are fixed at 0 because the value was rounded to minutes: 90.4 minutes become 90 and
    // then PT1H30M0S. A duration that is not finite, or is 9e15 minutes or more, was turned into 0
    // above.
    std::snprintf(text, sizeof text, "PT%lldH%lldM0S", m / 60, m % 60);
    return text;
}

std::string formatDateTime(FPM::TTime time) {
    const FPM::CivilDateTime t = FPM::civil::Split(time);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02d", t.date.year, t.date.month, t.date.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::string formatTime(FPM::TTime time) {
    const FPM::CivilDateTime t = FPM::civil::Split(time);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

// The five markup characters return early with their reference; the rest must pass xmlCharacter
// before being encoded. Apply it once per text, since a second pass would escape the ampersands of
// the references.
std::string escapeText(const std::wstring &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    forEachCodePoint(text, [&out](std::uint32_t c) {
        switch (c) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        case '\'': out += "&apos;"; return;
        default: break;
        }
        if (xmlCharacter(c))
            appendUtf8(out, c);
    });
    return out;
}

std::string toUtf8(const std::wstring &text) {
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&out](std::uint32_t c) {
        // Unlike escapeText this keeps control characters, because the result serves as plain text
        // for messages and names. The test removes just what the encoder cannot handle.
        if (c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
            appendUtf8(out, c);
    });
    return out;
}

FPM::TTime makeTime(int year, int month, int day, int hour, int minute, int second) {
    return FPM::civil::MakeTime(year, month, day, hour, minute, second);
}

// Zero is a real value and replaces the field; only a negative argument keeps it. Passing -1, -1,
// -1, 0, 0, 0 therefore gives midnight of the same date.
FPM::TTime replaceTimeFields(FPM::TTime time, int year, int month, int day, int hour, int minute, int second) {
    const FPM::CivilDateTime t = FPM::civil::Split(time);
    return makeTime(year < 0 ? t.date.year : year, month < 0 ? t.date.month : month, day < 0 ? t.date.day : day,
                    hour < 0 ? t.hour : hour, minute < 0 ? t.minute : minute, second < 0 ? t.second : second);
}

}  // namespace mppxml
