#pragma once
// Calendar: a stored working calendar (a row of Calendars with its work weeks, standard week and
// exceptions). A date resolves, first level wins, to: an exception of the calendar (1), an
// exception of its base calendar (2), a work week of the calendar (3), a work week of the base (4),
// the calendar's standard week (5), the base calendar's standard week (6). Week days that say
// useBase pass the date on to the next level. A date no level answers is a day off.
//
// Resolving a date never allocates: exceptions through one sorted index (a binary search), work
// weeks by a scan of the calendar's few weeks, and the day returned is the calendar's own record.
// Every record is checked when it enters the calendar; a refused record leaves the calendar as it
// was.
//
// The fill operations (assignStdWeek, appendWorkWeek, eraseWorkWeek, appendException,
// eraseException) are the loader's; the ICalendar edits write the document, each in a named storage
// transaction that becomes one undoable step (CalendarEdits.cpp). A calendar finds its base
// calendar through the lookup given at construction (the project's calendars).

#include "engine/BaseCalendarFunctionality.h"
#include "engine/ExceptionIndex.h"
#include "engine/ResolvedRecords.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class CCalendarsContainer;
class ICalendarAccessor;
class IScheduleEngine;
class ISqlStorage;

class Calendar : public QObject, public BaseCalendarFunctionality {
    Q_OBJECT
    Q_INTERFACES(BaseCalendarFunctionality ICalendar)

public:
    // Finds a calendar of the project by ID; null when there is none.
    using CalendarLookup = std::function<ICalendar *(const DBOID &)>;

    // A calendar of the project's calendars container. The base calendar is looked up in the
    // engine's project; edits write their rows through the engine's calendar accessor inside named
    // transactions of the storage. Nothing is owned: the container owns the calendar, and a
    // calendar taken out of it must not outlive it. Destroying the calendar takes it out of the
    // container (unless the container is clearing).
    Calendar(CCalendarsContainer *container, IScheduleEngine *engine, ISqlStorage *storage);
    // A calendar of any set of calendars. Without rows writer or storage every edit does nothing.
    explicit Calendar(CalendarLookup lookup = {}, ICalendarAccessor *rows = nullptr, ISqlStorage *storage = nullptr);
    ~Calendar() override;

    // --- identity, set by the loader ---------------------------------------------------------
    void setID(const DBOID &id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void assignBaseCalendarID(const DBOID &id) { m_baseId = id; }

    // --- filling (loader and the in-memory side of edits) ------------------------------------
    // Makes the week the standard week (ID, name and days; start and finish become today).
    void assignStdWeek(const WorkWeek &week);
    // Adds a copy of the week under `id`; refuses invalid days and overlapping ranges.
    void appendWorkWeek(const WorkWeek &week, const DBOID &id);
    void eraseWorkWeek(const DBOID &id);
    // Adds a copy of the exception under `id`, replacing one with the exception's own ID.
    void appendException(const CalendarException &exception, const DBOID &id);
    void eraseException(const DBOID &id);
    // The in-memory side of setException / setWorkWeek: replaces the record with the argument's
    // ID after checking it; an ID the calendar does not hold changes nothing.
    void replaceException(const CalendarException &exception);
    void replaceWorkWeek(const WorkWeek &week);

    // --- ICalendar ----------------------------------------------------------------------------
    Resolution resolveDay(const QDate &date) const override;
    const ResolvedDay &resolvedDayOf(std::int64_t julianDay) const override;
    const CalendarExceptionList &exceptions() const override { return m_exceptionRecords; }
    void setException(const CalendarException &exception) override;
    void removeException(const DBOID &id) override;
    void addException(const CalendarException &exception) override;
    const WorkWeekList &workWeeks() const override { return m_weekRecords; }
    void setWorkWeek(const WorkWeek &week) override;
    void removeWorkWeek(const DBOID &id) override;
    void addWorkWeek(const WorkWeek &week) override;
    WorkWeekPtr stdWeek() const override { return m_stdWeek->week; }
    void setStdWeek(const WorkWeek &week) override;
    bool isBaseCalendar() const override { return !isValid(m_baseId); }
    const DBOID &baseCalendarID() const override { return m_baseId; }
    void setBaseCalendarID(const DBOID &id) override;
    const DBOID &getID() const override { return m_id; }
    const QString &GetName() const override { return m_name; }
    bool isStoredCalendar() const override { return true; }

protected:
    bool weekPatternRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const override;

private:
    // Everything an edit may change, put back when it fails.
    struct Snapshot {
        DBOID baseId;
        std::shared_ptr<ResolvedWeek> stdWeek;
        std::vector<std::shared_ptr<ResolvedWeek>> weeks;
        WorkWeekList weekRecords;
        std::vector<std::shared_ptr<ResolvedException>> exceptions;
        CalendarExceptionList exceptionRecords;
    };
    struct EditFailure;  // how one edit reports a failure (CalendarEdits.cpp)

    // Runs edit inside a storage transaction named undoText (translated, context "Calendar") and
    // commits it with change notification. On failure the calendar is put back as it was, the
    // transaction is rolled back and the error leaves as `failure` says. Nothing happens without
    // rows writer or storage.
    void runEdit(const char *undoText, const EditFailure &failure, const std::function<void()> &edit);
    Snapshot snapshot() const;
    void restore(const Snapshot &state);

    const Calendar *baseCalendar() const;
    const ResolvedDay *findInWeeks(std::int64_t day, int weekday, DBOID &id) const;
    const ResolvedDay *findInStdWeek(int weekday, DBOID &id) const;
    // resolveDay by Julian day and weekday (1 = Monday).
    Resolution resolveJulian(std::int64_t day, int weekday) const;
    void narrowRun(std::int64_t day, std::int64_t &first, std::int64_t &last) const;
    void rerankExceptions();

    CalendarLookup m_lookup;  // the project's calendars, for the base calendar
    CCalendarsContainer *m_container = nullptr;  // the container holding the calendar; not owned
    ICalendarAccessor *m_rows = nullptr;         // writes the edits' rows (the engine); not owned
    ISqlStorage *m_storage = nullptr;            // where edits open their transactions; not owned
    DBOID m_id;               // Calendars.ID
    DBOID m_baseId;           // Calendars.Base_Calendar_ID; invalid for a base calendar
    QString m_name;           // Calendars.Name

    std::shared_ptr<ResolvedWeek> m_stdWeek;                 // the standard week
    std::vector<std::shared_ptr<ResolvedWeek>> m_weeks;      // dated work weeks, in order added
    WorkWeekList m_weekRecords;                              // their records, same order
    std::vector<std::shared_ptr<ResolvedException>> m_exceptionsAdded;  // in order added
    std::vector<std::shared_ptr<ResolvedException>> m_ranked;           // in ranking order
    CalendarExceptionList m_exceptionRecords;                // records, in order added
    ExceptionIndex m_index;                                  // date -> winning exception
};
