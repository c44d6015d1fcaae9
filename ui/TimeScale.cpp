#include "ui/TimeScale.h"

#include <QTimeZone>

#include <algorithm>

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

// Months in one unit of the calendar-month codes; 0 for the others.
int unitMonths(int stepCode) {
    switch (stepCode) {
    case TimeScaleStep::Month:
        return 1;
    case TimeScaleStep::Quarter:
        return 3;
    case TimeScaleStep::HalfYear:
        return 6;
    case TimeScaleStep::Year:
        return 12;
    default:
        return 0;
    }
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
    } else if (const int months = unitMonths(stepCode)) {
        // The first month of the unit: quarters start in January, April, July and October, half
        // years in January and July.
        const int month = (date.date().month() - 1) / months * months + 1;
        start = startOfDay(date, month, 1);
        end = start.addMonths(months);
    }
}

QDateTime nextTimeScaleStep(int stepCode, const QDateTime &date) {
    if (const qint64 length = unitSeconds(stepCode))
        return date.addSecs(length);
    if (const int months = unitMonths(stepCode))
        return date.addMonths(months);
    return QDateTime();
}

QDateTime timeScaleStepsFrom(int stepCode, const QDateTime &start, qint64 steps) {
    switch (stepCode) {
    case TimeScaleStep::Minute:
        return start.addSecs(60 * steps);
    case TimeScaleStep::Hour:
        return start.addSecs(3600 * steps);
    case TimeScaleStep::Day:
        return start.addDays(steps);
    case TimeScaleStep::Week:
        return start.addDays(7 * steps);
    default:
        if (const int months = unitMonths(stepCode))
            return start.addMonths(int(std::clamp<qint64>(steps * months, -1200000, 1200000)));
        return QDateTime();
    }
}

namespace {
constexpr int kZoomOrder[] = {TimeScaleStep::Minute, TimeScaleStep::Hour,    TimeScaleStep::Day,
                              TimeScaleStep::Week,   TimeScaleStep::Month,   TimeScaleStep::Quarter,
                              TimeScaleStep::HalfYear, TimeScaleStep::Year};
constexpr int kZoomSteps = int(sizeof(kZoomOrder) / sizeof(kZoomOrder[0]));

int zoomStep(int stepCode, int direction) {
    for (int i = 0; i < kZoomSteps; ++i)
        if (kZoomOrder[i] == stepCode) {
            const int next = i + direction;
            return next >= 0 && next < kZoomSteps ? kZoomOrder[next] : stepCode;
        }
    return stepCode;
}
}  // namespace

int timeScaleLongerStep(int stepCode) { return zoomStep(stepCode, 1); }
int timeScaleShorterStep(int stepCode) { return zoomStep(stepCode, -1); }
