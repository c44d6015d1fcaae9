/*
 * Converts between seconds and duration units and supplies the words for both directions.
 * Working-time settings pass through one helper that lifts them to at least 1, are multiplied in
 * 64 bits and are narrowed to int in the public functions. Formatting divides by the length of a
 * unit and choosing a unit compares against the same lengths, so a changed setting affects both at
 * once. The table of typed words, by contrast, is built once and then shared.
 */
#include "fields/DurationUnits.h"

#include "fields/DecimalText.h"
#include "storage/GlobalConfig.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const kDurationContext = "CBaseDurationParser";

// A positive integer setting; 0, negatives and unreadable values count as 1.
std::int64_t positiveSetting(const QString &name, int defaultValue) {
    bool ok = false;
    // A value that does not convert ends as 1, not as defaultValue, which serves only as the
    // argument to GetProperty.
    const qlonglong value = CGlobalConfig::instance().GetProperty(name, defaultValue).toLongLong(&ok);
    return ok && value >= 1 ? value : 1;
}

int clampToInt(std::int64_t value) { return int(std::min<std::int64_t>(value, INT_MAX)); }

std::int64_t hoursPerDay() {
    static const QString name = QStringLiteral("@hours_per_day");
    return std::min<std::int64_t>(positiveSetting(name, 8), INT_MAX);
}

// Held at INT_MAX, so products of two settings stay far inside 64 bits.
std::int64_t workingDaySeconds() { return std::min<std::int64_t>(hoursPerDay() * 3600, INT_MAX); }

// The result is not narrowed: two factors of up to INT_MAX stay below 2^62, which fits 64 bits but
// not an int, so callers must limit it. The defaults give 20 * 28800 = 576000 seconds.
std::int64_t workingMonthSeconds() {
    static const QString name = QStringLiteral("@days_per_month");
    return std::min<std::int64_t>(positiveSetting(name, 20), INT_MAX) * workingDaySeconds();
}

}  // namespace

int secondsPerWorkingDay() { return clampToInt(workingDaySeconds()); }

// The week has its own setting and does not follow the day length: 40 hours make 5 working days of
// 8 hours, but 4 of 10 hours.
int secondsPerWorkingWeek() {
    static const QString name = QStringLiteral("@hours_per_week");
    return clampToInt(std::min<std::int64_t>(positiveSetting(name, 40), INT_MAX) * 3600);
}

int secondsPerWorkingMonth() { return clampToInt(workingMonthSeconds()); }

int secondsPerWorkingYear() {
    const std::int64_t month = workingMonthSeconds();
    // Tested by division because month * 12 could itself overflow 64 bits. The default month of
    // 576000 seconds gives 6912000; a month above 178956970 gives INT_MAX.
    return month > INT_MAX / 12 ? INT_MAX : int(month * 12);
}

int secondsPerUnit(DurationType unit) {
    switch (unit.value()) {
    case EDurationType::Second:
    case EDurationType::ElapsedSecond:
        return 1;
    case EDurationType::Minute:
    case EDurationType::ElapsedMinute:
        return 60;
    case EDurationType::Hour:
    case EDurationType::ElapsedHour:
        return 3600;
    case EDurationType::Day:
        return secondsPerWorkingDay();
    case EDurationType::ElapsedDay:
        return 86400;
    case EDurationType::Week:
        return secondsPerWorkingWeek();
    case EDurationType::ElapsedWeek:
        return 604800;
    case EDurationType::Month:
        return secondsPerWorkingMonth();
    case EDurationType::ElapsedMonth:
        return 2592000;
    case EDurationType::Year:
        return secondsPerWorkingYear();
    case EDurationType::ElapsedYear:
        return 31104000;
    // Zero marks a code without a length, so a caller that divides by the result must test it
    // first, as formatDurationNumber does.
    default:
        return 0;
    }
}

QString durationUnitSuffix(DurationType unit) {
    static const char *const words[] = {QT_TRANSLATE_NOOP("CBaseDurationParser", "Sec(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Min(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Hr(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Day(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Wk(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Mon(s)"),
                                        QT_TRANSLATE_NOOP("CBaseDurationParser", "Yr(s)")};
    const int code = int(unit.value());
    QString text = QStringLiteral(" ");
    if (code < 1 || code > 14)
        return text;
    // Codes come in pairs, the working unit on the odd code and its elapsed twin on the even one,
    // and both share a word. Codes 7 and 8 each give index 3, "Day(s)", and 8 puts the "E" in
    // front.
    if (code % 2 == 0)
        text += QLatin1Char('E');
    return text + QCoreApplication::translate(kDurationContext, words[(code - 1) / 2]);
}

int durationPrecision() {
    static const QString name = QStringLiteral("@duration_precision");
    const int precision = CGlobalConfig::instance().GetProperty(name, 2).toInt();
    // A setting that does not convert to a number becomes 0 and shows no decimals.
    return std::clamp(precision, 0, 10);
}

QString formatDurationNumber(Duration seconds, int secondsPerUnit) {
    // Dividing as double keeps the fraction: 43200 seconds at 28800 per day give 1.5. The divisor
    // 1 replaces the 0 that stands for an unknown unit code.
    const double quotient = double(seconds.value()) / double(secondsPerUnit > 0 ? secondsPerUnit : 1);
    return formatDecimalTrimmed(quotient, durationPrecision(), true);
}

// The first limit above the magnitude decides, and a value exactly on a limit takes the larger
// unit: by default 28799 seconds are hours and 28800 are days. From 144000 up to 576000 the answer
// is weeks if allowed, else days. The limits follow the settings, so a 1-hour day leaves no range
// for hours.
DurationType chooseDurationUnit(Duration seconds, bool withWeeks) {
    const std::int64_t s = seconds.value() < 0 ? -seconds.value() : seconds.value();
    EDurationType unit;
    // Zero is taken first, since it would otherwise pass the test for seconds.
    if (s == 0)
        unit = EDurationType::Day;
    else if (s < 60)
        unit = EDurationType::Second;
    else if (s < 3600)
        unit = EDurationType::Minute;
    else if (s < secondsPerWorkingDay())
        unit = EDurationType::Hour;
    else if (withWeeks && s < secondsPerWorkingWeek())
        unit = EDurationType::Day;
    else if (s < secondsPerWorkingMonth())
        unit = withWeeks ? EDurationType::Week : EDurationType::Day;
    else if (s < secondsPerWorkingYear())
        unit = EDurationType::Month;
    else
        unit = EDurationType::Year;
    return DurationType(unit);
}

DurationType durationTypeForValue(Duration seconds) { return chooseDurationUnit(seconds, true); }

// Translation happens inside the initializer of a static, so the words keep the language in effect
// at the first call, even if a translator is installed later.
const QHash<QString, DurationType> &durationUnitWords() {
    static const QHash<QString, DurationType> words = [] {
        struct Entry {
            EDurationType unit;
            const char *word;
        };
        // The parser folds typed words to lower case and the lookup is case-sensitive, so a
        // translation must be in lower case to match. A bare "m" means minutes; months start at
        // "mo".
        static const Entry entries[] = {
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "s")},
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "sec")},
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "secs")},
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "sec\\(s\\)")},
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "second")},
            {EDurationType::Second, QT_TRANSLATE_NOOP("CBaseDurationParser", "seconds")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "m")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "min")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "mins")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "min\\(s\\)")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "minute")},
            {EDurationType::Minute, QT_TRANSLATE_NOOP("CBaseDurationParser", "minutes")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "h")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "hr")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "hrs")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "hr\\(s\\)")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "hour")},
            {EDurationType::Hour, QT_TRANSLATE_NOOP("CBaseDurationParser", "hours")},
            {EDurationType::Day, QT_TRANSLATE_NOOP("CBaseDurationParser", "d")},
            {EDurationType::Day, QT_TRANSLATE_NOOP("CBaseDurationParser", "day")},
            {EDurationType::Day, QT_TRANSLATE_NOOP("CBaseDurationParser", "days")},
            {EDurationType::Day, QT_TRANSLATE_NOOP("CBaseDurationParser", "day\\(s\\)")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "w")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "wk")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "wks")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "wk\\(s\\)")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "week")},
            {EDurationType::Week, QT_TRANSLATE_NOOP("CBaseDurationParser", "weeks")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "mo")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "mon")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "mons")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "mon\\(s\\)")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "month")},
            {EDurationType::Month, QT_TRANSLATE_NOOP("CBaseDurationParser", "months")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "y")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "yr")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "yrs")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "yr\\(s\\)")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "year")},
            {EDurationType::Year, QT_TRANSLATE_NOOP("CBaseDurationParser", "years")},
        };
        QHash<QString, DurationType> table;
        // Inserting replaces an existing key, so if words of two units share a translation, the
        // later entry wins, which is the longer unit.
        for (const Entry &entry : entries)
            table.insert(QCoreApplication::translate(kDurationContext, entry.word), DurationType(entry.unit));
        return table;
    }();
    return words;
}
