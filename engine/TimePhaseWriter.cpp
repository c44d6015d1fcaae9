/*
 * Writes chunks and overtime rows by binding values to a small set of cached statements, one for
 * each EStatement, that query() obtains on first use. The single-row operations bind, execute and,
 * for inserts, read back the new row ID. Splitting a chunk is built from them as an update plus an
 * insert; merging reads the assignment's rows, orders them by their Previous_ID links and then
 * works through the single-row updates and deletes. What has to stay intact throughout is that
 * chain: an operation that puts a row in or takes one out must also repoint the row that followed.
 */
#include "engine/TimePhaseWriter.h"

#include "model/ICalendar.h"
#include "model/SqueezedPhaseShare.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Off unless enabled with QT_LOGGING_RULES="kvt.engine.timephases.debug=true": the lines are written
// for every assignment an edit or an import resizes.
Q_LOGGING_CATEGORY(lcTimePhases, "kvt.engine.timephases", QtWarningMsg)

}  // namespace

namespace {

constexpr int LoadUnitsWritten = CTimePhaseWriter::LoadUnitsWritten;

// An invalid ID becomes a null variant, so the first chunk of a chain stores NULL and not a number
// that names no row.
QVariant idOrNull(const DBOID &id) { return isValid(id) ? QVariant(id.value()) : QVariant(); }

// Loads are never negative.
QVariant loadValue(std::int64_t load) { return QVariant(qint64(std::max<std::int64_t>(load, 0))); }

// The one source of column names put into SQL text, for query() and for the lookup by name.
const char *columnName(CTimePhaseWriter::EColumn column) {
    switch (column) {
    case CTimePhaseWriter::EColumn::Previous_ID:
        return "Previous_ID";
    case CTimePhaseWriter::EColumn::Duration:
        return "Duration";
    case CTimePhaseWriter::EColumn::Load:
        return "Load";
    case CTimePhaseWriter::EColumn::Time_Type:
        // Leaves the switch for the final return, so the function returns a name on every path.
        break;
    }
    return "Time_Type";
}

// One row of Time_Phased as DefragmentTimePhases needs it.
struct Chunk {
    TimePhase phase;
    // Set once the row is gone from the table, so that the merge sends it no further update.
    bool deleted = false;
};

}  // namespace

// The reference into m_queries makes the assignment at the end fill the cache. The same statement
// object is handed out each time, so callers bind every placeholder anew before executing.
CSqlQueryPtr CTimePhaseWriter::query(EStatement statement) {
    CSqlQueryPtr &q = m_queries[statement];
    if (q)
        return q;
    QString text;
    switch (statement) {
    case InsertOvertime:
        text = QStringLiteral("INSERT INTO Actual_Overtime_Work (start, finish, Load, Units, Assignment_ID) "
                              "VALUES (:start, :finish, :Load, :Units, :Assignment_ID);");
        break;
    case UpdateOvertime:
        text = QStringLiteral("UPDATE Actual_Overtime_Work SET start = :start, finish = :finish, Load = :Load, "
                              "Units = :Units WHERE (ID = :ID);");
        break;
    case DeleteOvertime:
        text = QStringLiteral("DELETE FROM Actual_Overtime_Work WHERE (ID = :ID)");
        break;
    case UpdatePhase:
        text = QStringLiteral("UPDATE Time_Phased SET Time_Type = :Time_Type, Duration = :Duration, Load = :Load, "
                              "Load_Units = :Load_Units WHERE (ID = :ID);");
        break;
    case DeletePhase:
        text = QStringLiteral("DELETE FROM Time_Phased WHERE (ID = :ID)");
        break;
    case InsertPhase:
        text = QStringLiteral("INSERT INTO Time_Phased (Time_Type, Duration, Load, Load_Units, Previous_ID, "
                              "Assignment_ID, Overtime_Flag) VALUES (:Time_Type, :Duration, :Load, :Load_Units, "
                              ":Previous_ID, :Assignment_ID, :Overtime_Flag);");
        break;
    case SelectPhases:
        text = QStringLiteral("SELECT * FROM Time_Phased WHERE (Assignment_ID = :Assignment_ID);");
        break;
    case SetPreviousId:
    case SetDuration:
    case SetLoad:
    case SetTimeType:
        // The four Set statements stand in the order of EColumn, so the distance from
        // SetPreviousId is the column: SetLoad - SetPreviousId = 2 = EColumn::Load. Reordering
        // either enum alone would write the wrong column.
        text = QStringLiteral("UPDATE Time_Phased SET %1 = :Value WHERE (ID = :ID);")
                   .arg(QLatin1String(columnName(EColumn(statement - SetPreviousId))));
        break;
    case StatementCount:
        break;
    }
    q = m_storage->GetQuery(text);
    return q;
}

// Multiplies before dividing to keep the fraction: load 10 for 1 of 3 seconds gives 10 * 1 / 3 =
// 3, where 1 / 3 first would give 0.
std::int64_t proportionalLoad(std::int64_t load, std::int64_t part, std::int64_t whole) {
    return whole == 0 ? 0 : load * part / whole;
}

// The finish is plain elapsed time with no calendar involved: 3600 seconds from 17:00 ends at
// 18:00. Load and Units are stored as 0.
DBOID CTimePhaseWriter::insertActualOvertimeWork(const DBOID &assignment, const QDateTime &start, int seconds) {
    CSqlQueryPtr q = query(InsertOvertime);
    q->bindValue(QStringLiteral(":start"), start);
    q->bindValue(QStringLiteral(":finish"), start.addSecs(seconds));
    q->bindValue(QStringLiteral(":Load"), 0);
    q->bindValue(QStringLiteral(":Units"), 0);
    q->bindValue(QStringLiteral(":Assignment_ID"), assignment.value());
    q->execute();
    return DBOID(int(q->lastInsertRowId()));
}

// Moves the row's dates and sets Load and Units to 0 whatever they held; the assignment stays the
// same.
void CTimePhaseWriter::updateActualOvertimeWork(const DBOID &row, const QDateTime &start, const QDateTime &finish) {
    CSqlQueryPtr q = query(UpdateOvertime);
    q->bindValue(QStringLiteral(":start"), start);
    q->bindValue(QStringLiteral(":finish"), finish);
    q->bindValue(QStringLiteral(":Load"), 0);
    q->bindValue(QStringLiteral(":Units"), 0);
    q->bindValue(QStringLiteral(":ID"), row.value());
    q->execute();
}

void CTimePhaseWriter::deleteActualOvertimeWork(const DBOID &row) {
    CSqlQueryPtr q = query(DeleteOvertime);
    q->bindValue(QStringLiteral(":ID"), row.value());
    q->execute();
}

void CTimePhaseWriter::updateTimePhaseValue(const TimePhase &phase, EColumn column, const QVariant &value) {
    // Indexed by the column's number, so the order must follow EColumn.
    static constexpr EStatement statements[] = {SetPreviousId, SetDuration, SetLoad, SetTimeType};
    CSqlQueryPtr q = query(statements[int(column)]);
    q->bindValue(QStringLiteral(":Value"), value);
    q->bindValue(QStringLiteral(":ID"), phase.id.value());
    q->execute();
}

// Names are compared exactly, including case, and before any statement is fetched, so a refused
// name leaves the table as it was.
void CTimePhaseWriter::updateTimePhaseValue(const TimePhase &phase, const QString &column, const QVariant &value) {
    for (EColumn c : {EColumn::Previous_ID, EColumn::Duration, EColumn::Load, EColumn::Time_Type})
        if (column == QLatin1String(columnName(c)))
            return updateTimePhaseValue(phase, c, value);
    throw std::invalid_argument("Time_Phased has no writable column " + column.toStdString());
}

// Previous_ID and Overtime_Flag are not among the columns set, so the chunk keeps its place in the
// chain.
void CTimePhaseWriter::updateTimePhase(const TimePhase &phase, ETimePhaseType type, const Duration &duration,
                                       std::int64_t load) {
    CSqlQueryPtr q = query(UpdatePhase);
    q->bindValue(QStringLiteral(":Time_Type"), toStored(type));
    q->bindValue(QStringLiteral(":Duration"), qint64(duration.value()));
    q->bindValue(QStringLiteral(":Load"), loadValue(load));
    q->bindValue(QStringLiteral(":Load_Units"), LoadUnitsWritten);
    q->bindValue(QStringLiteral(":ID"), phase.id.value());
    q->execute();
}

// Does not mend the chain: a successor that still names this row has to be unlinked or repointed
// beforehand, as DefragmentTimePhases does.
void CTimePhaseWriter::deleteTimePhase(const TimePhase &phase) {
    CSqlQueryPtr q = query(DeletePhase);
    q->bindValue(QStringLiteral(":ID"), phase.id.value());
    q->execute();
}

DBOID CTimePhaseWriter::insertTimePhase(const DBOID &assignment, const DBOID &previous, ETimePhaseType type,
                                        const Duration &duration, std::int64_t load, const DBOID &next,
                                        bool overtime) {
    CSqlQueryPtr q = query(InsertPhase);
    q->bindValue(QStringLiteral(":Time_Type"), toStored(type));
    q->bindValue(QStringLiteral(":Duration"), qint64(duration.value()));
    q->bindValue(QStringLiteral(":Load"), loadValue(load));
    q->bindValue(QStringLiteral(":Load_Units"), LoadUnitsWritten);
    q->bindValue(QStringLiteral(":Previous_ID"), idOrNull(previous));
    q->bindValue(QStringLiteral(":Assignment_ID"), assignment.value());
    q->bindValue(QStringLiteral(":Overtime_Flag"), overtime);
    q->execute();
    const DBOID id(int(q->lastInsertRowId()));
    // The successor can be repointed only now, because the new row's ID does not exist before the
    // insert.
    if (isValid(next)) {
        // Only the ID is filled in, as updateTimePhaseValue reads nothing else of the phase.
        TimePhase successor;
        successor.id = next;
        updateTimePhaseValue(successor, EColumn::Previous_ID, id.value());
    }
    return id;
}

// Needs chunk.start laid out by the scheduling pass. A chunk of 28800 s with load 14400, split
// 10800 s into its working time, keeps 10800 s with load 5400; the new chunk gets 18000 s with
// load 9000. `next` must be the chunk's present successor, or two rows would name the same
// predecessor.
DBOID CTimePhaseWriter::splitTimePhase(const ICalendar &calendar, const TimePhases &phases, std::size_t index,
                                       const QDateTime &date, ETimePhaseType firstType, ETimePhaseType secondType,
                                       const DBOID &next) {
    const TimePhase &chunk = *phases.at(index);
    const std::int64_t whole = chunk.duration.value();
    // Work done squeezed into its recorded dates parts by the intervals it lies in.
    const std::optional<std::int64_t> squeezed = squeezedPhaseShare(chunk, chunk.start, date);
    // Tested for presence and not for value, since a share of 0 is an answer too; without one the
    // calendar measures the time.
    const std::int64_t first = squeezed ? *squeezed : calendar.workTimeBetween(chunk.start, date).value();
    // Taken as the remainder and not measured again, so both durations add up to the stored one
    // exactly.
    const std::int64_t rest = whole - first;
    // Changes the row only: chunk still holds the undivided load from which the second share is
    // computed below.
    updateTimePhase(chunk, firstType, Duration(first), proportionalLoad(chunk.load, first, whole));
    return insertTimePhase(chunk.assignmentId, chunk.id, secondType, Duration(rest),
                           proportionalLoad(chunk.load, rest, whole), next, chunk.overtime);
}

// Works on the stored rows alone and needs no laid-out dates. The latest chunk of a run survives
// because the chunk after the run already names it, so that link needs no rewriting.
void CTimePhaseWriter::DefragmentTimePhases(const DBOID &assignment) {
    qCDebug(lcTimePhases) << "CScheduleEngine::DefragmentTimePhases for assignment " << assignment.value();

    // The assignment's rows keyed by their predecessor (NULL is 0); a later row with the same key
    // replaces an earlier one.
    std::map<int, Chunk> byPrevious;
    CSqlQueryPtr q = query(SelectPhases);
    q->bindValue(QStringLiteral(":Assignment_ID"), assignment.value());
    q->execute();
    while (q->next()) {
        Chunk chunk;
        TimePhase &p = chunk.phase;
        p.id = DBOID(q->value(QStringLiteral("ID")).toInt());
        p.assignmentId = DBOID(q->value(QStringLiteral("Assignment_ID")).toInt());
        p.previousId = DBOID(q->value(QStringLiteral("Previous_ID")).toInt());
        p.timeType = fromStored<ETimePhaseType>(q->value(QStringLiteral("Time_Type")).toInt());
        p.duration = Duration(q->value(QStringLiteral("Duration")).toLongLong());
        p.load = q->value(QStringLiteral("Load")).toLongLong();
        p.loadUnits = q->value(QStringLiteral("Load_Units")).toInt();
        p.overtime = q->value(QStringLiteral("Overtime_Flag")).toBool();
        byPrevious[p.previousId.value()] = chunk;
    }
    if (byPrevious.size() <= 1)
        return;

    // The chain from the first chunk (smallest key) on, kept last chunk first.
    std::vector<Chunk *> chain{&byPrevious.begin()->second};
    // Keys are predecessor IDs, so looking up the last chunk's own ID finds its successor: rows 5
    // (NULL), 7 (after 5) and 9 (after 7) have keys 0, 5 and 7 and link up as 5, 7, 9. The walk
    // stops early when no row names the last chunk; rows not reached are left out of the merge.
    // The pointers stay valid because map elements do not move.
    while (chain.size() < byPrevious.size()) {
        auto successor = byPrevious.find(chain.back()->phase.id.value());
        if (successor == byPrevious.end())
            break;
        chain.push_back(&successor->second);
    }
    std::reverse(chain.begin(), chain.end());

    qCDebug(lcTimePhases) << "CScheduleEngine::DefragmentTimePhases for assignment " << "merge timephases";

    // With A1 (3600 s), A2 (7200 s) and B of another type, the reversed chain is B, A2, A1. B
    // stands alone and is not written; A2 absorbs A1, takes 10800 s and A1's NULL predecessor, and
    // B goes on naming A2.
    for (std::size_t i = 0; i < chain.size();) {
        TimePhase &latest = chain[i]->phase;
        Duration duration = latest.duration;
        std::int64_t load = latest.load;
        DBOID predecessor;
        std::size_t j = i + 1;
        for (; j < chain.size(); ++j) {
            Chunk &earlier = *chain[j];
            const TimePhase &o = earlier.phase;
            // The first chunk that differs ends the run and becomes the survivor of the next one.
            if (o.timeType != latest.timeType || o.loadUnits != latest.loadUnits || o.overtime != latest.overtime)
                break;
            duration += o.duration;
            load += o.load;
            // Overwritten at each step, so it ends as the predecessor of the run's earliest chunk.
            predecessor = o.previousId;
            // Unlink both sides first: deleting a row deletes every row that names it.
            updateTimePhaseValue(o, EColumn::Previous_ID, QVariant());
            // From the third chunk of a run on, the neighbour was deleted in the step before; only
            // the survivor still has a row to unlink.
            if (!chain[j - 1]->deleted)
                updateTimePhaseValue(chain[j - 1]->phase, EColumn::Previous_ID, QVariant());
            deleteTimePhase(o);
            earlier.deleted = true;
        }
        // A run of one chunk was never unlinked and needs no write.
        if (j > i + 1) {
            updateTimePhaseValue(latest, EColumn::Duration, qint64(duration.value()));
            updateTimePhaseValue(latest, EColumn::Load, loadValue(load));
            // Restores the link cleared above. The row named here is the latest chunk of the next
            // run, which survives its own merge, so the link stays valid.
            updateTimePhaseValue(latest, EColumn::Previous_ID, idOrNull(predecessor));
        }
        i = j;
    }
}
