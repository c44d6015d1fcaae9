// The one place that reads an assignment's time-phase records for the task builders.

#include "model/TaskSegments.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"

QList<TaskPhaseView> taskPhaseViews(const IAssignment &assignment) {
    const TimePhases &phases = assignment.GetTimePhases();
    QList<TaskPhaseView> views;
    views.reserve(qsizetype(phases.size()));
    for (const TimePhasePtr &phase : phases) {
        if (!phase)
            continue;
        DateTimeRanges intervals;
        intervals.reserve(phase->intervals.size());
        for (const auto &interval : phase->intervals)
            intervals.append(DateTimeRange(interval.first, interval.second));
        views.append({phase->timeType, phase->start, phase->finish, phase->duration, std::move(intervals)});
    }
    return views;
}
