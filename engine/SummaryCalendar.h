#pragma once
// CSummaryCalendar: the calendar of one task as a task-level view needs it. It answers where a
// span of work ends and how much work lies between two moments by asking the calendars of the
// task's assignments at the time of the call; every other operation refuses (CNotSupportedException,
// or std::runtime_error for the nearest-working-time and inside-shift operations). The task is
// not owned; the creator owns the summary calendar.

#include "model/ICalendar.h"

#include <QObject>

class ITask;

class CSummaryCalendar : public QObject, public ICalendar {
    Q_OBJECT
    Q_INTERFACES(ICalendar)

public:
    explicit CSummaryCalendar(const ITask *task);

    // The latest of the assignments' results for a positive span, the earliest otherwise; a null
    // moment when the task has no assignment.
    QDateTime addWorkTimeSpan(const QDateTime &from, const Duration &span, bool snap) const override;
    QDateTime addTimeSpanInsideWorkShift(const QDateTime &from, Duration &span) const override;
    QDateTime nearestFutureWorktime(const QDateTime &moment) const override;
    QDateTime nearestPastWorktime(const QDateTime &moment) const override;
    // The largest working time among the assignments' calendars, at least 0.
    Duration workTimeBetween(const QDateTime &from, const QDateTime &to) const override;

    Duration workTimeDuration(const QDate &date) const override;
    bool isDayOff(const QDate &date) const override;
    std::tuple<DayCalendarPtr, ERESOLVEDBY, DBOID> dayCalendar(const QDate &date) const override;
    QTime startOfWorkTime(const QDate &date) const override;
    QTime endOfWorkTime(const QDate &date) const override;
    const CalendarExceptionList &exceptions() const override;
    void setException(const CalendarException &exception) override;
    void removeException(const DBOID &id) override;
    void addException(const CalendarException &exception) override;
    const WorkWeekList &workWeeks() const override;
    void setWorkWeek(const WorkWeek &week) override;
    void removeWorkWeek(const DBOID &id) override;
    void addWorkWeek(const WorkWeek &week) override;
    WorkWeekPtr stdWeek() const override;
    void setStdWeek(const WorkWeek &week) override;
    bool isBaseCalendar() const override;
    const DBOID &baseCalendarID() const override;
    void setBaseCalendarID(const DBOID &id) override;
    const DBOID &getID() const override;
    const QString &GetName() const override;
    bool isStoredCalendar() const override { return false; }

private:
    const ITask *m_task;  // not owned
};
