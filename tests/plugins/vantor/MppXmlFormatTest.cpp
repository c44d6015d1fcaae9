// The value formats of the Vantor converter.

#include "plugins/foreignimport/model/Duration.h"
#include "plugins/vantor/MppXmlFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace mppxml;

TEST(MppXmlFormat, NumbersDropTrailingZerosAndZeroIsPlain) {
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // Halves go to the even neighbour: 1234.5 becomes 1234 and 1235.5 becomes 1236. A negative
    // value that rounds to zero loses its sign, NaN and infinity are written as 0, and 1e20
    // exceeds a 64-bit integer.
    const Case cases[] = {
        {12.5, 3, "12.5"},   {40, 3, "40"},        {0.0004, 3, "0"},    {0.5, 3, "0.5"},
        {1234, 0, "1234"},   {1234.5, 0, "1234"},  {1235.5, 0, "1236"}, {0, 3, "0"},
        {-0.0, 3, "0"},      {-0.0001, 3, "0"},    {-2.25, 3, "-2.25"}, {100, 3, "100"},
        {1e20, 0, "100000000000000000000"},        {std::numeric_limits<double>::quiet_NaN(), 3, "0"},
        {std::numeric_limits<double>::infinity(), 3, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(MppXmlFormat, DatesTimesAndDurations) {
    EXPECT_EQ(formatDateTime(0), "1970-01-01T00:00:00");
    EXPECT_EQ(formatDateTime(makeTime(2049, 12, 31, 23, 59, 6)), "2049-12-31T23:59:06");
    EXPECT_EQ(formatDateTime(-1), "1969-12-31T23:59:59");
    // Times of day are stored on 1970-01-02; a shift that ends at midnight ends on the 3rd.
    EXPECT_EQ(formatTime(86400 + 8 * 3600), "08:00:00");
    EXPECT_EQ(formatTime(86400 + 17 * 3600 + 30 * 60), "17:30:00");
    EXPECT_EQ(formatTime(2 * 86400), "00:00:00");
    // The fields run from year to second, and -1 keeps the field as it is. Here the date stays and
    // only the time of day changes.
    EXPECT_EQ(replaceTimeFields(makeTime(2024, 2, 29, 13, 14, 15), -1, -1, -1, 23, 59, 0),
              makeTime(2024, 2, 29, 23, 59, 0));
    EXPECT_EQ(replaceTimeFields(makeTime(2024, 2, 29, 13, 14, 15), 2023, -1, -1, -1, -1, -1),
              makeTime(2023, 3, 1, 13, 14, 15));  // 29 February 2023 carries into March

    EXPECT_EQ(formatSeconds(0), "PT0H0M0S");
    EXPECT_EQ(formatSeconds(3661), "PT1H1M1S");
    // The sign goes to each part, since -3661 is split into -1 hour, -1 minute and -1 second.
    EXPECT_EQ(formatSeconds(-3661), "PT-1H-1M-1S");
    const FPM::CTimeUnit minutes(FPM::CTimeUnit::eMinutes);
    EXPECT_EQ(formatWork(FPM::CDuration(450.0, minutes, nullptr)), "PT7H30M0S");
    // Work is rounded to whole minutes: 449.6 becomes 450, or 7 hours 30. Cutting it would give 7
    // hours 29.
    EXPECT_EQ(formatWork(FPM::CDuration(449.6, minutes, nullptr)), "PT7H30M0S");
    // Without a project a day counts 8 hours, so 2 days are 16.
    EXPECT_EQ(formatWork(FPM::CDuration(2.0, FPM::CTimeUnit(FPM::CTimeUnit::eDays), nullptr)), "PT16H0M0S");
    // A work far beyond 32 bits of seconds is counted whole, not wrapped.
    EXPECT_EQ(formatWork(FPM::CDuration(60.0 * 1000000, minutes, nullptr)), "PT1000000H0M0S");
}

TEST(MppXmlFormat, TextsAreEscapedAndKeepOnlyXmlCharacters) {
    struct Case {
        std::wstring text;
        const char *escaped;
    };
    // The null character is appended on its own because it would end a literal early. Half a
    // surrogate pair and the code points FFFE and FFFF are dropped, while the complete emoji
    // becomes four UTF-8 bytes.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"a&&b", "a&amp;&amp;b"},
        {L"<x> \"q\" 'a'", "&lt;x&gt; &quot;q&quot; &apos;a&apos;"},
        {L"two  spaces", "two  spaces"},
        {L"tab\there\r\nline", "tab\there\r\nline"},
        {std::wstring(L"bell\x07 nul") + wchar_t(0) + L"!", "bell nul!"},
        {L"\x20AC \x00E4 \U0001F600", "\xE2\x82\xAC \xC3\xA4 \xF0\x9F\x98\x80"},
        {std::wstring(L"lone") + wchar_t(0xD800) + L"|" + wchar_t(0xFFFE) + wchar_t(0xFFFF), "lone|"},
        {L"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(escapeText(c.text), c.escaped);
    // toUtf8 converts without escaping, so the ampersand stays.
    EXPECT_EQ(toUtf8(L"A & \x00E4"), "A & \xC3\xA4");
}

}  // namespace
