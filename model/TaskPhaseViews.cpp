// The one place that reads an assignment's time-phase records for the task builders.

#include "model/TaskSegments.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"

#include <type_traits>

static_assert(std::is_same_v<decltype(TimePhase::intervals), DateTimeRanges>);

QList<TaskPhaseView> taskPhaseViews(const IAssignment &assignment) {
    QList<TaskPhaseView> views;
    readTaskPhaseViews(assignment, views);
    return views;
}

void readTaskPhaseViews(const IAssignment &assignment, QList<TaskPhaseView> &views) {
    const TimePhases &phases = assignment.GetTimePhases();
    views.clear();
    views.reserve(qsizetype(phases.size()));
    for (const TimePhasePtr &phase : phases) {
        if (!phase)
            continue;
        // The same list type: the view shares the phase's intervals.
        views.append({phase->timeType, phase->start, phase->finish, phase->duration, phase->intervals});
    }
}
