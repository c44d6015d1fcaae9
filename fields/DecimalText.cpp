#include "fields/DecimalText.h"

#include <QLocale>

QString formatDecimalTrimmed(double value, int precision, bool trim) {
    if (trim && value == 0.0)
        return QStringLiteral("0");
    // No group separators: the text must read back through the duration parser, which refuses them.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', precision);
    if (!trim || precision <= 0)
        return text;
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.lastIndexOf(point);
    if (pointAt < 0)
        return text;
    // The last character that is neither "0" nor part of the decimal point.
    qsizetype last = text.size() - 1;
    while (last >= 0 && (text.at(last) == QLatin1Char('0') || (last >= pointAt && last < pointAt + point.size())))
        --last;
    if (last < 0)
        return text;
    if (last > pointAt)
        text.truncate(last + 1);   // digits of the fraction remain
    else
        text.truncate(pointAt);    // the fraction was all zeros
    return text;
}
