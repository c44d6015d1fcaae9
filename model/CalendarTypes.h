#pragma once
// Working-time vocabulary shared by the model, the engine, the edit commands and the dialogs:
// Duration, the calendar records TimeShift, DayCalendar, WorkWeek and CalendarException, and
// ERESOLVEDBY.
//
// The records are plain values. A calendar hands them out as shared pointers to const records
// and takes them back as whole values; nothing edits a record a calendar holds in place. Copying
// a WorkWeek or a CalendarException shares its DayCalendar objects with the source; the setters
// always store a fresh copy, so changing a copy never changes the source.
//
// Times of day are QTime with whole seconds. A shift finish of 00:00 means 24:00, the end of the
// day: 23:00-00:00 lasts one hour, 00:00-00:00 the whole day.

#include "model/DBOID.h"
#include "model/DistinctType.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Duration: a span of working time in whole seconds; negative values mean backwards. 64 bits, so
// the working time of a whole century of round-the-clock calendar still fits.
struct DurationTag {};
using Duration = CDistinctType<DurationTag, std::int64_t>;

constexpr Duration operator+(Duration a, Duration b) { return Duration(a.value() + b.value()); }
constexpr Duration operator-(Duration a, Duration b) { return Duration(a.value() - b.value()); }
constexpr Duration operator-(Duration a) { return Duration(-a.value()); }
constexpr Duration &operator+=(Duration &a, Duration b) { return a = a + b; }
constexpr Duration &operator-=(Duration &a, Duration b) { return a = a - b; }

// ---------------------------------------------------------------------------------------------
// One working period of a day (a row of Time_Shifts).
struct TimeShift {
    QTime start;   // first working second
    QTime finish;  // first second after the period; 00:00 means 24:00

    TimeShift() = default;
    TimeShift(QTime s, QTime f) : start(s), finish(f) {}
    friend bool operator==(const TimeShift &, const TimeShift &) = default;
};

// The working times of one day (a row of Day_Calendars with its Time_Shifts rows). Copying is a
// deep copy. An empty shift list is a day off.
struct DayCalendar {
    bool useBase = false;     // week days only: take this weekday from a later resolution level
    QList<TimeShift> shifts;  // in ascending order once the day has entered a calendar

    friend bool operator==(const DayCalendar &, const DayCalendar &) = default;
};
using DayCalendarPtr = std::shared_ptr<const DayCalendar>;

// ---------------------------------------------------------------------------------------------
// A weekly pattern (a row of Work_Weeks with seven Day_Calendars rows). A stored week with an
// empty name is its calendar's standard week; every named week is a dated work week that applies
// from start to finish inclusive.
struct WorkWeek {
    DBOID id;        // Work_Weeks.ID; invalid for a week not stored yet
    QDate start;     // Time_Period_Start
    QDate finish;    // Time_Period_Finish, inclusive
    QString name;    // Name
    std::array<DayCalendarPtr, 8> days;  // 1 Monday .. 7 Sunday (QDate::dayOfWeek); slot 0 unused

    // The day of a slot 0..7; empty for slot 0 and for a week never filled.
    DayCalendarPtr dayCalendar(int day) const {
        return day >= 0 && day < 8 ? days[static_cast<std::size_t>(day)] : DayCalendarPtr{};
    }
    // Stores a fresh copy of the value as day 1..7; other holders of the old day keep it.
    void setDayCalendar(int day, const DayCalendar &value) {
        if (day >= 1 && day <= 7)
            days[static_cast<std::size_t>(day)] = std::make_shared<const DayCalendar>(value);
    }
};
using WorkWeekPtr = std::shared_ptr<const WorkWeek>;
using WorkWeekList = QList<WorkWeekPtr>;

// ---------------------------------------------------------------------------------------------
// A dated, possibly recurring deviation (a row of Calendar_Exceptions plus one Day_Calendars row).
// Recurrence types:
//   1 every day of the range            5 every `period` months on the monthPosition-th monthItem
//   2 yearly on monthDay of monthMonth  6 every `period` weeks on the weekdays of daysOfWeek
//   3 yearly on the monthPosition-th    7 every `period` days
//     monthItem weekday of monthMonth
//   4 every `period` months on monthDay
// monthPosition: 0 first .. 3 fourth, 4 last; monthItem and weekdays: 1 Monday .. 7 Sunday;
// daysOfWeek: bit 0 Monday .. bit 6 Sunday.
struct CalendarException {
    enum Type : int {
        Daily = 1, YearlyOnDay = 2, YearlyOnWeekday = 3, MonthlyOnDay = 4,
        MonthlyOnWeekday = 5, Weekly = 6, EveryNDays = 7
    };

    DBOID id;             // ID; invalid for an exception not stored yet
    QDate start;          // Time_Period_Start: first date and anchor of the pattern
    QDate finish;         // Time_Period_Finish, inclusive; null: ends after `occurrences` dates
    int occurrences = 1;  // Occurrences, used when finish is null
    QString name;         // Name
    int type = Daily;     // Type 1..7
    int period = 1;       // Period: step in days, weeks or months
    int daysOfWeek = 1;   // Days_Of_Week (type 6)
    int monthItem = 1;    // Month_Item (types 3, 5)
    int monthPosition = 0;  // Month_Position (types 3, 5)
    int monthMonth = 1;   // Month_Month (types 2, 3, 4)
    int monthDay = 1;     // Month_Day (types 2, 4)

    // The working times of every occurrence date (empty shifts: days off); may be empty.
    const DayCalendarPtr &dayCalendar() const { return m_day; }
    void setDayCalendar(const DayCalendar &value) { m_day = std::make_shared<const DayCalendar>(value); }

private:
    DayCalendarPtr m_day;  // shared with copies of this record
};
using CalendarExceptionPtr = std::shared_ptr<const CalendarException>;
using CalendarExceptionList = QList<CalendarExceptionPtr>;

// ---------------------------------------------------------------------------------------------
// The level of the resolution order that produced a day.
enum ERESOLVEDBY : int {
    RESOLVED_BY_COMBINATION = 0,     // no single level (a merged day)
    RESOLVED_BY_EXCEPTION = 1,       // an exception of the calendar itself
    RESOLVED_BY_BASE_EXCEPTION = 2,  // an exception of its base calendar
    RESOLVED_BY_WORK_WEEK = 3,       // a work week of the calendar itself
    RESOLVED_BY_BASE_WORK_WEEK = 4,  // a work week of its base calendar
    RESOLVED_BY_STD_WEEK = 5,        // the calendar's standard week
    RESOLVED_BY_BASE_STD_WEEK = 6,   // the base calendar's standard week
};
