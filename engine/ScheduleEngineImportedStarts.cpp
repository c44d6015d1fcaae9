// Completing imported tasks (IBulkImport::startImportedTasks): the duration, constraint type and
// constraint date an importer gives each plain task read without assignments.

#include "engine/BulkUnloggedTables.h"
#include "engine/ChartEditSupport.h"
#include "engine/ElapsedTime.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhaseWriter.h"

#include "model/ICalendar.h"
#include "model/ITask.h"
#include "storage/SqlBatchInsert.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The first phases of imported tasks, many rows a statement: each phase is in its assignment at
// once and gets its ID when the rows are written (write), before anything reads them. The rows
// go out a few thousand at a time, in the order they came, so that the queue stays small.
class ImportedPhaseRows {
public:
    static constexpr std::size_t kRowsPerWrite = 64 * CSqlBatchInsert::kRowsPerStatement;

    explicit ImportedPhaseRows(ISqlStorage *storage)
        : m_rows(storage, QStringLiteral("Time_Phased"),
                 {QStringLiteral("Time_Type"), QStringLiteral("Duration"), QStringLiteral("Load"),
                  QStringLiteral("Load_Units"), QStringLiteral("Previous_ID"), QStringLiteral("Assignment_ID"),
                  QStringLiteral("Overtime_Flag")}) {}

    // As CTimePhaseWriter::insertTimePhase writes a phase without a previous or next one.
    void add(const std::shared_ptr<TimePhase> &phase) {
        m_rows.add({qint64(toStored(phase->timeType)), qint64(phase->duration.value()),
                    qint64(std::max<std::int64_t>(phase->load, 0)), qint64(CTimePhaseWriter::LoadUnitsWritten),
                    std::monostate(), qint64(phase->assignmentId.value()), m_false});
        m_phases.push_back(phase);
        if (m_phases.size() >= kRowsPerWrite)
            write();
    }
    void write() {
        const qint64 first = m_rows.flush();
        for (std::size_t i = 0; i < m_phases.size(); ++i)
            m_phases[i]->id = DBOID(int(first + qint64(i)));
        m_phases.clear();
    }

private:
    CSqlBatchInsert m_rows;
    std::vector<std::shared_ptr<TimePhase>> m_phases;  // the phases of the queued rows, in order
    const QString m_false = QStringLiteral("false");   // the overtime flag of every row
};

void CScheduleEngine::startImportedTasks(const std::vector<ImportedStart> &tasks) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::startImportedTasks() outside a bulk import");
    ImportedPhaseRows rows(m_storage);
    std::optional<BulkUnloggedTables> unlogged;
    for (const ImportedStart &entry : tasks) {
        ITask *task = getTask(entry.task);
        if (!task)
            throw std::logic_error("Invalid task ID!");
        if (entry.duration) {
            if (!unlogged)
                unlogged.emplace(m_storage, QStringList{QStringLiteral("Time_Phased")});
            if (!setImportedDuration(*task, *entry.duration, rows)) {
                // The usual edit reads the phases it writes back through the undo log.
                rows.write();
                unlogged->resume();
                unlogged.reset();
                task->SetDuration(*entry.duration, false);
            }
        }
        // A task scheduled as soon as possible starts no earlier than its start in the file; any
        // other constraint the file gives (as late as possible, a date it must keep) stays.
        const ETaskConstraintType type = task->GetConstraintType();
        if (type != ETaskConstraintType::AsSoonAsPossible && type != ETaskConstraintType::StartNoEarlierThan)
            continue;
        task->SetConstraintType(ETaskConstraintType::StartNoEarlierThan);
        task->SetConstraintDate(entry.start);
    }
    rows.write();
    if (unlogged)
        unlogged->resume();
}

void CScheduleEngine::setNewTaskDurations(const std::vector<std::pair<DBOID, Duration>> &durations,
                                          std::size_t &done) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::setNewTaskDurations() outside a bulk import");
    done = 0;
    ImportedPhaseRows rows(m_storage);
    for (const auto &[id, duration] : durations) {
        ITask *task = getTask(id);
        if (!task)
            throw std::logic_error("Invalid task ID!");
        // A new task's duration is 0, so the units the edit may adjust are never touched: the
        // direct way stands for either edit.
        if (!setImportedDuration(*task, duration, rows)) {
            // The usual edit may read the phases written so far.
            rows.write();
            task->SetDuration(duration, true);
        }
        ++done;
    }
    rows.write();
}

bool CScheduleEngine::setImportedDuration(ITask &task, const Duration &duration, ImportedPhaseRows &rows) {
    // What SetDuration(duration, false) does to a new plain task without work: no milestone flag
    // to change, a duration that grows from nothing, and one resize of its one assignment that adds
    // the first phase. Any other task takes the usual edit.
    if (task.IsSummary() || task.IsMilestone() || duration <= Duration(0) || task.GetDuration() != Duration(0))
        return false;
    // A task of elapsed duration runs around the clock on both calendars.
    const bool elapsed = hasElapsedDuration(task);
    const ICalendar *calendar = elapsed ? &elapsedTimeCalendar() : task.GetCalendar();
    const QList<IAssignment *> &assignments = task.GetAssignments();
    if (!calendar || assignments.size() != 1 || !assignments.front() || !assignments.front()->GetTimePhases().empty() ||
        !assignments.front()->GetCalendar())
        return false;
    IAssignment &assignment = *assignments.front();
    const ICalendar &assignmentCalendar = elapsed ? *calendar : *assignment.GetCalendar();
    // The task's finish moved on by the duration on the task's calendar, as the duration edit
    // resizes it; without working time in between (on either calendar) nothing changes.
    const QDateTime from = task.GetFinish();
    const QDateTime to = calendar->addWorkTimeSpan(from, duration, false);
    if (calendar->workTimeBetween(from, to) == Duration(0) || assignmentCalendar.workTimeBetween(from, to) == Duration(0))
        return true;
    const QDateTime first = assignmentCalendar.nearestFutureWorktime(from);
    const QDateTime last = assignmentCalendar.nearestPastWorktime(to);
    if (!(first < last))
        return true;
    const Duration work = assignmentCalendar.workTimeBetween(first, last);
    const std::int64_t load = chartedit::loadAt(assignment.GetUnits(), work.value());
    // The row as the model reads it back; its ID comes with the write.
    auto phase = std::make_shared<TimePhase>();
    phase->assignmentId = assignment.GetID();
    phase->timeType = ETimePhaseType::RemainingWork;
    phase->duration = work;
    phase->load = std::max<std::int64_t>(load, 0);
    phase->loadUnits = CTimePhaseWriter::LoadUnitsWritten;
    rows.add(phase);
    assignment.GetTimePhases().push_back(phase);
    // The start follows the new phase as the task's constraint lets it.
    switch (task.GetConstraintType()) {
    case ETaskConstraintType::StartNoEarlierThan:
    case ETaskConstraintType::StartNoLaterThan:
        task.SetStart(first);
        break;
    case ETaskConstraintType::AsSoonAsPossible:
        if (first != task.GetStart())
            task.SetStart(first);
        break;
    default:
        break;
    }
    return true;
}
