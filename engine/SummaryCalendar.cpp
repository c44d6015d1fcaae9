#include "engine/SummaryCalendar.h"

#include "model/IAssignment.h"
#include "model/ITask.h"
#include "storage/NotSupportedException.h"

#include <algorithm>
#include <stdexcept>

namespace {
[[noreturn]] void refuse(const char *signature)
{
    throw CNotSupportedException(QString::fromLatin1(signature));
}
} // namespace

CSummaryCalendar::CSummaryCalendar(const ITask *task) : m_task(task) {}

QDateTime CSummaryCalendar::addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const
{
    QDateTime result;
    for (const IAssignment *assignment : m_task->GetAssignments()) {
        const ICalendar *calendar = assignment->GetCalendar();
        if (!calendar)
            continue;
        const QDateTime reached = calendar->addWorkTimeSpan(from, span, snap);
        if (!result.isValid() || (span.value() > 0 ? reached > result : reached < result))
            result = reached;
    }
    return result;
}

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
    Duration largest(0);
    for (const IAssignment *assignment : m_task->GetAssignments())
        if (const ICalendar *calendar = assignment->GetCalendar())
            largest = std::max(largest, calendar->workTimeBetween(from, to));
    return largest;
}

Duration CSummaryCalendar::workTimeDuration(const QDate &) const
{
    refuse("Duration CSummaryCalendar::workTimeDuration(const QDate&) const");
}
bool CSummaryCalendar::isDayOff(const QDate &) const
{
    refuse("bool CSummaryCalendar::isDayOff(const QDate&) const");
}
std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> CSummaryCalendar::dayCalendar(const QDate &) const
{
    refuse("std::tuple<std::shared_ptr<const DayCalendar>, ERESOLVEDBY, DBOID> CSummaryCalendar::dayCalendar(const QDate&) const");
}
QTime CSummaryCalendar::startOfWorkTime(const QDate &) const
{
    refuse("QTime CSummaryCalendar::startOfWorkTime(const QDate&) const");
}
QTime CSummaryCalendar::endOfWorkTime(const QDate &) const
{
    refuse("QTime CSummaryCalendar::endOfWorkTime(const QDate&) const");
}
const CalendarExceptionList &CSummaryCalendar::exceptions() const
{
    refuse("const CalendarExceptionList& CSummaryCalendar::exceptions() const");
}
void CSummaryCalendar::setException(const CalendarException &)
{
    refuse("void CSummaryCalendar::setException(const CalendarException&)");
}
void CSummaryCalendar::removeException(const DBOID &)
{
    refuse("void CSummaryCalendar::removeException(const DBOID&)");
}
void CSummaryCalendar::addException(const CalendarException &)
{
    refuse("void CSummaryCalendar::addException(const CalendarException&)");
}
const WorkWeekList &CSummaryCalendar::workWeeks() const
{
    refuse("const WorkWeekList& CSummaryCalendar::workWeeks() const");
}
void CSummaryCalendar::setWorkWeek(const WorkWeek &)
{
    refuse("void CSummaryCalendar::setWorkWeek(const WorkWeek&)");
}
void CSummaryCalendar::removeWorkWeek(const DBOID &)
{
    refuse("void CSummaryCalendar::removeWorkWeek(const DBOID&)");
}
void CSummaryCalendar::addWorkWeek(const WorkWeek &)
{
    refuse("void CSummaryCalendar::addWorkWeek(const WorkWeek&)");
}
WorkWeekPtr CSummaryCalendar::stdWeek() const
{
    refuse("std::shared_ptr<const WorkWeek> CSummaryCalendar::stdWeek() const");
}
void CSummaryCalendar::setStdWeek(const WorkWeek &)
{
    refuse("void CSummaryCalendar::setStdWeek(const WorkWeek&)");
}
bool CSummaryCalendar::isBaseCalendar() const
{
    refuse("bool CSummaryCalendar::isBaseCalendar() const");
}
const DBOID &CSummaryCalendar::baseCalendarID() const
{
    refuse("const DBOID& CSummaryCalendar::baseCalendarID() const");
}
void CSummaryCalendar::setBaseCalendarID(const DBOID &)
{
    refuse("void CSummaryCalendar::setBaseCalendarID(const DBOID&)");
}
const DBOID &CSummaryCalendar::getID() const
{
    refuse("const DBOID& CSummaryCalendar::getID() const");
}
const QString &CSummaryCalendar::GetName() const
{
    refuse("const QString& CSummaryCalendar::GetName() const");
}
