// The grid edits of CBaseUsageTimesModel and the cumulative work of an assignment.

#include "views/timephased/BaseUsageTimesModel.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

bool isMaterial(const IAssignment *assignment) {
    const IResource *resource = assignment->GetResource();
    return resource && resource->GetType() == EResourceType::Material;
}

// Seconds of working time for a number of hours at the assignment's units (a percentage); false
// when the units are not positive or the result does not fit.
bool workingSeconds(double hours, double units, qint64 &seconds) {
    if (!(units > 0))
        return false;
    const double value = hours * 100.0 / units * 3600.0;
    if (!std::isfinite(value) || value >= double(std::numeric_limits<qint64>::max() / 2))
        return false;
    seconds = qint64(value);
    return true;
}

}  // namespace

bool CBaseUsageTimesModel::readHours(const QVariant &value, double &hours) {
    QString text = value.toString().trimmed();
    if (text.endsWith(QLatin1Char('h'), Qt::CaseInsensitive))
        text.chop(1);
    bool ok = false;
    const double read = text.trimmed().toDouble(&ok);
    if (!ok)
        hours = QLocale().toDouble(text.trimmed(), &ok);
    else
        hours = read;
    return ok && std::isfinite(hours) && hours >= 0;
}

bool CBaseUsageTimesModel::setWorkInPeriod(const QVariant &value, IAssignment *assignment, const QDateTime &p0,
                                           const QDateTime &p1) {
    m_refusal.clear();
    double hours = 0;
    qint64 wanted = 0;
    if (!assignment)
        return false;
    if (!readHours(value, hours)) {
        m_refusal = tr("The work must be a number of hours, such as 4 or 4h.");
        return false;
    }
    if (!workingSeconds(hours, assignment->GetUnits(), wanted)) {
        m_refusal = tr("The assignment cannot do that much work.");
        return false;
    }
    if (assignment->GetDurationInRange(p0, p1).value() == wanted)
        return false;
    const ICalendar *calendar = assignment->GetCalendar();
    if (!calendar)
        return false;
    // A period in which the assignment starts counts from its start: its first day can be
    // edited like the others.
    const QDateTime start = assignment->GetStart();
    QDateTime w0 = calendar->nearestFutureWorktime(p0);
    if (w0 < start && start < p1)
        w0 = start;
    const QDateTime w1 = calendar->nearestPastWorktime(p1);
    if (w0 < start) {
        m_refusal = tr("The assignment starts after this period: its work can be typed from its start on.");
        return false;
    }
    const QDateTime end = calendar->addWorkTimeSpan(w0, Duration(wanted), true);
    const Duration existing = assignment->GetDurationInRange(w0, w1);
    const QDateTime oldEnd = calendar->addWorkTimeSpan(w0, existing, false);
    if (wanted == existing.value())
        return false;
    // More work than the period holds at the assignment's units fills the period; the user is
    // told how much it holds, and a period already full is left as it is.
    const qint64 room = w0 < w1 ? calendar->workTimeBetween(w0, w1).value() : 0;
    if (room < wanted) {
        const QVariant most = hoursText(double(room) * assignment->GetUnits() / 100.0);
        m_refusal = tr("This period holds at most %1 of this assignment's work.")
                        .arg(most.isNull() ? QStringLiteral("0h") : most.toString());
        if (room <= existing.value() || !(oldEnd < w1))
            return false;
    }
    // Clearing the period where the assignment's work begins would take the whole assignment
    // with it (the engine removes a chain from its start only up to a limit, and the task would
    // not move): a later start is the task's to say.
    if (wanted == 0 && !(start < w0)) {
        m_refusal = tr("The assignment's work begins in this period: to start it later, move its task's start "
                       "instead of clearing this period.");
        return false;
    }
    CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, tr("Edit Work"));
    const auto add = ETimePhaseType::RemainingWork;
    const auto remove = ETimePhaseType::Gap;
    if (wanted == 0)
        assignment->Resize(w0, w1, QDateTime(), remove);
    else if (room <= wanted)
        assignment->Resize(oldEnd, w1, QDateTime(), add);
    else if (assignment->GetFinish() < end)
        assignment->Resize(oldEnd, end < w1 ? end : w1, QDateTime(), add);
    else if (wanted < existing.value())
        assignment->Resize(end, oldEnd, QDateTime(), remove);
    else
        assignment->Resize(oldEnd, end, QDateTime(), add);
    return true;
}

bool CBaseUsageTimesModel::setActualWorkInPeriod(const QVariant &value, IAssignment *assignment, const QDateTime &p0,
                                                 const QDateTime &p1) {
    double amount = 0;
    if (!assignment || !readHours(value, amount))
        return false;
    const ICalendar *calendar = assignment->GetCalendar();
    ITask *task = assignment->GetTask();
    if (!calendar || !task)
        return false;
    qint64 wanted = 0;
    if (isMaterial(assignment)) {
        // A quantity: spread over the period's working time as the planned quantity is.
        const double planned = assignment->GetWorkInRange(p0, p1);
        if (!(planned > 0))
            return false;
        const double seconds = amount * double(calendar->workTimeBetween(p0, p1).value()) / planned;
        if (!std::isfinite(seconds) || seconds >= double(std::numeric_limits<qint64>::max() / 2))
            return false;
        wanted = qint64(seconds);
    } else if (!workingSeconds(amount, assignment->GetUnits(), wanted)) {
        return false;
    }
    if (assignment->GetActualDurationInRange(p0, p1).value() == wanted)
        return false;
    const QDateTime start = assignment->GetStart();
    const QDateTime lastWork = calendar->nearestPastWorktime(p1);
    const QDateTime firstWork = calendar->nearestFutureWorktime(p0);
    QDateTime progress = calendar->addWorkTimeSpan(firstWork < start ? start : firstWork, Duration(wanted), true);
    if (lastWork < progress)
        progress = lastWork;
    CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, tr("Edit Actual Work"));
    if (progress < start) {
        if (lastWork < task->GetProgressDate())
            return false;
        assignment->SetProgress(start);
        return true;
    }
    if (assignment->GetFinish() < progress)
        assignment->Resize(assignment->GetFinish(), progress, QDateTime(), ETimePhaseType::RemainingWork);
    assignment->SetProgress(progress);
    return true;
}

bool CBaseUsageTimesModel::setActualOvertimeInPeriod(const QVariant &value, IAssignment *assignment,
                                                     const QDateTime &p0, const QDateTime &p1) {
    double hours = 0;
    if (!assignment || !readHours(value, hours) || isMaterial(assignment))
        return false;
    const ICalendar *calendar = assignment->GetCalendar();
    if (!calendar)
        return false;
    const QDateTime w0 = calendar->nearestFutureWorktime(p0);
    const QDateTime w1 = calendar->nearestPastWorktime(p1);
    double seconds = hours * 3600.0;
    const double available = double(std::max<qint64>(0, calendar->workTimeBetween(w0, w1).value()));
    if (available < seconds)
        seconds = available;
    seconds = std::min(seconds, double(std::numeric_limits<int>::max()));
    CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, tr("Edit Actual Overtime Work"));
    assignment->SetActualOvertimeWork(w0, w1, int(seconds));
    return true;
}

double CBaseUsageTimesModel::cumulativeWorkUntil(const IAssignment *assignment, const QDateTime &t) {
    const ICalendar *calendar = assignment ? assignment->GetCalendar() : nullptr;
    if (!calendar)
        return 0;
    double seconds = 0;
    for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
        if (phase->isOfType(ETimePhaseType::Gap) || t < phase->start)
            continue;
        const QDateTime end = phase->finish < t ? phase->finish : t;
        seconds += double(calendar->workTimeBetween(phase->start, end).value());
    }
    seconds *= assignment->GetUnits() / 100.0;
    if (isMaterial(assignment)) {
        const double total = double((assignment->GetActualDuration() + assignment->GetRemainingDuration()).value());
        return total > 0 ? seconds / total : 0.0;
    }
    return seconds;
}
