// Resizing one assignment's chain of time phases: a range of time becomes work (mode remaining
// work) or a gap (mode gap), at the start, inside, or at the end of the chain; and the task-level
// resizes built on it (a task's whole range, the end of one chunk).

#include "engine/ScheduleEngine.h"

#include "engine/ChartEditSupport.h"
#include "engine/RecordedProgress.h"
#include "engine/TimePhaseWriter.h"
#include "model/Project.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/SqlStorageTransaction.h"

#include <algorithm>

using namespace chartedit;

namespace {

using Dates = std::pair<QDateTime, QDateTime>;

// Deletes phases[first..] from the last one back, so that no row is removed by the cascade of
// the row before it while it is still wanted.
void deleteFrom(CTimePhaseWriter &writer, const TimePhases &phases, std::size_t first) {
    for (std::size_t i = phases.size(); i-- > first;)
        writer.deleteTimePhase(*phases[i]);
}

// A TimePhase with just its ID is enough to address the row for a single-column update. An invalid
// previous is written as null, which makes the row the head of the chain.
void setPrevious(CTimePhaseWriter &writer, const DBOID &row, const DBOID &previous) {
    TimePhase phase;
    phase.id = row;
    writer.updateTimePhaseValue(phase, CTimePhaseWriter::EColumn::Previous_ID,
                                isValid(previous) ? QVariant(previous.value()) : QVariant());
}

// A copy of the row with another load, for cutting a row whose load is taken as something else.
TimePhases withLoad(const TimePhase &row, std::int64_t load) {
    auto copy = std::make_shared<TimePhase>(row);
    copy->load = load;
    return {copy};
}

}  // namespace

void CScheduleEngine::resizeAssignment(const DBOID &assignment, const QDateTime &from, const QDateTime &to,
                                       const QDateTime &limit, ETimePhaseType mode) {
    resizeAssignmentDates(assignment, from, to, limit, mode);
}

// Picks one of five cases by where the range lies against the chain. The order of the tests
// matters: the last three rely on the first two having ruled out a range that begins before or at
// the chain's start. The result holds the new start and the new finish, each left invalid where
// the edit yields no such date.
std::pair<QDateTime, QDateTime> CScheduleEngine::resizeAssignmentDates(const DBOID &assignment, const QDateTime &from,
                                                                       const QDateTime &to, const QDateTime &limit,
                                                                       ETimePhaseType mode) {
    IAssignment *a = m_project->GetAssignment(assignment);
    const ICalendar &cal = calendarOf(*a);
    if (mode == ETimePhaseType::RemainingWork && cal.workTimeBetween(from, to) == Duration(0))
        return {};
    // Pull both ends inward to working time: on a Monday to Friday calendar, Saturday to Monday
    // noon becomes Monday's opening to noon. If nothing is left, no transaction is opened.
    const QDateTime f = cal.nearestFutureWorktime(from);
    QDateTime t = cal.nearestPastWorktime(to);
    if (!(f < t))
        return {};

    CSqlStorageTransaction transaction(m_storage, tr("Resize Assignment"));
    CTimePhaseWriter writer(m_storage);
    const TimePhases &phases = a->GetTimePhases();
    const double units = a->GetUnits();
    // A gap past the last phase would have nothing after it, so its end is pulled back to the
    // chain's finish. A range that begins after the chain's start then counts as removing the end,
    // not as adding to it.
    if (mode == ETimePhaseType::Gap && !phases.empty() && phases.back()->finish < t)
        t = phases.back()->finish;
    const QDateTime progress = progressPoint(phases);
    Dates result;
    // A resize that reaches into the work done moves where it ends.
    if (const ITask *task = a->GetTask(); task && progress.isValid() && f < progress)
        forgetRecordedStop(*this, *task);

    if (phases.empty() || f < phases.front()->start) {
        // Adding at the start.
        const ETimePhaseType type = progress.isValid() ? ETimePhaseType::ActualWork : mode;
        const std::int64_t d = cal.workTimeBetween(f, t).value();
        const DBOID added =
            writer.insertTimePhase(assignment, INVALID_DBOID, type, Duration(d), loadAt(units, d), INVALID_DBOID);
        result.first = f;
        if (!phases.empty()) {
            // The chain has no holes: idle working time between the new row and the old head
            // becomes a gap row, whose load equals its duration. When the two adjoin, the old head
            // is simply linked behind the new row.
            const std::int64_t g = cal.workTimeBetween(t, phases.front()->start).value();
            if (g > 0)
                writer.insertTimePhase(assignment, added, ETimePhaseType::Gap, Duration(g), g, phases.front()->id);
            else
                setPrevious(writer, phases.front()->id, added);
        }
    } else if (f == phases.front()->start) {
        // Removing from the start.
        if (!limit.isValid()) {
            // No limit means nothing later is to be kept, so the whole chain goes. A task with no
            // other assignment becomes a milestone.
            ITask *task = a->GetTask();
            if (task && task->GetAssignments().size() == 1)
                task->SetMilestone(true);
            deleteFrom(writer, phases, 0);
        } else {
            std::size_t k = 0;
            while (k < phases.size() && !(limit < phases[k]->finish))
                ++k;
            if (k == phases.size()) {
                deleteFrom(writer, phases, 0);
            } else {
                DBOID head = phases[k]->id;
                std::size_t firstDeleted = k;  // rows before it are deleted: 0 .. firstDeleted-1
                if (phases[k]->start < limit) {
                    // The limit falls inside this phase. The split returns the ID of the second
                    // part, which becomes the head; the first part keeps the old row and is
                    // deleted with the others, hence k + 1.
                    head = writer.splitTimePhase(cal, phases, k, limit, phases[k]->timeType, phases[k]->timeType,
                                                 idAt(phases, k + 1));
                    firstDeleted = k + 1;
                }
                // Detach the new head before deleting: still linked, it would go with its
                // predecessor by cascade.
                setPrevious(writer, head, INVALID_DBOID);
                for (std::size_t i = firstDeleted; i-- > 0;)
                    writer.deleteTimePhase(*phases[i]);
            }
            result.first = limit;
        }
    } else if (t < phases.back()->finish) {
        // A range inside the chain.
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const TimePhase &r = *phases[i];
            const QDateTime s = std::max(f, r.start);
            const QDateTime e = std::min(t, r.finish);
            // A piece that becomes work counts as actual work if it starts before the progress
            // point; a gap stays a gap.
            ETimePhaseType type = mode;
            if (mode != ETimePhaseType::Gap && progress.isValid() && s < progress)
                type = ETimePhaseType::ActualWork;
            // A gap that becomes work carries the work of the assignment's units.
            const std::int64_t load = isGap(r) ? loadAt(units, r.duration.value()) : r.load;
            if (!(s < e))
                continue;
            const std::int64_t w = cal.workTimeBetween(s, e).value();
            const std::int64_t whole = r.duration.value();
            if (s == r.start && e == r.finish) {
                writer.updateTimePhase(r, type, r.duration, isGap(r) ? loadAt(units, w) : r.load);
            } else if (s == r.start) {
                writer.splitTimePhase(cal, withLoad(r, load), 0, e, type, r.timeType, idAt(phases, i + 1));
            } else if (e == r.finish) {
                writer.splitTimePhase(cal, withLoad(r, load), 0, s, r.timeType, type, idAt(phases, i + 1));
            } else {
                // The range lies strictly inside the phase, which becomes three rows. For an 8
                // hour phase and a range over its fourth and fifth hours, w1 is 3 hours, w is 2
                // and w3 is 3, and the load is divided in proportion.
                const std::int64_t w1 = cal.workTimeBetween(r.start, s).value();
                const std::int64_t w3 = cal.workTimeBetween(e, r.finish).value();
                writer.updateTimePhase(r, r.timeType, Duration(w1), proportionalLoad(load, w1, whole));
                const DBOID middle = writer.insertTimePhase(assignment, r.id, type, Duration(w),
                                                            proportionalLoad(load, w, whole), INVALID_DBOID);
                writer.insertTimePhase(assignment, middle, r.timeType, Duration(w3), proportionalLoad(load, w3, whole),
                                       idAt(phases, i + 1), r.overtime);
            }
        }
    } else if (t == phases.back()->finish) {
        // Removing the end.
        std::size_t k = 0;
        // Finds the first phase that ends after f. There is none if f is at or past the chain's
        // end, as can happen once a gap's end was pulled back; then nothing is removed.
        while (k < phases.size() && !(f < phases[k]->finish))
            ++k;
        if (k < phases.size()) {
            const TimePhase &r = *phases[k];
            if (!isGap(r) && r.start < f) {
                const DBOID second = writer.splitTimePhase(cal, phases, k, f, r.timeType, r.timeType, idAt(phases, k + 1));
                deleteFrom(writer, phases, k + 1);
                TimePhase cut;
                cut.id = second;
                writer.deleteTimePhase(cut);
                result.second = f;
            } else {
                // The cut falls at a phase's start or within a gap, so that phase goes whole, and
                // so do the gaps before it, which would otherwise end the chain. With work, gap,
                // work and f at the start of the second work, first moves from 2 to 1 and the
                // first work alone remains.
                std::size_t first = k;
                while (first > 0 && isGap(*phases[first - 1]))
                    --first;
                const QDateTime cutAt = phases[first]->start;
                deleteFrom(writer, phases, first);
                result.second = cal.nearestPastWorktime(cutAt);
            }
        }
    } else {
        // Adding at the end.
        const TimePhase &last = *phases.back();
        // Working time between the chain's end and f. Zero or less means the range adjoins or
        // overlaps the last phase; otherwise a gap row of that length has to come first to keep
        // the chain unbroken.
        const std::int64_t r = cal.workTimeBetween(last.finish, f).value();
        if (r <= 0) {
            if (last.timeType == mode) {
                const std::int64_t d = cal.workTimeBetween(last.start, t).value();
                writer.updateTimePhase(last, mode, Duration(d), loadAt(units, d));
            } else {
                const std::int64_t d = cal.workTimeBetween(std::max(f, last.finish), t).value();
                writer.insertTimePhase(assignment, last.id, mode, Duration(d), loadAt(units, d), INVALID_DBOID);
            }
        } else {
            const DBOID gap = writer.insertTimePhase(assignment, last.id, ETimePhaseType::Gap, Duration(r), r,
                                                     INVALID_DBOID);
            const std::int64_t d = cal.workTimeBetween(f, t).value();
            writer.insertTimePhase(assignment, gap, mode, Duration(d), loadAt(units, d), INVALID_DBOID);
        }
        result.second = t;
    }

    writer.DefragmentTimePhases(assignment);
    transaction.commit(true);
    return result;
}

void CScheduleEngine::resizeTask(const DBOID &task, const QDateTime &from, const QDateTime &to, const QDateTime &limit,
                                 ETimePhaseType mode) {
    ITask *t = m_project->GetTask(task);
    const ICalendar *calendar = t->GetCalendar();
    if (mode == ETimePhaseType::RemainingWork && calendar && calendar->workTimeBetween(from, to) == Duration(0))
        return;
    CSqlStorageTransaction transaction(m_storage, tr("Resize Task"));
    QDateTime earliestStart;
    QDateTime latestFinish;
    const QList<IAssignment *> assignments = t->GetAssignments();
    for (IAssignment *a : assignments) {
        if (!a)
            continue;
        const auto [start, finish] = resizeAssignmentDates(a->GetID(), from, to, limit, mode);
        if (start.isValid() && (!earliestStart.isValid() || start < earliestStart))
            earliestStart = start;
        if (finish.isValid() && (!latestFinish.isValid() || latestFinish < finish))
            latestFinish = finish;
    }
    // The constraint decides which date follows the resize: the start for start constraints and as
    // soon as possible, the finish for finish constraints. Under other constraints neither is set
    // here. Invalid dates from the assignments were left out above, so a date may be missing.
    switch (t->GetConstraintType()) {
    case ETaskConstraintType::StartNoEarlierThan:
    case ETaskConstraintType::StartNoLaterThan:
        if (earliestStart.isValid())
            t->SetStart(earliestStart);
        break;
    case ETaskConstraintType::AsSoonAsPossible:
        if (earliestStart.isValid() && earliestStart != t->GetStart())
            t->SetStart(earliestStart);
        break;
    case ETaskConstraintType::FinishNoEarlierThan:
    case ETaskConstraintType::FinishNoLaterThan:
        if (latestFinish.isValid())
            t->SetFinish(latestFinish);
        break;
    default:
        break;
    }
    transaction.commit(true);
}

void CScheduleEngine::resizeTaskChunk(const DBOID &task, int chunkIndex, const QDateTime &newFinish) {
    ITask *t = m_project->GetTask(task);
    const Duration oldWork = t->GetWork();
    const DateTimeRanges &chunks = t->GetChunks();
    if (chunkIndex < 0 || chunkIndex >= chunks.size())
        throw std::invalid_argument(tr("The task has no such part.").toStdString());
    const DateTimeRange chunk = chunks.at(chunkIndex);
    // Start of the next chunk, where a removal that begins at the chain's start must stop. The
    // last chunk has none, and the invalid date then lets the whole chain go.
    const QDateTime limit = chunkIndex + 1 < chunks.size() ? chunks.at(chunkIndex + 1).first : QDateTime();
    const ICalendar *calendar = t->GetCalendar();
    if (!calendar)
        throw std::logic_error("The task has no calendar.");
    // A finish before the chunk's start is held at that start, so the removal cannot reach into an
    // earlier chunk.
    const QDateTime to = newFinish < chunk.first ? chunk.first : calendar->nearestFutureWorktime(newFinish);
    if (newFinish < chunk.second)
        resizeTask(task, to, chunk.second, limit, ETimePhaseType::Gap);
    else
        resizeTask(task, chunk.second, to, limit, ETimePhaseType::RemainingWork);

    // Fixed work has to survive the new length, so the units are scaled by old over new work: 40
    // hours shortened to 20 give a ratio of 2, and 100 % becomes 200 %. The recalculation must
    // come first for GetWork to report the new amount.
    if (oldWork.value() > 0 && t->GetTaskType() == ETaskType::FixedWork) {
        recalculateFresh();
        const Duration newWork = t->GetWork();
        if (newWork.value() > 0) {
            const double ratio = double(oldWork.value()) / double(newWork.value());
            const QList<IAssignment *> assignments = t->GetAssignments();
            for (IAssignment *a : assignments) {
                if (!a || !a->GetResource() || a->GetResource()->GetType() == EResourceType::Material)
                    continue;
                // The ratio was taken before the loop, so the recalculation after each assignment
                // does not alter it for the next. editAssignmentUnits would not do here: on an
                // effort-driven task it also sets the duration.
                editAssignmentUnitsOnly(a->GetID(), a->GetUnits() * ratio);
                recalculateFresh();
            }
        }
    }
}
