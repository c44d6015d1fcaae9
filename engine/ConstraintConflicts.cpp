// Constraints the schedule does not keep: how a task's are found and said.

#include "engine/ConstraintConflicts.h"

#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"

#include <QCoreApplication>

namespace {

// Checks a scheduled task against its date constraint and puts the result into words.
// findConstraintConflict fills a CConstraintConflict from the task's dates, the bounds its links
// gave and the calendar; describeConstraintConflict picks a sentence by its kind. The description
// reads the constraint's type and date from the task again, so the task must still hold those the
// conflict was found on.
QString conflictTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

QString constraintName(ETaskConstraintType type) {
    switch (type) {
    case ETaskConstraintType::StartNoLaterThan:
        return conflictTr("Start No Later Than");
    case ETaskConstraintType::FinishNoLaterThan:
        return conflictTr("Finish No Later Than");
    case ETaskConstraintType::MustStartOn:
        return conflictTr("Must Start On");
    case ETaskConstraintType::MustFinishOn:
        return conflictTr("Must Finish On");
    default:
        return QString();
    }
}

QString conflictDate(const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd hh:mm")); }

// Whether there is working time from a to b (a before b) on the calendar.
bool conflictWorkBetween(const ICalendar &calendar, const QDateTime &a, const QDateTime &b) {
    // Working time counts, not clock time: if the calendar has no work between Friday 17:00 and
    // Monday 08:00, that gap is no conflict. A null bound, as from a task without links, gives
    // false before the calendar is asked.
    return a.isValid() && b.isValid() && a < b && calendar.workTimeBetween(a, b) > Duration(0);
}

}  // namespace

CConstraintConflict findConstraintConflict(const ITask &task, const ICalendar *calendar, bool started,
                                           const QDateTime &startBound, const QDateTime &finishBound) {
    // The constraint and dates are copied before any early return, so operator== also tells apart
    // two results of kind None. The predecessor stays 0 here.
    CConstraintConflict conflict;
    const ETaskConstraintType type = task.GetConstraintType();
    conflict.constraint = type;
    conflict.constraintDate = task.GetConstraintDate();
    conflict.start = task.GetStart();
    conflict.finish = task.GetFinish();
    const bool must = type == ETaskConstraintType::MustStartOn || type == ETaskConstraintType::MustFinishOn;
    const bool noLaterThan =
        type == ETaskConstraintType::StartNoLaterThan || type == ETaskConstraintType::FinishNoLaterThan;
    if (started || (!must && !noLaterThan))
        return conflict;
    const QDateTime &date = task.GetConstraintDate();
    // Tested before the calendar, so a missing date is reported even when there is no calendar to
    // measure with.
    if (!date.isValid()) {
        conflict.kind = EConstraintConflict::NoDate;
        return conflict;
    }
    if (!calendar)
        return conflict;
    if (must) {
        // The task stands on its date; a link that asks for a later start or finish is broken.
        if (conflictWorkBetween(*calendar, task.GetStart(), startBound)) {
            // The start is tested first: when both bounds lie later than the task, only the start
            // is reported and finishSide stays false.
            conflict.kind = EConstraintConflict::HeldAgainstLink;
            conflict.wanted = startBound;
        } else if (conflictWorkBetween(*calendar, task.GetFinish(), finishBound)) {
            conflict.kind = EConstraintConflict::HeldAgainstLink;
            conflict.finishSide = true;
            conflict.wanted = finishBound;
        }
        return conflict;
    }
    // A "no later than" date: the task follows its links past it.
    conflict.finishSide = type == ETaskConstraintType::FinishNoLaterThan;
    const QDateTime &scheduled = conflict.finishSide ? task.GetFinish() : task.GetStart();
    // For a start no later than Tuesday 08:00 and a scheduled start of Wednesday 08:00, a working
    // Tuesday gives PassedByLinks with Wednesday 08:00 as wanted.
    if (conflictWorkBetween(*calendar, date, scheduled)) {
        conflict.kind = EConstraintConflict::PassedByLinks;
        conflict.wanted = scheduled;
    }
    return conflict;
}

QString describeConstraintConflict(const ITask &task, const CConstraintConflict &conflict, const ITask *predecessor) {
    const ETaskConstraintType type = task.GetConstraintType();
    const QString name = constraintName(type);
    const QString link = predecessor ? conflictTr("its link from task \"%1\"").arg(predecessor->GetName())
                                     : conflictTr("its links");
    const QString side = conflict.finishSide ? conflictTr("finish") : conflictTr("start");
    switch (conflict.kind) {
    case EConstraintConflict::NoDate:
        return conflictTr("its constraint \"%1\" has no date and is not kept: the task is scheduled as soon as "
                          "possible")
            .arg(name);
    case EConstraintConflict::HeldAgainstLink:
        // One arg call fills all the places in a single pass, so a "%1" inside the predecessor's
        // name is not replaced in turn.
        return conflictTr("its constraint \"%1\" %2 holds it, but %3 asks for a %4 on %5: the link is not kept, "
                          "and the tasks before it show negative slack")
            .arg(name, conflictDate(task.GetConstraintDate()), link, side, conflictDate(conflict.wanted));
    case EConstraintConflict::PassedByLinks:
        return conflictTr("its constraint \"%1\" %2 is not kept: %3 gives it a %4 on %5, and the task and those "
                          "before it show negative slack")
            .arg(name, conflictDate(task.GetConstraintDate()), link, side, conflictDate(conflict.wanted));
    // No conflict gives an empty string.
    case EConstraintConflict::None:
        break;
    }
    return QString();
}
