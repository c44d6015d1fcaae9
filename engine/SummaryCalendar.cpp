/*
 * Answers two questions about working time for one task by putting each to the calendar of every
 * assignment and folding the replies into a single value. Nothing is cached: the assignment list
 * is read through the stored task pointer on each call, so a changed assignment shows in the next
 * answer, and the task must outlive this object. The remaining operations defined here throw, most
 * of them through one shared helper that receives the signature of the refused method.
 */
#include "engine/SummaryCalendar.h"

#include "model/IAssignment.h"
#include "model/ITask.h"
#include "storage/NotSupportedException.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Being noreturn, it lets the callers below end without a return statement, even those that return
// a reference and have no object here to refer to.
[[noreturn]] void refuseOnSummaryCalendar(const char *signature)
{
    throw CNotSupportedException(QString::fromLatin1(signature));
}
} // namespace

CSummaryCalendar::CSummaryCalendar(const ITask *task) : m_task(task) {}

QDateTime CSummaryCalendar::addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const
{
    QDateTime result;
    for (const IAssignment *assignment : m_task->GetAssignments()) {
        // An assignment without a calendar has no say in the result; if none has a calendar, the
        // moment returned is null, as for a task without assignments.
        const ICalendar *calendar = assignment->GetCalendar();
        if (!calendar)
            continue;
        const QDateTime reached = calendar->addWorkTimeSpan(from, span, snap);
        // The first result is taken as it is, since a null moment is no bound to compare with. For
        // a span of 8 hours reached on Tuesday 12:00 and Wednesday 10:00, Wednesday 10:00 stays;
        // for -8 hours reached on Monday 09:00 and 15:00, Monday 09:00 stays. A zero span goes the
        // way of the negative ones.
        if (!result.isValid() || (span.value() > 0 ? reached > result : reached < result))
            result = reached;
    }
    return result;
}

// Throws before the span is touched, so the caller's remaining time is unchanged.
QDateTime CSummaryCalendar::addTimeSpanInsideWorkShift(const QDateTime &, Duration &) const
{
    throw std::runtime_error("CSummaryCalendar::addTimeSpanInsideWorkShift - Implement it if you need it");
}

QDateTime CSummaryCalendar::nearestFutureWorktime(const QDateTime &) const
{
    throw std::runtime_error("CSummaryCalendar::nearestFutureWorktime - Implement it if you need it");
}

QDateTime CSummaryCalendar::nearestPastWorktime(const QDateTime &) const
{
    throw std::runtime_error("CSummaryCalendar::nearestPastWorktime - Implement it if you need it");
}

Duration CSummaryCalendar::workTimeBetween(const QDateTime &from, const QDateTime &to) const
{
    // Starting from zero keeps a negative reply from getting through. Calendars are compared, not
    // added up: 6 and 9 hours give 9, not 15.
    Duration largest(0);
    for (const IAssignment *assignment : m_task->GetAssignments())
        if (const ICalendar *calendar = assignment->GetCalendar())
            largest = std::max(largest, calendar->workTimeBetween(from, to));
    return largest;
}

Duration CSummaryCalendar::workTimeDuration(const QDate &) const
{
    refuseOnSummaryCalendar("Duration CSummaryCalendar::workTimeDuration(const QDate&) const");
}
bool CSummaryCalendar::isDayOff(const QDate &) const
{
    refuseOnSummaryCalendar("bool CSummaryCalendar::isDayOff(const QDate&) const");
}
std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> CSummaryCalendar::dayCalendar(const QDate &) const
{
    refuseOnSummaryCalendar("std::tuple<std::shared_ptr<const DayCalendar>, ERESOLVEDBY, DBOID> CSummaryCalendar::dayCalendar(const QDate&) const");
}
QTime CSummaryCalendar::startOfWorkTime(const QDate &) const
{
    refuseOnSummaryCalendar("QTime CSummaryCalendar::startOfWorkTime(const QDate&) const");
}
QTime CSummaryCalendar::endOfWorkTime(const QDate &) const
{
    refuseOnSummaryCalendar("QTime CSummaryCalendar::endOfWorkTime(const QDate&) const");
}
const CalendarExceptionList &CSummaryCalendar::exceptions() const
{
    refuseOnSummaryCalendar("const CalendarExceptionList& CSummaryCalendar::exceptions() const");
}
// The changing operations throw as the reading ones do, so an edit is never dropped silently.
void CSummaryCalendar::setException(const CalendarException &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::setException(const CalendarException&)");
}
void CSummaryCalendar::removeException(const DBOID &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::removeException(const DBOID&)");
}
void CSummaryCalendar::addException(const CalendarException &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::addException(const CalendarException&)");
}
const WorkWeekList &CSummaryCalendar::workWeeks() const
{
    refuseOnSummaryCalendar("const WorkWeekList& CSummaryCalendar::workWeeks() const");
}
void CSummaryCalendar::setWorkWeek(const WorkWeek &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::setWorkWeek(const WorkWeek&)");
}
void CSummaryCalendar::removeWorkWeek(const DBOID &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::removeWorkWeek(const DBOID&)");
}
void CSummaryCalendar::addWorkWeek(const WorkWeek &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::addWorkWeek(const WorkWeek&)");
}
WorkWeekPtr CSummaryCalendar::stdWeek() const
{
    refuseOnSummaryCalendar("std::shared_ptr<const WorkWeek> CSummaryCalendar::stdWeek() const");
}
void CSummaryCalendar::setStdWeek(const WorkWeek &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::setStdWeek(const WorkWeek&)");
}
bool CSummaryCalendar::isBaseCalendar() const
{
    refuseOnSummaryCalendar("bool CSummaryCalendar::isBaseCalendar() const");
}
const DBOID &CSummaryCalendar::baseCalendarID() const
{
    refuseOnSummaryCalendar("const DBOID& CSummaryCalendar::baseCalendarID() const");
}
void CSummaryCalendar::setBaseCalendarID(const DBOID &)
{
    refuseOnSummaryCalendar("void CSummaryCalendar::setBaseCalendarID(const DBOID&)");
}
// Code handling calendars of several kinds can ask isStoredCalendar first, which answers false
// here without throwing.
const DBOID &CSummaryCalendar::getID() const
{
    refuseOnSummaryCalendar("const DBOID& CSummaryCalendar::getID() const");
}
const QString &CSummaryCalendar::GetName() const
{
    refuseOnSummaryCalendar("const QString& CSummaryCalendar::GetName() const");
}
