#include "dialogs/settings/ShiftTime.h"

#include <QRegularExpression>

QTime parseShiftTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([01]?\\d|2[0-3])\\D([0-5]?\\d)(?:\\D([0-5]?\\d))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QTime();
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    return QTime(hours, minutes, seconds);
}
