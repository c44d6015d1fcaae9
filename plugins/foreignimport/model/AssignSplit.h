#pragma once

// An assignment's stored work in two lists of intervals, the completed and the remaining part,
// each with its work total, its span of working time and its peak units. Copies are by value.

#include <vector>

#include "plugins/foreignimport/model/AssignInterval.h"
#include "plugins/foreignimport/model/Fields.h"

namespace FPM {

class CAssignSplit {
public:
    std::vector<CAssignInterval> *GetCompletedIntervals() { return &m_completed; }
    std::vector<CAssignInterval> *GetRemainingIntervals() { return &m_remaining; }

    FPM_DURATION(WorkCompleted1, CDuration())
    FPM_FIELD(TSpan, WorkCompleted2, 0)
    FPM_DURATION(WorkRemaining1, CDuration())
    FPM_FIELD(TSpan, WorkRemaining2, 0)
    FPM_FIELD(double, CompletedPeak, 0.0)
    FPM_FIELD(double, RemainingPeak, 0.0)

private:
    std::vector<CAssignInterval> m_completed;
    std::vector<CAssignInterval> m_remaining;
};

}  // namespace FPM
