#include "engine/PeakUnits.h"

#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <algorithm>

double peakOfSpans(std::vector<UnitsSpan> spans) {
    struct Step {
        QDateTime at;
        double change;  // +units at a start, -units at a finish
    };
    std::vector<Step> steps;
    steps.reserve(spans.size() * 2);
    for (const UnitsSpan &span : spans) {
        if (!span.start.isValid() || !span.finish.isValid() || !(span.start < span.finish))
            continue;
        steps.push_back({span.start, span.units});
        steps.push_back({span.finish, -span.units});
    }
    // At one moment the spans that end there leave before the spans that begin there join.
    std::sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) {
        return a.at < b.at || (a.at == b.at && a.change < b.change);
    });
    double level = 0.0, peak = 0.0;
    for (const Step &step : steps) {
        level += step.change;
        peak = std::max(peak, level);
    }
    return peak;
}

double resourcePeakUnits(const IResource &resource) {
    std::vector<UnitsSpan> spans;
    for (const IAssignment *assignment : resource.GetAssignments()) {
        if (!assignment)
            continue;
        const ITask *task = assignment->GetTask();
        if (task && task->IsMilestone())
            continue;
        const double units = static_cast<float>(assignment->GetUnits());
        for (const TimePhasePtr &phase : assignment->GetTimePhases())
            if (phase && !phase->isOfType(ETimePhaseType::Gap))
                spans.push_back({phase->start, phase->finish, units});
    }
    const double peak = peakOfSpans(std::move(spans));
    return resource.GetType() == EResourceType::Material ? peak / 100.0 : peak;
}
