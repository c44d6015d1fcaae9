/*
 * Works out the constraint type and date to display from the stored ones, leaving the task
 * unchanged. The type falls back on a missing date; the date shifts only for a finish constraint
 * with a calendar at hand.
 */
#include "fields/ShownConstraint.h"

#include "model/ICalendar.h"
#include "model/ITask.h"

#include <exception>

ETaskConstraintType shownConstraintType(const ITask &task) {
    const ETaskConstraintType type = task.GetConstraintType();
    switch (type) {
    case ETaskConstraintType::StartNoEarlierThan:
    case ETaskConstraintType::StartNoLaterThan:
    case ETaskConstraintType::FinishNoEarlierThan:
    case ETaskConstraintType::FinishNoLaterThan:
        return task.GetConstraintDate().isValid() ? type : ETaskConstraintType::AsSoonAsPossible;
    default:
        return type;
    }
}

bool isFinishConstraint(ETaskConstraintType type) {
    return type == ETaskConstraintType::MustFinishOn || type == ETaskConstraintType::FinishNoEarlierThan ||
           type == ETaskConstraintType::FinishNoLaterThan;
}

QDateTime shownConstraintDate(ETaskConstraintType type, const QDateTime &date, const ICalendar *calendar) {
    if (!calendar || !date.isValid() || !isFinishConstraint(type))
        return date;
    QDateTime before;
    try {
        // The second taken off keeps a date that opens working time from finding itself. Monday
        // 10:00 finds a moment with work up to the date, so it stays as stored.
        before = calendar->nearestPastWorktime(date.addSecs(-1));
        if (!before.isValid() || before >= date || calendar->workTimeBetween(before, date) != Duration(0))
            return date;
    } catch (const std::exception &) {
        return date;  // a calendar that cannot walk back (a summary's): the date as stored
    }
    // Keeps the stored date's time spec, whatever the calendar answered in.
    return QDateTime(before.date(), before.time(), date.timeSpec());
}
