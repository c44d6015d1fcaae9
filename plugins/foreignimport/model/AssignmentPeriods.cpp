// An assignment's working periods, its project and the placeholder resource.

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Task.h"
#include "plugins/foreignimport/model/Tasks.h"

namespace FPM {

bool CAssignment::IsUnassigned() const { return !m_resource || m_resource->GetName() == L"Unassigned"; }

bool CAssignment::hasNoWork() const { return m_resource && m_resource->GetType() == 2; }

CProject *CAssignment::GetProject() const {
    if (m_resource && m_resource->GetParent())
        return m_resource->GetParent()->GetParent();
    if (m_task && m_task->GetParent())
        return m_task->GetParent()->GetParent();
    return nullptr;
}

CDuration CAssignment::zeroIn(const CDuration &unitOf) const {
    return CDuration(0.0, unitOf.getUnits(), GetProject());
}

void CAssignment::CalculatePeriodLists() {
    m_workingPeriods = CPeriodList();
    CProject *project = GetProject();
    // A task calendar id that names no calendar counts as none.
    CCalendar *taskCalendar = m_task ? m_task->GetCalendar() : nullptr;
    const bool taskHasNone = !m_task || m_task->GetCalendarUID() == -1 || !taskCalendar;
    CCalendar *resourceCalendar = m_resource ? m_resource->GetCalendar() : nullptr;
    if (!resourceCalendar) {
        // A resource without a calendar works on the task's own calendar, else the project's.
        if (m_task && m_task->GetCalendarUID() >= 0)
            resourceCalendar = taskCalendar;
        if (!resourceCalendar && project) {
            resourceCalendar = project->GetCalendars()->GetItem(project->GetDefaultCalendar());
            if (!resourceCalendar)
                resourceCalendar = project->GetCalendars()->GetItem(std::wstring(L"Standard"));
        }
    }
    const auto periodsOf = [this](const CCalendar *calendar) {
        return calendar ? calendar->GetPeriodList(m_Start, m_Finish) : CPeriodList();
    };
    if (taskHasNone || (resourceCalendar && taskCalendar->GetUID() == resourceCalendar->GetUID()) ||
        taskCalendar->IsFlat24hCalendar()) {
        m_workingPeriods = periodsOf(resourceCalendar ? resourceCalendar : taskCalendar);
        return;
    }
    if (resourceCalendar && resourceCalendar->IsFlat24hCalendar()) {
        m_workingPeriods = periodsOf(taskCalendar);
        return;
    }
    m_workingPeriods = periodsOf(taskCalendar);
    if (!m_task->GetTaskIgnoresResCals() && resourceCalendar) {
        m_workingPeriods *= periodsOf(resourceCalendar);
        if (m_workingPeriods.IsEmpty())
            m_workingPeriods = periodsOf(taskCalendar);
    }
}

}  // namespace FPM
