/*
 * Checks how durations are read from text, written as text and applied to a task. The parser keeps
 * a value in seconds, a unit and an estimated mark; the length of working units comes from global
 * settings and the decimal point from the default locale. Both are process-wide state, so the
 * fixture puts them back around each test. Text that cannot be read does not throw at
 * construction: the parser becomes invalid, and using it throws later.
 */
#include "FieldFakes.h"

#include "fields/DurationParser.h"
#include "fields/DurationUnits.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr qint64 Day = 28800;  // a working day with the default settings

// Wraps the enum value, since the parser and the unit functions work with DurationType.
DurationType unit(EDurationType e) { return DurationType(e); }

// Every test starts in a "." locale and ends with the default settings.
class DurationTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Needed because a test may switch the default locale, which would otherwise stay changed for
    // later tests in the same process.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    GlobalSettingsGuard settings;
};

// One text with the complete state expected after reading it. The default unit applies when the
// text names none. For an invalid text the value is zero, but the estimated flag may still be set,
// as the row for ?5d shows.
struct ParseCase {
    const char *text;
    bool allowNegative;
    EDurationType defaultUnit;
    bool valid;
    qint64 seconds;
    EDurationType unit;
    bool estimated;
};

class ParseTable : public DurationTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, ReadsText) {
    const ParseCase &c = GetParam();
    // The texts are decoded as UTF-8 because one of them holds a two-byte no-break space.
    CBaseDurationParser parser(QString::fromUtf8(c.text), c.allowNegative, unit(c.defaultUnit));
    EXPECT_EQ(parser.isValid(), c.valid) << c.text;
    EXPECT_EQ(parser.getValue().value(), c.seconds) << c.text;
    EXPECT_EQ(parser.getUnit(), unit(c.unit)) << c.text;
    EXPECT_EQ(parser.isEstimated(), c.estimated) << c.text;
}

using E = EDurationType;
// Working units use the settings: 1.5 days are 1.5 times 28800, or 43200 seconds. Finite values
// beyond 9000 working days are cut to that limit with their sign kept, while 1e400 is not finite
// and is refused. Halves round upward, so 0.5 gives 1 and -0.5 gives 0. An empty text gives zero
// estimated days whatever the default unit. Cases are named by position, so a row inserted in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTable,
    ::testing::Values(
        ParseCase{"", false, E::Hour, true, 0, E::Day, true},                 // cleared
        ParseCase{"   ", false, E::Day, false, 0, E::Day, false},             // blanks are not empty
        ParseCase{"5", false, E::Hour, true, 18000, E::Hour, false},          // default unit
        ParseCase{"5d", false, E::Hour, true, 5 * Day, E::Day, false},
        ParseCase{"1.5 days", false, E::Day, true, 43200, E::Day, false},
        ParseCase{"5 Day(s)", false, E::Day, true, 5 * Day, E::Day, false},
        ParseCase{"5 DAYS", false, E::Day, true, 5 * Day, E::Day, false},
        ParseCase{"5 day(s)?", false, E::Day, true, 5 * Day, E::Day, true},
        ParseCase{"5?d", false, E::Day, true, 5 * Day, E::Day, true},
        ParseCase{"5\xC2\xA0" "d", false, E::Day, true, 5 * Day, E::Day, false},  // no-break space
        ParseCase{"2 days 3 hours", false, E::Day, false, 0, E::Day, false},
        ParseCase{"d5", false, E::Day, false, 0, E::Day, false},
        ParseCase{"?5d", false, E::Day, false, 0, E::Day, true},
        ParseCase{"5 Hr(s)", false, E::Day, true, 18000, E::Hour, false},
        ParseCase{"5 Mon(s)", false, E::Day, true, 5 * 576000, E::Month, false},
        ParseCase{"5 sec(s)", false, E::Day, true, 5, E::Second, false},
        ParseCase{"30 Min(s)", false, E::Day, true, 1800, E::Minute, false},
        ParseCase{"2 Wk(s)", false, E::Day, true, 288000, E::Week, false},
        ParseCase{"1 Yr(s)", false, E::Day, true, 6912000, E::Year, false},
        ParseCase{"1mo", false, E::Day, true, 576000, E::Month, false},
        ParseCase{"5 EDay(s)", false, E::Day, false, 0, E::Day, false},       // elapsed cannot be typed
        ParseCase{"5 fortnights", false, E::Day, false, 0, E::Day, false},
        ParseCase{"-5d", false, E::Day, false, 0, E::Day, false},
        ParseCase{"-5d", true, E::Day, true, -5 * Day, E::Day, false},
        ParseCase{"100000d", false, E::Day, true, 9000 * Day, E::Day, false},
        ParseCase{"-100000d", true, E::Day, true, -9000 * Day, E::Day, false},
        ParseCase{"1e300d", false, E::Day, true, 9000 * Day, E::Day, false},  // clamped, no overflow
        ParseCase{"1e400d", false, E::Day, false, 0, E::Day, false},          // not finite
        ParseCase{"0.5s", false, E::Day, true, 1, E::Second, false},          // halves upward
        ParseCase{"1.49s", false, E::Day, true, 1, E::Second, false},
        ParseCase{"-0.5s", true, E::Day, true, 0, E::Second, false},
        ParseCase{"1,000d", false, E::Day, false, 0, E::Day, false},          // no group separators
        ParseCase{"5", false, E::None, true, 0, E::None, false}),  // no default unit
    [](const ::testing::TestParamInfo<ParseCase> &info) { return "case" + std::to_string(info.index); });

// A parser can be reused, and a unit word read once replaces its default unit: after 5d, a bare 2
// means two days and not two hours. A failed parse resets the value to zero but keeps that unit.
TEST_F(DurationTest, AUnitWordBecomesTheDefaultForTheNextText) {
    CBaseDurationParser parser(QStringLiteral("5d"), false, unit(E::Hour));
    EXPECT_EQ(parser.getDefaultUnit(), unit(E::Day));
    ASSERT_TRUE(parser.parse(QStringLiteral("2")));
    EXPECT_EQ(parser.getValue().value(), 2 * Day);
    EXPECT_FALSE(parser.parse(QStringLiteral("x")));
    EXPECT_EQ(parser.getValue().value(), 0);
    EXPECT_EQ(parser.getUnit(), unit(E::Day));
}

// In a comma locale both 1,5 and 1.5 are read, while output uses the comma. A text written by the
// parser must be readable by it in the same locale.
TEST_F(DurationTest, CommaLocaleReadsItsOwnDecimalPointAndTheDot) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CBaseDurationParser(QStringLiteral("1,5d"), false, unit(E::Day)).getValue().value(), 43200);
    EXPECT_EQ(CBaseDurationParser(QStringLiteral("1.5d"), false, unit(E::Day)).getValue().value(), 43200);
    const CBaseDurationParser half(Duration(14400), unit(E::Day), false);
    EXPECT_EQ(half.toString(), QStringLiteral("0,5 Day(s)"));
    // Hour is passed as the default so that the expected day can only come from the text.
    const CBaseDurationParser back(half.toString(), false, unit(E::Hour));
    EXPECT_EQ(back.getValue().value(), 14400);
    EXPECT_EQ(back.getUnit(), unit(E::Day));
    // Large values carry no group separator, so they read back too.
    const CBaseDurationParser large(Duration(9000 * Day), unit(E::Day), false);
    // A German group separator is a dot, which the reader would take for a decimal point.
    EXPECT_EQ(large.toString(), QStringLiteral("9000 Day(s)"));
}

// Working units follow the settings, elapsed ones are fixed. With the defaults a month is 20 days
// of 28800 seconds and a year is 12 such months; an elapsed month is 30 days of 86400 seconds and
// an elapsed year 360 days. No unit and an unknown code both give zero, which callers must not
// divide by.
TEST_F(DurationTest, SecondsPerUnitFollowTheSettings) {
    EXPECT_EQ(secondsPerUnit(unit(E::Day)), 28800);
    EXPECT_EQ(secondsPerUnit(unit(E::Week)), 144000);
    EXPECT_EQ(secondsPerUnit(unit(E::Month)), 576000);
    EXPECT_EQ(secondsPerUnit(unit(E::Year)), 6912000);
    EXPECT_EQ(secondsPerUnit(unit(E::ElapsedDay)), 86400);
    EXPECT_EQ(secondsPerUnit(unit(E::ElapsedWeek)), 604800);
    EXPECT_EQ(secondsPerUnit(unit(E::ElapsedMonth)), 2592000);
    EXPECT_EQ(secondsPerUnit(unit(E::ElapsedYear)), 31104000);
    EXPECT_EQ(secondsPerUnit(unit(E::None)), 0);
    EXPECT_EQ(secondsPerUnit(DurationType(static_cast<EDurationType>(15))), 0);

    // The week has its own setting and is not derived from the day: 50 hours are 180000 seconds.
    // The month multiplies days by the length of a day, so 22 days of 10 hours are 792000 seconds.
    settings.set(QStringLiteral("@hours_per_day"), 10, 8);
    settings.set(QStringLiteral("@hours_per_week"), 50, 40);
    settings.set(QStringLiteral("@days_per_month"), 22, 20);
    EXPECT_EQ(secondsPerWorkingDay(), 36000);
    EXPECT_EQ(secondsPerWorkingWeek(), 180000);
    EXPECT_EQ(secondsPerWorkingMonth(), 22 * 36000);
    EXPECT_EQ(secondsPerWorkingYear(), 12 * 22 * 36000);
    EXPECT_EQ(CBaseDurationParser(QStringLiteral("1d"), false, unit(E::Day)).getValue().value(), 36000);
    // The upper limit is counted in working days, so it grows with the day: 9000 times 36000
    // seconds.
    EXPECT_EQ(CBaseDurationParser(QStringLiteral("99999d"), false, unit(E::Day)).getValue().value(), 9000 * 36000LL);
    EXPECT_EQ(CBaseDurationParser(Duration(36000), unit(E::Day), false).toString(), QStringLiteral("1 Day(s)"));
}

// The settings may hold any integer, but the unit lengths stay between 3600 seconds and INT_MAX,
// which keeps them usable as divisors and factors.
TEST_F(DurationTest, NonPositiveOrHugeSettingsNeitherDivideByZeroNorOverflow) {
    settings.set(QStringLiteral("@hours_per_day"), 0, 8);
    settings.set(QStringLiteral("@hours_per_week"), -5, 40);
    settings.set(QStringLiteral("@days_per_month"), 0, 20);
    EXPECT_EQ(secondsPerWorkingDay(), 3600);
    EXPECT_EQ(secondsPerWorkingWeek(), 3600);
    EXPECT_EQ(secondsPerWorkingMonth(), 3600);
    EXPECT_EQ(CBaseDurationParser(Duration(7200), unit(E::Day), false).toString(), QStringLiteral("2 Day(s)"));

    // Two billion hours are 7.2 trillion seconds, far above INT_MAX, so the day is capped there.
    settings.set(QStringLiteral("@hours_per_day"), 2000000000, 8);
    settings.set(QStringLiteral("@days_per_month"), 2000000000, 20);
    EXPECT_EQ(secondsPerWorkingDay(), INT_MAX);
    EXPECT_EQ(secondsPerWorkingYear(), INT_MAX);
    const CBaseDurationParser huge(QStringLiteral("1e300y"), false, unit(E::Day));
    EXPECT_TRUE(huge.isValid());
    // The limit of 9000 days of that length needs 64 bits, hence the LL: in int the product would
    // overflow.
    EXPECT_EQ(huge.getValue().value(), 9000LL * INT_MAX);
}

TEST_F(DurationTest, FormatsWithPrecisionAndMarks) {
    // Builds a parser from a value, not from text, so the estimated mark has to be set separately;
    // it shows as a trailing question mark.
    const auto text = [](qint64 seconds, EDurationType u, bool estimated = false) {
        CBaseDurationParser parser(Duration(seconds), unit(u), true);
        parser.setEstimated(estimated);
        return parser.toString();
    };
    EXPECT_EQ(text(28800, E::Day), QStringLiteral("1 Day(s)"));
    EXPECT_EQ(text(14400, E::Day), QStringLiteral("0.5 Day(s)"));
    // 1000 divided by 28800 is 0.0347, which two decimals shorten to 0.03. Zeros at the end are
    // dropped, so a full day reads 1 and not 1.00.
    EXPECT_EQ(text(1000, E::Day), QStringLiteral("0.03 Day(s)"));
    EXPECT_EQ(text(0, E::Day), QStringLiteral("0 Day(s)"));
    EXPECT_EQ(text(9000, E::Hour, true), QStringLiteral("2.5 Hr(s)?"));
    // Elapsed units are written with their own words, though such words are refused when typed.
    EXPECT_EQ(text(2 * 604800, E::ElapsedWeek), QStringLiteral("2 EWk(s)"));
    EXPECT_EQ(text(-Day, E::Day), QStringLiteral("-1 Day(s)"));
    // An unknown code has zero seconds per unit, so the value is not divided; the separating blank
    // stays even though no word follows.
    EXPECT_EQ(text(5, static_cast<E>(15)), QStringLiteral("5 "));  // no such unit: plain seconds
    // Passing true leaves out the unit word.
    EXPECT_EQ(CBaseDurationParser(Duration(3 * Day), unit(E::Day), false).toString(true), QStringLiteral("3"));

    settings.set(QStringLiteral("@duration_precision"), 4, 2);
    EXPECT_EQ(text(1000, E::Day), QStringLiteral("0.0347 Day(s)"));
    settings.set(QStringLiteral("@duration_precision"), 25, 2);  // at most 10 decimals
    EXPECT_EQ(text(1000, E::Day), QStringLiteral("0.0347222222 Day(s)"));
    // A negative precision acts as zero decimals, so 1000 seconds, 0.28 of an hour, show as 0.
    settings.set(QStringLiteral("@duration_precision"), -3, 2);
    EXPECT_EQ(text(1000, E::Hour), QStringLiteral("0 Hr(s)"));
}

TEST_F(DurationTest, RefusedTextThrowsOnUse) {
    // Construction succeeds even for unreadable text; callers ask isValid or have to expect an
    // exception from the calls below.
    CBaseDurationParser parser(QStringLiteral("abc"), false, unit(E::Day));
    EXPECT_FALSE(parser.isValid());
    EXPECT_THROW(parser.checkValid(), std::logic_error);
    try {
        (void)parser.toString();
        FAIL() << "no exception";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "Incorrect duration format");
    }
    CFieldTask task;
    EXPECT_THROW(parser.applyTo(&task), std::logic_error);
    // The check comes before the first setter, so the task is not left partly changed.
    EXPECT_TRUE(task.calls.isEmpty());
}

TEST_F(DurationTest, UnitChoiceFromMagnitude) {
    // The constructor without a unit and durationTypeForValue choose alike except for weeks: from
    // 144000 up to 575999 seconds the constructor stays with days and the function picks weeks.
    // The sign is ignored, so -59 is still seconds, and zero counts as days.
    const struct {
        qint64 seconds;
        E first, second;
    } cases[] = {{0, E::Day, E::Day},          {59, E::Second, E::Second}, {-59, E::Second, E::Second},
                 {60, E::Minute, E::Minute},   {3599, E::Minute, E::Minute}, {3600, E::Hour, E::Hour},
                 {28799, E::Hour, E::Hour},    {28800, E::Day, E::Day},    {143999, E::Day, E::Day},
                 {144000, E::Day, E::Week},    {575999, E::Day, E::Week},  {576000, E::Month, E::Month},
                 {6911999, E::Month, E::Month}, {6912000, E::Year, E::Year}};
    for (const auto &c : cases) {
        EXPECT_EQ(CBaseDurationParser(Duration(c.seconds), unit(E::None), false).getUnit(), unit(c.first)) << c.seconds;
        EXPECT_EQ(durationTypeForValue(Duration(c.seconds)), unit(c.second)) << c.seconds;
    }
}

TEST_F(DurationTest, TextOfEveryWorkingUnitReadsBack) {
    // Steps through the odd codes, among them 5 for hours and 7 for days. Elapsed units are left
    // out because their words cannot be read back.
    for (int code = 1; code <= 13; code += 2) {
        for (qint64 count : {1, 3, 7}) {
            const DurationType u(static_cast<EDurationType>(code));
            const qint64 seconds = count * secondsPerUnit(u);
            const QString text = CBaseDurationParser(Duration(seconds), u, false).toString();
            // With no default unit, a word that was not recognised could not be hidden by a
            // fallback.
            const CBaseDurationParser back(text, false, unit(E::None));
            EXPECT_TRUE(back.isValid()) << text.toStdString();
            EXPECT_EQ(back.getUnit(), u) << text.toStdString();
            EXPECT_EQ(back.getValue().value(), seconds) << text.toStdString();
        }
    }
}

// The setters run in a fixed order: duration, then format, then the estimated flag. Three days
// arrive as 3 times 28800, or 86400 seconds.
TEST_F(DurationTest, ApplyToWritesThroughTheTaskSetters) {
    CFieldTask task;
    CBaseDurationParser(QStringLiteral("3d?"), false, unit(E::Day)).applyTo(&task);
    EXPECT_EQ(task.calls, QStringList({"SetDuration(86400,1)", "SetDurationFormat(7)", "SetEstimated(1)"}));

    task.calls.clear();
    // A cleared text does more than write zero: it also resets the milestone flag and removes the
    // assigned resources, after the usual three setters.
    CBaseDurationParser(QString(), false, unit(E::Day)).applyTo(&task);
    EXPECT_EQ(task.calls, QStringList({"SetDuration(0,1)", "SetDurationFormat(7)", "SetEstimated(1)",
                                       "SetMilestone(0)", "UnassignAllResources"}));

    CFieldTask child;
    task.children = {&child};  // a summary keeps its rolled-up duration
    task.calls.clear();
    CBaseDurationParser(QStringLiteral("2h"), false, unit(E::Day)).applyTo(&task);
    // With a child present the duration setter is skipped, but the unit and the estimated flag are
    // still written.
    EXPECT_EQ(task.calls, QStringList({"SetDurationFormat(5)", "SetEstimated(0)"}));
}

TEST_F(DurationTest, TaskConstructorReadsTheTask) {
    CFieldTask task;
    task.duration = Duration(2 * Day);
    task.durationFormat = unit(E::Week);
    task.estimated = true;
    const CBaseDurationParser parser(&task, false);
    EXPECT_EQ(parser.getValue().value(), 2 * Day);
    // Two working days are 57600 seconds, and divided by a week of 144000 that is 0.4. The unit
    // and the question mark both come from the task.
    EXPECT_EQ(parser.toString(), QStringLiteral("0.4 Wk(s)?"));
}

}  // namespace
