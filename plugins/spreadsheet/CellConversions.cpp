/*
 * Converts between the project's texts (ISO durations, dates, numbers) and the forms shown in
 * cells. On the way in, parseDuration reads its number through readNumber and workTextToDuration
 * through leadingNumberC; on the way out, formatDurationHours combines leadingNumberC with
 * formatDecimalText. The functions keep no state, but several follow the default QLocale.
 * Unreadable input raises no error: a number becomes 0 and a date an empty text.
 */
#include "plugins/spreadsheet/CellConversions.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace XlsCells {

// Codes 33 to 46 repeat the units of 1 to 14: 7 and 39 both give d, as does a code outside both
// ranges.
QString durationUnit(int formatCode) {
    static const char *const units[] = {"s", "es", "m", "em", "h", "eh", "d", "ed", "w", "ew", "mo", "emo", "y", "ey"};
    int index = -1;
    if (formatCode >= 1 && formatCode <= 14)
        index = formatCode - 1;
    else if (formatCode >= 33 && formatCode <= 46)
        index = formatCode - 33;
    return index < 0 ? QStringLiteral("d") : QString::fromLatin1(units[index]);
}

// Code 7 with estimated set gives #.###"d?"; parseDuration reads the question mark back as
// estimated.
QString durationNumberFormat(int formatCode, bool estimated) {
    return QStringLiteral("#.###\"%1%2\"").arg(durationUnit(formatCode), estimated ? QStringLiteral("?") : QString());
}

// 2024-05-06T08:00:00 becomes 2024.05.06 08:00:00, the form parseDate takes apart.
QString toSheetDate(const QString &projectDate) {
    QString out = projectDate;
    out.replace(u'-', u'.');
    out.replace(u'T', u' ');
    return out;
}

QString parseDate(const QString &text) {
    if (text.contains(u'T'))
        return text;
    // Date and time apart: read as one local time, an hour skipped by daylight saving would fail.
    const QStringList parts = text.split(u' ');
    // Exactly one blank is required, so a date without a time gives an empty text.
    if (parts.size() != 2)
        return {};
    const QDate date = QDate::fromString(parts[0], QStringLiteral("yyyy.MM.dd"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + time.toString(QStringLiteral("hh:mm:ss"));
}

// Tries the locale first, then the C form. With group separators refused, 1.234 under a German
// locale is not taken for 1234 but falls through to C and reads as 1.234.
double readNumber(const QString &text, bool *ok) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    double value = locale.toDouble(text.trimmed(), &good);
    if (!good)
        value = QLocale::c().toDouble(text.trimmed(), &good);
    if (ok)
        *ok = good;
    return good && std::isfinite(value) ? value : 0.0;
}

// Splits the text at its first letter: 2.5d? gives 2.5 and d, so code 7, 20 hours and PT20H0M0S. A
// unit found in no row keeps code 7 and a zero length.
QString parseDuration(const QString &text, int *format, bool *estimated) {
    qsizetype p = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLetter()) {
            p = i;
            break;
        }
    }
    if (estimated)
        *estimated = text.contains(u'?');
    const double value = readNumber(p < 0 ? text : text.left(p), nullptr);
    QString unit = p < 0 ? text : text.mid(p);
    unit.remove(u'?');
    struct Row {
        const char *unit;
        int code;
        double hoursPer;  // 0: the value is minutes
    };
    static const Row rows[] = {{"m", 3, 0},           {"em", 4, 0},           {"h", 5, 1},          {"eh", 6, 1},
                               {"d", 7, 8},           {"ed", 8, 8},           {"w", 9, 40},         {"ew", 10, 40},
                               {"mo", 11, 40.0 * 22}, {"emo", 12, 40.0 * 22}, {"y", 13, 40.0 * 264}, {"ey", 14, 40.0 * 264}};
    int code = 7;
    double hours = 0;
    double minutes = 0;
    for (const Row &row : rows) {
        if (unit == QLatin1String(row.unit)) {
            code = row.code;
            if (row.hoursPer == 0)
                minutes = value;
            else
                hours = value * row.hoursPer;
            break;
        }
    }
    if (format)
        *format = code;
    // readNumber returns finite values, but a huge one can still overflow when multiplied by
    // hoursPer.
    if (!std::isfinite(hours) || !std::isfinite(minutes))
        return QStringLiteral("PT0H0M0S");
    // At 1e15 hours the seconds come to 3.6e18, which still fits a qint64.
    hours = std::clamp(hours, -1e15, 1e15);
    minutes = std::clamp(minutes, -1e15, 1e15);
    if (hours < 0 || minutes < 0)
        return QStringLiteral("PT%1H%2M0S").arg(qint64(std::trunc(hours))).arg(qint64(std::trunc(minutes)));
    // To the nearest second: a duration cut to whole hours would give its task another finish.
    const qint64 seconds = std::llround(hours * 3600 + minutes * 60);
    // Minute units keep the whole amount in minutes: 90m gives PT0H90M0S, while 1.5h gives
    // PT1H30M0S.
    if (code == 3 || code == 4)
        return QStringLiteral("PT0H%1M%2S").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("PT%1H%2M%3S").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

// Extra decimals are cut, not rounded: 20.456 with two gives 20.45. With decimals at 0 or below,
// up to six stay.
QString formatDecimalText(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 6);
    const QString point = QLocale().decimalPoint();
    qsizetype dot = text.indexOf(u'.');
    // The text holds a point here, so the loop stops there and 100 keeps its zeros.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.')) {
        text.chop(1);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    if (decimals > 0 && text.size() - dot - 1 > decimals)
        text.truncate(dot + 1 + decimals);
    text.replace(dot, 1, point);
    return text;
}

CPluginString formatDecimal(double value, int decimals) {
    return CPluginString(formatDecimalText(value, decimals).toUtf8().constData());
}

double leadingNumberC(QStringView text) {
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.left(end), &ok);
    return ok ? value : 0.0;
}

// PT20H30M0S gives 20 + 30/60 hours, written as 20.5 hrs with the locale's decimal point.
CPluginString formatDurationHours(const QString &work) {
    QString text = work;
    text.remove(QStringLiteral("PT"));
    const qsizetype h = text.lastIndexOf(u'H');
    const qsizetype m = text.lastIndexOf(u'M');
    const double hours = leadingNumberC(text);
    const double minutes = h < 0 ? 0 : leadingNumberC(QStringView(text).mid(h + 1));
    const double seconds = m < 0 ? 0 : leadingNumberC(QStringView(text).mid(m + 1));
    const QString out = formatDecimalText(hours + minutes / 60 + seconds / 3600, 2) + QStringLiteral(" hrs");
    return CPluginString(out.toUtf8().constData());
}

QString workTextToDuration(const QString &work) {
    // The export writes the hours with the locale's decimal point ("20,5 hrs"); "." always reads.
    QString text = work.trimmed();
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(point, QStringLiteral("."));
    // Reading stops at the blank before hrs; a text with no leading number gives 0.
    double hours = leadingNumberC(text);
    // Keeps the conversion to qint64 within range.
    hours = std::clamp(hours, -1e12, 1e12);
    const qint64 h = static_cast<qint64>(std::trunc(hours));
    const double minutes = (hours - h) * 60;
    const qint64 m = static_cast<qint64>(std::trunc(minutes));
    const qint64 s = static_cast<qint64>(std::trunc((minutes - m) * 60));
    return QStringLiteral("PT%1H%2M%3S").arg(h).arg(m).arg(s);
}

}  // namespace XlsCells
