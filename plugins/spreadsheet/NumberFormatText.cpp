/*
 * Turns a cell's number into display text by its number format. One pass over the format's first
 * section collects the literals around the number and counts the digit placeholders; the value is
 * then rounded, trimmed, padded and grouped as text. Formats with date letters, exponents, colours
 * or text markers fall back to a general rendering. Separators come from the default locale, while
 * the format itself uses "." and ",". Built-in format ids are mapped to format strings that can be
 * passed to the renderer.
 */
#include "plugins/spreadsheet/NumberFormatText.h"

#include <QLocale>

#include <cmath>

namespace {

// Ten significant digits at most, so 1234567.891234 becomes 1234567.891.
QString generalText(double value) {
    QString text = QString::number(value, 'g', 10);
    return text.replace(u'.', QLocale().decimalPoint());
}

}  // namespace

namespace NumberFormatText {

QString render(double value, const QString &format) {
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return generalText(value);
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int integerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool point = false;
    bool grouping = false;
    bool percent = false;
    bool sawDigit = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        QString literal;
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                literal = c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            // Only the first section is used, for negative values and zero too; the sign is added
            // at the end.
            break;
        } else if (c == u'\\' && i + 1 < format.size()) {
            literal = format[++i];
        } else if (c == u'_' && i + 1 < format.size()) {
            // The character after "_" only states a width, so it is skipped and one blank stands
            // in for it.
            ++i;
            literal = QStringLiteral(" ");
        } else if (c == u'0' || c == u'#' || c == u'?') {
            sawDigit = true;
            // Before the point and after it, "0" and "?" demand a digit while "#" only allows one.
            // "0.0##" thus gives one to three decimals.
            if (point) {
                ++maxDecimals;
                if (c != u'#')
                    ++minDecimals;
            } else {
                ++integerDigits;
                if (c != u'#')
                    ++integerZeros;
            }
        } else if (c == u'.') {
            point = true;
            sawDigit = true;
        } else if (c == u',' && sawDigit && !point) {
            grouping = true;
        } else if (c == u'%') {
            percent = true;
            literal = c;
        } else if (c == u'[' || c == u'@' || c == u'*' || c.isLetter()) {
            // Reached only outside quotes and escapes, so the unit in #.###"d" is kept as a
            // literal, while a bare "d" ends here.
            return generalText(value);
        } else {
            literal = c;
        }
        if (!literal.isEmpty())
            (sawDigit ? suffix : prefix) += literal;
    }
    // A format of literals alone shows just these and drops the value.
    if (integerDigits == 0 && !point)
        return prefix + suffix;
    if (percent)
        value *= 100;
    const bool negative = value < 0;
    // Rounding comes before the split so that a carry reaches the whole part: 9.996 with two
    // decimals gives 10.00.
    QString digits = QString::number(std::fabs(value), 'f', maxDecimals);
    QString whole = digits.section(u'.', 0, 0);
    QString fraction = maxDecimals > 0 ? digits.section(u'.', 1, 1) : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Without a "0" before the point a zero whole part vanishes: 0.5 under "#.##" shows as ".5".
    if (whole == QLatin1String("0") && integerZeros == 0)
        whole.clear();
    while (whole.size() < integerZeros)
        whole.prepend(u'0');
    if (grouping && whole.size() > 3) {
        const QString separator = QLocale().groupSeparator();
        // Works from the right, so an insertion does not shift the positions still to come:
        // 1234567 gets separators at 4, then at 1.
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, separator);
    }
    QString number = whole;
    // The point stays even when no decimals remain: 5 under "#.###" gives "5.".
    if (point)
        number += QLocale().decimalPoint() + fraction;
    // A value rounded to zero loses its sign: -0.001 under "0.00" gives "0.00".
    const bool allZero = !std::any_of(number.begin(), number.end(), [](QChar ch) { return ch.isDigit() && ch != u'0'; });
    return (negative && !allZero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString builtInFormat(int id) {
    switch (id) {
    // An empty result, here and for ids not listed, makes render use the general form.
    case 0: return {};
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("yyyy-mm-dd");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy-mm-dd h:mm");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

}  // namespace NumberFormatText
