/*
 * Turns each working span of a resource's assignments into two signed steps, then sorts the steps
 * by time and keeps a running total whose highest value is the peak.
 */
#include "engine/PeakUnits.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <algorithm>

void CUnitsProfile::add(const QDateTime &start, const QDateTime &finish, double units) {
    if (!start.isValid() || !finish.isValid())
        return;
    const qint64 from = start.toMSecsSinceEpoch(), to = finish.toMSecsSinceEpoch();
    // A reversed span would put its minus step first and lower the total in between, hiding real
    // load.
    if (from >= to)
        return;
    m_steps.push_back({from, units});
    m_steps.push_back({to, -units});
}

double CUnitsProfile::peak() {
    // At one moment the spans that end there leave before the spans that begin there join.
    std::sort(m_steps.begin(), m_steps.end(), [](const Step &a, const Step &b) {
        // With 100 units from 9 to 12 and 50 from 12 to 15, the -100 sorts before the +50, so the
        // peak is 100, not 150.
        return a.at < b.at || (a.at == b.at && a.change < b.change);
    });
    double level = 0.0, peak = 0.0;
    for (const Step &step : m_steps) {
        level += step.change;
        peak = std::max(peak, level);
    }
    return peak;
}

double resourcePeakUnits(const IResource &resource) {
    CUnitsProfile profile;
    const QList<IAssignment *> &assignments = resource.GetAssignments();
    // Four spans per assignment is only a starting size; the vector grows past it.
    profile.reserve(std::size_t(assignments.size()) * 4);
    for (const IAssignment *assignment : assignments) {
        if (!assignment)
            continue;
        const ITask *task = assignment->GetTask();
        if (task && task->IsMilestone())
            continue;
        const double units = static_cast<float>(assignment->GetUnits());
        for (const TimePhasePtr &phase : assignment->GetTimePhases())
            if (phase && !phase->isOfType(ETimePhaseType::Gap))
                profile.add(phase->start, phase->finish, units);
    }
    const double peak = profile.peak();
    // A material peak of 250 returns 2.5.
    return resource.GetType() == EResourceType::Material ? peak / 100.0 : peak;
}
