// CTask: what the scheduling pass rebuilds after it has laid out a task, and the aligned-phases
// check.

#include "model/Task.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/TaskSegments.h"

#include <cmath>
#include <cstdint>

namespace {

QList<AssignmentPhasesView> assignmentViews(const QList<IAssignment *> &assignments) {
    QList<AssignmentPhasesView> views;
    views.reserve(assignments.size());
    for (const IAssignment *assignment : assignments)
        if (assignment)
            views.append({assignment->GetCalendar(), taskPhaseViews(*assignment)});
    return views;
}

// Phase duration x 100 / units, truncated; 0 for zero units.
std::int64_t loadOf(const TaskPhaseView &phase, double units) {
    if (units == 0.0)
        return 0;
    return std::int64_t(double(phase.duration.value()) * 100.0 / units);
}

// The integer part of 100 x part / whole + 0.5.
int roundedPercent(double part, double whole) { return int(100.0 * part / whole + 0.5); }

}  // namespace

void CTask::BuildChunks() { m_chunks = buildTaskChunks(assignmentViews(GetAssignments())); }

void CTask::BuildWorkIntervals() { m_workIntervals = buildTaskWorkIntervals(assignmentViews(GetAssignments())); }

void CTask::UpdateAfterScheduling() {
    const QList<AssignmentPhasesView> views = assignmentViews(GetAssignments());
    m_chunks = buildTaskChunks(views);
    m_workIntervals = buildTaskWorkIntervals(views);

    std::int64_t seconds = 0;
    for (const DateTimeRange &interval : m_workIntervals)
        seconds += interval.first.secsTo(interval.second);
    m_duration = Duration(seconds);

    std::int64_t actualPhases = 0, totalPhases = 0, actualLoad = 0, totalLoad = 0;
    QDateTime progress;
    for (const IAssignment *assignment : GetAssignments()) {
        if (!assignment)
            continue;
        const IResource *resource = assignment->GetResource();
        const bool counted = assignment->GetResourceID() != UnassignedResourceID &&
                             (!resource || resource->GetType() != EResourceType::Material);
        const double units = assignment->GetUnits();
        for (const TaskPhaseView &phase : taskPhaseViews(*assignment)) {
            if (phase.type == ETimePhaseType::Gap)
                continue;
            const std::int64_t load = counted ? loadOf(phase, units) : 0;
            totalLoad += load;
            totalPhases += phase.duration.value();
            if (phase.type != ETimePhaseType::RemainingWork) {
                actualPhases += phase.duration.value();
                actualLoad += load;
                if (!progress.isValid() || phase.finish > progress)
                    progress = phase.finish;
            }
        }
    }
    m_actualPhaseDuration = Duration(actualPhases);
    m_totalPhaseDuration = Duration(totalPhases);
    m_totalLoad = int(totalLoad);
    m_actualLoad = int(actualLoad);
    if (totalPhases != 0)
        m_percentComplete = roundedPercent(double(actualPhases), double(totalPhases));
    if (m_totalLoad != 0)
        m_percentWorkComplete = roundedPercent(double(std::uint32_t(m_actualLoad)), double(std::uint32_t(m_totalLoad)));
    m_progressDate = progress.isValid() ? progress : m_start;

    if (m_duration == Duration(0) && !IsMilestone() && !IsSummary() && m_start.isValid() && m_finish.isValid() &&
        GetID() != ProjectSummaryTaskID)
        m_stored.milestone = true;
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
