#include "plugins/foreignimport/model/Assignments.h"

#include "plugins/foreignimport/model/Task.h"

namespace FPM {

void CAssignments::Add(CAssignment *assignment) {
    assignment->SetParent(this);
    assignment->SetApplication(m_application);
    if (m_parentTask) {
        m_parentTask->CalculateWorkingPeriods(assignment);
        m_parentTask->CalculateSplitIntervals(assignment);
    }
    m_items.push_back(assignment);
}

}  // namespace FPM
