#pragma once
// CTimePhaseWriter: the statements that write an assignment's time phases (Time_Phased) and its
// actual overtime (Actual_Overtime_Work): single-row insert, update and delete, the split of one
// chunk in two at a date, and DefragmentTimePhases, which merges neighbouring chunks of the same
// kind. The schedule engine owns one over its storage and offers these operations under its own
// name to the edit commands.
//
// Every operation runs inside the calling command's storage transaction (which makes it
// undoable) and keeps no state. Each statement is checked: a failure throws CSqlException and the
// caller's transaction guard rolls everything back. The in-memory records are not touched; the
// model reloads them from the tables afterwards.

#include "engine/TimePhase.h"

#include <QVariant>

#include <cstddef>
#include <memory>

class CSqlQuery;
class ICalendar;
class ISqlStorage;
using CSqlQueryPtr = std::shared_ptr<CSqlQuery>;

class CTimePhaseWriter {
public:
    // Load_Units of every row written here.
    static constexpr int LoadUnitsWritten = 2;

    // The columns updateTimePhaseValue may write; nothing else is ever spliced into its SQL.
    enum class EColumn { Previous_ID, Duration, Load, Time_Type };

    // The storage is not owned and must outlive the writer.
    explicit CTimePhaseWriter(ISqlStorage *storage) : m_storage(storage) {}

    // Actual overtime: a row from start lasting `seconds`, its new ID returned.
    DBOID insertActualOvertimeWork(const DBOID &assignment, const QDateTime &start, int seconds);
    void updateActualOvertimeWork(const DBOID &row, const QDateTime &start, const QDateTime &finish);
    void deleteActualOvertimeWork(const DBOID &row);

    // One column of the phase's row; a null value writes NULL.
    void updateTimePhaseValue(const TimePhase &phase, EColumn column, const QVariant &value);
    // The column by its name: only "Previous_ID", "Duration", "Load" and "Time_Type" are
    // accepted; any other name throws std::invalid_argument and writes nothing.
    void updateTimePhaseValue(const TimePhase &phase, const QString &column, const QVariant &value);
    // Type, duration and load of the phase's row (Load_Units 2).
    void updateTimePhase(const TimePhase &phase, ETimePhaseType type, const Duration &duration, std::int64_t load);
    void deleteTimePhase(const TimePhase &phase);
    // Inserts a chunk after `previous` (none when invalid) and before `next` (which then names
    // the new chunk as its predecessor); returns the new ID.
    DBOID insertTimePhase(const DBOID &assignment, const DBOID &previous, ETimePhaseType type,
                          const Duration &duration, std::int64_t load, const DBOID &next, bool overtime = false);
    // Splits phases[index] at `date` (working time measured on the calendar from the chunk's
    // start): the chunk keeps the first part with firstType, a new chunk after it takes the rest
    // with secondType and the chunk's overtime flag, before `next`. Loads are shared in
    // proportion. Returns the new chunk's ID.
    DBOID splitTimePhase(const ICalendar &calendar, const TimePhases &phases, std::size_t index, const QDateTime &date,
                         ETimePhaseType firstType, ETimePhaseType secondType, const DBOID &next);
    // Merges every run of neighbouring chunks with the same type, load units and overtime flag
    // into the run's latest chunk, which takes the summed duration and load and the earliest
    // chunk's predecessor; the other rows of the run are deleted.
    void DefragmentTimePhases(const DBOID &assignment);

private:
    // The statements, each prepared once and re-run with new values.
    enum EStatement {
        InsertOvertime, UpdateOvertime, DeleteOvertime, UpdatePhase, DeletePhase, InsertPhase, SelectPhases,
        SetPreviousId, SetDuration, SetLoad, SetTimeType, StatementCount
    };
    CSqlQueryPtr query(EStatement statement);

    ISqlStorage *m_storage;                            // not owned
    CSqlQueryPtr m_queries[StatementCount];            // prepared on first use
};

// The share of `load` that `part` of `whole` seconds carries (64-bit product, truncated toward
// zero); 0 when whole is 0.
std::int64_t proportionalLoad(std::int64_t load, std::int64_t part, std::int64_t whole);
