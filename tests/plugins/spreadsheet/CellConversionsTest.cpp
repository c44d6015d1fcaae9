// The conversions shared by the workbook export and import, in the "." and the "," locale.

#include "plugins/spreadsheet/CellConversions.h"
#include "plugins/spreadsheet/XlsFieldHelper.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Sets the default locale for one test and puts the former one back on every way out of the scope,
// so that no test depends on which ran before it. The member initialiser saves the old locale
// before the body replaces it.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

QString decimal(double value, int decimals) { return QString::fromUtf8(XlsCells::formatDecimal(value, decimals).c_str()); }

}  // namespace

// With decimals given, further digits are dropped: 2.999 becomes 2.99. Zeros stay when the cut
// removed something (2.001 gives 2.00) but are not added to a shorter value (2.5 stays 2.5). Zero
// decimals means no cut, so 0.125 stays whole and 1.23456789 shows six places. A tiny negative
// value gives 0 without a minus sign.
TEST(CellConversions, FormatDecimalCutsNeverRounds) {
    LocaleScope scope{QLocale::c()};
    struct Case {
        double value;
        int decimals;
        const char *text;
    } const cases[] = {{5, 2, "5"},         {2.5, 2, "2.5"},     {2.999, 2, "2.99"}, {2.001, 2, "2.00"},  {0.125, 0, "0.125"},
                       {150, 0, "150"},     {-1.5, 2, "-1.5"},   {1e-7, 2, "0"},     {-1e-7, 2, "0"},     {0, 2, "0"},
                       {1.23456789, 0, "1.234568"}, {100.1, 1, "100.1"}};
    for (const Case &c : cases)
        EXPECT_EQ(decimal(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST(CellConversions, CommaLocaleWritesItsDecimalPointInTextsButNotInFormats) {
    LocaleScope scope{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(decimal(2.5, 2), QStringLiteral("2,5"));
    EXPECT_EQ(decimal(2.999, 2), QStringLiteral("2,99"));
    EXPECT_EQ(QString::fromUtf8(XlsCells::formatDurationHours(QStringLiteral("PT2H30M0S")).c_str()), QStringLiteral("2,5 hrs"));
    // The file's number format keeps "." whatever the locale: a "," there would group thousands.
    EXPECT_EQ(XlsCells::durationNumberFormat(7, false), QStringLiteral("#.###\"d\""));
    int format = 0;
    bool estimated = false;
    // Both separators are read under the comma locale. A day counts 8 hours, so 2.5 days are 20
    // hours and 1.5 days are 12.
    EXPECT_EQ(XlsCells::parseDuration(QStringLiteral("2,5d"), &format, &estimated), QStringLiteral("PT20H0M0S"));
    EXPECT_EQ(XlsCells::parseDuration(QStringLiteral("1.5d"), &format, &estimated), QStringLiteral("PT12H0M0S"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(XlsCells::readNumber(QStringLiteral("1.234"), &ok), 1.234);  // never 1234
}

// In the pairs listed, the code of an "e" unit is that of its plain unit plus 33, as with 7 for d
// and 40 for ed. Codes outside the pairs, negative ones included, fall back to d.
TEST(CellConversions, DurationUnitsAndFormats) {
    struct Case {
        int code;
        const char *unit;
    } const cases[] = {{1, "s"},   {34, "es"}, {3, "m"},   {36, "em"}, {5, "h"},    {38, "eh"}, {7, "d"},  {40, "ed"},
                       {9, "w"},   {42, "ew"}, {11, "mo"}, {44, "emo"}, {13, "y"},  {46, "ey"}, {0, "d"},  {20, "d"},
                       {32, "d"},  {47, "d"},  {-3, "d"}};
    for (const Case &c : cases)
        EXPECT_EQ(XlsCells::durationUnit(c.code), QString::fromLatin1(c.unit)) << c.code;
    // An estimated duration carries its question mark inside the quoted unit, so the sheet shows
    // it as plain text.
    EXPECT_EQ(XlsCells::durationNumberFormat(7, true), QStringLiteral("#.###\"d?\""));
}

// Hours are cut to two decimals, so the way back need not restore the start: 20 minutes are
// written as 0.33 hrs, and 0.33 × 3600 = 1188 seconds, which reads as 19 minutes 48 seconds. Empty
// work counts as 0 hours.
TEST(CellConversions, WorkHoursBothWays) {
    LocaleScope scope{QLocale::c()};
    struct Case {
        const char *work;
        const char *hours;
    } const cases[] = {{"PT8H0M0S", "8 hrs"}, {"PT2H30M0S", "2.5 hrs"}, {"PT0H20M0S", "0.33 hrs"}, {"", "0 hrs"},
                       {"PT1H0M36S", "1.01 hrs"}};
    for (const Case &c : cases)
        EXPECT_STREQ(XlsCells::formatDurationHours(QString::fromLatin1(c.work)).c_str(), c.hours) << c.work;
    EXPECT_EQ(XlsCells::workTextToDuration(QStringLiteral("8.5 hrs")), QStringLiteral("PT8H30M0S"));
    // Text without a number gives a zero duration instead of an empty string.
    EXPECT_EQ(XlsCells::workTextToDuration(QStringLiteral("kg")), QStringLiteral("PT0H0M0S"));
    EXPECT_EQ(XlsCells::workTextToDuration(QStringLiteral("0.33 hrs")), QStringLiteral("PT0H19M48S"));
}

TEST(CellConversions, DatesBothWays) {
    EXPECT_EQ(XlsCells::toSheetDate(QStringLiteral("2010-05-03T08:00:00")), QStringLiteral("2010.05.03 08:00:00"));
    // Text that is no date passes through to the sheet unchanged, whereas parseDate below answers
    // such text with an empty string.
    EXPECT_EQ(XlsCells::toSheetDate(QStringLiteral("tomorrow")), QStringLiteral("tomorrow"));
    EXPECT_EQ(XlsCells::parseDate(QStringLiteral("2010.03.01 08:00:00")), QStringLiteral("2010-03-01T08:00:00"));
    EXPECT_EQ(XlsCells::parseDate(QStringLiteral("2010-03-01T08:00:00")), QStringLiteral("2010-03-01T08:00:00"));
    EXPECT_EQ(XlsCells::parseDate(QStringLiteral("01/03/2010")), QString());
    // An hour that daylight saving skips in some zones (the suite runs under them too).
    EXPECT_EQ(XlsCells::parseDate(QStringLiteral("2010.03.28 02:30:00")), QStringLiteral("2010-03-28T02:30:00"));
    // The same check just after midnight, the hour lost in zones that change their clocks at
    // midnight.
    EXPECT_EQ(XlsCells::parseDate(QStringLiteral("2010.10.17 00:30:00")), QStringLiteral("2010-10-17T00:30:00"));
    EXPECT_EQ(XlsCells::parseDate(QString()), QString());
}

// Hours are split into hours and minutes, but minutes are not carried up: 90m stays PT0H90M0S. A
// week is 40 hours, so 2w gives 80. Text that is not understood, such as "2." or "2D" with its
// capital unit, gives zero with format 7, and so do the seconds units. A trailing question mark
// sets the estimated flag, and an "e" before the unit raises the format by one, as 2ed? gives 8.
TEST(CellConversions, ParseDurationTable) {
    LocaleScope scope{QLocale::c()};
    struct Case {
        const char *text;
        const char *duration;
        int format;
        bool estimated;
    } const cases[] = {{"1.5d", "PT12H0M0S", 7, false}, {"0.5h", "PT0H30M0S", 5, false},  {"90m", "PT0H90M0S", 3, false},
                       {"5d?", "PT40H0M0S", 7, true},   {"2w", "PT80H0M0S", 9, false},   {"1mo", "PT880H0M0S", 11, false},
                       {"1ey", "PT10560H0M0S", 14, false}, {"3s", "PT0H0M0S", 7, false},  {"3es", "PT0H0M0S", 7, false},
                       {"2.", "PT0H0M0S", 7, false},    {"", "PT0H0M0S", 7, false},      {"2ed?", "PT16H0M0S", 8, true},
                       {"2D", "PT0H0M0S", 7, false},    {"0.97208333333333d", "PT7H46M36S", 7, false},
                       {"1.25m", "PT0H1M15S", 3, false}, {"-2.5d", "PT-20H0M0S", 7, false}};
    for (const Case &c : cases) {
        // Both outputs start with values the case does not expect, so a call that leaves either
        // untouched fails.
        int format = -1;
        bool estimated = !c.estimated;
        EXPECT_EQ(XlsCells::parseDuration(QString::fromLatin1(c.text), &format, &estimated), QString::fromLatin1(c.duration)) << c.text;
        EXPECT_EQ(format, c.format) << c.text;
        EXPECT_EQ(estimated, c.estimated) << c.text;
    }
}

// Code 1 has no text of its own, just like codes out of range, yet it is what parsePredecessor
// returns for FS, for a bare number and for an entry it cannot read. The task number tells these
// apart: 12 gives task 12, while x and the lower-case 3ss give task 0. A lag such as +2d does not
// disturb the type.
TEST(XlsFieldHelper, LinkTypesAndPredecessorEntries) {
    XlsFieldHelper helper;
    EXPECT_EQ(helper.linkTypeText(0), QStringLiteral("FF"));
    EXPECT_EQ(helper.linkTypeText(1), QString());
    EXPECT_EQ(helper.linkTypeText(2), QStringLiteral("SF"));
    EXPECT_EQ(helper.linkTypeText(3), QStringLiteral("SS"));
    EXPECT_EQ(helper.linkTypeText(4), QString());
    EXPECT_EQ(helper.linkTypeText(-1), QString());
    struct Case {
        const char *entry;
        int task;
        int code;
    } const cases[] = {{"12", 12, 1}, {"12SS", 12, 3}, {"7FF", 7, 0}, {"5SF", 5, 2}, {"5FS+2d", 5, 1},
                       {"3ss", 0, 1}, {"", 0, 1},      {"x", 0, 1},   {"4FS", 4, 1}};
    for (const Case &c : cases) {
        int task = -1;
        EXPECT_EQ(helper.parsePredecessor(QString::fromLatin1(c.entry), &task), c.code) << c.entry;
        EXPECT_EQ(task, c.task) << c.entry;
    }
}

// Each plain text is escaped and each escaped text unescaped, so one table proves both directions.
// Only the outermost blank at each end becomes a reference; the blanks inside it are then no
// longer at an end and stay as they are.
TEST(XlsFieldHelper, EscapeAndUnescapeOnce) {
    struct Case {
        const char *plain;
        const char *escaped;
    } const escapes[] = {{"&&", "&amp;&amp;"}, {"a<b", "a&lt;b"}, {"\"it's\" >", "&quot;it&apos;s&quot; &gt;"}, {"plain", "plain"}, {"", ""},
                         // White space at either end and carriage returns as references: the tree's
                         // parser drops the one, XML reads the other as a line feed.
                         {"  lead and trail  ", "&#32; lead and trail &#32;"}, {"\tnote\n", "&#9;note&#10;"},
                         {" ", "&#32;"}, {"a\r\nb", "a&#13;\nb"}, {"in side", "in side"}};
    for (const Case &c : escapes) {
        EXPECT_STREQ(XlsFieldHelper::escapeXml(CPluginString(c.plain)).c_str(), c.escaped) << c.plain;
        EXPECT_STREQ(XlsFieldHelper::unescapeXml(CPluginString(c.escaped)).c_str(), c.plain) << c.escaped;
    }
    // Unescaping is a single pass: the ampersand produced from the first reference must not join
    // the text after it into a new one. Repeated replacement would turn this into a lone &.
    EXPECT_STREQ(XlsFieldHelper::unescapeXml(CPluginString("&amp;amp;")).c_str(), "&amp;");
    EXPECT_STREQ(XlsFieldHelper::unescapeXml(CPluginString("it&apos;s")).c_str(), "it's");
    EXPECT_STREQ(XlsFieldHelper::unescapeXml(CPluginString("&amp;lt;")).c_str(), "&lt;");
    EXPECT_STREQ(XlsFieldHelper::unescapeXml(CPluginString("Grüße &lt;3")).c_str(), "Grüße <3");
    // Character references, those to characters no cell holds included (the cells leave them out
    // and say so); one that names nothing stays as it stands.
    const struct {
        // QString instead of char pointers, since one plain text contains a NUL character, which
        // would end a C string early.
        QString escaped;
        QString plain;
    } references[] = {
        {QStringLiteral("&#65;&#x42;&#x1F6A2;"), QStringLiteral("AB") + QString::fromUtf8("\xF0\x9F\x9A\xA2")},
        {QStringLiteral("a&#0;b&#1;"), QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(1)},
        {QStringLiteral("&#55296;&#65534;"), QString(QChar(0xD800)) + QChar(0xFFFE)},
        {QStringLiteral("&amp;#65;"), QStringLiteral("&#65;")},
        {QStringLiteral("&#;&#x;&#1114112;&#12a;&nbsp;& alone"), QStringLiteral("&#;&#x;&#1114112;&#12a;&nbsp;& alone")},
    };
    // 1114112 is 0x110000, one past the last Unicode code point, so that reference stays as text,
    // while 55296 (0xD800), a lone surrogate, is still converted.
    for (const auto &r : references)
        EXPECT_TRUE(XlsFieldHelper::unescapeXml(r.escaped) == r.plain) << r.escaped.toStdString();
}
