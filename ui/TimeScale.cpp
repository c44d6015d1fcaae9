#include "ui/TimeScale.h"

#include <QTimeZone>

namespace {
// Length in seconds of the units counted from the origin; 0 for the others.
qint64 unitSeconds(int stepCode) {
    switch (stepCode) {
    case TimeScaleStep::Minute:
        return 60;
    case TimeScaleStep::Hour:
    case TimeScaleStep::Day:
    case TimeScaleStep::Week:
        return stepCode;
    default:
        return 0;
    }
}

// The largest multiple of length not greater than value (length > 0), also for negative values.
qint64 floorToMultiple(qint64 value, qint64 length) {
    qint64 quotient = value / length;
    if (value % length != 0 && value < 0)
        --quotient;
    return quotient * length;
}

// Midnight of the given day in the date's year, in the date's time representation; on a day whose
// midnight falls into a clock change, the first moment of that day.
QDateTime startOfDay(const QDateTime &date, int month, int day) {
    const QDate first(date.date().year(), month, day);
    if (date.timeSpec() == Qt::TimeZone)
        return first.startOfDay(date.timeZone());
    return first.startOfDay(date.timeSpec(), date.offsetFromUtc());
}
}  // namespace

void timeScalePeriodBounds(int stepCode, const QDateTime &origin, const QDateTime &date, QDateTime &start,
                           QDateTime &end) {
    start = date;
    end = date;
    if (const qint64 length = unitSeconds(stepCode)) {
        start = origin.addSecs(floorToMultiple(origin.secsTo(date), length));
        end = start.addSecs(length);
    } else if (stepCode == TimeScaleStep::Month) {
        start = startOfDay(date, date.date().month(), 1);
        end = start.addMonths(1);
    } else if (stepCode == TimeScaleStep::Year) {
        start = startOfDay(date, 1, 1);
        end = start.addYears(1);
    }
}

QDateTime nextTimeScaleStep(int stepCode, const QDateTime &date) {
    if (const qint64 length = unitSeconds(stepCode))
        return date.addSecs(length);
    if (stepCode == TimeScaleStep::Month)
        return date.addMonths(1);
    if (stepCode == TimeScaleStep::Year)
        return date.addYears(1);
    return QDateTime();
}
