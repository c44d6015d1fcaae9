/*
 * Presents a single assignment to Gantt code that expects a task-like unit. Dates, duration and
 * number come from the assignment's task, with fallbacks when there is none, while identity,
 * calendar, progress and work segments come from the assignment itself. Edits divide in a similar
 * way: splitting, resizing and progress go to the assignment, but start and finish are set on the
 * task. The segment list is built from the time phases once and then kept, and resizing a segment
 * relies on its indexes.
 */
#include "views/timephased/graph/TaskUsageFormAssignmentUnit.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/ITask.h"

namespace {
// Getters that return a reference need an object that outlives the call; this shared one is an
// invalid QDateTime.
const QDateTime &noDate() {
    static const QDateTime none;
    return none;
}
}  // namespace

// The assignment must be non-null and outlive the unit, which keeps only the pointer; the scene
// skips null entries before it makes a unit.
CTaskUsageFormAssignmentUnit::CTaskUsageFormAssignmentUnit(IAssignment *assignment) : m_assignment(assignment) {}

ITask *CTaskUsageFormAssignmentUnit::task() const { return m_assignment ? m_assignment->GetTask() : nullptr; }

const DBOID &CTaskUsageFormAssignmentUnit::GetID() const { return m_assignment->GetID(); }

const DBOID &CTaskUsageFormAssignmentUnit::GetParentID() const { return m_assignment->GetTaskID(); }

ICalendar *CTaskUsageFormAssignmentUnit::GetCalendar() const { return m_assignment->GetCalendar(); }

const QDateTime &CTaskUsageFormAssignmentUnit::GetStart() const { return task() ? task()->GetStart() : noDate(); }

const QDateTime &CTaskUsageFormAssignmentUnit::GetFinish() const { return task() ? task()->GetFinish() : noDate(); }

Duration CTaskUsageFormAssignmentUnit::GetDuration() const { return task() ? task()->GetDuration() : Duration(0); }

int CTaskUsageFormAssignmentUnit::GetNumber() const { return task() ? task()->GetNumber() : 0; }

const QString &CTaskUsageFormAssignmentUnit::GetName() const {
    static const QString none;
    const IResource *resource = m_assignment->GetResource();
    return resource ? resource->GetName() : none;
}

const DurationType &CTaskUsageFormAssignmentUnit::GetDurationFormat() const {
    static const DurationType none{};
    return task() ? task()->GetDurationFormat() : none;
}

const QList<ITask *> &CTaskUsageFormAssignmentUnit::GetChildren() const {
    static const QList<ITask *> none;
    return none;
}

bool CTaskUsageFormAssignmentUnit::HasAlignedAssignments() { return task() && task()->HasAlignedAssignments(); }

bool CTaskUsageFormAssignmentUnit::HasCommonCalendarWithResources() {
    return task() && task()->HasCommonCalendarWithResources();
}

const QList<TaskLink *> &CTaskUsageFormAssignmentUnit::GetPredecessors() const {
    static const QList<TaskLink *> none;
    return none;
}

bool CTaskUsageFormAssignmentUnit::SplitTask(const QDateTime &date, DurationType unit) {
    m_assignment->Split(date, unit);
    return true;
}

void CTaskUsageFormAssignmentUnit::SplitTaskRange(const DateTimeRange &range) {
    m_assignment->SplitAt(range.first, range.second);
}

void CTaskUsageFormAssignmentUnit::ResizeTaskProgress(const QDateTime &progressDate) {
    m_assignment->SetProgress(progressDate);
}

void CTaskUsageFormAssignmentUnit::SetStart(const QDateTime &start) {
    if (ITask *owner = task())
        owner->SetStart(start);
}

bool CTaskUsageFormAssignmentUnit::SetFinish(const QDateTime &finish) {
    ITask *owner = task();
    return owner && owner->SetFinish(finish);
}

int CTaskUsageFormAssignmentUnit::percentComplete() const {
    const qint64 total = m_assignment->GetTotalDuration().value();
    if (total <= 0)
        return 0;
    // Multiplying before the integer division keeps the percentage: 1 of 3 gives 100 / 3 = 33,
    // where 1 / 3 would give 0. The result is cut, not rounded, so 199 of 200 gives 99.
    return int(100 * m_assignment->GetActualDuration().value() / total);
}

const DateTimeRanges &CTaskUsageFormAssignmentUnit::chunks() const {
    // A flag rather than a test for emptiness marks the cache as built, so an assignment without
    // work phases is not scanned again.
    if (!m_chunksBuilt) {
        m_chunksBuilt = true;
        for (const TimePhasePtr &phase : m_assignment->GetTimePhases())
            if (phase && !phase->isOfType(ETimePhaseType::Gap))
                m_chunks.append(DateTimeRange(phase->start, phase->finish));
    }
    return m_chunks;
}

// Worked out again on every call: each actual-work phase overwrites the value, so the last one in
// list order wins. The reference returned is to a member that the next call rewrites.
const QDateTime &CTaskUsageFormAssignmentUnit::progressDate() const {
    m_progressDate = GetStart();
    for (const TimePhasePtr &phase : m_assignment->GetTimePhases())
        if (phase && phase->isOfType(ETimePhaseType::ActualWork))
            m_progressDate = phase->finish;
    return m_progressDate;
}

// The index counts work segments, not time phases: with the phases work, gap, work, index 1 is the
// second work phase. An index out of range or an invalid date changes nothing.
void CTaskUsageFormAssignmentUnit::resizeChunk(int chunkIndex, const QDateTime &newEnd) {
    const DateTimeRanges &segments = chunks();
    if (chunkIndex < 0 || chunkIndex >= segments.size() || !newEnd.isValid())
        return;
    const DateTimeRange &segment = segments.at(chunkIndex);
    // The last segment has no successor, so its limit is an invalid date.
    const QDateTime limit = chunkIndex + 1 < segments.size() ? segments.at(chunkIndex + 1).first : QDateTime();
    QDateTime from = segment.first;
    // An end before the segment's start is held at the start, which turns the whole segment into a
    // gap. Any other end goes through the calendar's nearest future working time, if there is a
    // calendar.
    if (!(newEnd < segment.first)) {
        const ICalendar *calendar = m_assignment->GetCalendar();
        from = calendar ? calendar->nearestFutureWorktime(newEnd) : newEnd;
    }
    // For a segment from 8:00 to 16:00 and ends within working time, 12:00 turns 12:00 to 16:00
    // into a gap, and 18:00 adds remaining work from 16:00 to 18:00.
    if (newEnd < segment.second)
        m_assignment->Resize(from, segment.second, limit, ETimePhaseType::Gap);  // work removed
    else
        m_assignment->Resize(segment.second, from, limit, ETimePhaseType::RemainingWork);  // work added
}

// The format argument is ignored. Dates are given without their time, an invalid date as empty
// text, and an unlisted field gives an empty string.
QString CTaskUsageFormAssignmentUnit::getFieldText(int fieldId, const QVariant &) {
    switch (fieldId) {
    case 22:
        return GetStart().date().toString(Qt::TextDate);
    case 23:
        return GetFinish().date().toString(Qt::TextDate);
    case 0x1015:
        return QStringLiteral("%1 %").arg(percentComplete());
    case 0x1027:
        return QStringLiteral("n/a");
    case 0x102A:
        return GetName();
    default:
        return QString();
    }
}
