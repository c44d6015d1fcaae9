#include "ui/TextDateTime.h"

#include <QLocale>

QString textDateTime(const QDateTime &moment) {
    if (!moment.isValid()) return {};
    const QDate date = moment.date();
    const QLocale c = QLocale::c();
    return c.toString(date, QStringLiteral("ddd MMM d")) + QLatin1Char(' ') +
           moment.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
           QString::number(date.year());
}
