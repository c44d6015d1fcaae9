// The value encodings and code maps of project XML, RTF notes, and the fit of a standard week to
// the "Settings" times.

#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/RtfToText.h"
#include "pluginhost/XmlCodeMaps.h"
#include "pluginhost/Xml2KvtImportImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using IETool::ExchangeImpl;
namespace codes = IETool::codes;

// Precision is the largest number of decimals, not a fixed one: 100.10 at 2 gives "100.1" and 12
// at 3 gives "12". A value that is not zero but rounds to it keeps its zeros, so 0.0001 at 3 gives
// "0.000" where a true 0 gives "0".
TEST(ProjectXmlEncoding, Numbers) {
    const struct {
        double value;
        int precision;
        const char *text;
    } cases[] = {{0, 3, "0"},          {12.5, 3, "12.5"},     {12, 3, "12"},     {0.0001, 3, "0.000"},
                 {1234.5678, 0, "1235"}, {-2.25, 3, "-2.25"}, {150000, 0, "150000"}, {100.10, 2, "100.1"},
                 // What the reader refuses is never written: a value without a finite size is 0.
                 {std::numeric_limits<double>::infinity(), 0, "0"}, {-std::numeric_limits<double>::infinity(), 3, "0"},
                 {std::numeric_limits<double>::quiet_NaN(), 10, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(ExchangeImpl::formatNumber(c.value, c.precision), QByteArray(c.text)) << c.value;
}

// Durations count seconds, and hours are not folded into days: 90061 is 25 * 3600 + 60 + 1. Below
// zero the parts carry the minus, not the whole text: -90 is written as 0, -1 and -30.
TEST(ProjectXmlEncoding, Durations) {
    EXPECT_EQ(ExchangeImpl::formatDuration(Duration(0)), "PT0H0M0S");
    EXPECT_EQ(ExchangeImpl::formatDuration(Duration(90061)), "PT25H1M1S");
    EXPECT_EQ(ExchangeImpl::formatDuration(Duration(-90)), "PT0H-1M-30S");
    for (std::int64_t s : {0, 90061, -90, 8 * 3600})
        EXPECT_EQ(ExchangeImpl::parseDuration(QString::fromLatin1(ExchangeImpl::formatDuration(Duration(s)))).value(), s);
    // A day part is not read: the whole text counts as 0, its two hours included.
    EXPECT_EQ(ExchangeImpl::parseDuration(QStringLiteral("P1DT2H0M0S")).value(), 0);
    EXPECT_EQ(ExchangeImpl::parseDuration(QStringLiteral("PT8H30M0S")).value(), 8 * 3600 + 1800);
    EXPECT_EQ(ExchangeImpl::parseDuration(QStringLiteral("PT1H0M0.5S")).value(), 3600);
    EXPECT_EQ(ExchangeImpl::parseDuration(QStringLiteral("PTxHyMzS")).value(), 0);
    // Parts far beyond any real duration are held instead of overflowing.
    EXPECT_GT(ExchangeImpl::parseDuration(QStringLiteral("PT99999999999999999H0M0S")).value(), 0);
}

// The writers' form is read directly; any other text is read the general way, to the same value
// where both could read it.
TEST(ProjectXmlEncoding, PlainDurationsReadAsTheGeneralForm) {
    // The size at which one part is held, 2^40 or about 1.1e12. It applies before the part is
    // turned into seconds, so 999999999999999 hours give 2^40 * 3600, which still fits 64 bits.
    constexpr std::int64_t kHeld = std::int64_t(1) << 40;
    const struct {
        const char *text;
        // Whether parsePlainDuration takes the text itself. It takes 15 digits of hours but not
        // 16, and 11 digits of seconds but not 12; signs, fractions, missing parts and stray
        // spaces are left to the general reader.
        bool plain;
        std::int64_t seconds;
    } cases[] = {{"PT8H30M0S", true, 8 * 3600 + 1800},
                 {"PT0008H05M09S", true, 8 * 3600 + 5 * 60 + 9},
                 {"PT0H0M99999999999S", true, 99999999999},
                 {"PT999999999999999H0M0S", true, kHeld * 3600},
                 {"PT0H999999999999999M0S", true, kHeld * 60},
                 {"PT0H0M999999999999S", false, 999999999999},
                 {"PT9999999999999999H0M0S", false, kHeld * 3600},
                 {"PT1H0M0.5S", false, 3600},
                 {"PT1H2M3", false, 3600 + 120},
                 {"-PT1H0M0S", false, -3600},
                 {"PT-1H0M0S", false, -3600},
                 {"PT1M0S", false, 60},
                 {"PT1H0M0S ", false, 3600},
                 {"PTH0M0S", false, 0}};
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const std::optional<Duration> plain = ExchangeImpl::parsePlainDuration(text);
        EXPECT_EQ(plain.has_value(), c.plain) << c.text;
        if (plain) {
            EXPECT_EQ(plain->value(), c.seconds) << c.text;
        }
        // The general reader must answer for the refused rows too. A number without its letter
        // adds nothing there: "PT1H2M3" is 3600 + 120.
        EXPECT_EQ(ExchangeImpl::parseDuration(text).value(), c.seconds) << c.text;
    }
}

// Numbers are judged by value and words by exact spelling: "010" and "7" are true, "00" is false,
// and "true" counts while "True" and "yes" do not.
TEST(ProjectXmlEncoding, Booleans) {
    for (const char *text : {"", "0", "false", "True", "yes", "00", "x1"})
        EXPECT_FALSE(ExchangeImpl::parseBool(QString::fromLatin1(text))) << text;
    for (const char *text : {"1", "7", "true", "010"})
        EXPECT_TRUE(ExchangeImpl::parseBool(QString::fromLatin1(text))) << text;
}

TEST(ProjectXmlEncoding, DatesAndTimes) {
    const QDateTime moment(QDate(2027, 3, 28), QTime(2, 30), Qt::UTC);  // a daylight-saving gap in Europe
    EXPECT_EQ(ExchangeImpl::formatDateTime(moment), "2027-03-28T02:30:00");
    EXPECT_EQ(ExchangeImpl::parseDateTime(QStringLiteral("2027-03-28T02:30:00")), moment);
    // QDateTime compares moments, so an equal value could still carry another time spec; that is
    // checked apart.
    EXPECT_EQ(ExchangeImpl::parseDateTime(QStringLiteral("2027-03-28T02:30:00")).timeSpec(), Qt::UTC);
    EXPECT_TRUE(ExchangeImpl::formatDateTime(QDateTime()).isEmpty());
    // Each text fails by its form or by a field out of range: 2009 has no 29 February, hour 24 and
    // second 60 do not exist, and "-0" fills two places without being two digits.
    for (const char *bad : {"", "2008-12-04T17:-0:00", "2008-12-04 17:00:00", "2008-13-04T17:00:00", "2008-12-04T17:00",
                            "2009-02-29T08:00:00", "2008-12-04T24:00:00", "2008-12-04T17:60:00", "2008-12-04T17:00:60",
                            "2008-12-00T17:00:00", "2008/12/04T17:00:00", "2008-12-04T17.00.00", "0000-01-01T00:00:00"})
        EXPECT_FALSE(ExchangeImpl::parseDateTime(QString::fromLatin1(bad)).isValid()) << bad;
    // Plain digits and the separators in place: the date and the time as written.
    EXPECT_EQ(ExchangeImpl::parseDateTime(QStringLiteral("2008-02-29T23:59:59")),
              QDateTime(QDate(2008, 2, 29), QTime(23, 59, 59), Qt::UTC));
    // A year below 1000 as Qt's own format reads it.
    const QDate early = QDate::fromString(QStringLiteral("0999-01-01"), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(ExchangeImpl::parseDateTime(QStringLiteral("0999-01-01T00:00:00")).date(), early);
    EXPECT_EQ(ExchangeImpl::parseTime(QStringLiteral("08:00:00")), QTime(8, 0));
    for (const char *bad : {"17:-0:00", "8:00:00", "24:00:00", ""})
        EXPECT_FALSE(ExchangeImpl::parseTime(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_EQ(ExchangeImpl::formatTime(QTime(23, 59, 1)), "23:59:01");
}

// The five characters XML has names for are replaced; the line break and the Cyrillic letters pass
// through and end up as UTF-8 bytes.
TEST(ProjectXmlEncoding, EscapingRoundTrips) {
    const QString text = QStringLiteral("R&D <\"alpha\"> 'beta' Привет\nline two");
    const QByteArray escaped = ExchangeImpl::escapeText(text);
    EXPECT_EQ(escaped, QStringLiteral("R&amp;D &lt;&quot;alpha&quot;&gt; &apos;beta&apos; Привет\nline two").toUtf8());
    EXPECT_EQ(ExchangeImpl::unescapeText(QString::fromUtf8(escaped)), text);
    bool ok = false;
    EXPECT_EQ(ExchangeImpl::unescapeText(QStringLiteral("&#65;&#x42;&#x1F600;"), &ok), QStringLiteral("AB\U0001F600"));
    EXPECT_TRUE(ok);
    // References that name no character stay as they are, and are reported.
    for (const char *kept : {"&nbsp;", "&#0;", "&#xD800;", "& alone", "&#99999999;"}) {
        // &#xD800; is half of a surrogate pair and &#99999999; lies above U+10FFFF, so neither
        // names a character. ok is still true from the call above when the loop begins, so the
        // first pass also shows that the call clears it.
        EXPECT_EQ(ExchangeImpl::unescapeText(QString::fromLatin1(kept), &ok), QString::fromLatin1(kept));
        EXPECT_FALSE(ok) << kept;
    }
}

// Round trips alone would pass if both directions shared one mistake, so fixed pairs pin the
// numbers as well.
TEST(ProjectXmlEncoding, CodeMaps) {
    // Code 0 depends on the second argument, 4 with it and 3 without; a code outside the map, such
    // as 9, gives 0.
    EXPECT_EQ(codes::taskTypeFromXml(0, true), 4);
    EXPECT_EQ(codes::taskTypeFromXml(0, false), 3);
    EXPECT_EQ(codes::taskTypeFromXml(2, false), 5);
    EXPECT_EQ(codes::taskTypeFromXml(9, false), 0);
    for (int model = 1; model <= 8; ++model)
        EXPECT_EQ(codes::constraintFromXml(codes::constraintToXml(fromStored<ETaskConstraintType>(model))), model);
    EXPECT_EQ(codes::constraintFromXml(42), 3);
    for (int model = 1; model <= 4; ++model)
        EXPECT_EQ(codes::linkTypeFromXml(codes::linkTypeToXml(model)), model);
    for (int model = 1; model <= 3; ++model)
        EXPECT_EQ(codes::accrualFromXml(codes::accrualToXml(fromStored<EAccrueAtType>(model))), model);
    EXPECT_EQ(codes::durationFormatFromXml(39), 7);
    EXPECT_EQ(codes::durationFormatFromXml(53), 0);
    // The two masks hold the days at different bits: 65 in the model (bits 6 and 0) is 3 in the
    // file (bits 1 and 0).
    EXPECT_EQ(codes::daysOfWeekToXml((1 << 6) | 1), 3);
    EXPECT_EQ(codes::daysOfWeekFromXml(3), (1 << 6) | 1);
    for (int bits = 0; bits < 128; ++bits)
        EXPECT_EQ(codes::daysOfWeekFromXml(codes::daysOfWeekToXml(bits)), bits);
    EXPECT_EQ(codes::monthItemToXml(8), 1);
    for (int item = 1; item <= 9; ++item)
        EXPECT_EQ(codes::monthItemFromXml(codes::monthItemToXml(item)), item);
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(codes::dayTypeFromXml(codes::dayTypeToXml(day)), day);
    // The last day of the model's week is the first of the file's, so day numbers cannot be copied
    // across unchanged.
    EXPECT_EQ(codes::dayTypeToXml(7), 1);
    EXPECT_EQ(codes::dayTypeFromXml(-1), -1);
    EXPECT_EQ(codes::dayTypeFromXml(8), -1);
    EXPECT_EQ(codes::lagFormatToXml(15), 7);
    EXPECT_EQ(codes::lagFormatToXml(13), 3);
    EXPECT_EQ(codes::timePhasedUnit(9), 5);
}

// Broken input gives an empty text, not the part read so far: an unclosed or surplus brace or a
// bad hex pair loses the whole note. The group of an unknown word is skipped when \* marks it;
// without the mark its text is kept, as in "dataText".
TEST(RtfToText, Conversions) {
    // After \bin3 the next three bytes are text as they stand, so the braces in "{}b" neither open
    // nor close a group.
    const struct {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1\\ansi Hello\\par world}", "Hello\nworld"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Text}", "Text"},
        {"{\\rtf1{\\*\\unknownword data}Text}", "Text"},
        {"{\\rtf1{\\unknownword data}Text}", "dataText"},
        {"{\\rtf1 A\\'zz}", ""},
        {"{\\rtf1 open", ""},
        {"{\\rtf1 x}}", ""},
        {"{\\rtf1 a\\bin3 {}b}", "a{}b"},
        {"{\\rtf1 a\\\nb}", "a\nb"},
        {"{\\rtf1 a\\", ""},
        {"{\\rtf1 a\\b-", ""},
        {"{\\rtf1 \\{x\\}\\\\ \\ldblquote q\\rdblquote\\tab t}", "{x}\\ \"q\"\tt"},
        {"{\\rtf1 \\u1055?x}", "?x"},
        {"{\\rtf1 \\thisisacontrolwordthatiswaytoolongforthebuffer1234567890123456789012345 z}", "z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtfToText(c.rtf), QString::fromLatin1(c.text)) << c.rtf;
    EXPECT_EQ(rtfToText("{\\rtf1 caf\\'e9}"), QString::fromLatin1("caf\xe9"));
    EXPECT_EQ(rtfToText(nullptr), QString());
    // Deep nesting is refused instead of growing without bound; a later conversion starts afresh.
    EXPECT_EQ(rtfToText(std::string(100000, '{').c_str()), QString());
    EXPECT_EQ(rtfToText("{\\rtf1 after}"), QStringLiteral("after"));
}

// fitStandardWeek moves a day's shifts so that the first begins at the given start, then cuts what
// lies past the given finish. Day 6 is set but empty and day 7 is not set at all; both must come
// back as they were.
TEST(ProjectXmlEncoding, StandardWeekFitsSettingsTimes) {
    WorkWeek week;
    DayCalendar day;
    day.shifts = {TimeShift(QTime(8, 0), QTime(12, 0)), TimeShift(QTime(13, 0), QTime(17, 0))};
    for (int d = 1; d <= 5; ++d)
        week.setDayCalendar(d, day);
    week.setDayCalendar(6, DayCalendar());
    const WorkWeek same = IETool::Xml2KvtImportImpl::fitStandardWeek(week, QTime(8, 0), QTime(16, 0));
    EXPECT_EQ(same.dayCalendar(1)->shifts,
              (QList<TimeShift>{TimeShift(QTime(8, 0), QTime(12, 0)), TimeShift(QTime(13, 0), QTime(16, 0))}));
    // Moved by one hour the shifts are 09:00-13:00 and 14:00-18:00; the finish of 16:00 then cuts
    // the second to 14:00-16:00.
    const WorkWeek later = IETool::Xml2KvtImportImpl::fitStandardWeek(week, QTime(9, 0), QTime(16, 0));
    EXPECT_EQ(later.dayCalendar(5)->shifts,
              (QList<TimeShift>{TimeShift(QTime(9, 0), QTime(13, 0)), TimeShift(QTime(14, 0), QTime(16, 0))}));
    // One hour back gives 07:00-11:00 and 12:00-16:00; the second begins after the finish and is
    // dropped whole.
    const WorkWeek earlier = IETool::Xml2KvtImportImpl::fitStandardWeek(week, QTime(7, 0), QTime(11, 0));
    EXPECT_EQ(earlier.dayCalendar(2)->shifts, (QList<TimeShift>{TimeShift(QTime(7, 0), QTime(11, 0))}));
    EXPECT_TRUE(later.dayCalendar(6)->shifts.isEmpty());
    EXPECT_FALSE(later.dayCalendar(7));
}
