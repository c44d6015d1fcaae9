// The engine's chart edits on an assignment's chain of time phases: splitting a task or one
// assignment (by a unit period or over a range), moving one chunk of a split task, and recording
// progress of an assignment or a task. Each runs as one named storage transaction whose commit is
// one undo step; the storage's change signal brings the model in step afterwards.

#include "engine/ScheduleEngine.h"
#include "storage/MessageError.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/ChartEditSupport.h"
#include "engine/ProgressActualDates.h"
#include "engine/RecordedProgress.h"
#include "engine/TimePhaseWriter.h"
#include "model/Project.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "storage/SqlStorageTransaction.h"

#include <QDebug>

#include <stdexcept>

using namespace chartedit;

namespace {

// Where a gap of `gap` seconds goes into the chain for a split at `date`: the index of the row
// that starts at or after the date (the gap goes before it) or of the row that contains the date
// (it is cut there). Nothing when the chain is empty, starts at or after the date, or ends at or
// before it.
struct SplitPlace {
    std::size_t index = 0;
    bool cut = false;
};

std::optional<SplitPlace> findSplitPlace(const TimePhases &phases, const QDateTime &date) {
    if (phases.empty() || !(phases.front()->start < date))
        return std::nullopt;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const TimePhase &p = *phases[i];
        if (!(p.start < date))
            return SplitPlace{i, false};
        if (date < p.finish)
            return SplitPlace{i, true};
    }
    return std::nullopt;
}

// Writes the split found by findSplitPlace.
void writeSplit(CTimePhaseWriter &writer, const ICalendar &calendar, const TimePhases &phases,
                const SplitPlace &place, const QDateTime &date, const Duration &gap) {
    const TimePhase &row = *phases[place.index];
    if (place.cut) {
        const DBOID second = writer.splitTimePhase(calendar, phases, place.index, date, row.timeType, row.timeType,
                                                   idAt(phases, place.index + 1));
        writer.insertTimePhase(row.assignmentId, row.id, ETimePhaseType::Gap, gap, gap.value(), second);
    } else {
        writer.insertTimePhase(row.assignmentId, idAt(phases, place.index - 1), ETimePhaseType::Gap, gap,
                               gap.value(), row.id);
    }
}

}  // namespace

// --- splits ----------------------------------------------------------------------------------------

void CScheduleEngine::splitAssignment(const DBOID &assignment, const QDateTime &date, DurationType unit) {
    IAssignment *a = m_project->GetAssignment(assignment);
    const ICalendar &calendar = calendarOf(*a);
    const QDateTime start = calendar.nearestFutureWorktime(date);
    const auto period = unitPeriod(start, unit, m_project->GetFirstDayOfWeek());
    if (!period)
        throw std::invalid_argument(tr("Unknown unit for splitting an assignment.").toStdString());
    const Duration gap = calendar.workTimeBetween(period->first, period->second);
    const TimePhases &phases = a->GetTimePhases();
    // Decided before the transaction opens: a split that writes nothing must not mark an
    // enclosing task split as failed.
    const auto place = findSplitPlace(phases, date);
    if (!place)
        return;
    CSqlStorageTransaction transaction(m_storage, tr("Split Assignment"));
    CTimePhaseWriter writer(m_storage);
    writeSplit(writer, calendar, phases, *place, date, gap);
    transaction.commit(true);
}

void CScheduleEngine::splitAssignmentAt(const DBOID &assignment, const QDateTime &from, const QDateTime &to) {
    IAssignment *a = m_project->GetAssignment(assignment);
    const ICalendar &calendar = calendarOf(*a);
    const Duration gap = calendar.workTimeBetween(from, to);
    const TimePhases &phases = a->GetTimePhases();
    const auto place = findSplitPlace(phases, from);
    if (!place)
        return;
    CSqlStorageTransaction transaction(m_storage, tr("Split Assignment"));
    CTimePhaseWriter writer(m_storage);
    writeSplit(writer, calendar, phases, *place, from, gap);
    transaction.commit(true);
}

namespace {

// True when at least one assignment of the task has a row to split at the date.
bool anySplitPlace(ITask *task, const QDateTime &date) {
    for (IAssignment *a : task->GetAssignments())
        if (a && findSplitPlace(a->GetTimePhases(), date))
            return true;
    return false;
}

}  // namespace

bool CScheduleEngine::splitTask(const DBOID &task, const QDateTime &date, DurationType unit) {
    ITask *t = m_project->GetTask(task);
    if (!t->HasCommonCalendarWithResources())
        throw CMessageError(tr("KVT can't split task with different calendars"));
    if (!(t->GetStart() < date))
        throw std::logic_error("You can't split task at the beginning.\nYou may change task start date if you need it.");
    if (!unitPeriod(date, unit, 1))
        throw std::invalid_argument(tr("Unknown unit for splitting an assignment.").toStdString());
    if (!anySplitPlace(t, date))
        return false;
    CSqlStorageTransaction transaction(m_storage, tr("Split Task"));
    const QList<IAssignment *> assignments = t->GetAssignments();
    for (IAssignment *a : assignments)
        if (a)
            splitAssignment(a->GetID(), date, unit);
    transaction.commit(true);
    return true;
}

void CScheduleEngine::splitTaskAssignments(const DBOID &task, const QDateTime &from, const QDateTime &to) {
    ITask *t = m_project->GetTask(task);
    if (!t->HasCommonCalendarWithResources())
        throw CMessageError(tr("KVT can't split task with different calendars"));
    if (!anySplitPlace(t, from))
        return;
    CSqlStorageTransaction transaction(m_storage, tr("Split Task"));
    const QList<IAssignment *> assignments = t->GetAssignments();
    for (IAssignment *a : assignments)
        if (a)
            splitAssignmentAt(a->GetID(), from, to);
    transaction.commit(true);
}

// --- moving one chunk ------------------------------------------------------------------------------

namespace {

// The first row of the moved chunk: not a gap, starting at or after `from` and before `until`.
std::optional<std::size_t> chunkFirstRow(const TimePhases &phases, const QDateTime &from, const QDateTime &until) {
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const TimePhase &p = *phases[i];
        if (!isGap(p) && !(p.start < from) && p.start < until)
            return i;
    }
    return std::nullopt;
}

// The first gap that finishes at or after the moment: the gap after the moved chunk.
std::optional<std::size_t> gapAfter(const TimePhases &phases, const QDateTime &moment) {
    for (std::size_t i = 0; i < phases.size(); ++i)
        if (isGap(*phases[i]) && !(phases[i]->finish < moment))
            return i;
    return std::nullopt;
}

void setDuration(CTimePhaseWriter &writer, const TimePhase &phase, std::int64_t seconds) {
    writer.updateTimePhaseValue(phase, CTimePhaseWriter::EColumn::Duration, qint64(seconds));
}

void setPrevious(CTimePhaseWriter &writer, const TimePhase &phase, const DBOID &previous) {
    writer.updateTimePhaseValue(phase, CTimePhaseWriter::EColumn::Previous_ID,
                                isValid(previous) ? QVariant(previous.value()) : QVariant());
}

}  // namespace

void CScheduleEngine::shiftTaskWorkTimePhase(const DBOID &task, const QDateTime &oldStart, const QDateTime &oldFinish,
                                             const QDateTime &newStart, const QDateTime &newFinish) {
    ITask *t = m_project->GetTask(task);
    const ICalendar *taskCalendar = t->GetCalendar();
    if (!taskCalendar)
        throw std::logic_error("The task has no calendar.");
    const QDateTime s0 = taskCalendar->nearestFutureWorktime(oldStart);
    const QDateTime f0 = taskCalendar->nearestPastWorktime(oldFinish);
    const bool earlier = newStart < oldStart;
    const QList<IAssignment *> assignments = t->GetAssignments();

    // The first chunk has nothing before it to give or take time: moving it is the start date's
    // business. Refused before anything is written.
    for (const IAssignment *a : assignments) {
        if (!a)
            continue;
        const auto q = chunkFirstRow(a->GetTimePhases(), earlier ? s0 : oldStart, f0);
        if (q && *q == 0)
            throw std::logic_error(
                tr("You can't move the first part of a task.\nYou may change task start date if you need it.")
                    .toStdString());
    }

    CUndoStackMacroGuard macro(m_undoStack, tr("Shift Task Chunk"));
    CSqlStorageTransaction transaction(m_storage, QStringLiteral("shiftTaskWorkTimePhase"));
    CTimePhaseWriter writer(m_storage);
    for (const IAssignment *a : assignments) {
        if (!a)
            continue;
        const ICalendar &calendar = calendarOf(*a);
        const TimePhases &phases = a->GetTimePhases();
        if (earlier) {
            const std::int64_t shift = calendar.workTimeBetween(calendar.nearestFutureWorktime(newStart), s0).value();
            if (const auto after = gapAfter(phases, f0))
                setDuration(writer, *phases[*after], phases[*after]->duration.value() + shift);
            const auto q = chunkFirstRow(phases, s0, f0);
            if (!q)
                continue;
            std::int64_t remaining = shift;
            for (std::size_t r = *q; remaining > 0 && r-- > 0;) {
                const TimePhase &before = *phases[r];
                if (!isGap(before))
                    break;
                if (remaining < before.duration.value()) {
                    setDuration(writer, before, before.duration.value() - remaining);
                    break;
                }
                setPrevious(writer, *phases[*q], before.previousId);
                writer.deleteTimePhase(before);
                remaining -= before.duration.value();
            }
        } else {
            const std::int64_t shift = calendar.workTimeBetween(f0, calendar.nearestPastWorktime(newFinish)).value();
            if (const auto p0 = gapAfter(phases, f0)) {
                const DBOID before = idAt(phases, *p0 - 1);
                std::int64_t remaining = shift;
                for (std::size_t p = *p0; remaining > 0 && p < phases.size(); ++p) {
                    const TimePhase &gap = *phases[p];
                    if (!isGap(gap))
                        break;
                    if (remaining < gap.duration.value()) {
                        setDuration(writer, gap, gap.duration.value() - remaining);
                        break;
                    }
                    if (p + 1 < phases.size())
                        setPrevious(writer, *phases[p + 1], before);
                    writer.deleteTimePhase(gap);
                    remaining -= gap.duration.value();
                }
            }
            const auto q = chunkFirstRow(phases, oldStart, f0);
            if (q && *q > 0 && isGap(*phases[*q - 1]))
                setDuration(writer, *phases[*q - 1], phases[*q - 1]->duration.value() + shift);
        }
    }
    transaction.commit(true);
}

// --- progress --------------------------------------------------------------------------------------

void CScheduleEngine::editAssignmentProgress(const DBOID &assignment, const QDateTime &progressDate) {
    IAssignment *a = m_project->GetAssignment(assignment);
    ITask *task = a ? a->GetTask() : nullptr;
    if (!task) {
        writeAssignmentProgress(assignment, progressDate);
        return;
    }
    const CProgressActualDates dates(*task, {a}, progressDate);
    // One undo step: the task edits that write the actual dates are commands of their own.
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Assignment Progress"));
    CSqlStorageTransaction transaction(m_storage, tr("Edit Assignment Progress"));
    writeAssignmentProgress(assignment, progressDate);
    dates.record(*this);
    transaction.commit(true);
}

void CScheduleEngine::writeAssignmentProgress(const DBOID &assignment, const QDateTime &progressDate) {
    CSqlStorageTransaction transaction(m_storage, tr("Edit Assignment Progress"));
    IAssignment *a = m_project->GetAssignment(assignment);
    const ICalendar &calendar = calendarOf(*a);
    const TimePhases &phases = a->GetTimePhases();
    CTimePhaseWriter writer(m_storage);
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const TimePhase &p = *phases[i];
        if (isGap(p))
            continue;
        if (!(progressDate < p.finish)) {
            if (p.timeType == ETimePhaseType::RemainingWork)
                writer.updateTimePhaseValue(p, CTimePhaseWriter::EColumn::Time_Type,
                                            toStored(ETimePhaseType::ActualWork));
        } else if (p.start < progressDate) {
            writer.splitTimePhase(calendar, phases, i, progressDate, ETimePhaseType::ActualWork,
                                  ETimePhaseType::RemainingWork, idAt(phases, i + 1));
        } else if (p.timeType == ETimePhaseType::ActualWork) {
            writer.updateTimePhaseValue(p, CTimePhaseWriter::EColumn::Time_Type,
                                        toStored(ETimePhaseType::RemainingWork));
        }
    }
    writer.DefragmentTimePhases(assignment);
    // What was written down of the work done moves with it.
    if (const ITask *task = a->GetTask())
        moveRecordedStop(*this, *task, progressDate);
    transaction.commit(true);
}

void CScheduleEngine::resizeTaskProgress(const DBOID &task, const QDateTime &progressDate) {
    ITask *t = m_project->GetTask(task);
    if (t->IsSummary())
        return;
    if (t->GetStart() == progressDate && t->GetPercentComplete() == 0)
        return;
    const ICalendar *calendar = t->GetCalendar();
    if (!calendar)
        throw std::logic_error("The task has no calendar.");
    const QDateTime d = calendar->nearestFutureWorktime(progressDate);
    const QDateTime before = t->GetProgressDate();
    const QList<IAssignment *> assignments = t->GetAssignments();
    const CProgressActualDates dates(*t, assignments, d);
    // One undo step: the task edits that write the actual dates are commands of their own.
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Progress"));
    CSqlStorageTransaction transaction(m_storage, tr("Edit Task Progress"));
    try {
        for (IAssignment *a : assignments)
            if (a)
                writeAssignmentProgress(a->GetID(), d);
        const ETaskConstraintType constraint = t->GetConstraintType();
        if (before < d && (constraint == ETaskConstraintType::StartNoEarlierThan ||
                           constraint == ETaskConstraintType::AsSoonAsPossible))
            t->SetStart(t->GetStart());
        // The work done keeps the dates it was recorded at (and progress taken back takes them back).
        dates.record(*this);
    } catch (...) {
        qDebug() << "ScheduleEngine::resizeTaskProgress faild";
        transaction.rollback();
        // The inner failure's own message is kept for the caller to report.
        throw;
    }
    transaction.commit(true);
}
