// CTask: what the scheduling pass rebuilds after it has laid out a task, and the aligned-phases
// check.

#include "model/Task.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/TaskSegments.h"

#include <cstdint>
#include <utility>

namespace {

QList<AssignmentPhasesView> assignmentViews(const QList<IAssignment *> &assignments) {
    QList<AssignmentPhasesView> views;
    views.reserve(assignments.size());
    for (const IAssignment *assignment : assignments) {
        if (!assignment)
            continue;
        const IResource *resource = assignment->GetResource();
        const bool carriesWork = assignment->GetResourceID() != CTask::UnassignedResourceID &&
                                 (!resource || resource->GetType() != EResourceType::Material);
        views.append({assignment->GetCalendar(), taskPhaseViews(*assignment), assignment->GetUnits(), carriesWork});
    }
    return views;
}

// The chunks and work intervals of a task whose only phase (of one assignment, not a gap) lies
// in ascending working intervals that neither touch nor overlap: the builders would give the
// phase's own span as the one chunk and its intervals as the work intervals, and the compaction
// would let them share the phase's list. False for every other layout. Lists equal to the new
// ones are kept, so a task laid out as before allocates nothing.
bool taskSinglePhaseRanges(const QList<AssignmentPhasesView> &views, DateTimeRanges &chunks,
                           DateTimeRanges &workIntervals) {
    if (views.size() != 1 || views.first().phases.size() != 1)
        return false;
    const TaskPhaseView &phase = views.first().phases.first();
    const DateTimeRanges &intervals = phase.intervals;
    if (phase.type == ETimePhaseType::Gap || intervals.isEmpty())
        return false;
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (!(intervals.at(i).first <= intervals.at(i).second))
            return false;
        if (i > 0 && !(intervals.at(i - 1).second < intervals.at(i).first))
            return false;
    }
    if (!workIntervals.isSharedWith(intervals))
        workIntervals = intervals;
    const DateTimeRange span(phase.start, phase.finish);
    if (intervals.size() == 1 && intervals.first() == span)
        chunks = intervals;
    else if (!(chunks.size() == 1 && chunks.first() == span))
        chunks = DateTimeRanges{span};
    return true;
}

}  // namespace

void CTask::BuildChunks() { m_chunks = buildTaskChunks(assignmentViews(GetAssignments())); }

void CTask::BuildWorkIntervals() { m_workIntervals = buildTaskWorkIntervals(assignmentViews(GetAssignments())); }

void CTask::UpdateAfterScheduling() { UpdateAfterScheduling(assignmentViews(GetAssignments())); }

void CTask::UpdateAfterScheduling(const QList<AssignmentPhasesView> &views) {
    if (!taskSinglePhaseRanges(views, m_chunks, m_workIntervals)) {
        m_chunks = buildTaskChunks(views);
        m_workIntervals = buildTaskWorkIntervals(views);
        compactTaskRanges(m_chunks, m_workIntervals, views);
    }

    std::int64_t seconds = 0;
    // Read only: a non-const walk would copy a list the compaction let the task share.
    for (const DateTimeRange &interval : std::as_const(m_workIntervals))
        seconds += interval.first.secsTo(interval.second);
    m_duration = Duration(seconds);

    const TaskPhaseSums sums = sumTaskPhases(views);
    m_actualPhaseDuration = sums.actual;
    m_totalPhaseDuration = sums.total;
    m_totalLoad = sums.totalLoad;
    m_actualLoad = sums.actualLoad;
    if (sums.total != Duration(0))
        m_percentComplete = roundedPercent(double(sums.actual.value()), double(sums.total.value()));
    // From the 64-bit sums: a long task at low units can hold more load than an int.
    if (sums.totalLoad != 0)
        m_percentWorkComplete = roundedPercent(double(sums.actualLoad), double(sums.totalLoad));
    m_progressDate = sums.progress.isValid() ? sums.progress : m_start;

    // Shown as a milestone; the stored flag (which the milestone edit and its undo read) stays.
    m_zeroDurationMilestone = m_duration == Duration(0) && !m_stored.milestone && !IsSummary() &&
                              m_start.isValid() && m_finish.isValid() && GetID() != ProjectSummaryTaskID;
}

bool CTask::HasAlignedAssignments() {
    if (m_alignedAssignmentsComputed)
        return m_alignedAssignments;
    const QList<IAssignment *> &assignments = GetAssignments();
    m_alignedAssignments = true;
    if (assignments.size() > 1) {
        QList<QList<TaskPhaseView>> phases;
        for (const IAssignment *assignment : assignments)
            phases.append(assignment ? taskPhaseViews(*assignment) : QList<TaskPhaseView>());
        // Aligned to the first means aligned pairwise.
        for (qsizetype i = 1; i < phases.size() && m_alignedAssignments; ++i) {
            const QList<TaskPhaseView> &a = phases.first();
            const QList<TaskPhaseView> &b = phases.at(i);
            m_alignedAssignments = a.size() == b.size();
            for (qsizetype k = 0; k < a.size() && m_alignedAssignments; ++k)
                m_alignedAssignments = a.at(k).duration == b.at(k).duration && a.at(k).type == b.at(k).type;
        }
    }
    m_alignedAssignmentsComputed = true;
    return m_alignedAssignments;
}
